#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

// The window widths, in logical pixels, at which layouts change. C++ reads the constants, QML the
// singleton `Breakpoints`; no other place spells them.
class Breakpoints : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(qreal wide READ wide CONSTANT)
  Q_PROPERTY(qreal detail READ detail CONSTANT)

 public:
  // From this width: the navigation rail instead of the bottom bar, a width-limited page body,
  // and the warehouse shell's standalone pages shown without a slide.
  static constexpr qreal kWide = 600;
  // From this width: the wide page layouts (in-page header, tables, two-pane detail, header
  // actions instead of a floating button).
  static constexpr qreal kDetail = 900;

  using QObject::QObject;

  qreal wide() const { return kWide; }
  qreal detail() const { return kDetail; }

  // A width that is not a number counts as narrow for both.
  Q_INVOKABLE static bool isWide(qreal width) { return width >= kWide; }
  Q_INVOKABLE static bool isDetailWide(qreal width) { return width >= kDetail; }
};
