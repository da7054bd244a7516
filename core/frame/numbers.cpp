/*
 * Turns text into numbers and numbers into text, whatever the locale. Val reads as much of a
 * number as it can and falls back to 0, while IsNumeric walks the same sign, digits, point and
 * exponent but accepts the text only when nothing is left over. The functions share no state.
 */
#include "core/frame/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace wavecart {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double Val(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    // Blanks go first, even between digits, so "1 2" reads as 12.
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    size_t i = 0;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        // Summed as a double: any number of digits gives a number, never an overflow.
        double v = 0;
        // "&H1F" gives 1, then 1 * 16 + 15 = 31. The first other character ends the number, and
        // "&H" alone gives 0.
        for (i = 2; i < s.size(); ++i) {
            char c = s[i];
            int d = is_digit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) break;
            v = v * 16 + d;
        }
        return v;
    }
    // Take the longest prefix that is a number: sign, digits, point, digits, exponent.
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool digits = false;
    while (i < s.size() && is_digit(s[i])) { num += s[i++]; digits = true; }
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && is_digit(s[i])) { num += s[i++]; digits = true; }
    }
    if (!digits) return 0.0;
    // The exponent is built apart and joined only when it has digits: "1e+" gives 1, and "1d3"
    // becomes "1e3", which is 1000.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        bool exp_digits = false;
        while (j < s.size() && is_digit(s[j])) { exp += s[j++]; exp_digits = true; }
        if (exp_digits) num += exp;
    }
    // from_chars takes a leading "-" but not a "+".
    if (num[0] == '+') num.erase(0, 1);
    double v = 0.0;
    std::from_chars(num.data(), num.data() + num.size(), v);
    return v;
}

long long round_half_even(double value) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(value);
    // 2^63: the first double above the range; the lowest end, -2^63, is in it.
    constexpr double kBeyond = 9223372036854775808.0;
    if (r >= kBeyond) return std::numeric_limits<long long>::max();
    if (r < -kBeyond) return std::numeric_limits<long long>::min();
    return static_cast<long long>(r);
}

bool IsNumeric(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::string_view s = text.substr(b, e - b);
    if (s.empty()) return false;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    bool digits = false;
    while (i < s.size() && is_digit(s[i])) { ++i; digits = true; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) { ++i; digits = true; }
    }
    // ".5" and "5." pass; a lone "." or sign does not.
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool exp_digits = false;
        while (i < s.size() && is_digit(s[i])) { ++i; exp_digits = true; }
        if (!exp_digits) return false;
    }
    // Unread characters fail the text: "12ab" is not numeric, though Val gives 12.
    return i == s.size();
}

std::string number_text(double value) {
    // Below 1e15 a whole value fits long long exactly; -0.0 comes out as "0".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
        return buf;
    }
    char buf[64];
    // With no precision given, to_chars writes the fewest digits that read back as the same
    // double, so 0.1 gives "0.1".
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

}  // namespace wavecart
