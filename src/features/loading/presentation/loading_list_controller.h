#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "features/loading/presentation/loading_card_model.h"
#include "features/loading/presentation/loading_cubit.h"

class SnackBarQueue;

// What the loading-list page shows of its holder: the body by state, the status chips (All,
// Loading, Loaded, Handed over; no chip for cancelled lists) and the cards. Every failure is
// also said once in the window's snack bars.
class LoadingListController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(LoadingCubit* cubit READ cubit WRITE setCubit NOTIFY cubitChanged)
  Q_PROPERTY(SnackBarQueue* snackBars READ snackBars WRITE setSnackBars NOTIFY cubitChanged)
  // "loading", "failure" or "ready".
  Q_PROPERTY(QString body READ body NOTIFY shownChanged)
  Q_PROPERTY(QString failureText READ failureText NOTIFY shownChanged)
  Q_PROPERTY(QStringList chipLabels READ chipLabels NOTIFY shownChanged)
  Q_PROPERTY(int selectedChip READ selectedChip NOTIFY shownChanged)
  Q_PROPERTY(LoadingCardModel* cards READ cards CONSTANT)

 public:
  explicit LoadingListController(QObject* parent = nullptr);

  LoadingCubit* cubit() const { return cubit_; }
  void setCubit(LoadingCubit* cubit);
  SnackBarQueue* snackBars() const { return snackBars_; }
  void setSnackBars(SnackBarQueue* snackBars);
  QString body() const;
  QString failureText() const;
  static QStringList chipLabels();
  int selectedChip() const;
  LoadingCardModel* cards() { return &cards_; }

  // Loads with the chip's status; the chip already selected loads again too.
  Q_INVOKABLE void chooseChip(int index);
  Q_INVOKABLE void refresh();
  // The detail page of the card at `row`.
  Q_INVOKABLE QString detailLocation(int row) const;

 Q_SIGNALS:
  void cubitChanged();
  void shownChanged();

 private:
  void showState();

  QPointer<LoadingCubit> cubit_;
  QPointer<SnackBarQueue> snackBars_;
  bool failed_ = false;
  LoadingCardModel cards_;
};
