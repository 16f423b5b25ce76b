#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "features/asn/domain/asn_models.h"

// Advance shipping notices on the server. Every failure of a call is an AsnFailure, except the
// arrival matches, which raise the ApiException itself; a reply the message readers reject
// raises their error unchanged. A receipt or putaway that cannot get through is stored in the
// offline queue and reported as AsnQueuedOfflineFailure. Reads and declarations are never queued.
class AsnRepository {
 public:
  virtual ~AsnRepository() = default;

  // One page (from 1) of notices in the server's order. A keyword (trimmed) matches inside the
  // number; a status (trimmed, a wire text) filters; blank ones are not sent.
  virtual QCoro::Task<QList<AsnInfo>> listAsns(int pageSize, int page = 1, QString keyword = {},
                                               QString status = {}) = 0;
  virtual QCoro::Task<AsnInfo> getById(qint64 id) = 0;
  // The notice numbered exactly `number`, sent as one path segment as given.
  virtual QCoro::Task<AsnInfo> getByNumber(QString number) = 0;

  // Receives the lines on notice `asnId` of warehouse `warehouseCode`; the server's inbound
  // picking id, 0 when it sent none. When the receipt is queued, the serial numbers of its lines
  // are queued after it, each line's as a registration of its own. `queueOnOffline` false: a
  // replay, which never stores anything again.
  virtual QCoro::Task<qint64> receive(qint64 asnId, QString warehouseCode,
                                      QList<ReceiveLineDraft> lines,
                                      bool queueOnOffline = true) = 0;
  // Puts the lines away; the server's putaway picking id, 0 when it sent none.
  virtual QCoro::Task<qint64> putaway(qint64 asnId, QList<PutawayLineDraft> lines,
                                      bool queueOnOffline = true) = 0;
  // Confirms the declared names; a blank name sends the line without one.
  virtual QCoro::Task<void> confirmDeclareNames(qint64 asnId, QList<DeclareNameLine> lines) = 0;

  // The first 50 arrival matches of the notice, as the server sends them.
  virtual QCoro::Task<QList<ArrivalMatchInfo>> listArrivalMatches(qint64 asnId) = 0;
  // Every stock location of warehouse `warehouseCode` (all of them when empty), in the server's
  // order, read page after page.
  virtual QCoro::Task<QList<LocationInfo>> listLocations(QString warehouseCode) = 0;
};
