#pragma once

#include <QFile>
#include <QString>

// A picture the camera page handed back: a copy in a temporary folder, removed when this goes,
// however the work with it ended.
class CapturedFile {
 public:
  explicit CapturedFile(QString path) : path_(std::move(path)) {}
  ~CapturedFile() {
    if (!path_.isEmpty()) QFile::remove(path_);
  }
  CapturedFile(const CapturedFile&) = delete;
  CapturedFile& operator=(const CapturedFile&) = delete;

  const QString& path() const { return path_; }

 private:
  const QString path_;
};
