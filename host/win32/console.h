#pragma once

namespace win32 {
// Gives the program's diagnostics a console: the parent's console when the program was started
// from one, else a console of its own when a debugger watches it; otherwise none. Every failure
// is ignored: the program then runs without a console.
void prepareConsole();
// Opens a console of the program's own and sends the standard output and error streams to it.
void attachDebugConsole();
}  // namespace win32
