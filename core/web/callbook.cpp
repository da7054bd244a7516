#include "core/web/callbook.h"

#include "core/frame/bytes.h"
#include "core/frame/mapped_file.h"
#include "core/frame/text_lines.h"
#include "core/web/web_address.h"

#include <system_error>

namespace wavecart {

std::string callbook_page_manager(std::string_view page) {
    std::string manager;
    TextLines lines(page);
    std::string_view line;
    while (lines.next(line)) {
        if (!contains_cp932(line, "QSL Manager:")) continue;
        std::string_view next;
        if (!lines.next(next)) break;
        const std::string cleaned = replace_cp932(replace_cp932(next, "<BR>", ""), "</a", "");
        // ">" is never a byte inside a CP932 character.
        const size_t first = cleaned.find('>');
        if (first == std::string::npos) continue;
        const size_t second = cleaned.find('>', first + 1);
        const std::string_view piece =
            std::string_view(cleaned).substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        manager = std::string(Trim(piece));
    }
    return manager;
}

std::string callbook_request(std::string_view callbook_url, std::string_view call) {
    if (Trim(callbook_url).empty()) return {};
    return service_address(callbook_url, "call?callsign=" + call_query_text(call));
}

CallbookLookup look_up_callbook(std::string_view callbook_url, const std::filesystem::path& page_path,
                                std::string_view call, const std::function<void()>& pump,
                                const FetchLimits& limits) {
    CallbookLookup r;
    std::error_code ec;
    std::filesystem::remove(page_path, ec);  // a page of an earlier look-up is never read
    const std::string url = callbook_request(callbook_url, call);
    if (url.empty()) {
        r.outcome = CallbookLookup::Outcome::NotSet;
        return r;
    }
    const FetchResult fetched = fetch_url(url, page_path, limits, pump);
    if (!fetched.ok()) {
        r.outcome = CallbookLookup::Outcome::Failed;
        r.reason = fetched.reason;
        return r;
    }
    try {
        const MappedFile page(page_path);
        r.manager = callbook_page_manager(page.text());
    } catch (const std::filesystem::filesystem_error&) {
        r.outcome = CallbookLookup::Outcome::Failed;
        r.reason = "ページを読めません";
        return r;
    }
    r.outcome = Trim(r.manager).empty() ? CallbookLookup::Outcome::None : CallbookLookup::Outcome::Found;
    return r;
}

}  // namespace wavecart
