#pragma once

#include <QString>

#include "features/dict/domain/dict_models.h"

// Turns a code into its label for a language. Every miss is the empty text; the caller decides
// what to show instead.
class DictLabelResolver {
 public:
  // The label of the first entry whose value is exactly `value`, under the language key of
  // `localeName` ("zh_CN" looks under "zh-CN"). No fallback to another language or to the code.
  static QString labelByValue(const QString& value, const DictEntries& entries,
                              const QString& localeName);
  // The language key of a locale name: its "_" become "-".
  static QString _normalizeLocale(const QString& localeName);
};
