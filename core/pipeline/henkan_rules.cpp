/*
 * Derives the stored values of one contact from its raw texts and keeps no state between calls:
 * results come back as return values or through reference arguments. Character positions are
 * turned into byte offsets before a text is cut, so that a two-byte CP932 character counts once.
 * The route is settled in a fixed order: apply_manager_text_rules cleans the manager text and may
 * set "J", decide_route reads both and leaves the final mark, and qsl_field formats that mark.
 * Henkan_txt likewise runs apply_mode_table before normalise_mode.
 */
#include "core/pipeline/henkan_rules.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/input/rtcl_text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace wavecart::henkan {

namespace {

// The number of characters of a CP932 text (a double-byte character counts once).
size_t char_count(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += char_len_at(s, i)) ++n;
    return n;
}

// Byte offset of character number `k` (0-based); the text's size past its end.
size_t byte_of_char(std::string_view s, size_t k) {
    size_t i = 0;
    for (size_t c = 0; i < s.size() && c < k; ++c) i += char_len_at(s, i);
    return i;
}

// 1-based character position of the first occurrence of `needle`, 0 when absent.
size_t char_pos(std::string_view s, std::string_view needle) {
    const size_t at = find_cp932(s, needle);
    return at == std::string_view::npos ? 0 : char_count(s.substr(0, at)) + 1;
}

// Counts bytes, which is exact for "/" because no CP932 trail byte lies below 0x40.
size_t count_of(std::string_view s, char c) {
    size_t n = 0;
    for (char x : s) n += (x == c);
    return n;
}

// True for an empty text as well; zone_value has already returned for that case.
bool all_digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string remove_all(std::string_view text, std::string_view what) {
    return what.empty() ? std::string(text) : replace_cp932(text, what, "");
}

}  // namespace

std::string normalise_mode(std::string_view m) {
    if (m == "RTY" || m == "TTY" || m == "RTT") return "RTTY";
    if (m == "STV" || m == "SST") return "SSTV";
    if (m == "PSK" || m == "PS3" || m == "PS31" || m == "PSK3") return "PSK31";
    if (m == "PS6" || m == "PS63" || m == "PSK6") return "PSK63";
    return std::string(m);
}

std::string apply_mode_table(std::string_view mode, const std::array<ModeRow, 10>& rows) {
    for (const ModeRow& row : rows) {
        if (row.mode_chk != "1") continue;
        const std::string_view from = Trim(row.mode_0_txt);
        // Only the table's text is trimmed, so a mode with blanks around it matches no row. A
        // ticked row with a blank replacement gives an empty mode.
        if (!from.empty() && from == mode) return std::string(Trim(row.mode_1_txt));
    }
    return std::string(mode);
}

std::string cut_qtc(std::string_view memo) {
    if (memo.find('[') == std::string_view::npos) return std::string(memo);  // no "[QTC" can be in it
    // The offset found in the upper-case copy is applied to the memo itself, so upper-casing must
    // keep every byte in place.
    const size_t a = find_cp932(upper_cp932(memo), "[QTC");
    if (a == std::string_view::npos) return std::string(memo);
    const size_t b = find_cp932(memo, "]");
    std::string out(memo);
    // When the first "]" stands before the block, as in "x] [QTC 5]", nothing is cut and the memo
    // is only trimmed.
    if (b != std::string_view::npos && b >= a) out = remove_all(memo, memo.substr(a, b - a + 1));
    return std::string(Trim(out));
}

std::string base_call6(std::string_view base_call) { return fit_chars(base_call, 6); }

void append_fitted(std::string& out, std::string_view text, size_t n) {
    if (n == 0) return;
    // Walks the characters of the text as they stand in the text followed by n blanks.
    size_t i = 0, k = 0;
    for (; k < n && i < text.size(); ++k) i += is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    out.append(text.substr(0, std::min(i, text.size())));
    // The first term supplies the missing second byte of a lone lead byte, the second the
    // characters still lacking. A text of one lead byte with n = 3 ends with i = 2 and k = 1, so 1
    // + 2 blanks follow.
    out.append(i - std::min(i, text.size()) + (n - k), ' ');
}

std::string fit_chars(std::string_view text, size_t n) {
    std::string out;
    append_fitted(out, text, n);
    return out;
}

// The result is a view into `text` and lives no longer than it. Testing n >= m first keeps the
// unsigned m - n from wrapping.
std::string_view last_chars(std::string_view text, size_t n) {
    const size_t m = char_count(text);
    return n >= m ? text : text.substr(byte_of_char(text, m - n));
}

void apply_manager_text_rules(std::string& mng_via, std::string& qso_route, std::string_view base6) {
    if (mng_via.size() >= 4) {  // "BURO" and "DIRECT" need as many bytes
        const std::string up = upper_cp932(mng_via);
        if (contains_cp932(up, "DIRECT") || contains_cp932(up, "BURO")) mng_via = remove_all(mng_via, "@");
    }
    if (mng_via.find("@@") != std::string::npos) mng_via = replace_cp932(mng_via, "@@", "@");
    const std::string_view t = Trim(mng_via), b = Trim(base6);
    // base6 arrives padded with blanks, hence the trim. "@JA1ABC" against "JA1ABC" has 7 = 6 + 1
    // characters and matches, so the station is not listed as its own manager.
    if (t.size() == b.size() + 1 && t[0] == '@' && t.substr(1) == b) {
        mng_via.clear();
        qso_route = "J";
    }
}

// An "N" set earlier survives to the end, with a real manager text kept beside it. Otherwise a
// manager text gives "M" (or "N" with Check9), a lone "@" gives "J", and an empty text gives the
// default mark.
void decide_route(bool hit, bool Check9, std::string_view QSL_Q, std::string& mng_via, std::string& qso_route) {
    std::string mng_route;
    if (hit) {
        qso_route = "N";
        // "@" alone means no manager was found: the record's manager text is then blank, as
        // for every other contact without a manager.
        if (Trim(mng_via) == "@") mng_via.clear();
    } else {
        const std::string_view t = Trim(mng_via);
        if (t == "@") {
            mng_route = "J";
            mng_via.clear();
        } else if (!t.empty() && qso_route != "N") {
            mng_route = "M";
        } else if (t.empty()) {
            mng_route = std::string(QSL_Q) + " ";
            mng_via.clear();
        }
    }
    if (mng_route == "M") qso_route = Check9 ? "N" : "M";
    if (qso_route == "J") {
        // "J" from the manager text rules means the station is its own manager, so the contact
        // takes the default mark, or one blank when that is blank.
        qso_route = (Trim(QSL_Q).empty() || Trim(mng_route).empty()) ? std::string(" ") : std::string(QSL_Q);
    } else if (qso_route != "N") {
        qso_route = mng_route;
    }
}

std::string qsl_field(std::string_view qso_route, std::string_view QSL_Q, std::string_view QSL_S) {
    std::string q;
    // Trimmed because decide_route can append a blank to the default mark, giving "N " when QSL_Q
    // is "N".
    if (Trim(qso_route) == "N")
        q = "N  ";
    else if (qso_route == "M")
        q = "M" + std::string(QSL_S) + " ";
    else
        q = std::string(QSL_Q) + std::string(QSL_S) + " ";
    // Centres a lone star: QSL_Q "*" with a blank QSL_S gives "*  ", which becomes " * ".
    if (Trim(q) == "*") q = " * ";
    return q;
}

std::string calls_value(std::string_view call) {
    const size_t slashes = count_of(call, '/');
    // A single "/" yields nothing at any length: "JA1ABC/1" gives an empty value, while "8J1ABCD"
    // is returned.
    if ((slashes == 0 && char_count(call) > 6) || slashes >= 2) return std::string(call);
    return {};
}

std::string iota_chk(TraceLog& trace, std::string_view rcvd, std::string& rcvd_wk) {
    trace.line("Private sub iota_chk()");
    static constexpr std::array<std::string_view, 7> kCodes = {"AN", "AS", "AF", "NA", "OC", "SA", "EU"};
    size_t p = 0;
    for (std::string_view code : kCodes) p += char_pos(rcvd, code);
    if (p == 0) return {};
    size_t L = char_count(Trim(rcvd));
    // A code at position 4 directly follows a three-character report, as in "599AS007", so the
    // exchange ends at character 8. A shorter "599AS7" still works, since byte_of_char stops at
    // the text's end.
    if (p == 4) {
        L = 8;
        rcvd_wk = left_chars(rcvd, 8);
    }
    // Without this return, `to - from` below could wrap around.
    if (L < p) return {};  // leading blanks: the code lies past the trimmed length
    const size_t from = byte_of_char(rcvd, p - 1);
    const size_t to = byte_of_char(rcvd, L);
    const std::string t(Trim(rcvd.substr(from, to - from)));
    const size_t n = char_count(t);
    if (n < 2) return {};  // no code left to take a number after
    const std::string number = n > 2 ? std::string(last_chars(t, n - 2)) : std::string();
    // The zeros pad short numbers and the last three characters drop a hyphen: "7" becomes "007"
    // from "007", and "-007" becomes "007" from "00-007".
    return left_chars(t, 2) + "-" + std::string(last_chars("00" + number, 3));
}

std::string zone_value(std::string_view rcvd, bool zlo, int Option7, std::string_view zone_prefix) {
    if (Option7 != 0 && Option7 != 1) return {};
    const std::string v(Trim(rcvd));
    const size_t n = char_count(v);
    if (n == 0) return {};
    const std::string P(zone_prefix);
    // Longer exchanges give the two characters the chosen side names.
    const std::string w = n <= 2 ? v : (Option7 == 0 ? left_chars(v, 2) : std::string(last_chars(v, 2)));
    // Only the left two characters of an exchange from a non-zLog input must be digits; in the
    // other cases the characters are taken as they stand.
    const bool check_digits = !zlo && Option7 == 0;
    if (check_digits && !all_digits(w)) return {};
    // A one-character zone gets a leading zero: "5" becomes "05" after the prefix.
    return char_count(w) == 1 ? P + "0" + w : P + w;
}

bool zone_cleared_for(std::string_view file_name_utf8, bool zlo, std::string_view cont_name_h) {
    const std::string up = upper_cp932(file_name_utf8);
    const bool named = up.find("AA") != std::string::npos || up.find("ASIA") != std::string::npos ||
                       up.find("REF") != std::string::npos;
    if (named) return true;
    return zlo && (cont_name_h == "All Asian DX Contest (Asia)" || cont_name_h == SJ("REFコンテスト(DX)"));
}

std::string date_form(std::string_view d) {
    const std::string s(d);
    // The size tests keep substr from throwing on a short date; "240" gives "24/0/".
    return left_chars(s, 2) + "/" + std::string(s.size() > 2 ? s.substr(2, 2) : "") + "/" +
           std::string(s.size() > 4 ? s.substr(4, 2) : "");
}

std::string time_form(std::string_view t) {
    std::string out = left_chars(t, 2);
    out += ':';
    // Taking the minutes from the end skips a colon already there: "0905U" and "09:05U" both end
    // in "05U".
    out += last_chars(t, 3);
    return out;
}

}  // namespace wavecart::henkan
