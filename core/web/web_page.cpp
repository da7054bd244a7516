/*
 * Clears the old page file, fetches the address into it and reads it back, with each failure told
 * in the result's reason.
 */
#include "core/web/web_page.h"

#include "core/frame/atomic_file.h"

#include <system_error>

namespace wavecart {

WebPage fetch_fresh_page(const std::string& address, const std::filesystem::path& page_path,
                         const std::function<void()>& pump, const FetchLimits& limits) {
    WebPage out;
    if (address.empty()) {
        out.failed = true;
        out.reason = kServiceAddressMissing;
        return out;
    }
    std::error_code ec;
    std::filesystem::remove(page_path, ec);
    // The result of remove is not looked at: a file that was never there is fine, and only one
    // that is still there stops the look-up.
    if (std::filesystem::exists(page_path, ec)) {
        out.failed = true;
        out.reason = "前のページを消せません";
        return out;
    }
    // Set before the fetch, so it stays true when the request fails.
    out.fetched = true;
    const FetchResult r = fetch_url(address, page_path, limits, pump);
    if (!r.ok()) {
        std::filesystem::remove(page_path, ec);
        out.failed = true;
        out.reason = r.reason.empty() ? std::string("取得できません") : r.reason;
        return out;
    }
    try {
        out.text = read_whole_file(page_path);
    } catch (const std::exception&) {
        out.failed = true;
        out.reason = "ページを読めません";
    }
    return out;
}

}  // namespace wavecart
