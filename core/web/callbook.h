// The call-sign lookup service: its page names a station's QSL manager on the line after
// "QSL Manager:". The page is fetched into the work folder's "Callbook_page.htm" and read
// from there.
#pragma once
#include "core/platform/page_fetch.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace wavecart {

// The local page file of the look-up, in the work folder.
inline constexpr const char* kCallbookPageFile = "Callbook_page.htm";

// The manager a call-sign page names (CP932): for every line that holds "QSL Manager:"
// (case-sensitive), the line after it, with every "<BR>" and "</a" removed, split at ">":
// its second piece, trimmed. A later match wins; a next line without ">" gives nothing;
// "" when no line gives a manager.
std::string callbook_page_manager(std::string_view page);

// Whether the service's base address is set: only then does a look-up fetch a page.
bool callbook_address_set(std::string_view callbook_url);

// The request for `call`: the service's base address `callbook_url` followed by
// "call?callsign=" and the call as a query text; "" when the address is not set.
std::string callbook_request(std::string_view callbook_url, std::string_view call);

struct CallbookLookup {
    enum class Outcome {
        Found,    // the page names a manager
        None,     // the page names none
        NotSet,   // the service's address is not set: nothing was fetched
        Failed,   // the page could not be had (reason)
    };
    Outcome outcome = Outcome::None;
    std::string manager;  // CP932, when Found
    std::string reason;   // UTF-8, when Failed or NotSet
};

// Looks `call` up: deletes `page_path`, fetches the request into it (calling `pump`
// while the transfer runs) and reads the manager from the page. A fetch that fails leaves
// no page behind and is Failed, never "no manager".
CallbookLookup look_up_callbook(std::string_view callbook_url, const std::filesystem::path& page_path,
                                std::string_view call, const std::function<void()>& pump,
                                const FetchLimits& limits = {});

}  // namespace wavecart
