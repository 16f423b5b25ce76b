#pragma once

#include <windows.h>

#include <string>

namespace win32 {
// A text of the US-English (code page 1252) block of `module`'s version resource, such as
// "ProductVersion"; empty when the module has none.
std::string versionString(HMODULE module, const wchar_t* name);
// The product version, "<major>.<minor>.<patch>+<build number>".
std::string productVersion(HMODULE module);
}  // namespace win32
