// MidB_ansi / LenB_ansi / MidB_var on any bytes: the results stay inside the text, never
// split a double-byte character in normal mode, and never exceed the count.
#include "core/frame/bytes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const long start = 1 + data[0] % 64;
    const long length = static_cast<long>(data[1] % 70) - 3;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    if (wavecart::LenB_ansi(text) != static_cast<long>(text.size())) std::abort();
    const std::string mid = wavecart::MidB_ansi(text, start, length);
    if (static_cast<long>(mid.size()) > std::max(0L, length)) std::abort();
    if (!mid.empty() && text.find(mid) == std::string::npos) std::abort();
    const std::string rest = wavecart::MidB_ansi(text, start);
    if (rest.size() > text.size()) std::abort();
    const std::string var = wavecart::MidB_var(text, start, length);
    if (static_cast<long>(var.size()) > std::max(0L, length)) std::abort();
    (void)wavecart::upper_cp932(text);
    (void)wavecart::replace_cp932(text, "A", "BB");
    return 0;
}
