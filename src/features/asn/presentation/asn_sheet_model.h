#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

#include "features/asn/presentation/asn_forms.h"
#include "features/asn/presentation/asn_sheet_rows.h"

// The content of one of the notice's three sheets (receive, putaway, declare names), for the
// notice it was opened with: the lines it offers, what has been typed and chosen per line, and
// the submission. Submitting checks the input first (a problem is raised as a message and keeps
// everything); then the lines go to the page's submitter while `busy` holds, during which the
// sheet neither submits again nor closes. `finished` tells the sheet to close: after the call
// went through or was stored offline. A refusal keeps the sheet open with its input.
class AsnSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the notice detail page's controller")
  Q_PROPERTY(Kind kind READ kind CONSTANT)
  Q_PROPERTY(AsnSheetRows* rows READ rows CONSTANT)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(QStringList locationNames READ locationNames NOTIFY locationsChanged)
  // Why the putaway sheet offers no location (none in the notice's warehouse, or the read
  // failed); empty while they are read or when there are some.
  Q_PROPERTY(QString locationNote READ locationNote NOTIFY locationsChanged)

 public:
  enum Kind { Receive, Putaway, Declare };
  Q_ENUM(Kind)
  // What became of a submission.
  enum class Outcome { done, queued, refused };
  using Drafts =
      std::variant<QList<ReceiveLineDraft>, QList<PutawayLineDraft>, QList<DeclareNameLine>>;
  using Submitter = std::function<QCoro::Task<Outcome>(Drafts)>;
  using LocationSource = std::function<QCoro::Task<QList<LocationInfo>>()>;

  // A putaway sheet reads the locations once, from `locations`, when it is made. `waiting` is
  // what waits in the offline queue for the notice: counted as done, never offered again.
  AsnSheetModel(Kind kind, AsnInfo asn, Submitter submit, LocationSource locations = {},
                AsnWaiting waiting = {}, QObject* parent = nullptr);

  Kind kind() const { return kind_; }
  AsnSheetRows* rows() { return &rows_; }
  bool busy() const { return busy_; }
  QStringList locationNames() const;
  QString locationNote() const { return locationNote_; }
  const QList<LocationInfo>& offered() const { return offered_; }

  Q_INVOKABLE void setQuantity(int row, const QString& text);
  Q_INVOKABLE void setQcFail(int row, bool fail);
  Q_INVOKABLE bool qcFail(int row) const;
  Q_INVOKABLE void setLot(int row, const QString& text);
  Q_INVOKABLE void setExpiry(int row, const QString& text);
  Q_INVOKABLE void setSerials(int row, const QString& text);
  // Chooses entry `index` of `locationNames` for the line (-1: none); the row's `locationIndex`
  // shows it.
  Q_INVOKABLE void setLocation(int row, int index);
  // The entry of `locationNames` chosen for the line; -1 for none.
  Q_INVOKABLE int locationIndex(int row) const;
  Q_INVOKABLE void setName(int row, const QString& text);

  // Checks and, when the input holds, submits; nothing while a submission runs.
  Q_INVOKABLE void submit();
  QCoro::Task<void> submitTask();
  // Ends when the locations have been read (or failed to be).
  QCoro::Task<void> locationsTask();

 Q_SIGNALS:
  void busyChanged();
  void locationsChanged();
  // A problem with the input or a word for the user, in the current language.
  void messageRaised(const QString& text);
  // The sheet closes.
  void finished();

 private:
  std::variant<QString, Drafts> check() const;
  // Shows each line's chosen location among those offered.
  void showChoices();

  Kind kind_;
  AsnInfo asn_;
  AsnWaiting waiting_;
  Submitter submit_;
  AsnSheetRows rows_;
  bool busy_ = false;
  QList<LocationInfo> offered_;
  QString locationNote_;
  QHash<qint64, asn_forms::ReceiveInput> receipt_;
  QHash<qint64, asn_forms::PutawayInput> putaway_;
  QHash<qint64, QString> names_;
  std::optional<QCoro::Task<void>> pendingLocations_;
};
