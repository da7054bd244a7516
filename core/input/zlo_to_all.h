// A zLog binary log written as a zLog ALL text file beside it ("_z2a.all").
#pragma once
#include "core/run/app_state.h"
#include "core/input/zlo.h"
#include "core/input/zlog_layout.h"

#include <string>
#include <vector>

namespace wavecart {

// The ALL line of one contact record. Fields longer than their column are cut to it;
// operator and memo end at their first NUL; the operator goes before the memo between
// "%%" marks. A mode or band code outside its table gives an empty column.
AllRecord zlo_all_record(const ZloQso& q, const ZloWhen& when);

struct Z2aResult {
    long lines = 0;  // contact lines written
    std::vector<std::string> warnings;  // texts for the user (UTF-8)
};

// Writes st.input.out_name_z2a from the zLog binary log st.input.in_name (replaced whole,
// never left partial), sets z2a_made_flag by the input type and the contest year to the
// last contact's year, and reports the end in the status line.
Z2aResult make_z2a(AppState& st);

}  // namespace wavecart
