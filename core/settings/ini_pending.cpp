// Placeholder bodies of the settings files module until it is merged in.
#include "core/settings/ini.h"

namespace wavecart::ini {

void ini_read_cfg(AppState&) {}
void ini_write_cfg(AppState&) {}
void ini_read_new(AppState&) {}
void ini_write_new(AppState&) {}
void ini_read(AppState&) {}
void ini_write(AppState&) {}

}  // namespace wavecart::ini
