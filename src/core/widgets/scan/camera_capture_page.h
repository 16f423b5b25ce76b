#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>
#include <optional>

#include "core/camera/camera_description.h"

class PageNavigator;

// The full-screen camera page that takes one picture. It has no location of its own: code that
// needs a picture pushes it with `open` and waits for the file.
namespace camera_capture_page {

QUrl document();

// Shows the page for `camera` above everything; gives the picture's file, or nothing when the
// page was left without a picture. The file lies in a temporary folder: the caller removes it
// once it has used it.
QCoro::Task<std::optional<QString>> open(PageNavigator& pages, CameraDescription camera);

}  // namespace camera_capture_page
