// The decisions of the per-contact conversion that need nothing but the contact's own
// values: mode names, the "[QTC" cut of the memo, the QSL route and the QSL field, the
// manager text, the "Calls" value, the IOTA number and the zone value. Texts are CP932.
#pragma once
#include "core/frame/trace.h"
#include "core/settings/settings.h"

#include <array>
#include <string>
#include <string_view>

namespace wavecart::henkan {

// "RTY"/"TTY"/"RTT" to "RTTY", "STV"/"SST" to "SSTV", "PSK"/"PS3"/"PS31"/"PSK3" to "PSK31",
// "PS6"/"PS63"/"PSK6" to "PSK63" (exact comparison); anything else unchanged.
std::string normalise_mode(std::string_view mode);

// The mode after the user's mode table: the first ticked row (flag "1") whose look-for text
// equals the mode (exact comparison, as the aliases compare) gives its replacement; a mode
// that no ticked row names comes back unchanged. Rows with an empty look-for text are
// skipped. The table comes before the aliases.
std::string apply_mode_table(std::string_view mode, const std::array<ModeRow, 10>& rows);

// The memo with its "[QTC ...]" block removed: from "[QTC" (any case) through the memo's
// first "]" every occurrence of that text goes, then the memo is trimmed. A memo without
// "[QTC" comes back unchanged (not even trimmed).
std::string cut_qtc(std::string_view memo);

// The first 6 characters of a call, filled with blanks to exactly 6.
std::string base_call6(std::string_view base_call);

// Appends `text` cut or filled with blanks to exactly `n` characters: the first `n`
// characters of the text followed by `n` blanks (a lead byte at the text's end pairs with
// the first blank, as it would in that joined text).
void append_fitted(std::string& out, std::string_view text, size_t n);
std::string fit_chars(std::string_view text, size_t n);

// The last `n` characters of a text (the whole text when it has no more).
std::string_view last_chars(std::string_view text, size_t n);

// The manager text rules: a text naming "DIRECT" or "BURO" (any case) loses its "@"; "@@"
// becomes "@"; a text that names the station itself (`base6`) is dropped and the route
// becomes "J".
void apply_manager_text_rules(std::string& mng_via, std::string& qso_route, std::string_view base6);

// The route decision after the manager text rules. `hit` is the worked-before flag;
// `qso_route` comes in as the No-QSL rules left it ("N", "J" or empty) and leaves as the
// route mark; `mng_via` may be emptied.
void decide_route(bool hit, bool Check9, std::string_view QSL_Q, std::string& mng_via, std::string& qso_route);

// The QSL field of "_h0.csv": route mark, sent mark, a blank.
std::string qsl_field(std::string_view qso_route, std::string_view QSL_Q, std::string_view QSL_S);

// The "Calls" value: the call when it holds no "/" and is longer than 6 characters, or
// when it holds two or more "/"; else empty.
std::string calls_value(std::string_view call);

// The IOTA number of a received exchange ("AS007", "599 AS7" and "599 AS-007" give
// "AS-007"); empty when no continent code occurs. May shorten `rcvd_wk` to 8 characters.
std::string iota_chk(TraceLog& trace, std::string_view rcvd, std::string& rcvd_wk);

// The zone value of a received exchange. `Option7`: 0 the left two digits, 1 the right
// two, -1 neither chosen (no zone).
std::string zone_value(std::string_view rcvd, bool zlo, int Option7, std::string_view zone_prefix);

// True when the zone is cleared for this input (with Check12 unticked): the contest is the
// All Asian DX (Asia) or the REF contest by the zLog binary log's contest name, or the
// input's file name (not its folders) holds "AA", "ASIA" or "REF" in any case.
bool zone_cleared_for(std::string_view file_name_utf8, bool zlo, std::string_view cont_name_h);

// "yymmdd" to "yy/mm/dd"; a time with its zone letter ("0905U", "09:05U") to "09:05U".
std::string date_form(std::string_view yymmdd);
std::string time_form(std::string_view time_with_letter);

}  // namespace wavecart::henkan
