#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

class ProductNameResolver;

// What a product label shows for its code: the code alone until the product's name is known,
// then "code · name" (the code once when the name is the code itself). The name comes from the
// resolver's memory at once, else from a look-up; an answer for a code the label no longer shows
// is dropped, so an earlier code's name never appears beside a later code. A failed look-up or
// an unknown product leaves the plain code.
class ProductLabelWatcher : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
  Q_PROPERTY(QString name READ name NOTIFY textChanged)
  Q_PROPERTY(QString text READ text NOTIFY textChanged)

 public:
  // QML's labels use the registry's resolver; without one they show codes only.
  explicit ProductLabelWatcher(QObject* parent = nullptr);
  ProductLabelWatcher(ProductNameResolver* resolver, QObject* parent = nullptr);

  QString code() const { return code_; }
  void setCode(const QString& code);
  QString name() const { return name_; }
  QString text() const;

  static QString labelText(const QString& code, const QString& name);

 Q_SIGNALS:
  void codeChanged();
  void textChanged();

 private:
  void lookUp(const QString& code);
  void setName(const QString& name);

  QPointer<ProductNameResolver> resolver_;
  QString code_;
  QString name_;
};
