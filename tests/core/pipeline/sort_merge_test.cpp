/*
 * Checks the sort step that turns "Sort-in.csv" into the "_c0.csv" work file, together with its
 * key and its run choices. The file tests write the input into a temporary folder, run ztoh_sort
 * there and compare the bytes of the result and the returned counts with hand-written ones;
 * "Sort-out.csv" is the sorted file left on the way. The key builder and sort_set_, which turns
 * the selected options into the key order and split flag, are tested without files.
 */
#include "core/frame/errors.h"
#include "core/frame/text_lines.h"
#include "core/pipeline/sort_merge.h"
#include "tests/support/files.h"
#include "tests/support/work_files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// The hand-written contacts R1..R8 of tests/fixtures/sortmerge/sort-in.csv, one per line.
std::vector<std::string> sort_in_lines() {
    std::vector<std::string> out;
    const std::string text = read_file(fixture("sortmerge/sort-in.csv"));
    TextLines lines(text);
    std::string_view l;
    while (lines.next(l)) out.emplace_back(l);
    return out;
}

// The ids are the 1-based numbers of R1 to R8, hence the - 1. The line ends were dropped on
// reading and are put back here, because the result is used as file content and compared byte for
// byte.
std::string pick(const std::vector<std::string>& lines, std::initializer_list<int> ids) {
    std::string out;
    for (int id : ids) out += lines[static_cast<size_t>(id - 1)] + "\r\n";
    return out;
}

// Members are set up in the order they stand: ui has to come before io, which is built on it, and
// dir before c0, which lies inside it.
struct SortFixture : ::testing::Test {
    TempDir dir;
    ScriptedUi ui;
    ProgramContext io{ui};
    fs::path c0 = dir / "cq_c0.csv";

    // QSL_Q is the default first mark and QSL_S the second one; with these values a contact on
    // route J ends up with the qsl item "J* ".
    SortMergeOptions options(int32_t type, int32_t split) {
        SortMergeOptions o;
        o.sort_key_type = type;
        o.wakeru_flag = split;
        o.QSL_Q = "J";
        o.QSL_S = "*";
        return o;
    }
};

struct OrderCase {
    int32_t type;
    int32_t split;
    const char* expected;
};

class SortOrders : public SortFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortOrders, GiveTheHandWrittenC0AndCounts) {
    const OrderCase& c = GetParam();
    write_file(dir / "Sort-in.csv", read_file(fixture("sortmerge/sort-in.csv")));
    // The counts must not depend on the key order or on the split, so the same three numbers are
    // expected for all nine parameter sets, input order included.
    const StationCounts counts = ztoh_sort(io, dir.path(), c0, options(c.type, c.split));
    EXPECT_EQ(read_file(c0), read_file(fixture(std::string("sortmerge/") + c.expected)));
    // DL1ABCDEF twice and JA1AAA three times (with and without "/2"); DL1ABCDEG, K2AB and W1AW once.
    EXPECT_EQ(counts, (StationCounts{8, 5, 3}));
}

// Type 0 keeps the contacts of "_c0.csv" in the order of the input.
INSTANTIATE_TEST_SUITE_P(
    EveryOrder, SortOrders,
    ::testing::Values(OrderCase{1, 1, "c0-type1-split.csv"}, OrderCase{1, 0, "c0-type1-nosplit.csv"},
                      OrderCase{2, 1, "c0-type2-split.csv"}, OrderCase{2, 0, "c0-type2-nosplit.csv"},
                      OrderCase{3, 1, "c0-type3-split.csv"}, OrderCase{3, 0, "c0-type3-nosplit.csv"},
                      OrderCase{4, 1, "c0-type4-split.csv"}, OrderCase{4, 0, "c0-type4-nosplit.csv"},
                      OrderCase{0, 0, "c0-input-order.csv"}));

// Small runs: the expected "_c0.csv" is the hand-written lines of the sorted contacts.
struct SmallCase {
    std::initializer_list<int> input;
    std::initializer_list<int> expected;  // contacts in "_c0.csv" order (order 1, split)
    StationCounts counts;
};

// The counts are contacts in all, contacts of stations that occur more than once, and contacts of
// stations that occur once, so the last two add up to the first. R1, R3, R4, R6 and R7 belong to
// two stations but give {5, 5, 0}: contacts are counted, not stations.
TEST_F(SortFixture, SmallRunsSplitAndCountByHand) {
    const auto in = sort_in_lines();
    std::vector<std::string> c0_lines;
    {
        const std::string text = read_file(fixture("sortmerge/c0-type1-split.csv"));
        // c0-type1-split.csv holds R5 R8 R2 R6 R4 R7 R1 R3.
        const int order[] = {5, 8, 2, 6, 4, 7, 1, 3};
        // Nine slots let the contact number serve as the index; slot 0 stays unused.
        c0_lines.resize(9);
        TextLines lines(text);
        std::string_view l;
        for (int id : order) {
            ASSERT_TRUE(lines.next(l));
            c0_lines[static_cast<size_t>(id)] = std::string(l);
        }
    }
    const SmallCase cases[] = {
        {{}, {}, {0, 0, 0}},                                    // empty file
        {{2}, {2}, {1, 0, 1}},                                  // one record
        {{2, 5, 8}, {5, 8, 2}, {3, 0, 3}},                      // no repeats
        {{1, 3, 4, 6, 7}, {6, 4, 7, 1, 3}, {5, 5, 0}},          // all repeats
    };
    for (const SmallCase& c : cases) {
        // Written once for both runs below, so the first ztoh_sort must leave its input in place
        // for the second.
        write_file(dir / "Sort-in.csv", pick(in, c.input));
        for (int32_t split : {1, 0}) {
            const StationCounts counts = ztoh_sort(io, dir.path(), c0, options(1, split));
            std::string expected;
            if (split == 1) {
                for (int id : c.expected) expected += c0_lines[static_cast<size_t>(id)] + "\r\n";
                EXPECT_EQ(read_file(c0), expected) << "split, " << c.input.size() << " records";
            }
            EXPECT_EQ(counts, c.counts) << c.input.size() << " records";
        }
    }
}

TEST_F(SortFixture, LongCallsSharingTheirFirstCharactersAreTwoStations) {
    // DL1ABCDEF, DL1ABCDEG, DL1ABCDEF in log order: the first two share 8 characters.
    const auto in = sort_in_lines();
    // If calls were compared by their first eight characters, all three contacts would look like
    // one station and the counts would be {3, 3, 0}.
    write_file(dir / "Sort-in.csv", pick(in, {4, 5, 6}));
    const StationCounts counts = ztoh_sort(io, dir.path(), c0, options(0, 0));
    EXPECT_EQ(counts, (StationCounts{3, 2, 1}));
    // "Sort-out.csv": DL1ABCDEF's two contacts together, in log order (04:00 then 05:00).
    EXPECT_EQ(read_file(dir / "Sort-out.csv"), pick(in, {4, 6, 5}));
}

TEST_F(SortFixture, AWorkRecordWithTheWrongItemCountNamesFileAndLine) {
    const auto in = sort_in_lines();
    write_file(dir / "Sort-in.csv", pick(in, {1}) + "\"JA1AAA\",\"\"\r\n");
    try {
        ztoh_sort(io, dir.path(), c0, options(1, 1));
        FAIL() << "no error";
    } catch (const InputError& e) {
        // The name alone is searched for, as the temporary folder in front of it changes from run
        // to run.
        EXPECT_NE(e.file().find("Sort-in.csv"), std::string::npos);
        EXPECT_EQ(e.line(), 2);
    }
    // The good first record must not be left behind in a partial "_c0.csv".
    EXPECT_FALSE(fs::exists(c0));
}

TEST_F(SortFixture, InputOrderTakesTheManagerRouteFromTheRouteMarkOnly) {
    // Route "J" with a manager mark in its remarks stays the default mark; route "M" is "M"
    // whatever the remarks hold; route "N" loses its manager text, and a blank manager text
    // (no manager) takes no blank out of the remarks.
    auto contact = [](const char* call, const char* route, const char* rmks1, const char* mng) {
        SortRecord r;
        r.base_call = call;
        r.route = route;
        r.date = "261101";
        r.time = "0101J";
        r.rmks1 = rmks1;
        r.mng = mng;
        r.call = call;
        return r;
    };
    write_sort_file(dir / "Sort-in.csv", {contact("K1A", "J", "@W1MGR CQ5", "@W1MGR "),
                                             contact("K2B", "M", "CQ5", "@W2MGR "),
                                             contact("K3C", "N", "@W3MGR CQ5", "@W3MGR "),
                                             contact("K4D", "N", "CQ 5 JCC 100", " ")});
    ztoh_sort(io, dir.path(), c0, options(0, 0));
    const auto recs = work_records(c0, WorkLayout::WithVariants);
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].qsl, "J* ");
    EXPECT_EQ(recs[1].qsl, "M* ");
    EXPECT_EQ(recs[2].qsl, "N* ");
    // "@W3MGR CQ5" without its manager text "@W3MGR " is "CQ5".
    EXPECT_EQ(recs[2].rmks1, "CQ5");
    // The manager text is a single blank here. Taking it out like a real manager would turn the
    // remarks into "CQ5JCC100".
    EXPECT_EQ(recs[3].rmks1, "CQ 5 JCC 100");
}

TEST_F(SortFixture, AStationCalledLikeTheOldEndMarkIsKept) {
    const auto in = sort_in_lines();
    std::string aaaaaa = in[1];  // R2, W1AW
    // The call stands in more than one item of the record, so all of them are replaced. The search
    // starts over each time and still ends, because the new text does not contain the old one.
    for (size_t p; (p = aaaaaa.find("W1AW")) != std::string::npos;) aaaaaa.replace(p, 4, "AAAAAA");
    write_file(dir / "Sort-in.csv", aaaaaa + "\r\n");
    // A reader that took AAAAAA as the end of the data would count nothing here.
    EXPECT_EQ(ztoh_sort(io, dir.path(), c0, options(1, 1)), (StationCounts{1, 0, 1}));
    EXPECT_EQ(work_records(c0, WorkLayout::WithVariants).size(), 1u);
}

struct KeyCase {
    const char* band;
    const char* mode;
    bool Check17;
    const char* key;  // order 1: call padded to 14, band, mode, date, time
};

TEST(SortKey, BandAndModeParts) {
    // The band fills nine characters, zeros in front, and the mode three, padded or cut: "7.012"
    // gives 00007.012 and RTTY gives RTT. With Check17 off the decimals are dropped, so 1.9
    // becomes 000000001; with it on they stay. An empty band and mode give a shorter part, eight
    // zeros and a blank.
    const KeyCase cases[] = {
        {"1.9", "CW", false, "JA1ABC        000000001CW 2611010101J"},
        {"144", "FM", false, "JA1ABC        000000144FM 2611010101J"},
        {"10G", "SSB", false, "JA1ABC        00000010GSSB2611010101J"},
        {"7.012", "RTTY", true, "JA1ABC        00007.012RTT2611010101J"},
        {"1.8235", "CW", true, "JA1ABC        0001.8235CW 2611010101J"},
        {"", "", false, "JA1ABC        00000000 2611010101J"},
    };
    for (const KeyCase& c : cases) {
        SortRecord r;
        r.base_call = "JA1ABC";
        r.band = c.band;
        r.mode = c.mode;
        r.date = "261101";
        r.time = "0101J";
        EXPECT_EQ(sort_key(r, 1, c.Check17, 6), c.key) << c.band;
    }
}

// Orders 2 and 4 put the date before the band, orders 1 and 3 after it; 3 and 4 begin with a
// manager part of seven characters. In orders 3 and 4 the last argument is the width the call is
// padded to: with 6, W1AW gets two blanks, with 4 none.
TEST(SortKey, ManagerPartAndLongCalls) {
    SortRecord r;
    r.base_call = "JA1ABCDEFGHIJKLM";  // longer than 14: never cut
    r.band = "7";
    r.mode = "CW";
    r.date = "261101";
    r.time = "0101J";
    r.mng = " ";
    EXPECT_EQ(sort_key(r, 2, false, 16), "JA1ABCDEFGHIJKLM2611010101J000000007CW ");
    r.base_call = "W1AW";
    EXPECT_EQ(sort_key(r, 3, false, 6), "       W1AW  000000007CW 2611010101J");
    r.mng = "@K1MGR ";
    // The "@" does not take part in the order: "@K1MGR " becomes "K1MGR  ".
    EXPECT_EQ(sort_key(r, 4, false, 4), "K1MGR  W1AW2611010101J000000007CW ");
    r.mng = "";
    // An empty manager text is not the same as a blank one: the station's own call takes the
    // manager's place, so the contact sorts as if the station were its own manager.
    EXPECT_EQ(sort_key(r, 4, false, 4), "W1AW   W1AW2611010101J000000007CW ");
}

// option08 0 gives split 1 and the other values give 0. option02 0 to 3 give key orders 1 to 4,
// and 4 gives 0, the input order. With -1 for both, the key order from before is kept but the
// split flag still ends at 0.
TEST(SortSet, RunValuesFromTheSelectedMembers) {
    struct Case {
        int option08, option02;
        SortChoice before;
        int32_t wakeru, key_type;
    } cases[] = {
        {0, 0, {}, 1, 1},  {1, 3, {}, 0, 4},  {1, 4, {}, 0, 0},
        {0, 2, {}, 1, 3},  {1, 1, {}, 0, 2},
        {-1, -1, {1, 3, 0}, 0, 3},  // nothing selected: the key order stays
    };
    for (const Case& c : cases) {
        SortChoice s = c.before;
        sort_set_(s, c.option08, c.option02);
        EXPECT_EQ(s.wakeru_flag, c.wakeru);
        EXPECT_EQ(s.sort_key_type, c.key_type);
        EXPECT_EQ(s.sort_set_flag, 1);
    }
}

}  // namespace
