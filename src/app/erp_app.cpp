#include "app/erp_app.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QPointer>

#include "app/live_notification_listener.h"
#include "app/shell/outbox_refusals.h"
#include "core/l10n/app_localization_delegate.h"
#include "core/notifications/notification_cubit.h"
#include "core/outbox/outbox_drop_notice.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_store_notice.h"
#include "core/registry/service_registry.h"
#include "core/utilities/logger.h"
#include "core/widgets/app_window.h"

ERPApp::ERPApp(Parts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      snackBars_(new SnackBarQueue(this)),
      modals_(new ModalRequests(this)),
      refusals_(new OutboxRefusals(this)) {
  if (parts_.startTheme) parts_.startTheme();
  applyLocale();
  if (parts_.onLocaleChoiceChanged) parts_.onLocaleChoiceChanged(this, [this] { applyLocale(); });
  router_ = parts_.makeRouter(this);
  uiSteps_ = WindowUiSteps(modals_, router_);
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          &ERPApp::onApplicationStateChanged);
}

ERPApp::~ERPApp() = default;

namespace {

// The window's parts as features see them.
class RootWindow : public AppWindow {
 public:
  explicit RootWindow(ERPApp& app) : app_(app) {}
  UiSteps* uiSteps() override { return app_.uiSteps(); }
  SnackBarQueue* snackBars() const override { return app_.snackBars(); }
  PageNavigator* pages() const override { return app_.router(); }

 private:
  ERPApp& app_;
};

}  // namespace

ERPApp& ERPApp::registerIn(ServiceRegistry& registry, std::unique_ptr<ERPApp> app) {
  ERPApp& made = *app;
  registry.registerSingleton(std::move(app));
  registry.registerSingleton<AppWindow>(std::make_unique<RootWindow>(made));
  return made;
}

void ERPApp::applyLocale() {
  // The chosen language is the only preferred locale: the catalogs are loaded in what it
  // resolves to.
  const QList<QLocale> preferred =
      parts_.chosenLocale ? QList<QLocale>{parts_.chosenLocale()} : QList<QLocale>{};
  // Loading the locale that is current already changes nothing and redraws nothing.
  AppLocalizationDelegate::load(resolveLocale(preferred));
}

QObject* ERPApp::notifications() {
  if (!notifications_ && parts_.makeNotifications) notifications_ = parts_.makeNotifications(this);
  return notifications_;
}

void ERPApp::announceLiveNotifications(std::chrono::milliseconds duration) {
  if (listener_) return;
  listener_ = new LiveNotificationListener(snackBars_, duration, this);
  listener_->follow(qobject_cast<NotificationCubit*>(notifications()));
}

void ERPApp::announceDroppedOperations(OutboxService* outbox) {
  if (!outbox) return;
  // What the queue could not do for the signed-in worker (refusals, copies set aside, also those
  // found before the window existed or before they signed in) stays in the list until that
  // worker closes it; the queue keeps it for them across restarts until then.
  const auto showNotices = [this, outbox = QPointer(outbox)] {
    if (outbox) refusals_->show(outbox->notices());
  };
  connect(outbox, &OutboxService::noticesChanged, this, showNotices);
  connect(refusals_, &OutboxRefusals::acknowledged, outbox, &OutboxService::acknowledge);
  // The notices about the file itself: a stall is the banner's to tell, for as long as it
  // lasts, and a copy set aside is among the worker's notices above.
  const auto takeStoreNotices = [outbox = QPointer(outbox)] {
    if (outbox) outbox->takeStoreNotices();
  };
  connect(outbox, &OutboxService::storeNoticeRaised, this, takeStoreNotices);
  const auto followReader = [this, outbox = QPointer(outbox)] {
    if (outbox) refusals_->setReader(outbox->signedInUser());
  };
  connect(outbox, &OutboxService::sessionSeen, this, followReader);
  followReader();
  takeStoreNotices();
  showNotices();
}

void ERPApp::onApplicationStateChanged(Qt::ApplicationState state) {
  // On a desktop the application is in the foreground while one of its windows is active:
  // becoming active again after being inactive, hidden or minimised is a resume.
  if (state != Qt::ApplicationActive) {
    if (wasActive_) leftForeground_ = true;
    return;
  }
  wasActive_ = true;
  if (!leftForeground_) return;
  leftForeground_ = false;
  if (parts_.onResume) parts_.onResume();
}

QLocale ERPApp::resolveLocale(const QList<QLocale>& preferred) {
  QStringList names;
  for (const QLocale& l : preferred) names << l.name();
  debug(QStringLiteral("locale list: [%1]").arg(names.join(QStringLiteral(", "))));
  return AppLocalizationDelegate::resolve(preferred);
}

ERPApp* ERPApp::create(QQmlEngine*, QJSEngine*) {
  ERPApp* app = ServiceRegistry::current().find<ERPApp>();
  if (app) QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
  return app;
}
