/*
 * Decides whether goods of a warehouse may be put to a stock location. It checks in turn that an
 * id above zero is given, that stockLocations holds it, that its deletedAt is empty and that its
 * warehouseCode matches. The first failing check gives the refusal in both languages, and an empty
 * FakeSaid means the goods may go there.
 */
#include "support/fake_server/fake_wms_server.h"

FakeSaid locationRefusal(const FakeStore& store, std::optional<qint64> locationId,
                         const QString& warehouseCode) {
  if (!locationId || *locationId <= 0)
    return {QStringLiteral("目标库位无效"), QStringLiteral("no target location given")};
  const auto location = store.find(QStringLiteral("stockLocations"), *locationId);
  if (!location)
    return {QStringLiteral("库位 %1 不存在").arg(*locationId),
            QStringLiteral("location %1 does not exist").arg(*locationId)};
  const QString code = location->value(QStringLiteral("code")).toString();
  if (!location->value(QStringLiteral("deletedAt")).toString().isEmpty())
    return {QStringLiteral("库位 %1 已停用").arg(code),
            QStringLiteral("location %1 is deleted").arg(code)};
  const QString owner = location->value(QStringLiteral("warehouseCode")).toString();
  if (owner != warehouseCode)
    return {
        QStringLiteral("库位 %1 属于仓库 %2，不能上架 %3 的货物").arg(code, owner, warehouseCode),
        QStringLiteral("location %1 belongs to %2, not %3").arg(code, owner, warehouseCode)};
  return {};
}
