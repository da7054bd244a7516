/*
 * Turns raw setting text into the values a conversion works with: a group index, the prefixes and
 * the mark texts. The functions keep no state, so a group with no valid member falls back on the
 * value the caller passes in.
 */
#include "core/pipeline/convert_options.h"

#include "core/frame/bytes.h"

#include <charconv>

namespace wavecart {

int option_index(const std::string& setting) {
    std::string_view t = Trim(setting);
    int v = -1;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole trimmed text must be one non-negative number: " 3 " gives 3, while "", "3x" and
    // "-2" give -1.
    if (ec != std::errc() || p != t.data() + t.size() || v < 0) return -1;
    return v;
}

std::string zone_prefix_for(int option6, const std::string& txtZone_moji, const std::string& previous) {
    switch (option6) {
    case 3: return Trim(txtZone_moji).empty() ? std::string() : txtZone_moji;
    case 2: return "ITU = ";
    case 1: return "CQ = ";
    case 0: return "Z";
    default: return previous;
    }
}

std::string prov_prefix_for(int option4, const std::string& txtProv_moji, const std::string& previous) {
    switch (option4) {
    case 3:
        if (Trim(txtProv_moji).empty()) return "";
        // The Trim test above leaves at least one character, so back() has something to read.
        return txtProv_moji.back() == ' ' ? txtProv_moji : txtProv_moji + " ";
    case 2: return "";
    case 1: return "Oblast = ";
    case 0: return "Province = ";
    case 4: return "State = ";
    default: return previous;
    }
}

std::string qsl_mark_text(const std::string& box) {
    std::string t(Trim(box));
    return t.empty() ? std::string(" ") : t;
}

}  // namespace wavecart
