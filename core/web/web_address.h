// Addresses of the web services: a service's base address (a setting) joined with a path,
// and a call sign made safe for a query.
#pragma once
#include <string>
#include <string_view>

namespace wavecart {

// The call sign as it goes into a query: trimmed, upper case; letters, digits and "/" as
// they are, every other byte percent-encoded ("%2B"), so no call can change the request.
std::string call_query_text(std::string_view call);

// Whether a service's base address (a setting) is set: not blank. Only then does a look-up
// of that service fetch anything, and only then is a pause before it worth making.
bool service_address_set(std::string_view base);

// `base` (scheme, host and perhaps a folder, from a setting) followed by `path`, with exactly
// one "/" between them. Empty when `base` is not set (service_address_set).
std::string service_address(std::string_view base, std::string_view path);

}  // namespace wavecart
