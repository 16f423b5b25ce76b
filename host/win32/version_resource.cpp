/*
 * Reads one string from a module's version resource: it finds the module's file, loads the whole
 * version block, and queries a named value in one fixed language block.
 */
#include "version_resource.h"

#include <string>
#include <vector>

#include "wide_to_utf8.h"

std::string win32::versionString(HMODULE module, const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD pathLength = GetModuleFileNameW(module, path, MAX_PATH);
  // A length equal to MAX_PATH means the path was cut, so it is not used.
  if (pathLength == 0 || pathLength == MAX_PATH) return {};
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0) return {};
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoW(path, 0, size, block.data())) return {};
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) return {};
  return wideToUtf8(static_cast<const wchar_t*>(value));
}

std::string win32::productVersion(HMODULE module) {
  return versionString(module, L"ProductVersion");
}
