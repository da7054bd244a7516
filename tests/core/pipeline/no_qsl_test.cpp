/*
 * Covers the rules that mark a contact as No-QSL: a comma-separated list of entity prefixes, and
 * the form of Japanese club calls. The list is first split and checked through a function handed
 * in by the caller, and the result is then asked about one prefix at a time. Here a small set of
 * prefixes replaces the country tables.
 */
#include "core/frame/bytes.h"
#include "core/pipeline/no_qsl.h"

#include <gtest/gtest.h>

#include <set>

using namespace wavecart;

namespace {

// The entity prefixes' check as the country tables give it: "" and a count when known,
// else the entry trimmed and upper-cased.
PrefixCheck known(std::set<std::string> prefixes) {
    // The set is captured by value because the returned function outlives the parameter.
    return [prefixes](std::string_view entry, long& count) -> std::string {
        const std::string e = upper_cp932(Trim(entry));
        if (prefixes.count(e)) {
            ++count;
            return "";
        }
        // An empty entry gives an empty text, just as a known one does, but adds nothing to the
        // count. That is how "JA,,UA" reports no bad entry and counts 2.
        return e;
    };
}

const PrefixCheck kEntities = known({"JA", "UA", "UA9", "K", "KH6", "W"});

TEST(NoQsl, SplitAndCheckOfTheList) {
    TraceLog trace;
    struct {
        const char* text;
        std::vector<std::string> entries;
        const char* bad;
        long count;
    } cases[] = {
        {"JA, UA", {"JA", " UA"}, "", 2},
        {"XX,JA", {"XX", "JA"}, "XX , ", 1},
        {" ja , xx ,yy ", {"ja ", " xx ", "yy"}, "XX , YY , ", 1},  // the text is trimmed, entries keep blanks
        {"", {}, "", 0},
        {"   ", {}, "", 0},
        {"JA,,UA", {"JA", "", "UA"}, "", 2},  // two commas: an empty entry, never reported
    };
    for (const auto& c : cases) {
        const NoQslList l = no_qsl_cty_0(trace, c.text, kEntities);
        EXPECT_EQ(l.entries, c.entries) << c.text;
        EXPECT_EQ(l.no_qsl_cty_bad, c.bad) << c.text;
        EXPECT_EQ(l.no_qsl_cty_count, c.count) << c.text;
    }
}

TEST(NoQsl, ListsAreNotLimitedToFiftyOneEntries) {
    TraceLog trace;
    std::string text;
    for (int i = 0; i < 60; ++i) text += "XX" + std::to_string(i) + ",";
    // The loop leaves a comma at the end, so JA becomes an entry of its own after the 60 unknown
    // ones.
    text += "JA";
    const NoQslList l = no_qsl_cty_0(trace, text, kEntities);
    ASSERT_EQ(l.entries.size(), 61u);
    EXPECT_TRUE(no_qsl_cty_1(trace, l, "JA"));  // the 61st entry is still tested
}

TEST(NoQsl, ContainmentRuleOnTheEntityPrefix) {
    TraceLog trace;
    struct {
        const char* list;
        const char* prefix;
        bool n;
    } cases[] = {
        {"JA, UA", "UA9", true},  {"UA", "UA", true},   {"UA", "UA2", true}, {"K", "KH6", true},
        {"K", "K", true},         {"KH6", "K", false},  {"XX,JA", "JA", true}, {"ja", " JA ", true},
        {"", "JA", false},        {"JA,,", "W", false}, {"W", "JA", false},
    };
    for (const auto& c : cases) {
        const NoQslList l = no_qsl_cty_0(trace, c.list, kEntities);
        // The asked prefix must contain the entry, not the other way round: "UA" covers UA9, but
        // "KH6" does not cover K. Empty entries have to be passed over, since an empty text is
        // contained in any prefix and "JA,," would otherwise mark W.
        EXPECT_EQ(no_qsl_cty_1(trace, l, c.prefix), c.n) << c.list << " / " << c.prefix;
    }
    // A new split replaces the old list whole.
    NoQslList l = no_qsl_cty_0(trace, "JA,UA,K", kEntities);
    l = no_qsl_cty_0(trace, "W", kEntities);
    EXPECT_FALSE(no_qsl_cty_1(trace, l, "JA"));
    EXPECT_TRUE(no_qsl_cty_1(trace, l, "W"));
}

TEST(NoQsl, JaClubRule) {
    struct {
        const char* base6;
        const char* full;
        bool n;
    } cases[] = {
        {"JA1ZAB", "JA1ZAB", true},   {"JA1YAB", "JA1YAB", true},  {"JA1ZA ", "JA1ZA", false},
        {"JA1ZAB", "JA1ZABC", true},  // longer than six: judged by its first six
        {"JA1AZB", "JA1AZB", false},  {"JA11AB", "JA11AB", false}, {"7K1ZAB", "7K1ZAB", false},
        {"JR2YXX", "JR2YXX", true},   {"JA1Z  ", "JA1Z", true},    {"", "", false},
    };
    // Y or Z has to be the fourth character: JA1YAB is a club, JA1AZB is not, and neither is
    // 7K1ZAB with its other prefix. Length matters as well: JA1Z and JA1ZAB pass, while JA1ZA with
    // five characters does not.
    for (const auto& c : cases) EXPECT_EQ(ja_club_chk(c.base6, c.full), c.n) << c.base6 << " " << c.full;
}

}  // namespace
