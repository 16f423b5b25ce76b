#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "core/widgets/table/entity_table_source.h"
#include "features/approval/presentation/approval_card_model.h"
#include "features/approval/presentation/approval_cubit.h"
#include "features/dict/domain/dict_models.h"

class UiSteps;

// The approvals list page's holder, made by its binding over the list's ApprovalCubit (which it
// owns; the detail page above it borrows it): the business types read once when the page opens
// (the page shows its skeleton until they have come or failed), the narrow search, the cards and
// the wide table over the cubit's rows, and the user's decisions. A refused decision, made here
// or on the detail page, is told as a warning toast through this holder.
class ApprovalPageController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the approvals list page's binding")
  // The skeleton (business types or list not there yet), the failed list, or the list.
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY stateChanged)
  // The ApprovalFilter shown, as its chip's index.
  Q_PROPERTY(int filterIndex READ filterIndex NOTIFY stateChanged)
  // A decision runs: no other one starts.
  Q_PROPERTY(bool acting READ acting NOTIFY stateChanged)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY stateChanged)
  Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY searchChanged)
  Q_PROPERTY(QString searchText READ searchText NOTIFY searchChanged)
  Q_PROPERTY(QStringList filterLabels READ filterLabels NOTIFY labelsChanged)
  Q_PROPERTY(ApprovalCardModel* cards READ cards CONSTANT)
  // No card passes the search (or there is no request at all).
  Q_PROPERTY(bool noCards READ noCards NOTIFY cardsChanged)
  Q_PROPERTY(EntityTableSource* table READ table CONSTANT)
  // Raised whenever the table's rows are set again (cells read `tableRow` anew).
  Q_PROPERTY(int tableRevision READ tableRevision NOTIFY tableChanged)
  // The fixed colours of the step tag and the decision buttons.
  Q_PROPERTY(QColor stepColor READ stepColor CONSTANT)
  Q_PROPERTY(QColor approveColor READ approveColor CONSTANT)
  Q_PROPERTY(QColor rejectColor READ rejectColor CONSTANT)

 public:
  // `ui` asks the cancel question; `openDetail` opens a request's detail page.
  ApprovalPageController(std::unique_ptr<ApprovalCubit> cubit, UiSteps* ui,
                         std::function<void(const ApprovalInfo&)> openDetail,
                         QObject* parent = nullptr);
  ~ApprovalPageController() override;

  ApprovalCubit* cubit() const { return cubit_.get(); }
  PagePhase::Kind body() const;
  int filterIndex() const { return cubit_->filterIndex(); }
  bool acting() const { return cubit_->acting(); }
  bool showsLoadFailure() const override { return cubit_->showsLoadFailure(); }
  bool refreshing() const { return refreshing_; }
  bool searchOpen() const { return searchOpen_; }
  QString searchText() const { return searchText_; }
  QStringList filterLabels() const;
  ApprovalCardModel* cards() { return &cards_; }
  bool noCards() const { return cards_.count() == 0; }
  EntityTableSource* table() { return &table_; }
  int tableRevision() const { return tableRevision_; }
  static QColor stepColor();
  static QColor approveColor();
  static QColor rejectColor();

  // The wide table from the wide breakpoint, the cards below it.
  Q_INVOKABLE static bool usesTable(qreal windowWidth);

  // Opens the search field, or closes it and forgets its text.
  Q_INVOKABLE void toggleSearch();
  Q_INVOKABLE void setSearchText(const QString& text);
  // Lists the requests of the chip's filter (also when it is the chosen one).
  Q_INVOKABLE void chooseFilter(int index);
  Q_INVOKABLE void refresh();
  // The failed list's retry: all requests again.
  Q_INVOKABLE void retry();
  // A row of the wide table, by its index in the table's rows: idText, statusLabel,
  // statusColor, stepText, pending. A cell passes `tableRevision` as `revision`: an argument is a
  // dependency its binding keeps, so the cell reads its row again when the rows are replaced.
  Q_INVOKABLE QVariantMap tableRow(int row, int revision) const;
  // The decisions on a request named by its id text; the comment is trimmed. A refused one is
  // told in the warning toast.
  Q_INVOKABLE void approve(const QString& idText, const QString& comment);
  Q_INVOKABLE void reject(const QString& idText, const QString& comment);
  // Asks whether to cancel the pending request, then cancels it when the page is still there.
  Q_INVOKABLE void confirmCancel(const QString& idText);
  // Opens the request's detail page.
  Q_INVOKABLE void openDetail(const QString& idText);

  // Tells a refused decision in the warning toast, while this page is open (also when the
  // decision was made on the detail page above it).
  ApprovalCubit::OnRejected rejectionNotice();

  // Closes the list's cubit with the page.
  void close() override;

 Q_SIGNALS:
  void searchChanged();
  void labelsChanged();
  void tableChanged();
  void cardsChanged();

 private:
  QCoro::Task<void> loadDictionary();
  QCoro::Task<void> cancelAfterConfirm(qint64 id);
  const ApprovalInfo* find(const QString& idText) const;
  void rebuildRows();
  void rebuildCards();
  void rebuildTable();

  std::unique_ptr<ApprovalCubit> cubit_;
  UiSteps* ui_;
  std::function<void(const ApprovalInfo&)> openDetail_;
  DictEntries entries_;
  bool dictionaryLoaded_ = false;
  bool refreshing_ = false;
  bool searchOpen_ = false;
  QString searchText_;
  // The holder's rows as last shown.
  QList<ApprovalInfo> items_;
  ApprovalCardModel cards_;
  EntityTableSource table_;
  int tableRevision_ = 0;
};
