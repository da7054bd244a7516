/*
 * Works on CP932 text as plain bytes and finds character boundaries by stepping with char_len_at
 * from the front, since a byte seen alone may be a lead, a trail or a single. A search or a cut
 * therefore costs the walk up to its offset. Replacing is built on the search. The trims return
 * views into the caller's bytes, which must outlive the result.
 */
#include "core/frame/bytes.h"

#include <cstring>

namespace wavecart {

long LenB_ansi(std::string_view text) { return static_cast<long>(text.size()); }

std::string MidB_ansi(std::string_view text, long start, std::optional<long> length, bool raw) {
    if (start < 1) start = 1;
    const size_t n = text.size();
    const size_t first = static_cast<size_t>(start - 1);
    long count;
    if (length) count = *length;
    else count = first >= n ? 0 : static_cast<long>(n - first);
    if (count < 1) return {};
    if (raw) {
        if (first >= n) return {};
        return std::string(text.substr(first, static_cast<size_t>(count)));
    }
    // Walk to the first character whose offset is `first` or more.
    size_t i = 0;
    while (i < first && i < n) i += char_len_at(text, i);
    if (i >= n) return {};
    const size_t begin = i;
    // With bytes 82 A0 41, start 2 and length 2, the walk stops at offset 2 and the limit is 4, so
    // "A" is taken. Start 1 with length 1 gives nothing: the first character needs two bytes.
    const size_t limit = begin + static_cast<size_t>(count);
    while (i < n) {
        size_t len = char_len_at(text, i);
        if (i + len > limit) break;
        i += len;
    }
    return std::string(text.substr(begin, i - begin));
}

std::string MidB_var(std::string_view text, long start, long length) {
    if (start < 1) start = 1;
    const size_t first = static_cast<size_t>(start - 1);
    // A start past the end must return here, because substr throws for an offset beyond the size.
    if (length < 1 || first >= text.size()) return {};
    return std::string(text.substr(first, static_cast<size_t>(length)));
}

size_t find_cp932(std::string_view haystack, std::string_view needle, size_t from) {
    if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
    const size_t n = haystack.size();
    if (needle.size() > n) return std::string_view::npos;
    const unsigned char first = static_cast<unsigned char>(needle[0]);
    size_t i = 0;
    while (i < from && i < n) i += char_len_at(haystack, i);
    while (i + needle.size() <= n) {
        if (static_cast<unsigned char>(haystack[i]) == first &&
            std::memcmp(haystack.data() + i, needle.data(), needle.size()) == 0)
            return i;
        i += char_len_at(haystack, i);
    }
    return std::string_view::npos;
}

std::string replace_cp932(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at `pos` again and again without moving on, and the loop
    // would never end.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        size_t hit = find_cp932(text, from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // The search resumes behind the match, so inserted text is not searched: "aa" to "b" turns
        // "aaa" into "ba".
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string upper_cp932(std::string_view text) {
    std::string out(text);
    size_t i = 0;
    while (i < out.size()) {
        size_t len = char_len_at(out, i);
        if (len == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
        i += len;
    }
    return out;
}

long char_count_cp932(std::string_view s) {
    long n = 0;
    for (size_t i = 0; i < s.size(); i += char_len_at(s, i)) ++n;
    return n;
}

std::string_view LTrim(std::string_view text) {
    size_t b = 0;
    while (b < text.size() && text[b] == ' ') ++b;
    return text.substr(b);
}

// Walking back bytewise cannot split a character, as CP932 trail bytes start at 0x40 and a blank
// is 0x20.
std::string_view RTrim(std::string_view text) {
    size_t e = text.size();
    while (e > 0 && text[e - 1] == ' ') --e;
    return text.substr(0, e);
}

std::string_view Trim(std::string_view text) { return RTrim(LTrim(text)); }

}  // namespace wavecart
