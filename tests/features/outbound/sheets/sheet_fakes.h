/*
 * Fake consumable and serial repositories for the outbound sheet tests, and a helper that builds a
 * ConsumableInfo.
 */
#pragma once

#include <QList>
#include <QStringList>
#include <exception>

#include "core/transport/http/api_exception.h"
#include "features/consumable/domain/consumable_repository.h"
#include "features/serial/domain/serial_repository.h"

// Lists `items`, or fails as a network failure when `fails`; counts the lists.
class FixedConsumables : public ConsumableRepository {
 public:
  QList<ConsumableInfo> items;
  bool fails = false;
  int listed = 0;

  // Counts every call, including those that throw.
  QCoro::Task<QList<ConsumableInfo>> list() override {
    ++listed;
    if (fails)
      throw ApiException(std::nullopt, QStringLiteral("offline"), ApiExceptionCategory::network);
    co_return items;
  }
  QCoro::Task<void> adjust(qint64, qint64, QString, std::optional<QString>) override { co_return; }
};

// Records each capture; a capture fails with the next of `failures` while there are any.
class SerialRecorder : public SerialRepository {
 public:
  QList<QStringList> captures;
  QList<std::exception_ptr> failures;

  QCoro::Task<SerialInfo> getByNumber(QString) override { co_return SerialInfo{}; }
  QCoro::Task<void> registerSerials(qint64, std::optional<QString>, QList<QString>, QString,
                                    QString, QString) override {
    co_return;
  }
  // The serials are recorded before a queued failure is thrown, so a refused capture still appears
  // in captures.
  QCoro::Task<void> captureOutbound(qint64, QList<QString> serials) override {
    captures << serials;
    if (!failures.isEmpty()) std::rethrow_exception(failures.takeFirst());
    co_return;
  }
};

// The code is "C-" followed by the id, for example id 3 gives C-3; onHand fills quantity.
inline ConsumableInfo sampleConsumable(qint64 id, const QString& name, qint64 onHand,
                                       bool enabled = true) {
  ConsumableInfo c;
  c.id = id;
  c.code = QStringLiteral("C-%1").arg(id);
  c.name = name;
  c.quantity = onHand;
  c.enable = enabled;
  return c;
}
