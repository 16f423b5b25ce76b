#pragma once

#include <QString>
#include <functional>

// A plain line on the standard output, written in every build (unlike the logger, which is silent
// in release builds). For the few messages that must always be visible, such as what the offline
// queue drops or keeps.
void printLine(const QString& line);

// Where printLine writes (stdout by default). Tests capture lines through it; an empty function
// restores stdout.
using ConsoleSink = std::function<void(const QString& line)>;
void setConsoleSink(ConsoleSink sink);
