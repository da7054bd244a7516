// The check of the No-QSL entity list behind cmdNG_: the entries that match no entity
// prefix of the logbook's entity table are left in no_qsl_cty_bad for Label3.
#include "ui/mainwindow/wavecart.h"

#include "core/pipeline/country.h"
#include "core/pipeline/no_qsl.h"

namespace wavecart {

void Wavecart::no_qsl_cty_0() {
    AppState& s = st();
    CountryTables& t = forms().entity_tables.country;
    // Before the first Convert of the run the entity table is not built yet; the check needs
    // only the logbook's entity table.
    if (t.dxcc.empty()) make_dxcc_mas(s, t);
    const NoQslList list = ::wavecart::no_qsl_cty_0(
        s.trace, s.settings.No_qsl_cty,
        [&](std::string_view entry, long& count) { return check_dxcc_prefix(t, entry, count); });
    s.main.no_qsl_cty_bad = list.no_qsl_cty_bad;
}

}  // namespace wavecart
