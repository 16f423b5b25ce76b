#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "features/rma/domain/rma_models.h"

// What the user entered on a return's detail page, per line (keyed by the line's id): receive and
// settle quantities as typed, the QC verdict (pass unless chosen otherwise), the disposition
// (restock unless chosen otherwise) and the restock location. A location chosen for a line stays
// while its disposition is another one, so switching back to restock shows it again; only a
// restock line sends it.
class RmaDetailForm {
 public:
  enum class SettleProblem { none, locationRequired };
  struct SettleDrafts {
    QList<RmaSettleLineDraft> lines;
    SettleProblem problem = SettleProblem::none;
  };

  QString receiveQty(qint64 lineId) const { return receiveQty_.value(lineId); }
  QString settleQty(qint64 lineId) const { return settleQty_.value(lineId); }
  bool qcFail(qint64 lineId) const { return qcFail_.value(lineId, false); }
  RmaDisposition disposition(qint64 lineId) const;
  std::optional<qint64> target(qint64 lineId) const;

  void setReceiveQty(qint64 lineId, const QString& text) { receiveQty_.insert(lineId, text); }
  void setSettleQty(qint64 lineId, const QString& text) { settleQty_.insert(lineId, text); }
  void setQcFail(qint64 lineId, bool fail) { qcFail_.insert(lineId, fail); }
  void setDisposition(qint64 lineId, RmaDisposition disposition) {
    dispositions_.insert(lineId, disposition);
  }
  void setTarget(qint64 lineId, std::optional<qint64> locationId);

  // One draft per line of `rma`, in line order, whose receive quantity is a whole number above
  // 0 within the typed amount's limit; empty, 0, negative and non-numeric quantities send
  // nothing. The quantity goes as typed,
  // also beyond what is left to receive (the server decides).
  QList<RmaReceiveLineDraft> receiveDrafts(const RmaInfo& rma) const;
  // The same for settling; a restock line with a quantity but without a location among
  // `offered` (none chosen, or one chosen before a re-read that no longer offers it) stops the
  // whole settlement, also after valid lines.
  SettleDrafts settleDrafts(const RmaInfo& rma, const QList<qint64>& offered) const;

  // Whether a receive (or, with `settling`, a settle) quantity of a line of `rma` is a whole
  // number beyond the typed amount's limit (input::typedAmount): nothing is sent then.
  bool tooLarge(const RmaInfo& rma, bool settling) const;

  // Empties every quantity; verdicts, dispositions and locations stay.
  void clearQuantities();

 private:
  QHash<qint64, QString> receiveQty_;
  QHash<qint64, QString> settleQty_;
  QHash<qint64, bool> qcFail_;
  QHash<qint64, RmaDisposition> dispositions_;
  QHash<qint64, qint64> targets_;
};
