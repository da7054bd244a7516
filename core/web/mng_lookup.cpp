/*
 * Looks up one call's manager on the search page and builds the text block for the result file.
 * lookup_route_manager joins the address, lets fetch_fresh_page bring the page and passes its text
 * to route_page_manager, which relies on holds_call to pick the lines about exactly this call.
 * Page text and manager stay CP932 throughout; failure reasons are UTF-8 until failed_manager_text
 * converts them.
 */
#include "core/web/mng_lookup.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/text_lines.h"
#include "core/web/web_address.h"
#include "core/web/web_page.h"

#include <vector>

namespace wavecart {

namespace {

// A character that continues a call sign: a letter, a digit or "/" (single-byte only).
bool call_char(std::string_view s, size_t start, size_t len) {
    if (len != 1) return false;
    const unsigned char c = static_cast<unsigned char>(s[start]);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/';
}

// The pieces of `line` between the separators `sep`, found on character boundaries.
std::vector<std::string_view> split_cp932(std::string_view line, std::string_view sep) {
    // There is one piece more than there are separators, empty pieces included, so a line without
    // `sep` comes back whole. The pieces are views into `line` and must not outlive its bytes.
    std::vector<std::string_view> pieces;
    size_t from = 0;
    for (;;) {
        const size_t at = find_cp932(line, sep, from);
        if (at == std::string_view::npos) break;
        pieces.push_back(line.substr(from, at - from));
        from = at + sep.size();
    }
    pieces.push_back(line.substr(from));
    return pieces;
}

}  // namespace

bool holds_call(std::string_view line, std::string_view call) {
    // An empty call would otherwise compare equal at the first position.
    if (call.empty()) return false;
    // Walk the line character by character, so a match starts on a boundary and the
    // character before it is known whole.
    size_t prev_start = 0, prev_len = 0;
    for (size_t i = 0; i < line.size();) {
        // For the call "AB1C", "AB1CD" fails on the "D" after it, while "AB1C<BR>" passes. The
        // comparison is case-sensitive.
        if (line.compare(i, call.size(), call) == 0) {
            const size_t end = i + call.size();
            const bool before_ok = prev_len == 0 || !call_char(line, prev_start, prev_len);
            const bool after_ok = end >= line.size() || !call_char(line, end, char_len_at(line, end));
            if (before_ok && after_ok) return true;
        }
        // After a rejected match the walk moves on by one character, not by the call's length, so
        // a whole "AB1C" later in the line is still found.
        prev_start = i;
        prev_len = char_len_at(line, i);
        i += prev_len;
    }
    return false;
}

std::string route_page_manager(std::string_view page, std::string_view call) {
    std::string manager;
    TextLines lines(page);
    std::string_view line;
    while (lines.next(line)) {
        if (!contains_cp932(line, "Search Results:") || !holds_call(line, call)) continue;
        const std::vector<std::string_view> pieces = split_cp932(line, "<BR>");
        // Skipping the line leaves a manager found on an earlier line in place.
        if (pieces.size() < 3) continue;
        const std::string_view piece = Trim(pieces[2]);
        // A third piece " MGR1 direct" gives "MGR1"; without a blank, find returns npos and the
        // whole piece is kept.
        manager = std::string(piece.substr(0, piece.find(' ')));
    }
    return manager;
}

std::string mng_result_block(const MngResultBlock& b) {
    std::string out;
    auto line = [&out](std::string_view prefix, std::string_view value) {
        out.append(prefix);
        out.append(value);
        out.append("\r\n");
    };
    line("Searching for : ", b.call);
    line("MNG           : ", b.manager);
    line("Date          : ", b.date);
    line("Source        : ", b.source);
    // The other prefixes are ASCII, which has the same bytes in CP932; this one holds katakana and
    // goes through SJ.
    line(SJ("Mng ﾃ ｷ ｽ ﾄ   : "), b.mng_file_text);
    line("", b.rule);
    line("Set MNG       : ", b.mng_set);
    line("", "");
    return out;
}

std::string failed_manager_text(std::string_view reason_utf8) {
    return utf8_to_cp932("(取得失敗: " + std::string(reason_utf8) + ")");
}

bool route_lookup_fetches(std::string_view qsl_route_url) { return service_address_set(qsl_route_url); }

RouteLookup lookup_route_manager(const std::string& qsl_route_url, const std::string& call,
                                 const std::filesystem::path& page_path, const std::function<void()>& pump,
                                 const FetchLimits& limits) {
    RouteLookup out;
    // A blank base makes service_address return "", which fetch_fresh_page turns into a failure
    // without a request, so no test is needed here.
    const WebPage page = fetch_fresh_page(service_address(qsl_route_url, kRouteScript + call_query_text(call)),
                                          page_path, pump, limits);
    // Copied ahead of the failure return, so the caller can tell a request that failed from one
    // never sent.
    out.fetched = page.fetched;
    if (page.failed) {
        out.failed = true;
        out.reason = page.reason;
        return out;
    }
    out.manager = route_page_manager(page.text, call);
    return out;
}

}  // namespace wavecart
