#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>

class ThemeController;

// The fixed colours of statuses, tags, marks and charts: the same in both themes and for every
// seed colour, so that a status looks the same on every page. A feature decides which colour a
// status takes (in its rules, as a `StatusPalette::Color`) and hands QML the QColor; no other
// place spells one of these values.
//
// Two families: the tag colours (status pills and chips, drawn on a 12-15 % tint of themselves)
// and the signal colours (priorities, outcomes, unread marks, chart series). Beside them, the
// theme roles: statuses that the screens draw in one of the theme's own colours take it from here
// too, as a QColor from C++, so that no page picks a status colour itself.
class StatusPalette : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  enum Color {
    // Tag colours.
    Orange,
    DarkOrange,
    Blue,
    Indigo,
    Purple,
    Green,
    DarkGreen,
    Red,
    Grey,
    // Signal colours.
    SignalRed,
    SignalVolcano,
    SignalOrange,
    SignalGold,
    SignalGreen,
    SignalCyan,
    SignalBlue,
    SignalGeekBlue,
    SignalViolet,
    SignalMagenta,
    SignalSlate,
    SignalGrey,
  };
  Q_ENUM(Color)

  // Theme colours that statuses take: they follow the theme's brightness, its accent and its
  // cross-fade (a holder that shows one announces it again at every theme change).
  enum ThemeRole {
    ThemePrimary,
    ThemeTextSecondary,
    ThemeTextTertiary,
    ThemeOutline,
    ThemeSuccess,
    ThemeWarning,
  };
  Q_ENUM(ThemeRole)

  explicit StatusPalette(QObject* parent = nullptr) : QObject(parent) {}

  static QColor of(Color color);
  // The role's colour in the theme on screen; in the default light theme without one.
  static QColor of(ThemeRole role, const ThemeController* theme);
  // QML: `StatusPalette.color(StatusPalette.SignalRed)`, for marks that no status decides.
  Q_INVOKABLE QColor color(StatusPalette::Color color) const { return of(color); }

  // The text colour of a pill of `hue` laid at `tint` over each of `backgrounds` (the card and the
  // page it may sit on): the same hue and saturation, darker on a light pill and lighter on a
  // dark one, just far enough to read at kTextContrast or better against every such pill. A hue
  // that already reads is kept.
  static QColor readableOn(const QColor& hue, const QList<QColor>& backgrounds, qreal tint);
  Q_INVOKABLE QColor textOn(const QColor& hue, const QColor& card, const QColor& page,
                            qreal tint) const {
    return readableOn(hue, {card, page}, tint);
  }
  // The contrast ratio of two opaque colours, 1 to 21.
  static double contrast(const QColor& a, const QColor& b);
  // `over` with `top` laid on it at `alpha`.
  static QColor blend(const QColor& over, const QColor& top, qreal alpha);
  static constexpr double kTextContrast = 4.5;
};
