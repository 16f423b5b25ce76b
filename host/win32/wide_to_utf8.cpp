/*
 * Converts UTF-16 to UTF-8 in two passes of WideCharToMultiByte: the first pass measures and the
 * second fills.
 */
#include "wide_to_utf8.h"

#include <windows.h>

#include <cwchar>

std::string win32::wideToUtf8(const wchar_t* text) {
  if (!text) return {};
  // An explicit length keeps the null terminator out of the result; wcsnlen caps that length at
  // kMaxWideLength.
  const int length = static_cast<int>(wcsnlen(text, kMaxWideLength));
  const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0,
                                        nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), bytes, nullptr,
                          nullptr) == 0) {
    return {};
  }
  return utf8;
}
