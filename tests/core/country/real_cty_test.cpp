#include "core/frame/records.h"
#include "core/pipeline/country_split.h"
#include "tests/core/country/country_fixture.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// The tables built from Debian's real country file.
struct RealCountryFile : ::testing::Test {
    RealCountryFile() {
        fs::copy_file(fixture("country/real/cty.dat"), f.program("cty.dat"), fs::copy_options::overwrite_existing);
        build_country_tables(f.st, f.t);
    }
    CountryFolder f;
};

// Debian's real country file: the tables build, and real calls look up to the entities
// that the file's own lines give them.
TEST_F(RealCountryFile, BuildsAndLooksUpRealCalls) {
    // Every alias of the entity with the most aliases (6718 in this file) is read.
    const std::string dat1 = read_file(f.work("cty_dat1.txt"));
    RecordReader r(dat1);
    std::vector<std::string> v;
    long usa = 0;
    while (r.next(v))
        if (v[1] == "United States of America") ++usa;
    EXPECT_EQ(usa, 6718);

    struct Case {
        const char *call, *entity;
    } cases[] = {
        {"JA1ABC", "JA"},      {"BY1AB", "BY"},   {"VU2ABC", "VU"},  {"4X1AB", "4X"},    // Asia
        {"UA9ABC", "UA9"},                                                                 //
        {"DL1ABC", "DL"},      {"G4ABC", "G"},    {"I2ABC", "I"},                          // Europe
        {"W1AW", "K"},         {"VE3ABC", "VE"},                                           // North America
        {"PY2ABC", "PY"},      {"LU1ABC", "LU"},  {"CE3AB", "CE"},                         // South America
        {"VK2ABC", "VK"},      {"ZL1ABC", "ZL"},  {"3D2AB", "3D2"},  {"KH6ABC", "KH6"},  // Oceania
        {"ZS6ABC", "ZS"},      {"EA8ABC", "EA8"},                                          // Africa
        {"AA2TT", "KH6"},      // a full-call alias: Hawaii, though its prefix is of the USA
        {"WV7MS", "K"},        // the last alias of the USA's list
        {"JA1ABC/KH6", "KH6"}, // portable after the call
        {"KH6/JA1ABC", "KH6"}, // portable before the call
        {"DL1ABC/P", "DL"},    {"G4ABC/MM", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(get_entity(f.t, split_call(c.call).lookup_call), c.entity);
    }
}

// Full calls of the real file longer than the nine characters a 10-character alias field
// held ("=" counted): each gives the entity it is listed under, the expected prefix read off
// the entity's header line in cty.dat. Read by their prefix and portable parts, most of them
// would give another entity (3V8CB/YOTA the "YO" of Romania, GB90RSGB/82 the "G" of England).
TEST_F(RealCountryFile, LongFullCallsGiveTheirListedEntity) {
    struct Case {
        const char *call, *entity;
    } cases[] = {
        {"3V8CB/YOTA", "3V"},     // Tunisia
        {"OD5RI/YOTA", "OD"},     // Lebanon
        {"9H1MRL/EU25", "9H"},    // Malta
        {"4S7CGM/AVR", "4S"},     // Sri Lanka
        {"W5FKX/BY1RX", "BY"},    // China
        {"UA9OW/BY2HIT", "BY"},   // China, listed with a "[33]" override
        {"CE9/UA4WHX", "CE"},     // Chile, "[16]"; its left part is Antarctica's prefix
        {"VU2JBK/AT10", "CE9"},   // Antarctica, "(38)[67]"
        {"KC4/IK7JGQ", "CE9"},    // Antarctica, "(30)[71]"
        {"GB90RSGB/82", "GI"},    // three entities share the first nine characters
        {"GB90RSGB/11", "GM"},    //
        {"GB90RSGB/62", "GW"},    //
        {"EH90IARU/6", "EA6"},    // Balearic Islands
        {"EH90IARU/8", "EA8"},    // Canary Islands
        {"A60STAYHOME/1", "A6"},  // United Arab Emirates
        {"4U2STAYHOME", "OE"},    // listed first under "*4U1V", which has no entry: Austria's
        {"VER20230502", "VE"},    // Canada, a full call without "/"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(get_entity(f.t, split_call(c.call).lookup_call), c.entity);
        EXPECT_EQ(entity_of_call(f.t, c.call, split_call(c.call)), c.entity);
    }
}

// Full calls with two "/" match the call as logged, before the look-up call drops its last
// piece: read as "UF/UA6GG" or "R0XAD/6", these give Russia's entities, not the listed ones.
// Calls not listed whole still go by their look-up call.
TEST_F(RealCountryFile, FullCallsWithTwoSlashesMatchTheCallAsLogged) {
    struct Case {
        const char *call, *entity;
    } cases[] = {
        {"UF/UA6GG/FF", "4L"},     // Georgia
        {"9M2/G3TMA/6", "9M6"},    // East Malaysia, though its first piece is West Malaysia's
        {"A45ND/ND/P", "A4"},      // Oman
        {"KC4/IK0AIH/P", "CE9"},   // Antarctica
        {"R0XAD/6/P", "UA"},       // European Russia, though "R0" is Asiatic Russia's
        {"FR/F6KDF/T", "FT/t"},    // Tromelin Island
        {"9A/DL9CHR/LH", "9A"},    // Croatia, listed whole and by its prefix alike
        {"DL1ABC/P/MM", "DL"},     // not listed: by its look-up call "DL1ABC/P"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(entity_of_call(f.t, c.call, split_call(c.call)), c.entity);
    }
}

}  // namespace
