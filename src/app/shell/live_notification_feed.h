#pragma once

#include <QObject>
#include <QString>
#include <optional>

// What the home shell reads of the live notifications: the newest one of the current list (none
// when the list is empty), announced on every new state. `serial` tells two arrivals apart even
// when their titles are equal. The live notification state provides it through the registry.
class LiveNotificationFeed : public QObject {
  Q_OBJECT
 public:
  struct Newest {
    quint64 serial = 0;
    QString title;
  };

  using QObject::QObject;
  virtual std::optional<Newest> newest() const = 0;

 Q_SIGNALS:
  void stateChanged();
};
