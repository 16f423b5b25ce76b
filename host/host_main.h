#pragma once

#include "project_settings.h"

// The program: opens the main window "Tarvolt WMS" at (10, 10), 1280 × 720 logical pixels, with
// the application's entry running in its engine, and runs the event loop until the window is
// closed. Every argument after the program name reaches the application as it was given.
// Answers the exit status: 0 after the window was closed, 1 when the window or the application
// could not be made.
int hostMain(int argc, char* argv[], ProjectSettings::EntryPoint entryPoint = &app_entry::start);
