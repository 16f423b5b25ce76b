/*
 * Gives the one application registry, made on first use and shared by every registration.
 */
#include "core/widgets/sheet_bindings.h"

SheetBindings& SheetBindings::application() {
  static SheetBindings bindings;
  return bindings;
}
