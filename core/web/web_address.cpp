/*
 * Encodes a call sign byte by byte for a query and joins a service's base address to a path; a
 * blank base gives "", which callers take as a sign to fetch nothing.
 */
#include "core/web/web_address.h"

#include "core/frame/bytes.h"

namespace wavecart {

std::string call_query_text(std::string_view call) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string_view text = Trim(call);
    std::string out;
    bool trail = false;  // the byte after a CP932 lead byte is never read as a letter
    for (unsigned char c : text) {
        // The second byte of a CP932 pair can equal an ASCII letter: 0x83 0x41 must become
        // "%83%41", not "%83A", and must not be upper-cased either.
        const bool plain = !trail;
        trail = plain && is_lead_byte(c);
        if (plain && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        if (plain && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

bool service_address_set(std::string_view base) { return !Trim(base).empty(); }

std::string service_address(std::string_view base, std::string_view path) {
    if (!service_address_set(base)) return {};
    std::string b(Trim(base));
    while (!b.empty() && b.back() == '/') b.pop_back();
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return b + "/" + std::string(path);
}

}  // namespace wavecart
