#include "support/log_capture.h"

#include <QLoggingCategory>

namespace {
// The innermost capture; Qt's handler is a plain function, so it finds the captures here.
LogCapture* innermost = nullptr;
// The category filter that was in place before the outermost capture.
QLoggingCategory::CategoryFilter previousFilter = nullptr;

// A captured family writes every level while captured, whatever the build's default (a release
// build turns the application's debug lines off), so a test sees the same lines in every build.
void enableCaptured(QLoggingCategory* category) {
  if (previousFilter) previousFilter(category);
  const QByteArray name(category->categoryName());
  for (const LogCapture* capture = innermost; capture; capture = capture->outer()) {
    if (!name.startsWith(capture->prefix())) continue;
    if (!capture->enablesAll()) return;
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
      category->setEnabled(type, true);
    return;
  }
}
}  // namespace

LogCapture::LogCapture(QByteArray categoryPrefix, Levels levels)
    : prefix_(std::move(categoryPrefix)), levels_(levels), outer_(innermost) {
  innermost = this;
  previous_ = qInstallMessageHandler(&LogCapture::handle);
  // Installing the filter applies it again to every category there is.
  if (!outer_)
    previousFilter = QLoggingCategory::installFilter(&enableCaptured);
  else
    QLoggingCategory::installFilter(&enableCaptured);
}

LogCapture::~LogCapture() {
  innermost = outer_;
  qInstallMessageHandler(previous_);
  if (!outer_) {
    QLoggingCategory::installFilter(previousFilter);
    previousFilter = nullptr;
  } else {
    QLoggingCategory::installFilter(&enableCaptured);
  }
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QByteArray category(context.category ? context.category : "");
  for (LogCapture* capture = innermost; capture; capture = capture->outer_) {
    if (category.startsWith(capture->prefix_)) {
      capture->lines << message;
      return;
    }
  }
  // Only the outermost capture's predecessor is outside the captures.
  LogCapture* outermost = innermost;
  while (outermost && outermost->outer_) outermost = outermost->outer_;
  if (outermost && outermost->previous_) outermost->previous_(type, context, message);
}
