// Two of the rules that mark a contact "N" (no card): the No-QSL entity list the user types
// (`No_qsl_cty`, with `Check09`) and the JA club rule (`Check10`).
#pragma once
#include "core/frame/trace.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

// The list as split from the text by the last check.
struct NoQslList {
    std::vector<std::string> entries;  // as typed (blanks kept), in order; no fixed limit
    std::string no_qsl_cty_bad;        // unknown entries, each trimmed, upper-cased, then " , "
    long no_qsl_cty_count = 0;         // known entries
};

// The check of one entry against the entity prefixes: "" when known, else the entry
// trimmed and upper-cased (the country tables' check_dxcc_prefix).
using PrefixCheck = std::function<std::string(std::string_view entry, long& no_qsl_cty_count)>;

// Splits `No_qsl_cty` trimmed at every "," (an empty text gives no entry; two commas give
// an empty entry) and checks every entry. Writes the trace line "Private sub no_qsl_cty_0()".
NoQslList no_qsl_cty_0(TraceLog& trace, std::string_view No_qsl_cty, const PrefixCheck& check);

// True when some entry, trimmed and upper-cased and not empty, is contained in the
// contact's entity prefix trimmed ("K" matches "K" and "KH6"): the route becomes "N".
// Writes the trace line "Private sub no_qsl_cty_1()".
bool no_qsl_cty_1(TraceLog& trace, const NoQslList& list, std::string_view qso_dxcc);

// The JA club rule: the base call's 6-character form begins with "J" and has "Z" or "Y" in
// its fourth place, and the base call as read is not exactly 5 characters long.
bool ja_club_chk(std::string_view qso_base_call6, std::string_view qso_base_call_full);

}  // namespace wavecart
