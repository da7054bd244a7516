/*
 * Refills the caller's country tables, then its state table, leaving cty_tables_ready to the
 * caller.
 */
#include "core/pipeline/entity_tables.h"

#include <string>

namespace wavecart {

void build_entity_tables(AppState& st, EntityTables& t, std::string_view step_mark) {
    build_country_tables(st, t.country, step_mark);
    if (!step_mark.empty()) st.trace.line(std::string(step_mark) + "ardx_sep");
    // Not reached if the country step throws, so t.ardx then keeps its earlier contents.
    ardx_sep(st, t.ardx);
}

}  // namespace wavecart
