// Fills the start-up's window callbacks with the program's windows.
#pragma once
#include "ui/form.h"

namespace wavecart {

void connect_windows(Forms& forms);

}  // namespace wavecart
