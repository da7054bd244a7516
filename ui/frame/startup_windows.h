// Fills the start-up's window callbacks with the program's windows, and the question about
// the grid editors' unsaved edits that an end the user cannot refuse asks first.
#pragma once
#include "ui/form.h"

namespace wavecart {

void connect_windows(Forms& forms);

}  // namespace wavecart
