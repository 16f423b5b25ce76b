/*
 * Binds every route of the table to a test QML page and fake holders. Holders record in `made`
 * which routes got one, and how the router started them. Every route hands out the same `shared`
 * object as its shared holder.
 */
#include "support/app_router/fake_page_bindings.h"

#include "app_router/page_entry.h"
#include "app_router/route_table.h"

FakePageBindings::FakePageBindings() {
  for (const RouteDef& r : RouteTable::instance().routes()) {
    PageBinding b;
    b.page = QUrl(QStringLiteral("qrc:/test/%1.qml").arg(r.name));
    const QString name = r.name;
    // Like the application's bindings: a page without a holder of its own has no maker.
    if (r.holder != HolderKind::None && r.holder != HolderKind::Shared) {
      // The maker captures this, so the FakePageBindings must outlive any router using these
      // bindings.
      b.makeHolder = [this, name](PageEntry&) {
        made << name;
        return std::make_unique<FakeHolder>(name);
      };
    }
    // Expects the holder to be a FakeHolder. A route whose id comes from the extra records that
    // id; any other counts one more load.
    b.startHolder = [](QObject& holder, PageEntry& entry) {
      auto& fake = static_cast<FakeHolder&>(holder);
      if (entry.route()->id == IdSource::Extra)
        fake.openedId = entry.id();
      else
        ++fake.loads;
    };
    b.sharedHolder = [this] { return &shared; };
    if (name == QLatin1String("approvalDetail")) {
      b.acceptsExtra = [](const QVariant& extra) {
        return extra.metaType().id() == QMetaType::QVariantMap &&
               extra.toMap().contains(QStringLiteral("id"));
      };
    }
    bindings.add(name, std::move(b));
  }
}
