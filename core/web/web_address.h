// Addresses of the web services: a service's base address (a setting) joined with a path,
// and a call sign made safe for a query.
#pragma once
#include <string>
#include <string_view>

namespace wavecart {

// The call sign as it goes into a query: trimmed, upper case; letters, digits and "/" as
// they are, every other byte percent-encoded ("%2B"), so no call can change the request.
std::string call_query_text(std::string_view call);

// `base` (scheme, host and perhaps a folder, from a setting) followed by `path`, with exactly
// one "/" between them. Empty when `base` is blank: the service is not set.
std::string service_address(std::string_view base, std::string_view path);

}  // namespace wavecart
