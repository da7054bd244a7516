// The call index of the masters: the first entry of equal keys, keys longer than the part
// kept in a slot, and keys that differ only past it.
#include "core/pipeline/call_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wavecart {
namespace {

TEST(CallIndex, FindsTheFirstEntryOfEveryKey) {
    const std::vector<std::string> keys = {"JA1ABC", "VP8LONGCALL/1", "", "VP8LONGCALL/2", "JA1ABC",
                                           "VP8LONGCALL/1", "JA1ABCDE", "JA1ABCDEF", "A"};
    auto key_at = [&](size_t i) { return std::string_view(keys[i]); };
    CallIndex index;
    EXPECT_EQ(index.find("JA1ABC", key_at), CallIndex::npos);  // never built
    index.build(keys.size(), key_at);
    const std::pair<const char*, size_t> cases[] = {
        {"JA1ABC", 0},        {"VP8LONGCALL/1", 1}, {"", 2},   {"VP8LONGCALL/2", 3},
        {"JA1ABCDE", 6},      {"JA1ABCDEF", 7},     {"A", 8},  {"VP8LONGCALL/3", CallIndex::npos},
        {"JA1AB", CallIndex::npos}, {"ja1abc", CallIndex::npos}, {"JA1ABC ", CallIndex::npos},
    };
    for (auto [key, at] : cases) EXPECT_EQ(index.find(key, key_at), at) << key;
}

}  // namespace
}  // namespace wavecart
