#pragma once

#include <string>
#include <vector>

namespace win32 {
// The arguments of `commandLine` after the program name, in order, split by the system's rules
// (quotes group blanks) and in UTF-8; one that is not valid UTF-16 stays as an empty text. A
// command line that cannot be split gives none.
std::vector<std::string> splitLaunchArguments(const wchar_t* commandLine);
// The arguments of this process's command line.
std::vector<std::string> collectLaunchArguments();
}  // namespace win32
