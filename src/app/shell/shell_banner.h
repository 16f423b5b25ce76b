#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>

class ConnectivityBloc;

// The status banner above the home shell's content: offline comes first and hides the pending
// count; otherwise the number of operations waiting in the offline queue, when there are any;
// otherwise nothing. No connectivity report yet counts as online.
//
// The pending count is read from any object with an int property `pendingCount` that has a
// notify signal (the offline queue's service); without one the count is 0.
class ShellBanner : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Read from the home shell's state")
  Q_PROPERTY(Kind kind READ kind NOTIFY changed)
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)

 public:
  enum class Kind { None, Offline, Pending };
  Q_ENUM(Kind)

  ShellBanner(ConnectivityBloc* connectivity, QObject* pendingSource, QObject* parent = nullptr);

  static Kind kindFor(bool offline, int pendingCount);

  Kind kind() const { return kind_; }
  int pendingCount() const { return pendingCount_; }

 Q_SIGNALS:
  void changed();

 private Q_SLOTS:
  void update();

 private:
  QPointer<ConnectivityBloc> connectivity_;
  QPointer<QObject> pendingSource_;
  QMetaProperty pendingProperty_;
  Kind kind_ = Kind::None;
  int pendingCount_ = 0;
};
