/*
 * Maps each Document value to a qrc URL below the module's resource prefix, with one switch case
 * for each enumerator. Because url is Q_INVOKABLE and static, QML reaches the same table through
 * the singleton. Each path is written relative to src/, so a document's resource path follows the
 * source tree; moving a QML file means changing its case here.
 */
#include "core/navigation/app_urls.h"

namespace {
// The module's resources mirror src/.
QUrl inModule(const char* pathBelowSrc) {
  // For example, inModule("app/Main.qml") gives qrc:/Tarvolt/app/Main.qml. The path is read as
  // Latin-1, which the plain ASCII paths below satisfy.
  return QUrl(QStringLiteral("qrc:/Tarvolt/") + QLatin1String(pathBelowSrc));
}
}  // namespace

QUrl AppUrls::url(AppUrls::Document document) {
  // The switch has no default case, so compilers that check switch coverage can report a new
  // enumerator left without a path.
  switch (document) {
    // Windows and shells live directly under app/.
    case MainWindow:
      return inModule("app/Main.qml");
    case StartupFailureWindow:
      return inModule("app/StartupFailureWindow.qml");
    case HomeShell:
      return inModule("app/HomeShell.qml");
    case WmsShell:
      return inModule("app/WmsShell.qml");
    // The router's own documents live under app_router/, apart from the windows and the feature
    // pages.
    case RouterStackView:
      return inModule("app_router/RouterStackView.qml");
    case PlaceholderPage:
      return inModule("app_router/PlaceholderPage.qml");
    case NotFoundPage:
      return inModule("app_router/NotFoundPage.qml");
    // Feature pages follow features/<feature>/presentation/<Name>.qml.
    case LoginPage:
      return inModule("features/auth/presentation/LoginPage.qml");
    // The scan and camera pages are shared widgets, so they live under core/widgets/scan/ rather
    // than under a feature.
    case BarcodeScanPage:
      return inModule("core/widgets/scan/BarcodeScanPage.qml");
    case CameraCapturePage:
      return inModule("core/widgets/scan/CameraCapturePage.qml");
    case TaskPage:
      return inModule("features/tasks/presentation/TaskPage.qml");
    case ProfilePage:
      return inModule("features/profile/presentation/ProfilePage.qml");
    case ConsumablePage:
      return inModule("features/consumable/presentation/ConsumablePage.qml");
    case SerialPage:
      return inModule("features/serial/presentation/SerialPage.qml");
    case ApprovalPage:
      return inModule("features/approval/presentation/ApprovalPage.qml");
    case ApprovalDetailPage:
      return inModule("features/approval/presentation/ApprovalDetailPage.qml");
    case MfaPage:
      return inModule("features/mfa/presentation/MfaPage.qml");
    case NotificationsPage:
      return inModule("features/notifications/presentation/NotificationsPage.qml");
    case NotificationSheet:
      return inModule("features/notifications/presentation/NotificationSheet.qml");
    case DashboardPage:
      return inModule("features/dashboard/presentation/DashboardPage.qml");
    case OutboundPage:
      return inModule("features/outbound/presentation/OutboundPage.qml");
    // Outbound dialogs and sheets sit one folder deeper, in sheets/ or photos/ below
    // presentation/.
    case OutboundCheckSheet:
      return inModule("features/outbound/presentation/sheets/OutboundCheckSheet.qml");
    case OutboundPackSheet:
      return inModule("features/outbound/presentation/sheets/OutboundPackSheet.qml");
    case OutboundSerialCaptureDialog:
      return inModule("features/outbound/presentation/sheets/OutboundSerialCaptureDialog.qml");
    case OutboundPhotoGallerySheet:
      return inModule("features/outbound/presentation/photos/OutboundPhotoGallerySheet.qml");
    case OutboundCartonPhotoSheet:
      return inModule("features/outbound/presentation/photos/OutboundCartonPhotoSheet.qml");
    case LoadingListPage:
      return inModule("features/loading/presentation/LoadingListPage.qml");
    case LoadingCreatePage:
      return inModule("features/loading/presentation/LoadingCreatePage.qml");
    case LoadingDetailPage:
      return inModule("features/loading/presentation/LoadingDetailPage.qml");
    case WavePage:
      return inModule("features/wave/presentation/WavePage.qml");
    case WaveDetailPage:
      return inModule("features/wave/presentation/WaveDetailPage.qml");
    case RmaListPage:
      return inModule("features/rma/presentation/RmaListPage.qml");
    case RmaDetailPage:
      return inModule("features/rma/presentation/RmaDetailPage.qml");
    case CycleCountPage:
      return inModule("features/cyclecount/presentation/CycleCountPage.qml");
    case AsnListPage:
      return inModule("features/asn/presentation/AsnListPage.qml");
    case AsnDetailPage:
      return inModule("features/asn/presentation/AsnDetailPage.qml");
    case AsnSheet:
      return inModule("features/asn/presentation/AsnSheet.qml");
    case WmsPage:
      return inModule("features/wms/presentation/WmsPage.qml");
  }
  // Reached only when document holds a value that is none of the enumerators; the result is an
  // empty, invalid QUrl, which callers can detect with isEmpty() or isValid().
  return {};
}
