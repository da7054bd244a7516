// The QSL-route page reading on any bytes: the first byte picks how long the call is, the
// next bytes are the call, the rest is the page. The manager found is always a piece of the
// page without blanks, and a call found on a line stands there whole.
#include "core/web/mng_lookup.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t call_len = std::min<size_t>(data[0] % 16, size - 1);
    const std::string call(reinterpret_cast<const char*>(data + 1), call_len);
    const std::string page(reinterpret_cast<const char*>(data + 1 + call_len), size - 1 - call_len);

    const std::string manager = wavecart::route_page_manager(page, call);
    if (manager.find(' ') != std::string::npos) std::abort();
    if (!manager.empty() && page.find(manager) == std::string::npos) std::abort();
    if (!manager.empty() && !wavecart::holds_call(page, call)) std::abort();
    if (wavecart::holds_call(page, call) && page.find(call) == std::string::npos) std::abort();
    (void)wavecart::holds_call(page, "JA1ABC");
    (void)wavecart::route_page_manager(page, "JA1ABC");
    return 0;
}
