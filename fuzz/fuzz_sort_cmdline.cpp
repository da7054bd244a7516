// The sort's key-option parser on any text, and the in-memory sort on any input text under
// parsed keys.
#include "core/platform/sort.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find('\n');
    const std::string line = text.substr(0, cut);
    wavecart::SortOptions cmd;
    std::string err;
    if (!wavecart::parse_sort_options(line, cmd, err)) return 0;
    if (cmd.keys.empty()) std::abort();
    for (auto& k : cmd.keys)
        if (k.length > 256) k.length = 256;
    const std::string body = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    const std::string sorted = wavecart::sort_text(body, cmd);
    if (sorted.size() < body.size()) std::abort();
    return 0;
}
