// The tables the country look-ups and the state look-up answer from, held once per run.
// The first Convert of a run builds them (cty_tables_ready 0 -> 1); the entity-rebuild
// menu command builds them again without touching the flag. The window side keeps one
// instance for the whole run (Forms::entity_tables).
#pragma once
#include "core/run/app_state.h"
#include "core/pipeline/ardx.h"
#include "core/pipeline/country.h"

#include <string_view>

namespace wavecart {

struct EntityTables {
    CountryTables country;
    ArdxTable ardx;
    int cty_tables_ready = 0;  // 1 once a Convert of this run has built the tables
};

// The four country-table steps, then the ARRL-DX state table (the rebuild command, and the
// first Convert of a run, which then sets cty_tables_ready itself). An InputError passes
// to the caller. A `step_mark` that is not empty goes into the trace log before each step,
// followed by the step's name (the Convert's "Private sub cmdStart_cty_dat_sep" ...).
void build_entity_tables(AppState& st, EntityTables& t, std::string_view step_mark = {});

}  // namespace wavecart
