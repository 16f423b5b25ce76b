#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QString>

class S;

// One entry of a navigation list: its text from the catalog, its Material icon and where it
// leads.
struct NavigationDestination {
  QString (S::*label)() const = nullptr;
  QString iconName;
  QString location;
};

// The entries of the navigation rail, the bottom bar and the rail's footer as a list model with
// the roles `label` (in the current language; redrawn on a language switch), `iconName` and
// `location`. The branch destinations are the shell's branches of the route table, in branch
// order; the footer holds the notifications and the profile page. It is the shape of every list
// a page shows: the delegates read roles as required properties and the model changes in place.
class NavigationDestinations : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
  Q_PROPERTY(int count READ count NOTIFY kindChanged)

 public:
  enum class Kind { Branches, Footer };
  Q_ENUM(Kind)
  enum Role { LabelRole = Qt::UserRole + 1, IconNameRole, LocationRole };

  explicit NavigationDestinations(QObject* parent = nullptr);

  Kind kind() const { return kind_; }
  void setKind(Kind kind);
  int count() const { return int(entries().size()); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  static const QList<NavigationDestination>& branches();
  static const QList<NavigationDestination>& footer();

 Q_SIGNALS:
  void kindChanged();

 private:
  const QList<NavigationDestination>& entries() const;

  Kind kind_ = Kind::Branches;
};
