// Feeds arbitrary bytes to the CTESTWIN log parser the converter uses, and turns whatever it
// accepts into the ALL file: no crash, no undefined behaviour, only InputError for bad logs.
#include "core/frame/errors.h"
#include "core/input/lg8.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto contacts = wavecart::parse_lg8(bytes, "fuzz.lg8");
        const std::string all = wavecart::lg8_all_text(contacts);
        if (all.empty()) __builtin_trap();  // the banner is always there
    } catch (const wavecart::InputError&) {
    }
    return 0;
}
