#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "core/themes/color_scheme.h"

// The semantic colours of a brightness: secondary and tertiary text, hairlines, grey fills and the
// four status colours.
struct AppSemanticColors {
  Q_GADGET
  QML_VALUE_TYPE(appSemanticColors)
  Q_PROPERTY(QColor textSecondary MEMBER textSecondary)
  Q_PROPERTY(QColor textTertiary MEMBER textTertiary)
  Q_PROPERTY(QColor hairline MEMBER hairline)
  Q_PROPERTY(QColor fillGray MEMBER fillGray)
  Q_PROPERTY(QColor semanticError MEMBER semanticError)
  Q_PROPERTY(QColor semanticWarning MEMBER semanticWarning)
  Q_PROPERTY(QColor semanticSuccess MEMBER semanticSuccess)
  Q_PROPERTY(QColor semanticInfo MEMBER semanticInfo)

 public:
  QColor textSecondary;
  QColor textTertiary;
  QColor hairline;
  QColor fillGray;
  QColor semanticError;
  QColor semanticWarning;
  QColor semanticSuccess;
  QColor semanticInfo;

  // The colours of the given brightness; nothing else of a theme changes them.
  static AppSemanticColors of(Brightness brightness);

  bool operator==(const AppSemanticColors&) const = default;
};
