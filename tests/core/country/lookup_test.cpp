#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/pipeline/country_split.h"
#include "tests/core/country/country_fixture.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// One table of look-ups through the built fixture tables: entity after the conversion
// table, then code, name and bureau flag, as the country split asks for them.
TEST(EntityLookup, FixtureTablesGiveEntityCodeNameAndBureauFlag) {
    CountryFolder f;
    build_country_tables(f.st, f.t);
    struct Case {
        const char* call;  // as logged
        const char* entity;
        const char* code;
        const char* name;  // UTF-8
        const char* buro;
    } cases[] = {
        {"QA5BETA", "QB", "202", "Beta Republic", "X"},    // full call beats the short table
        {"QB1ABC/P", "QB", "202", "Beta Republic", "X"},   // full call with "/"
        {"QA9ZZZ", "QA", "101", "アルファ国", ""},          // "(" and "[" overrides cut off
        {"QAA1", "QA", "101", "アルファ国", ""},            // longest prefix
        {"QB7XYZ", "QB", "202", "Beta Republic", "X"},
        {"QB7/QA1QQQ", "QB", "202", "Beta Republic", "X"},  // portable before the call
        {"QA1QQQ/QB7", "QB", "202", "Beta Republic", "X"},  // portable after the call
        {"QA1QQQ/MM", "", "", "", ""},                     // maritime mobile: no entity
        {"QA1QQQ/P", "QA", "101", "アルファ国", ""},
        {"QA1QQQ/QRP", "QA", "101", "アルファ国", ""},       // "QRP" is no prefix
        {"QA1QQQ/2/P", "QA", "101", "アルファ国", ""},       // cut before the last "/"
        {"QE1AAA", "CE9", "303", "Epsilon Base", "-"},     // conversion pair
        {"QE1AAAAAAA", "CE9", "303", "Epsilon Base", "-"}, // long alias from cty_mastL.txt
        {"QC1ABC", "", "", "", ""},                        // entity marked "*" has no entry
        {"QA1GST", "QA", "101", "アルファ国", ""},          // its full call neither
        {"ZZ9ZZ", "", "", "", ""},                         // unknown
        {"3D2AB/R", "3D2/r", "405", "Rotuma", ""},
        {"qa1qqq", "", "", "", ""},                        // comparisons are case-sensitive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const CallSplit s = split_call(c.call);
        std::string pfx = cty_conv_lookup(f.t, get_entity(f.t, s.lookup_call));
        const DxccEntry* e = get_dxcc_mas(f.t, pfx);
        EXPECT_EQ(pfx, c.entity);
        EXPECT_EQ(e ? Trim(e->code) : "", c.code);
        EXPECT_EQ(e ? Trim(e->name) : "", utf8_to_cp932(c.name));
        EXPECT_EQ(e ? Trim(e->col55) : "", c.buro);
        if (*c.code) {
            EXPECT_EQ(get_dxcc_buro(f.t, c.code), c.buro);
        }
    }
    EXPECT_EQ(get_dxcc_buro(f.t, "999"), "");
    // The pair whose "from" has a trailing blank matches only that text.
    EXPECT_EQ(cty_conv_lookup(f.t, "QB"), "QB");
    EXPECT_EQ(cty_conv_lookup(f.t, "QB "), "XX");
}

// The decision for calls with "/" on tables of a few short prefixes.
TEST(EntityLookup, PortableDecisionRules) {
    const CountryTables qa = short_tables({{"QA", "qa"}});
    const CountryTables qab = short_tables({{"QA", "qa"}, {"QB", "qb"}});
    const CountryTables qab7 = short_tables({{"QA", "qa"}, {"QB", "qb"}, {"QB7", "qb7"}});
    const CountryTables d2 = short_tables({{"3D2", "3d2"}, {"QA", "qa"}});
    struct Case {
        const CountryTables* t;
        const char* call;
        const char* want;
    } cases[] = {
        {&qa, "QA1QQQ/1", "QA"},   {&qa, "QA1QQQ/P", "QA"},  {&qa, "QA1QQQ/", "QA"},
        {&qa, "QA1QQQ/p", "QA"},   {&qa, "QA1QQQ/R", "QA"},
        {&qa, "QA1QQQ/MM", ""},    {&qa, "QA1QQQ/mm", ""},   {&qa, "QA1QQQ/M", ""},  {&qa, "QA1QQQ/m", ""},
        {&qa, "QA1QQQ/Mm", "qa"},  // no suffix word: searched on the right, left one unchanged
        {&qa, "QA1QQQ", "qa"},     // no "/": the table's primary prefix unchanged
        {&qab, "QB7/QA1QQQ", "QB"},  // left shorter
        {&qab, "QA1QQQ/QB7", "QB"},  // left longer
        {&qab7, "QB7/QA1QQQ", "QB7"},  // left whole
        {&qab7, "QA1QQQ/QB7", "QB7"},  // right whole
        {&qab, "QA1/QB7Z", "QA"},      // both partial, left shorter
        {&qab, "QB1/QA1", "qa"},       // both partial, same length: the right one unchanged
        {&qab, "ZZ1/QA1QQQQQ", "qa"},  // the right part is searched by its first six characters
        {&qab, "/QA1QQQ", "qa"},
        {&d2, "3D2AB/R", "3D2/r"},     // Rotuma
        {&d2, "3D2AB/r", "3D2"},
        {&qab, "ZZ1/ZZ2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(get_entity(*c.t, c.call), c.want);
    }
}

TEST(EntityLookup, CheckOfTypedPrefixes) {
    CountryFolder f;
    build_country_tables(f.st, f.t);
    long count = 0;
    EXPECT_EQ(check_dxcc_prefix(f.t, " qa ", count), "");
    EXPECT_EQ(check_dxcc_prefix(f.t, "3d2/R", count), "");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(check_dxcc_prefix(f.t, " zz9 ", count), "ZZ9");
    EXPECT_EQ(count, 2);
}

TEST(CallSplit, PiecesAroundTheSlashes) {
    struct Case {
        const char *call, *base, *port, *lookup;
    } cases[] = {
        {"QA1QQQ", "QA1QQQ", "", "QA1QQQ"},
        {"QA1QQQ/QB7", "QA1QQQ", "QB7", "QA1QQQ/QB7"},
        {"QB7/QA1QQQ", "QA1QQQ", "QB7", "QB7/QA1QQQ"},
        {"QA1QQQ/1/P", "QA1QQQ", "1", "QA1QQQ/1"},
        {"QA1/QB2", "QA1", "QB2", "QA1/QB2"},
        {"/QA1QQQ", "QA1QQQ", "", "/QA1QQQ"},
        {"QB7/QA1QQQ/P/QRP", "QA1QQQ", "QB7", "QB7/QA1QQQ/P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const CallSplit s = split_call(c.call);
        EXPECT_EQ(s.base_call, c.base);
        EXPECT_EQ(s.port, c.port);
        EXPECT_EQ(s.lookup_call, c.lookup);
    }
}

}  // namespace
