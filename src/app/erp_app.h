#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QLocale>
#include <QObject>
#include <functional>

#include "app/live_notification_listener.h"
#include "app_router/app_router.h"
#include "core/widgets/modal_requests.h"
#include "core/widgets/snack_bar_queue.h"
#include "core/widgets/window_ui_steps.h"

class QQmlEngine;
class ServiceRegistry;
class QJSEngine;

// The root of the user interface. It makes the router once and keeps it for its whole life (a
// theme or language change never makes a second one), starts the theme state before the first
// frame, applies the theme (cross-faded by the theme controller) and the language, and reconnects
// the live event stream whenever the application comes back to the foreground. It owns the
// window's snack bars, which show over every page, and puts the title of each live notification
// that arrives into them. QML reads it as the singleton `App`.
class OutboxService;
class OutboxRefusals;

class ERPApp : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(App)
  QML_SINGLETON
  Q_PROPERTY(AppRouter* router READ router CONSTANT)
  // The live notifications of the signed-in user, made on first read.
  Q_PROPERTY(QObject* notifications READ notifications CONSTANT)
  // The window's one snack-bar host; anything may show a message in it.
  Q_PROPERTY(SnackBarQueue* snackBars READ snackBars CONSTANT)
  // The window's dialogs and sheets, shown one at a time over every page.
  Q_PROPERTY(ModalRequests* modals READ modals CONSTANT)

 public:
  // What the root object needs from the rest of the application; start-up gives the real ones,
  // tests give their own.
  struct Parts {
    std::function<AppRouter*(QObject* parent)> makeRouter;
    // Starts the theme state; called before the router is made and before the first frame.
    std::function<void()> startTheme;
    // The language chosen in the theme state, and a way to hear of changes to it.
    std::function<QLocale()> chosenLocale;
    std::function<void(QObject* receiver, std::function<void()> changed)> onLocaleChoiceChanged;
    std::function<QObject*(QObject* parent)> makeNotifications;
    // Called when the application returns to the foreground.
    std::function<void()> onResume;
  };

  explicit ERPApp(Parts parts, QObject* parent = nullptr);
  ~ERPApp() override;

  AppRouter* router() const { return router_; }
  QObject* notifications();
  SnackBarQueue* snackBars() const { return snackBars_; }
  ModalRequests* modals() const { return modals_; }
  // The warnings about queued operations that were given up on, until the user closes them.
  OutboxRefusals* outboxRefusals() const { return refusals_; }
  // The awaitable user-interface steps of this window, for the controllers that page bindings
  // make: questions and sheets in the window, pages through the router.
  UiSteps* uiSteps() { return &uiSteps_; }
  // Shows the title of each live notification that arrives from now on in the snack bars, for
  // `duration` each. Start-up calls it when the window is mounted.
  void announceLiveNotifications(
      std::chrono::milliseconds duration = LiveNotificationListener::kDefaultDuration);
  // Keeps a warning for each queued operation that a replay had to drop (the server refused it,
  // or it can no longer be sent) in `outboxRefusals` until the user closes it, so nobody believes
  // offline work went through when it did not; and one for each copy of the queue's file set
  // aside as damaged (those found before included, at start-up before anyone signed in), until
  // a signed-in worker closes it. A stall of the queue is told by the shell's banner.
  // Start-up calls it with the application's queue.
  void announceDroppedOperations(OutboxService* outbox);
  // Follows the platform's application state; exposed for tests.
  void onApplicationStateChanged(Qt::ApplicationState state);

  // The language the catalogs are loaded in for a list of preferred locales: a supported one
  // itself, else the first supported one with the same language, else Simplified Chinese. Writes
  // the list to the debug log.
  static QLocale resolveLocale(const QList<QLocale>& preferred);

  // Registers the root object in `registry`, and after it the AppWindow over it that page
  // bindings look up (so that goes first); gives the root object back.
  static ERPApp& registerIn(ServiceRegistry& registry, std::unique_ptr<ERPApp> app);

  // QML's App is the registry's root object (null before it is mounted).
  static ERPApp* create(QQmlEngine* qml, QJSEngine* js);

 private:
  void applyLocale();

  Parts parts_;
  AppRouter* router_ = nullptr;
  QObject* notifications_ = nullptr;
  SnackBarQueue* snackBars_ = nullptr;
  ModalRequests* modals_ = nullptr;
  OutboxRefusals* refusals_ = nullptr;
  WindowUiSteps uiSteps_{nullptr, nullptr};
  LiveNotificationListener* listener_ = nullptr;
  bool wasActive_ = false;
  bool leftForeground_ = false;
};
