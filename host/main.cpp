/*
 * Creates the GUI application and runs it through the application library's entry.
 */
#include <QGuiApplication>

#include "app/app_entry.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  return app_entry::exec(application);
}
