/*
 * Splits a comma-separated text into entries once, then tests each contact's entity text against
 * them, so no_qsl_cty_0 has to build the list before no_qsl_cty_1 is asked. ja_club_chk stands
 * apart: it judges a call by its characters and uses no list.
 */
#include "core/pipeline/no_qsl.h"

#include "core/frame/bytes.h"

namespace wavecart {

NoQslList no_qsl_cty_0(TraceLog& trace, std::string_view No_qsl_cty, const PrefixCheck& check) {
    trace.line("Private sub no_qsl_cty_0()");
    NoQslList list;
    const std::string_view text = Trim(No_qsl_cty);
    if (text.empty()) return list;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // Pieces are stored untrimmed and even when empty: "A,,B" gives three entries, the middle
        // one empty.
        list.entries.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                     : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    for (const auto& e : list.entries) {
        const std::string bad = check(e, list.no_qsl_cty_count);
        if (!bad.empty()) list.no_qsl_cty_bad += bad + " , ";
    }
    return list;
}

bool no_qsl_cty_1(TraceLog& trace, const NoQslList& list, std::string_view qso_dxcc) {
    if (trace.is_open()) trace.line("Private sub no_qsl_cty_1()");  // asked for every contact
    const std::string_view prefix = Trim(qso_dxcc);
    for (const auto& e : list.entries) {
        const std::string entry = upper_cp932(Trim(e));
        // An empty piece between two commas names nothing and must not match a contact.
        if (entry.empty()) continue;
        if (contains_cp932(prefix, entry)) return true;
    }
    return false;
}

bool ja_club_chk(std::string_view qso_base_call6, std::string_view qso_base_call_full) {
    // Characters, not bytes: a call is plain letters and digits, but nothing may break on
    // a double-byte character.
    std::string_view chars[4];
    size_t n = 0;
    for (size_t i = 0; i < qso_base_call6.size() && n < 4;) {
        const size_t len = char_len_at(qso_base_call6, i);
        chars[n++] = qso_base_call6.substr(i, len);
        i += len;
    }
    // The n < 4 test covers calls too short to have a fourth character. With the same text in both
    // arguments, "JA1ZAB" passes here and its six characters give true, while "JA1ZA" has five and
    // gives false.
    if (n < 4 || chars[0] != "J" || (chars[3] != "Z" && chars[3] != "Y")) return false;
    size_t full_chars = 0;
    for (size_t i = 0; i < qso_base_call_full.size(); i += char_len_at(qso_base_call_full, i)) ++full_chars;
    return full_chars != 5;
}

}  // namespace wavecart
