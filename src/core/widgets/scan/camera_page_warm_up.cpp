/*
 * Starts one preloader for the scan page's document on the first prepare. The preloader is made a
 * child of this object and lives as long as it does.
 */
#include "core/widgets/scan/camera_page_warm_up.h"

#include "core/bootstrap/qml_document_preloader.h"
#include "core/navigation/app_urls.h"

CameraPageWarmUp::CameraPageWarmUp(QQmlEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine) {}

void CameraPageWarmUp::prepare() {
  if (preload_) return;
  preload_ = new QmlDocumentPreloader(engine_, this);
  preload_->add(AppUrls::url(AppUrls::BarcodeScanPage));
}

CameraPageWarmUp* CameraPageWarmUp::create(QQmlEngine* qml, QJSEngine*) {
  return new CameraPageWarmUp(*qml);
}
