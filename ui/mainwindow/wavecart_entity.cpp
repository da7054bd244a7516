// The menu commands that rebuild the country tables and the ARRL-DX state table for the
// rest of the run. They show nothing of their own; the build steps report their problems.
#include "core/frame/fatal.h"
#include "core/pipeline/entity_tables.h"
#include "ui/mainwindow/wavecart.h"

namespace wavecart {

void Wavecart::mnuGet_Entity_Click() {
    guarded(st(), "Private sub mnuGet_Entity_Click()", [&] { build_entity_tables(st(), forms().entity_tables); });
}

void Wavecart::mnuardx_sep_Click() {
    guarded(st(), "Private sub mnuardx_sep_Click()", [&] { ardx_sep(st(), forms().entity_tables.ardx); });
}

}  // namespace wavecart
