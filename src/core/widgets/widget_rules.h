#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The small decisions of the page frames, read by QML as the singleton `WidgetRules`. Widths are
// the window's width in logical pixels; a width that is not a number counts as narrow.
class WidgetRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(qreal pullDistance READ pullDistance CONSTANT)

 public:
  // How far a list must be dragged past its top to ask for a refresh.
  static constexpr qreal kPullDistance = 64;
  // A paged list scrolled to within this distance of its end asks for its next page.
  static constexpr qreal kNextPageDistance = 300;

  using QObject::QObject;

  qreal pullDistance() const { return kPullDistance; }

  // From the detail breakpoint a page is wide: an in-page header instead of an app bar, tables
  // and two-pane detail layouts instead of cards, header actions instead of a floating button.
  Q_INVOKABLE static bool isWide(qreal windowWidth);
  // Whether a page body of this window is held to its maximum width and centred (from the wide
  // breakpoint).
  Q_INVOKABLE static bool limitsPageBody(qreal windowWidth);
  // The narrow app bar leads with a back button only when the page names its parent or brings
  // its own back action; the navigation stack alone never implies one.
  Q_INVOKABLE static bool showsBackButton(bool hasBackLabel, bool hasBackAction);
  // The wide header names the parent page (a detail header) only when a back label is given; a
  // back action alone keeps the plain title header.
  Q_INVOKABLE static bool usesDetailHeader(bool hasBackLabel);
  // A list dragged past its top by `overshoot` and let go asks for a refresh, unless one runs.
  Q_INVOKABLE static bool pullRefreshes(qreal overshoot, bool refreshing);
  // Whether a paged list asks for its next page, from how much of it lies below its view and how
  // far it is scrolled from its top. A scroll asks once the end is near. A list that does not
  // fill its view cannot be scrolled, so it asks at once, or its further pages could never be
  // reached; one that fills its view and was not scrolled (just opened, reloaded, resized) asks
  // nothing, however near its end is.
  static bool wantsNextPage(qreal extentBelow, qreal scrolledFromTop);
  // A value as a label-value row shows it: "-" for an empty one.
  Q_INVOKABLE static QString valueOrDash(const QString& value);
  // The address of one of the style's Material icons by name ("search"), outlined unless
  // `filled`; empty for no name.
  Q_INVOKABLE static QString icon(const QString& name, bool filled = false);
};
