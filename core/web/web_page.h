// One page of a web service, fetched fresh into its local file and read back: the page of
// an earlier look-up is deleted first and a failed fetch leaves no page, so no earlier page
// is ever read as this one's.
#pragma once
#include "core/platform/page_fetch.h"

#include <filesystem>
#include <functional>
#include <string>

namespace wavecart {

// The reason of a look-up whose service address is not set (UTF-8).
inline constexpr const char* kServiceAddressMissing = "検索先のアドレスが設定されていません";

struct WebPage {
    bool failed = false;   // no page could be had
    bool fetched = false;  // a request went out
    std::string text;      // the page's bytes as they came
    std::string reason;    // UTF-8, why it failed
};

// Fetches `address` into `page_path` and reads it (`pump` runs while it loads). An empty
// address fetches nothing and fails with kServiceAddressMissing. An exception of `pump`
// goes on to the caller.
WebPage fetch_fresh_page(const std::string& address, const std::filesystem::path& page_path,
                         const std::function<void()>& pump, const FetchLimits& limits);

}  // namespace wavecart
