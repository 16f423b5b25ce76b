#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The layout rules of the shells, shared by the home shell, the warehouse shell and the rail.
// QML reads them as the singleton `ShellRules`. The destinations are NavigationDestinations'
// branches: 0 the dashboard ("/"), 1 approvals ("/approval"), 2 the warehouse ("/wms").
class ShellRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A wide window (Breakpoints::isWide) shows the navigation rail, a narrower one the bottom
  // navigation bar (on shallow locations) or nothing.
  Q_INVOKABLE static bool isWide(qreal width);
  // The non-empty segments of the location's path, read as the router reads locations (query
  // and fragment not counted).
  Q_INVOKABLE static int pathSegmentCount(const QString& location);
  // Whether the home shell shows the bottom navigation bar: on a narrow window, when the shell's
  // location has fewer than 3 path segments ("/wms/asn" yes, "/wms/asn/detail/5" no).
  Q_INVOKABLE static bool showsBottomBar(qreal width, const QString& shellLocation);
  // The destination a location belongs to: "/" gives 0, else the first of "/approval" (1) and
  // "/wms" (2) that the location starts with; -1 for none (the profile, notification and
  // multi-factor pages).
  Q_INVOKABLE static int selectedIndexFor(const QString& location);
  // Where a destination goes; empty for an index out of range.
  Q_INVOKABLE static QString destinationLocation(int index);
};
