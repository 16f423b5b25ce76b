#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

// QML page documents written by a test into a temporary folder, to bind to routes.
class QmlPageFiles {
 public:
  // The document `text` saved as `name`; an invalid URL when it could not be written.
  QUrl page(const char* name, const QByteArray& text) {
    QFile f(dir_.filePath(QString::fromUtf8(name)));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(text);
    return QUrl::fromLocalFile(f.fileName());
  }

 private:
  QTemporaryDir dir_;
};
