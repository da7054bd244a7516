/*
 * Looks up a call's QSL manager on the callbook service and picks the name out of the returned
 * page. look_up_callbook builds the request, fetches the page through page_path and passes its
 * text to callbook_page_manager. The outcome tells apart an unset address, a failed fetch, a page
 * without a manager and a found one.
 */
#include "core/web/callbook.h"

#include "core/frame/bytes.h"
#include "core/frame/text_lines.h"
#include "core/web/web_address.h"
#include "core/web/web_page.h"

#include <system_error>

namespace wavecart {

// The name is expected on the line after the marker. The scan runs on to the end of the page, so a
// later marker's name replaces an earlier one.
std::string callbook_page_manager(std::string_view page) {
    std::string manager;
    TextLines lines(page);
    std::string_view line;
    while (lines.next(line)) {
        if (!contains_cp932(line, "QSL Manager:")) continue;
        std::string_view next;
        if (!lines.next(next)) break;
        // Cutting "</a" leaves that tag's closing bracket behind as an end mark: x>N0CALL</a>
        // becomes x>N0CALL>, and the name lies between the two brackets.
        const std::string cleaned = replace_cp932(replace_cp932(next, "<BR>", ""), "</a", "");
        // ">" is never a byte inside a CP932 character.
        const size_t first = cleaned.find('>');
        if (first == std::string::npos) continue;
        const size_t second = cleaned.find('>', first + 1);
        // Without a second bracket the rest of the line is taken.
        const size_t length = second == std::string::npos ? std::string::npos : second - first - 1;
        const std::string_view piece = std::string_view(cleaned).substr(first + 1, length);
        manager = std::string(Trim(piece));
    }
    return manager;
}

bool callbook_address_set(std::string_view callbook_url) { return service_address_set(callbook_url); }

// An empty result means the address is not set; look_up_callbook relies on that to skip the fetch.
std::string callbook_request(std::string_view callbook_url, std::string_view call) {
    if (!callbook_address_set(callbook_url)) return {};
    return service_address(callbook_url, "call?callsign=" + call_query_text(call));
}

CallbookLookup look_up_callbook(std::string_view callbook_url, const std::filesystem::path& page_path,
                                std::string_view call, const std::function<void()>& pump,
                                const FetchLimits& limits) {
    CallbookLookup r;
    const std::string url = callbook_request(callbook_url, call);
    if (url.empty()) {
        // Nothing is fetched, and no earlier page stays behind to be read.
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing, so the caller still gets
        // NotSet.
        std::filesystem::remove(page_path, ec);
        r.outcome = CallbookLookup::Outcome::NotSet;
        r.reason = kServiceAddressMissing;
        return r;
    }
    const WebPage page = fetch_fresh_page(url, page_path, pump, limits);
    if (page.failed) {
        r.outcome = CallbookLookup::Outcome::Failed;
        r.reason = page.reason;
        return r;
    }
    r.manager = callbook_page_manager(page.text);
    r.outcome = Trim(r.manager).empty() ? CallbookLookup::Outcome::None : CallbookLookup::Outcome::Found;
    return r;
}

}  // namespace wavecart
