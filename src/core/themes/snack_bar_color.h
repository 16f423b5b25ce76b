#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

// The four toast colours that each theme carries.
struct SnackBarColor {
  Q_GADGET
  QML_VALUE_TYPE(snackBarColor)
  Q_PROPERTY(QColor error MEMBER error)
  Q_PROPERTY(QColor info MEMBER info)
  Q_PROPERTY(QColor warning MEMBER warning)
  Q_PROPERTY(QColor success MEMBER success)

 public:
  QColor error;
  QColor info;
  QColor warning;
  QColor success;

  // Each colour interpolated linearly between this one's and the other's at t.
  SnackBarColor lerp(const SnackBarColor& other, double t) const;
  QString toString() const;
  bool operator==(const SnackBarColor&) const = default;
};
