#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "features/loading/presentation/loading_card_model.h"
#include "features/loading/presentation/loading_cubit.h"

// The loading-list page's holder, made by its binding over the page's LoadingCubit: the body by
// state, the status chips (All, Loading, Loaded, Handed over; no chip for cancelled lists) and
// the cards. Every failure is also raised once as an error message.
class LoadingListController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the loading list page's binding")
  Q_PROPERTY(LoadingCubit* cubit READ cubit CONSTANT)
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY shownChanged)
  Q_PROPERTY(QString failureText READ failureText NOTIFY shownChanged)
  Q_PROPERTY(QStringList chipLabels READ chipLabels NOTIFY shownChanged)
  Q_PROPERTY(int selectedChip READ selectedChip NOTIFY shownChanged)
  Q_PROPERTY(LoadingCardModel* cards READ cards CONSTANT)

 public:
  // Its cards' status colours follow `theme` (the default light theme without one).
  explicit LoadingListController(std::unique_ptr<LoadingCubit> cubit,
                                 ThemeController* theme = nullptr, QObject* parent = nullptr);
  ~LoadingListController() override;

  LoadingCubit* cubit() const { return cubit_.get(); }
  // The page shows what its cubit shows.
  bool showsLoadFailure() const override { return cubit_ && cubit_->showsLoadFailure(); }
  PagePhase::Kind body() const;
  QString failureText() const;
  static QStringList chipLabels();
  int selectedChip() const;
  LoadingCardModel* cards() { return &cards_; }

  // Loads with the chip's status; the chip already selected loads again too.
  Q_INVOKABLE void chooseChip(int index);
  Q_INVOKABLE void refresh();
  // The detail page of the card at `row`.
  Q_INVOKABLE QString detailLocation(int row) const;

  // Closes the cubit with the page.
  void close() override;

 Q_SIGNALS:
  void shownChanged();

 private:
  void showState();

  std::unique_ptr<LoadingCubit> cubit_;
  bool failed_ = false;
  LoadingCardModel cards_;
};
