#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// One camera as the camera facility lists it: the system's identifier and a name for people.
struct CameraDescription {
  QByteArray id;
  QString name;

  friend bool operator==(const CameraDescription&, const CameraDescription&) = default;
};

Q_DECLARE_METATYPE(CameraDescription)
