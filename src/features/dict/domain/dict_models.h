#pragma once

#include <QList>
#include <QMap>
#include <QString>

// One dictionary entry that can be shown: its code and at least one non-empty label, keyed by
// the language key exactly as the server sends it ("zh-CN", "en-US").
struct DictEntryInfo {
  QString value;
  QMap<QString, QString> labels;

  bool operator==(const DictEntryInfo&) const = default;
};

using DictEntries = QList<DictEntryInfo>;
