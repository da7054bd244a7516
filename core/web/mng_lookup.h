// The QSL-manager look-up on the QSL-route search page: the page's reading, the eight-line
// block of the manager look-up result file (".mng_rslt"), and the one look-up that the main
// window's call box, its Submit button and the Convert all use.
#pragma once
#include "core/platform/page_fetch.h"
#include "core/web/web_page.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace wavecart {

// The local page file in the program folder.
inline constexpr const char* kRoutePageFile = "DX_call.htm";
// The search script and its query key, below the folder of the setting qsl_route_url.
inline constexpr const char* kRouteScript = "qsl2_2.asp?call=";
// The reason of a look-up with no search page address set (UTF-8).
inline constexpr const char* kRouteAddressMissing = kServiceAddressMissing;

// True when `call` stands in `line` as a whole call sign: at a character boundary, and
// neither the character before nor the one after it is a letter, a digit or "/". An empty
// call stands nowhere.
bool holds_call(std::string_view line, std::string_view call);

// The manager the page (CP932) names for `call`: of every line that holds "Search Results:"
// and the call (holds_call), the third of its pieces split at "<BR>", trimmed, up to its
// first blank; a line with fewer than three pieces gives nothing. The last such line wins;
// "" when none.
std::string route_page_manager(std::string_view page, std::string_view call);

// The fields of one block of the manager look-up result file, CP932.
struct MngResultBlock {
    std::string call;           // "Searching for : "
    std::string manager;        // "MNG           : "
    std::string date;           // "Date          : "
    std::string source;         // "Source        : "
    std::string mng_file_text;  // "Mng ﾃ ｷ ｽ ﾄ   : "
    std::string rule;           // the source-priority rule text, a line of its own
    std::string mng_set;        // "Set MNG       : "
};

// The eight lines of a block, each ended by CR LF (the eighth is empty).
std::string mng_result_block(const MngResultBlock& b);

// What the MNG line holds for a look-up that failed (CP932): "(取得失敗: <reason>)".
std::string failed_manager_text(std::string_view reason_utf8);

// The outcome of one look-up.
struct RouteLookup {
    bool failed = false;   // no page could be had: not the same as "no manager"
    std::string manager;   // CP932, "" when the page names none (or the look-up failed)
    std::string reason;    // UTF-8, why it failed ("HTTP 404", kRouteAddressMissing ...)
    bool fetched = false;  // a request went out
};

// Whether a look-up with the address setting `qsl_route_url` sends a request: only when the
// address is set (the rule of every service, service_address_set).
bool route_lookup_fetches(std::string_view qsl_route_url);

// Looks `call` (CP932, as shown) up: with `qsl_route_url` empty nothing is fetched and the
// look-up failed. Otherwise the page file `page_path` is deleted, the search page
// service_address(qsl_route_url, "qsl2_2.asp?call=" + call_query_text(call)) is fetched
// into it (`pump` runs while it loads) and read. A failed fetch leaves no page file, so no
// earlier page is ever read as this call's. An exception of `pump` goes on to the caller.
RouteLookup lookup_route_manager(const std::string& qsl_route_url, const std::string& call,
                                 const std::filesystem::path& page_path, const std::function<void()>& pump = {},
                                 const FetchLimits& limits = {});

}  // namespace wavecart
