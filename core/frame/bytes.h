// Byte strings in CP932: byte lengths, byte-position substrings that never split a
// double-byte character, and searching, replacing and upper-casing that step over whole
// characters (a trail byte can look like "A"-"Z", "@", "[", "\", "]" or "~").
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace wavecart {

inline bool is_lead_byte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Length in bytes of the character that starts at s[i].
inline size_t char_len_at(std::string_view s, size_t i) {
    return (is_lead_byte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// The number of bytes of the text.
long LenB_ansi(std::string_view text);

// The number of characters of the text (a double-byte character counts once).
long char_count_cp932(std::string_view text);

// The whole characters that begin at byte position `start` (1-based) or later and fit
// together into `length` bytes (to the end when `length` is missing). A start on the
// second byte of a double-byte character skips that character. `raw` cuts bytes as they are.
std::string MidB_ansi(std::string_view text, long start, std::optional<long> length = std::nullopt,
                      bool raw = false);

// The bytes from `start` for `length`, with no regard to character boundaries.
std::string MidB_var(std::string_view text, long start, long length);

// Byte offset of the first occurrence of `needle` that begins on a character boundary at
// or after byte offset `from` (0-based); npos when there is none.
size_t find_cp932(std::string_view haystack, std::string_view needle, size_t from = 0);

inline bool contains_cp932(std::string_view haystack, std::string_view needle) {
    return find_cp932(haystack, needle) != std::string_view::npos;
}

// Every occurrence of `from` (on character boundaries, left to right) replaced by `to`.
std::string replace_cp932(std::string_view text, std::string_view from, std::string_view to);

// "a"-"z" of single-byte characters to upper case; double-byte characters stay as they are.
std::string upper_cp932(std::string_view text);

// Blanks (" ") removed at both ends, the start, or the end.
std::string_view Trim(std::string_view text);
std::string_view LTrim(std::string_view text);
std::string_view RTrim(std::string_view text);

}  // namespace wavecart
