#include "console.h"

#include <windows.h>

#include <io.h>
#include <cstdio>
#include <iostream>

// Chooses a console for diagnostics: the parent's if there is one, else a new one under a
// debugger, with stdout and stderr reopened on it.
void win32::prepareConsole() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) attachDebugConsole();
}

void win32::attachDebugConsole() {
  if (!AllocConsole()) return;
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio(true);
}
