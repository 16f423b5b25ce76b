/*
 * Splits a UTF-16 command line with CommandLineToArgvW and converts each argument after the
 * program name to UTF-8.
 */
#include "launch_arguments.h"

#include <windows.h>

#include <shellapi.h>

#include "wide_to_utf8.h"

std::vector<std::string> win32::splitLaunchArguments(const wchar_t* commandLine) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** split = CommandLineToArgvW(commandLine, &count);
  if (!split) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(wideToUtf8(split[i]));
  // LocalFree releases the array that CommandLineToArgvW allocated.
  LocalFree(split);
  return arguments;
}

std::vector<std::string> win32::collectLaunchArguments() {
  return splitLaunchArguments(GetCommandLineW());
}
