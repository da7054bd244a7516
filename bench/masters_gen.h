// Generated masters for the masters benchmarks: distinct six-character calls and padded
// fixed columns.
#pragma once
#include <string>

namespace wavecart::bench {

inline std::string pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// The call of entry i: six characters, different for every i below 26^3 * 40.
inline std::string call_of(long i) {
    std::string c = "J";
    c += static_cast<char>('A' + i % 4);
    c += static_cast<char>('0' + (i / 4) % 10);
    long r = i / 40;
    for (int k = 0; k < 3; ++k, r /= 26) c += static_cast<char>('A' + r % 26);
    return c;
}

}  // namespace wavecart::bench
