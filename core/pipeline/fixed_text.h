// Character columns of the country and state tables: a CP932 character (one or two bytes)
// counts as one character.
#pragma once
#include "core/frame/bytes.h"

#include <string>
#include <string_view>

namespace wavecart {

// The number of characters of the text.
inline size_t char_count(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += char_len_at(s, i)) ++n;
    return n;
}

// The characters from character `start` (1-based) for at most `length` characters.
inline std::string_view mid_chars(std::string_view s, size_t start, size_t length) {
    size_t i = 0, n = 1;
    while (i < s.size() && n < start) {
        i += char_len_at(s, i);
        ++n;
    }
    size_t end = i, taken = 0;
    while (end < s.size() && taken < length) {
        end += char_len_at(s, end);
        ++taken;
    }
    return s.substr(i, end - i);
}

// The text padded with blanks or cut to `width` characters.
inline std::string fit_chars(std::string_view s, size_t width) {
    std::string out(mid_chars(s, 1, width));
    const size_t have = char_count(out);
    if (have < width) out.append(width - have, ' ');
    return out;
}

// The last `length` characters of the text.
inline std::string_view right_chars(std::string_view s, size_t length) {
    const size_t have = char_count(s);
    return have <= length ? s : mid_chars(s, have - length + 1, length);
}

}  // namespace wavecart
