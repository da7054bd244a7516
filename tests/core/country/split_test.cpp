/*
 * Checks bak_sep1, which reads the intermediate log zlog_1.txt in the work folder, adds the
 * country data and writes zlog_2.txt beside it. The country tables must be built on the same state
 * first, so each test calls build_country_tables before the split. The result is compared as bytes
 * and then read back through read_zlog2.
 */
#include "core/frame/errors.h"
#include "core/pipeline/country_split.h"
#include "tests/core/country/country_fixture.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

TEST(CountrySplit, WritesTheExpectedZlog2WithBandOrFrequency) {
    // The flag chooses whether the frequency or the band is written; each run gets a fresh folder,
    // so neither sees the other's output.
    for (bool check17 : {true, false}) {
        SCOPED_TRACE(check17);
        CountryFolder f;
        build_country_tables(f.st, f.t);
        fs::copy_file(fixture("country/zlog_1.txt"), f.work("zlog_1.txt"));
        EXPECT_EQ(bak_sep1(f.st, f.t, check17), 9);
        EXPECT_EQ(read_file(f.work("zlog_2.txt")),
                  read_file(fixture(check17 ? "country/expected_zlog_2_freq.txt" : "country/expected_zlog_2_band.txt")));
        EXPECT_EQ(f.ui.status_colour, 2);
        EXPECT_EQ(f.ui.status_caption, "  変\u3000換\u3000処\u3000理\u3000中．．．．．");
        EXPECT_EQ(f.ui.progress_max, 9 + 1 + 4);  // the line count of a file ending in CR LF is one more
        EXPECT_EQ(f.ui.progress_value, 0);

        // The one reader of the layout gives the items back.
        const auto records = read_zlog2(f.work("zlog_2.txt"));
        // An ASSERT, because the lines below index into the records and must not run on a shorter
        // list.
        ASSERT_EQ(records.size(), 9u);
        EXPECT_EQ(records[2].qso_port, "QB7");
        EXPECT_EQ(records[2].qso_call2, "QB7/QA1QQQ");
        EXPECT_EQ(records[1].qso_memo, "memo text");
    }
}

TEST(CountrySplit, EmptyIntermediateLogGivesEmptyZlog2) {
    CountryFolder f;
    build_country_tables(f.st, f.t);
    write_file(f.work("zlog_1.txt"), "");
    EXPECT_EQ(bak_sep1(f.st, f.t, false), 0);
    EXPECT_EQ(read_file(f.work("zlog_2.txt")), "");
}

TEST(CountrySplit, LineWithTooFewOrTooManyItemsIsAnInputErrorAndLeavesNoZlog2) {
    // A good line has 13 items; the bad ones have 5 and 14, so both sides of the limit are tried.
    const std::string good = "\"2021\",\"3\",\"7\",\"0102\",\"QA1QQQ\",\"599\",\"599\",\"14\",\"CW\",\"\",\"\",\"\",\"15\"\r\n";
    for (const std::string bad : {"\"2021\",\"3\",\"7\",\"0102\",\"QA1QQQ\"\r\n",
                                  "\"2021\",\"3\",\"7\",\"0102\",\"QA1QQQ\",\"599\",\"599\",\"14\",\"CW\",\"\",\"\",\"\",\"15\",\"x\"\r\n"}) {
        CountryFolder f;
        build_country_tables(f.st, f.t);
        write_file(f.work("zlog_2.txt"), "earlier");
        write_file(f.work("zlog_1.txt"), good + good + bad + good);
        try {
            bak_sep1(f.st, f.t, false);
            ADD_FAILURE() << "no error";
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), 3);
            EXPECT_NE(e.file().find("zlog_1.txt"), std::string::npos);
        }
        // The earlier file stands as it was; nothing half-written took its place.
        EXPECT_EQ(read_file(f.work("zlog_2.txt")), "earlier");
    }
}

}  // namespace
