#include "support/log_capture.h"

namespace {
// The innermost capture; Qt's handler is a plain function, so it finds the captures here.
LogCapture* innermost = nullptr;
}  // namespace

LogCapture::LogCapture(QByteArray categoryPrefix)
    : prefix_(std::move(categoryPrefix)), outer_(innermost) {
  innermost = this;
  previous_ = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
  innermost = outer_;
  qInstallMessageHandler(previous_);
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
