#include "core/pipeline/entity_tables.h"

namespace wavecart {

void build_entity_tables(AppState& st, EntityTables& t) {
    build_country_tables(st, t.country);
    ardx_sep(st, t.ardx);
}

}  // namespace wavecart
