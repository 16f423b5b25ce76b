#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <QVariant>

// A question put to the user in a dialog with two buttons.
struct ConfirmRequest {
  QString title;
  QString text;
  // Empty: the catalog's "confirm" and "cancel".
  QString confirmText;
  QString cancelText;
};

// The steps a feature controller awaits from the user interface. Controllers take this
// interface, so their tests answer through a fake; the window's implementation shows the real
// dialog, sheet or page. Every step ends: a dismissed dialog answers false, a dismissed sheet and
// a page left without a result answer null.
class UiSteps {
 public:
  virtual ~UiSteps() = default;

  // True when the user confirmed.
  virtual QCoro::Task<bool> confirm(ConfirmRequest request) = 0;
  // Shows the sheet registered under `name` (see SheetBindings) with `title` over the current
  // page; the sheet's content gets `model` (which the caller keeps alive until the step ends).
  // The value the sheet closes with, null when it was dismissed.
  virtual QCoro::Task<QVariant> sheet(QString name, QString title, QObject* model) = 0;
  // Pushes the location's page and gives the result it is popped with (null for none).
  virtual QCoro::Task<QVariant> pushForResult(QString location, QVariant extra) = 0;
};
