#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/state/state_holder.h"
#include "core/widgets/request_generations.h"
#include "features/serial/domain/serial_info.h"
#include "features/serial/presentation/serial_page_models.h"

class SerialRepository;

struct SerialPageState {
  // The serial-number field, shared by both layouts.
  QString number;
  // The result of the last successful look-up.
  std::optional<SerialInfo> current;
  bool loading = false;
  // The failure text, in the language of the moment it failed.
  std::optional<QString> error;
  // Newest first, one entry per record.
  QList<SerialInfo> history;

  friend bool operator==(const SerialPageState&, const SerialPageState&) = default;
};

// The serial look-up page's state, made by the page. A look-up clears the shown record and
// error at once; every failure reads as "serial not found". When look-ups overlap, the newest one
// wins and only it ends the loading state; answers that arrive after the user signed out or
// another user signed in are dropped.
class SerialPageController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the serial page's binding")
  Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY stateChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
  Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY stateChanged)
  // The wide layout's trace board is shown (else only the history panel).
  Q_PROPERTY(bool showTraceBoard READ showTraceBoard NOTIFY stateChanged)
  Q_PROPERTY(QString serialNo READ serialNo NOTIFY stateChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
  Q_PROPERTY(QColor statusTone READ statusTone NOTIFY stateChanged)
  Q_PROPERTY(SerialLinesModel* cardLines READ cardLines CONSTANT)
  Q_PROPERTY(SerialLinesModel* archiveRows READ archiveRows CONSTANT)
  Q_PROPERTY(SerialLinesModel* timeline READ timeline CONSTANT)
  Q_PROPERTY(bool hasAsnLink READ hasAsnLink NOTIFY stateChanged)
  Q_PROPERTY(QString asnLinkText READ asnLinkText NOTIFY stateChanged)
  Q_PROPERTY(QString asnLocation READ asnLocation NOTIFY stateChanged)
  Q_PROPERTY(bool hasPickingLink READ hasPickingLink NOTIFY stateChanged)
  Q_PROPERTY(QString pickingLinkText READ pickingLinkText NOTIFY stateChanged)
  Q_PROPERTY(QString pickingLocation READ pickingLocation CONSTANT)
  Q_PROPERTY(SerialHistoryModel* history READ history CONSTANT)
  Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY stateChanged)
  Q_PROPERTY(QString historyTitle READ historyTitle NOTIFY stateChanged)

 public:
  // `session` tells sign-ins apart (RequestGenerations::sessionOf).
  SerialPageController(SerialRepository& repository, std::function<quint64()> session,
                       QObject* parent = nullptr);

  const SerialPageState& state() const { return state_.get(); }
  QString number() const { return state().number; }
  void setNumber(const QString& number);
  bool loading() const { return state().loading; }
  bool hasError() const { return state().error.has_value(); }
  QString errorText() const { return state().error.value_or(QString()); }
  bool hasRecord() const { return state().current.has_value(); }
  bool showTraceBoard() const { return hasRecord() || loading() || hasError(); }
  QString serialNo() const;
  QString statusText() const;
  QColor statusTone() const;
  SerialLinesModel* cardLines() const { return cardLines_; }
  SerialLinesModel* archiveRows() const { return archiveRows_; }
  SerialLinesModel* timeline() const { return timeline_; }
  bool hasAsnLink() const { return hasRecord() && state().current->asnId > 0; }
  QString asnLinkText() const;
  QString asnLocation() const;
  bool hasPickingLink() const { return hasRecord() && state().current->pickingId > 0; }
  QString pickingLinkText() const;
  QString pickingLocation() const;
  SerialHistoryModel* history() const { return history_; }
  bool hasHistory() const { return !state().history.isEmpty(); }
  QString historyTitle() const;

  // Looks up the field's text (trimmed); a blank field starts nothing.
  Q_INVOKABLE void lookUp();
  // Puts the serial number of history row `row` into the field and looks it up.
  Q_INVOKABLE void lookUpHistoryRow(int row);

  QCoro::Task<void> lookUpTask(QString text);

 private:
  void publish(SerialPageState next);
  void refreshViews();

  SerialRepository& repository_;
  RequestGenerations lookUps_;
  SerialLinesModel* cardLines_;
  SerialLinesModel* archiveRows_;
  SerialLinesModel* timeline_;
  SerialHistoryModel* history_;
  StateCell<SerialPageState> state_{*this, {}};
};
