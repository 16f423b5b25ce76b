/*
 * On Windows the arguments come from the win32 helper and argv is unused; elsewhere argv[0] is
 * skipped and the rest are decoded from the local 8-bit encoding.
 */
#include "launch_arguments.h"

#ifdef Q_OS_WIN
#include "win32/launch_arguments.h"
#endif

QStringList collectLaunchArguments([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]) {
  QStringList arguments;
#ifdef Q_OS_WIN
  for (const std::string& argument : win32::collectLaunchArguments())
    arguments << QString::fromStdString(argument);
#else
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
#endif
  return arguments;
}
