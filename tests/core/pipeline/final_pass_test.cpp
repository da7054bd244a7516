/*
 * Runs the closing passes on two work copies, "_h0.csv" and "_c0.csv", and compares the final
 * "_hn.csv" and "_cn.csv" and the counters with hand-written results. A fixture sets up separate
 * log and work folders, and its close method commits the outputs only once the passes have
 * succeeded. Each test starts from the same base options and changes what it is about. The tests
 * at the end cover the quoted fifteen-field record that the outputs are made of, in writing and in
 * reading.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/pipeline/final_pass.h"
#include "core/pipeline/logbook_record.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

struct ClosingFixture : ::testing::Test {
    TempDir dir;
    ScriptedUi ui;
    // Built from ui, so it has to be declared after it: members are initialized in the order of
    // their declaration.
    ProgramContext io{ui};
    FinalPassFiles files;

    void SetUp() override {
        fs::create_directories(dir / "log");
        fs::create_directories(dir / "Work");
        const fs::path b = dir / "log";
        // Filled by position, so the order must follow the members of FinalPassFiles. Just the
        // first two files exist before a run; they are copied from the fixtures below.
        files = {b / "cq_h0.csv", b / "cq_c0.csv", b / "cq_h.csv", b / "cq_c.csv", b / "cq_hn.csv", b / "cq_cn.csv"};
        write_file(files.out_name_ham0, read_file(fixture("finalpass/h0.csv")));
        write_file(files.out_name_con0, read_file(fixture("finalpass/c0.csv")));
    }

    // The passes, with their outputs put in place as a Convert's commit does.
    ResultCounts close(const ClosingOptions& o, const StationCounts& stations) {
        // Local to the call: if closing_passes throws, commit is never reached and the outputs of
        // an earlier run stay in place.
        CommitGroup keep;
        const ResultCounts counts = closing_passes(io, files, dir / "Work", o, stations, keep);
        keep.commit();
        return counts;
    }

    static ClosingOptions base() {
        ClosingOptions o;
        o.QSL_Q = "J";
        o.final_pass.QSL_S = "*";
        o.final_pass.No_QSL_moji = "N";
        o.final_pass.DXCC_mas_txt_55_use = "No";
        o.final_pass.buro_QSL_moji = "B";
        o.final_pass.calls_in_row2 = true;  // "Calls" placed in row 2 only
        // Plays the part of the country table: code 291 gives "-", 999 gives "X" and other codes
        // an empty text. The base options leave the bureau rule off, and the "marks" set turns it
        // on.
        o.final_pass.get_dxcc_buro = [](const std::string& code) -> std::string {
            if (code == "291") return "-";
            if (code == "999") return "X";
            return "";
        };
        return o;
    }
};

struct ClosingCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything. They change
    // the base options in place.
    void (*options)(ClosingOptions&);
    const char* hn;
    const char* cn;
    int64_t no_qsl, mng;
};

class ClosingSets : public ClosingFixture, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingSets, WriteTheHandWrittenOutputsAndCounters) {
    const ClosingCase& c = GetParam();
    ClosingOptions o = base();
    c.options(o);
    const ResultCounts counts = close(o, StationCounts{5, 3, 2});
    EXPECT_EQ(read_file(files.out_name_ham_n), read_file(fixture(std::string("finalpass/") + c.hn)));
    EXPECT_EQ(read_file(files.out_name_con_n), read_file(fixture(std::string("finalpass/") + c.cn)));
    // The first three values are the station counts handed in, which must come through unchanged.
    // Of the others, only the No-QSL and manager counts differ between the option sets.
    EXPECT_EQ(counts, (ResultCounts{5, 3, 2, 5, c.no_qsl, c.mng, 2}));
    // The swaps' work files never land in the log's folder and do not stay in the work folder.
    for (const char* name : {kSwapContestName, kSwapHamlogName}) {
        EXPECT_FALSE(fs::exists(dir / "log" / name));
        EXPECT_FALSE(fs::exists(dir / "Work" / name));
    }
    // Six entries match the six paths set up by the fixture, so a work file left in the log's
    // folder under some other name would be noticed too.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "log"), fs::directory_iterator{}), 6);
}

// The lambda at the end names each test after its case. GoogleTest needs these names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    OptionSets, ClosingSets,
    ::testing::Values(
        // No swap, No-QSL mark "N", no bureau rule, band 1.9 kept.
        ClosingCase{"plain", [](ClosingOptions&) {}, "plain_hn.csv", "plain_cn.csv", 1, 1},
        // J --> N swap, No-QSL mark "X", bureau rule, band 1.9 as 1.8.
        ClosingCase{"marks",
                    [](ClosingOptions& o) {
                        o.Check4 = true;
                        o.final_pass.No_QSL_moji = "X";
                        o.final_pass.DXCC_mas_txt_55_use = "Yes";
                        o.final_pass.Check16 = true;
                    },
                    "marks_hn.csv", "marks_cn.csv", 2, 1},
        // Both swap boxes ticked: only N --> J runs.
        ClosingCase{"nj",
                    [](ClosingOptions& o) {
                        // With N turned into J no contact stays marked, so the No-QSL count is 0
                        // where the plain set has 1, and the manager count rises from 1 to 2.
                        o.Check3 = true;
                        o.Check4 = true;
                    },
                    "nj_hn.csv", "nj_cn.csv", 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClosingFixture, AFailedPassLeavesThePreviousOutputsAsTheyWere) {
    // Old contents are put in both outputs first, so that an untouched file can be told from one
    // emptied or rewritten by the failed run.
    write_file(files.out_name_ham_n, "old 2\r\n");
    write_file(files.out_name_con_n, "old 1\r\n");
    // "_c0.csv" with a record of 15 items: the pass stops before either output is replaced.
    write_file(files.out_name_con0, "\"A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    ClosingOptions o = base();
    EXPECT_THROW(close(o, {}), InputError);
    EXPECT_EQ(read_file(files.out_name_ham_n), "old 2\r\n");
    EXPECT_EQ(read_file(files.out_name_con_n), "old 1\r\n");
}

TEST_F(ClosingFixture, EmptyWorkCopiesGiveEmptyOutputsAndZeroCounts) {
    write_file(files.out_name_ham0, "");
    write_file(files.out_name_con0, "");
    const ResultCounts counts = close(base(), {});
    EXPECT_EQ(read_file(files.out_name_ham_n), "");
    EXPECT_EQ(read_file(files.out_name_con_n), "");
    EXPECT_EQ(counts, ResultCounts{});
}

TEST_F(ClosingFixture, ManagerTextOfNoQslContactsFollowsCheck23) {
    // C2 is marked "N" and has a manager in variant 1: with Check23 it keeps it.
    ClosingOptions o = base();
    o.post.Check23 = true;
    close(o, {});
    const auto recs = read_logbook_file(files.out_name_ham_n);
    // Stops the test when the count is wrong, because the lines below index the second record.
    ASSERT_EQ(recs.size(), 5u);
    EXPECT_EQ(recs[1].Rmks1, "CQ25 @JA1MGR");
    EXPECT_EQ(recs[1].QSL, "N  ");
}

TEST_F(ClosingFixture, ASwappedNoQslContactHasAThreeCharacterQslField) {
    // J --> N with the No-QSL mark "N": C1 joins C2's "N" and is "N" and two blanks, like C2.
    ClosingOptions o = base();
    o.Check4 = true;
    close(o, {});
    for (const fs::path& p : {files.out_name_ham_n, files.out_name_con_n})
        for (const LogbookRecord& r : read_logbook_file(p)) {
            if (r.Call == "JA1AAA") {
                EXPECT_EQ(r.QSL, "N  ") << p;
            }
        }
}

TEST(LogbookRecord, QuoteInAValueCannotMoveTheFieldsAfterIt) {
    LogbookRecord r;
    r.Call = "JA1AAA";
    r.Name = SJ("山\"田");
    // Written as it is, this value would close its own field and open a new one, shifting Flag out
    // of place. The writer turns double quotes into single ones, so the text comes back as "','"
    // and not as it went in.
    r.Rmks1 = "\",\"";
    r.Flag = "0";
    std::string line;
    append_logbook_record(line, r);
    EXPECT_EQ(line, "\"JA1AAA\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + SJ("山'田") +
                        "\",\"\",\"','\",\"\",\"0\"\r\n");
    LogbookReader reader(line, "x_hn.csv");
    LogbookRecord back;
    ASSERT_TRUE(reader.next(back));
    EXPECT_EQ(back.Name, SJ("山'田"));
    EXPECT_EQ(back.Rmks1, "','");
    EXPECT_EQ(back.Flag, "0");
    EXPECT_FALSE(reader.next(back));
}

TEST(LogbookRecord, AWrongFieldCountNamesFileAndLine) {
    const std::string text =
        "\"A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"0\"\r\n\"B\",\"\"\r\n";
    LogbookReader reader(text, "x_cn.csv");
    LogbookRecord r;
    ASSERT_TRUE(reader.next(r));
    try {
        reader.next(r);
        FAIL() << "no error";
    } catch (const InputError& e) {
        EXPECT_EQ(e.file(), "x_cn.csv");
        EXPECT_EQ(e.line(), 2);
    }
}

TEST(LogbookRecord, FileRoundTrip) {
    TempDir dir;
    LogbookRecord r;
    // The trailing blank here and the comma in Rmks1 must both survive: fields are neither trimmed
    // nor split inside their quotes.
    r.Call = "W1AW";
    r.QSL = "J* ";
    r.Rmks1 = "a, b";
    r.Flag = "8";
    write_logbook_file(dir / "x_cn.csv", {r, r});
    EXPECT_EQ(read_logbook_file(dir / "x_cn.csv"), (std::vector<LogbookRecord>{r, r}));
}

}  // namespace
