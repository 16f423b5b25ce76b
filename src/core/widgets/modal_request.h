#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

// One dialog or sheet that the window shows for someone who awaits its answer. The window's
// modal host draws it and ends it with `finish` (the answer) or `dismiss` (no answer); only the
// first ending counts.
class ModalRequest : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Requests are made through the window's modal requests")
  Q_PROPERTY(Kind kind READ kind CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString text READ text CONSTANT)
  Q_PROPERTY(QString confirmText READ confirmText CONSTANT)
  Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
  // A sheet's content: a document, or a component that a QML caller handed over.
  Q_PROPERTY(QUrl contentSource READ contentSource CONSTANT)
  Q_PROPERTY(QQmlComponent* contentComponent READ contentComponent CONSTANT)
  // Given to the sheet's content as its `model` and its other properties.
  Q_PROPERTY(QObject* model READ model CONSTANT)
  Q_PROPERTY(QVariantMap properties READ properties CONSTANT)

 public:
  enum class Kind { Confirm, Sheet };
  Q_ENUM(Kind)

  struct Params {
    Kind kind = Kind::Confirm;
    QString title;
    QString text;
    QString confirmText;
    QString cancelText;
    QUrl contentSource;
    QQmlComponent* contentComponent = nullptr;
    QObject* model = nullptr;
    QVariantMap properties;
  };

  explicit ModalRequest(Params params, QObject* parent = nullptr);

  Kind kind() const { return p_.kind; }
  QString title() const { return p_.title; }
  QString text() const { return p_.text; }
  QString confirmText() const { return p_.confirmText; }
  QString cancelText() const { return p_.cancelText; }
  QUrl contentSource() const { return p_.contentSource; }
  QQmlComponent* contentComponent() const { return component_; }
  QObject* model() const { return model_; }
  QVariantMap properties() const { return p_.properties; }
  bool isDone() const { return done_; }

  Q_INVOKABLE void finish(const QVariant& result);
  // Closed without an answer: false for a question, null for a sheet.
  Q_INVOKABLE void dismiss();

 Q_SIGNALS:
  void finished(const QVariant& result);

 private:
  Params p_;
  QPointer<QQmlComponent> component_;
  QPointer<QObject> model_;
  bool done_ = false;
};
