/*
 * Writes the receive, putaway and serial-registration operations as JSON payloads for the offline
 * queue and reads them back. The readers share helpers that throw AsnInvalidInputFailure at the
 * first field of the wrong JSON type, so a malformed payload yields no partial result. Each reader
 * expects the keys its writer emits and ignores extra ones such as "number", which the repository
 * adds for warnings.
 */
#include "features/asn/data/asn_outbox_payloads.h"

#include <QJsonArray>

#include "core/input/iso_date_time.h"
#include "core/outbox/staged_call.h"
#include "features/asn/domain/asn_failure.h"

namespace asn_outbox {

namespace {

// The one way every reader rejects a payload.
[[noreturn]] void unreadable() {
  throw AsnInvalidInputFailure();
}

// A JSON integer, exact beyond 2^53.
qint64 integer(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isDouble()) unreadable();
  // toInteger(0) gives 0 for a number that is not a whole qint64, so a stored 0 is told apart
  // from, say, 1.5 by its double value: 1.5 is rejected, 0 is accepted.
  const qint64 whole = value.toInteger(0);
  if (whole == 0 && value.toDouble() != 0) unreadable();
  return whole;
}

qint64 noticeId(const QJsonObject& payload) {
  // A payload whose asnId positiveId does not accept is unreadable.
  const std::optional<qint64> id = outbox_staging::positiveId(payload, QStringLiteral("asnId"));
  if (!id) unreadable();
  return *id;
}

QString text(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isString()) unreadable();
  return value.toString();
}

std::optional<QString> optionalText(const QJsonObject& object, const char* key) {
  // An absent key gives nullopt, but a present key that is not a string, null included, is
  // unreadable.
  if (!object.contains(QLatin1String(key))) return std::nullopt;
  return text(object, key);
}

QList<QJsonObject> lineObjects(const QJsonObject& payload) {
  const QJsonValue lines = payload.value(QLatin1String("lines"));
  // A missing or non-array "lines" is unreadable; an empty array gives a receipt or putaway with
  // no lines.
  if (!lines.isArray()) unreadable();
  QList<QJsonObject> objects;
  for (const QJsonValue& line : lines.toArray()) {
    if (!line.isObject()) unreadable();
    objects << line.toObject();
  }
  return objects;
}

}  // namespace

QJsonObject receivePayload(qint64 asnId, const QList<ReceiveLineDraft>& lines) {
  QJsonArray stored;
  for (const ReceiveLineDraft& line : lines) {
    QJsonObject object{{QStringLiteral("asnLineId"), line.asnLineId},
                       {QStringLiteral("quantity"), line.quantity},
                       {QStringLiteral("qcStatus"), line.qcStatus}};
    // An empty lot name is left out, so it reads back as absent.
    if (line.lotName && !line.lotName->isEmpty())
      object.insert(QStringLiteral("lotName"), *line.lotName);
    // The expiry text is stored as given; it is checked only when read back.
    if (line.expiry) object.insert(QStringLiteral("expiry"), *line.expiry);
    stored.append(object);
  }
  return {{QStringLiteral("asnId"), asnId}, {QStringLiteral("lines"), stored}};
}

StoredReceipt readReceivePayload(const QJsonObject& payload) {
  StoredReceipt receipt;
  receipt.asnId = noticeId(payload);
  for (const QJsonObject& object : lineObjects(payload)) {
    ReceiveLineDraft line;
    line.asnLineId = integer(object, "asnLineId");
    line.quantity = integer(object, "quantity");
    line.qcStatus = text(object, "qcStatus");
    // Only the three QC values are accepted, so a stored value the wire enum does not know is
    // never replayed.
    if (line.qcStatus != asn_qc::kPass && line.qcStatus != asn_qc::kFail &&
        line.qcStatus != asn_qc::kPending)
      unreadable();
    line.lotName = optionalText(object, "lotName");
    line.expiry = optionalText(object, "expiry");
    // An expiry that is not ISO date-time text makes the whole receipt unreadable.
    if (line.expiry && !input::isoDateTimeText(*line.expiry)) unreadable();
    receipt.lines << line;
  }
  return receipt;
}

QJsonObject putawayPayload(qint64 asnId, const QList<PutawayLineDraft>& lines) {
  QJsonArray stored;
  for (const PutawayLineDraft& line : lines)
    stored.append(QJsonObject{{QStringLiteral("asnLineId"), line.asnLineId},
                              {QStringLiteral("quantity"), line.quantity},
                              {QStringLiteral("targetLocationId"), line.targetLocationId}});
  return {{QStringLiteral("asnId"), asnId}, {QStringLiteral("lines"), stored}};
}

StoredPutaway readPutawayPayload(const QJsonObject& payload) {
  StoredPutaway putaway;
  putaway.asnId = noticeId(payload);
  for (const QJsonObject& object : lineObjects(payload))
    putaway.lines << PutawayLineDraft{integer(object, "asnLineId"), integer(object, "quantity"),
                                      integer(object, "targetLocationId")};
  return putaway;
}

QJsonObject serialsPayload(const SerialRegistration& registration) {
  QJsonObject payload{
      {QStringLiteral("asnId"), registration.asnId},
      {QStringLiteral("skuCode"), registration.skuCode},
      {QStringLiteral("warehouseCode"), registration.warehouseCode},
      {QStringLiteral("serialNos"), QJsonArray::fromStringList(registration.serialNos)}};
  if (registration.lotName) payload.insert(QStringLiteral("lotName"), *registration.lotName);
  // Names the registration in the warning when it is dropped with its receipt.
  payload.insert(QStringLiteral("number"), registration.serialNos.join(QStringLiteral(", ")));
  return payload;
}

SerialRegistration readSerialsPayload(const QJsonObject& payload) {
  SerialRegistration registration;
  registration.asnId = noticeId(payload);
  // Optional, but when present it must be text; an empty lot is kept as it was written.
  registration.lotName = optionalText(payload, "lotName");
  registration.skuCode = text(payload, "skuCode");
  registration.warehouseCode = text(payload, "warehouseCode");
  const QJsonValue serials = payload.value(QLatin1String("serialNos"));
  if (!serials.isArray()) unreadable();
  for (const QJsonValue& serial : serials.toArray()) {
    if (!serial.isString()) unreadable();
    registration.serialNos << serial.toString();
  }
  // An empty list is rejected, which the replay handler relies on when its refusal names
  // serialNos.first().
  if (registration.serialNos.isEmpty()) unreadable();
  return registration;
}

}  // namespace asn_outbox
