#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QUrl>

// The addresses of the application's QML documents: the one table that knows where each lives
// among the module's resources. A feature adds its pages here. C++ calls AppUrls::url, QML the
// singleton: `AppUrls.url(AppUrls.WmsShell)`.
class AppUrls : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  enum Document {
    MainWindow,
    StartupFailureWindow,
    HomeShell,
    WmsShell,
    RouterStackView,
    PlaceholderPage,
    NotFoundPage,
    LoginPage,
    BarcodeScanPage,
    CameraCapturePage,
    TaskPage,
    ProfilePage,
    ConsumablePage,
    SerialPage,
    ApprovalPage,
    ApprovalDetailPage,
    MfaPage,
    NotificationsPage,
    NotificationSheet,
    DashboardPage,
    OutboundPage,
    OutboundCheckSheet,
    OutboundPackSheet,
    OutboundSerialCaptureDialog,
    OutboundPhotoGallerySheet,
    OutboundCartonPhotoSheet,
    LoadingListPage,
    LoadingCreatePage,
    LoadingDetailPage,
    WavePage,
    WaveDetailPage,
    RmaListPage,
    RmaDetailPage,
    CycleCountPage,
    AsnListPage,
    AsnDetailPage,
    AsnSheet,
    WmsPage,
  };
  Q_ENUM(Document)

  using QObject::QObject;

  Q_INVOKABLE static QUrl url(AppUrls::Document document);
};
