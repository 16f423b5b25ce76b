#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "features/loading/domain/loading_models.h"
#include "features/loading/presentation/loading_card_model.h"
#include "features/loading/presentation/loading_page_parts.h"

class LoadingScanBasket;

// One loading list with the operations its status allows: add pickings, remove a line, mark it
// loaded, hand it over, cancel it. One read or operation runs at a time and every button waits
// meanwhile. A status operation that succeeds reads the list again; when that read fails, the
// page shows the failure with a retry rather than the old list, whose buttons would offer the
// same operation again. Nothing is shown once the page has gone.
class LoadingDetailController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the loading pages' bindings")
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString loadingNumber READ loadingNumber NOTIFY changed)
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
  // In the theme on screen.
  Q_PROPERTY(QColor statusColor READ statusColor NOTIFY coloursChanged)
  Q_PROPERTY(QString countsText READ countsText NOTIFY changed)
  // The header's key-value rows (title: label, subtitle: value).
  Q_PROPERTY(LoadingRowsModel* facts READ facts CONSTANT)
  // The lines (title: picking, subtitle: partner, trailing: "Boxes: 3").
  Q_PROPERTY(LoadingRowsModel* lines READ lines CONSTANT)
  Q_PROPERTY(bool hasLines READ hasLines NOTIFY changed)
  // The handover card: the receiver and, when known, the time.
  Q_PROPERTY(bool handedOver READ handedOver NOTIFY changed)
  Q_PROPERTY(LoadingRowsModel* handoverFacts READ handoverFacts CONSTANT)
  Q_PROPERTY(bool canEditLines READ canEditLines NOTIFY changed)
  Q_PROPERTY(bool canMarkLoaded READ canMarkLoaded NOTIFY changed)
  Q_PROPERTY(bool canHandover READ canHandover NOTIFY changed)
  Q_PROPERTY(bool canCancel READ canCancel NOTIFY changed)

 public:
  explicit LoadingDetailController(LoadingPageParts parts, QObject* parent = nullptr);

  qint64 id() const { return id_; }
  const std::optional<LoadingListInfo>& list() const { return list_; }
  PagePhase::Kind body() const;
  QString errorText() const { return error_.value_or(QString()); }
  bool busy() const { return busy_; }
  QString title() const;
  QString loadingNumber() const { return list_ ? list_->loadingNumber : QString(); }
  QString statusLabel() const;
  QColor statusColor() const;
  QString countsText() const;
  LoadingRowsModel* facts() { return &facts_; }
  LoadingRowsModel* lines() { return &lines_; }
  LoadingRowsModel* handoverFacts() { return &handoverFacts_; }
  bool hasLines() const { return list_ && !list_->lines.isEmpty(); }
  bool handedOver() const { return list_ && !list_->handoverTo.isEmpty(); }
  // Which operations the status offers (shown whether or not one runs).
  bool canEditLines() const { return operations().editLines; }
  bool canMarkLoaded() const { return operations().markLoaded; }
  bool canHandover() const { return operations().handover; }
  bool canCancel() const { return operations().cancel; }

  // Reads the list named by the route's id text (0 when it is not a number).
  Q_INVOKABLE void open(const QString& idText);
  Q_INVOKABLE void retry();
  Q_INVOKABLE void cancel();
  Q_INVOKABLE void markLoaded();
  // The handover dialog's OK: false (the dialog stays open) for a blank receiver, else the
  // handover starts with the trimmed texts.
  Q_INVOKABLE bool handover(const QString& receiver, const QString& remark);
  // The add dialog's scan basket for the list as shown; the dialog gives it back when it closes.
  Q_INVOKABLE LoadingScanBasket* newAddForm();
  Q_INVOKABLE void releaseAddForm(LoadingScanBasket* form);
  // Adds the pickings the dialog accepted (nothing for none).
  Q_INVOKABLE void addLines(LoadingScanBasket* form);
  Q_INVOKABLE void removeLine(int row);

  // The tasks behind the entry points, for tests.
  QCoro::Task<void> loadTask();
  QCoro::Task<void> cancelTask();
  QCoro::Task<void> markLoadedTask();
  QCoro::Task<void> handoverTask(QString receiver, QString remark);
  QCoro::Task<void> addLinesTask(QList<qint64> pickingIds);
  QCoro::Task<void> removeLineTask(qint64 lineId);

 Q_SIGNALS:
  void changed();
  // With every change, and at every step of a theme change.
  void coloursChanged();

 private:
  // A message for the user: an error, or the outcome that went through.
  void say(const QString& text, bool error) {
    raiseMessage(text, error ? MessageKind::Error : MessageKind::Success);
  }
  using StatusCall = std::function<QCoro::Task<void>()>;
  using LinesCall = std::function<QCoro::Task<LoadingListInfo>()>;

  LoadingOperations operations() const;
  void setBusy(bool busy);
  void show(std::optional<LoadingListInfo> list, std::optional<QString> error);
  QCoro::Task<bool> confirm(QString title, QString text);
  // A status operation: on success its text and a new read; on failure the server's message.
  QCoro::Task<void> runStatusAction(StatusCall action, QString success);
  // Asks first; a yes runs the status operation.
  QCoro::Task<void> confirmThenRun(QString title, QString question, StatusCall call,
                                   QString success);
  // A lines operation: the list it returns is shown as it is.
  QCoro::Task<void> runLinesAction(LinesCall action, QString success);
  void rebuild();

  LoadingPageParts parts_;
  qint64 id_ = 0;
  std::optional<LoadingListInfo> list_;
  std::optional<QString> error_;
  bool busy_ = false;
  LoadingRowsModel facts_;
  LoadingRowsModel lines_;
  LoadingRowsModel handoverFacts_;
};
