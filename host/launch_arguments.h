#pragma once

#include <QStringList>

// The program's arguments after its name, in order, as the system gave them (on Windows read
// again from the process's command line, as UTF-16). Taken before Qt removes its own options.
QStringList collectLaunchArguments(int argc, char* argv[]);
