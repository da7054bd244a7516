/*
 * Checks the two steps that lead from a log to a province master: guessing the contest from the
 * log's file name, then finding that contest's record in a table file and building the master's
 * path from it. Texts with Japanese characters are converted to CP932 before the calls, and
 * results are converted back for comparison. The table test writes its own small files into a
 * temporary folder.
 */
#include "core/frame/codepage.h"
#include "core/options/province_choice.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

TEST(ContestGuess, TheFirstFragmentInTableOrderDecides) {
    struct Case {
        const char* file;
        const char* contest;  // "" when none
    } cases[] = {
        {"JAPAN_2020.all", "PACC (DX)"},        // "PA" inside JAPAN
        {"ARRL_DX.all", "ARRL 10m Contest"},    // "ARR" before any later fragment
        {"YOUR_RACE.all", "URDXコンテスト(DX)"},  // "UR" before "YO" and "RAC"
        {"iota2020.all", "IOTA Contest"},
        {"ref_contest.zlo", "REFコンテスト(DX)"},
        {"sp.txt", "ＳＰＤＸコンテスト"},        // the extension counts too: "SP" ... and "TXT" holds no fragment
        {"log.ALL", ""},
        {"2020.all", ""},
        {"okom.zlo", "ＯＫ／ＯＭＤＸコンテスト（ＤＸ）"},
        {"ヤエスCT.all", "CT DAY"},
    };
    for (const auto& c : cases) {
        auto g = guess_contest_from_name(utf8_to_cp932(c.file));
        // An empty contest stands for no guess. The loop must go on here, since the checks below
        // dereference the result.
        if (*c.contest == 0) {
            EXPECT_FALSE(g) << c.file;
            continue;
        }
        ASSERT_TRUE(g) << c.file;
        EXPECT_EQ(cp932_to_utf8(g->cont_name_h), c.contest) << c.file;
        EXPECT_EQ(g->iota, std::string(c.contest) == "IOTA Contest") << c.file;
    }
}

TEST(ContestTable, FindsTheContestAndNamesItsMaster) {
    TempDir tmp;
    // The second record has commas inside quotes, so a reader that split at each comma would take
    // "ur" as the master instead of "ur,dx.dat".
    write_file(tmp / "cont_name_zlo.cfg",
               utf8_to_cp932("contest,master,note,number\r\n"
                             "PACC (DX), pacc.MAS ,x,1\r\n"
                             "\"URDXコンテスト(DX)\",\"ur,dx.dat\",\"a, b\",2\r\n"
                             "RAC,none.txt,,3\r\n"));
    const auto table = tmp / "cont_name_zlo.cfg";
    auto pacc = read_cont_name_zlo(table, "PACC (DX)");
    ASSERT_TRUE(pacc);
    // The .MAS name resolves under the second argument and the .dat name under the third. The
    // blanks around pacc.MAS in the table do not reach the path.
    EXPECT_EQ(master_path_for(*pacc, "/p/Prov", "/z/dat"), std::filesystem::path("/p/Prov/pacc.MAS"));
    auto ur = read_cont_name_zlo(table, utf8_to_cp932("URDXコンテスト(DX)"));
    ASSERT_TRUE(ur);
    EXPECT_EQ(master_path_for(*ur, "/p/Prov", "/z/dat"), std::filesystem::path("/z/dat/ur,dx.dat"));
    auto rac = read_cont_name_zlo(table, "RAC");
    ASSERT_TRUE(rac);  // found, but names no master: the choice stays
    EXPECT_FALSE(master_path_for(*rac, "/p/Prov", "/z/dat"));
    EXPECT_FALSE(read_cont_name_zlo(table, "pacc (dx)"));  // exact comparison
    EXPECT_FALSE(read_cont_name_zlo(table, "contest"));    // the header is no record

    write_file(tmp / "empty.cfg", "header only\r\n");
    EXPECT_FALSE(read_cont_name_zlo(tmp / "empty.cfg", "RAC"));
}

}  // namespace
