// Conversions between the program's CP932 (Shift-JIS) bytes and UTF-8.
// Core keeps log and reference text as CP932 bytes; windows and source literals speak UTF-8.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace wavecart {

// CP932 bytes to UTF-8. A byte sequence CP932 does not define becomes "?".
std::string cp932_to_utf8(std::string_view cp932);

// UTF-8 to CP932 bytes. A character CP932 cannot hold becomes "?".
std::string utf8_to_cp932(std::string_view utf8);

// UTF-8 to CP932 bytes when CP932 holds every character; otherwise nothing, with `unheld`
// set to the first character (UTF-8) it cannot hold.
std::optional<std::string> utf8_to_cp932_exact(std::string_view utf8, std::string& unheld);

}  // namespace wavecart

// A UTF-8 source literal turned into CP932 once, on first use.
#define SJ(literal)                                                            \
    ([]() -> const std::string& {                                              \
        static const std::string converted = ::wavecart::utf8_to_cp932(literal); \
        return converted;                                                      \
    }())
