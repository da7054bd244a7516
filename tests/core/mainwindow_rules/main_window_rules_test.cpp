// The decisions behind the main window: the Convert gate, the output files that enable the
// display commands, the database short name and the captions with the reference period.
#include "core/run/main_window_rules.h"

#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace wavecart {
namespace {

using test::TempDir;
using test::write_file;

class Rules : public testing::Test {
protected:
    // The clock set by set_now outlives a test, so the real time is put back here even when a test
    // fails.
    void TearDown() override { set_now(std::nullopt); }
    test::ScriptedUi ui;
    AppState st{ui};
    TempDir dir;
};

TEST_F(Rules, ConvertGate) {
    const fs::path master = dir / "Prov" / "EA_prov.mas";
    write_file(master, "x\r\n");
    // This file is not created, yet the gate opens for it below: the input is judged by its name,
    // whereas the master has to exist on disk.
    const fs::path input = dir / "JA1TEST.ALL";
    struct Case {
        const char* what;
        fs::path in_name;
        fs::path mas_dat_name;
        int ng;
        int check5;
        const char* status;
        std::optional<bool> open;
    };
    const std::string warning(kStateOrProvinceWarning);
    // check5 is 0 for off, 1 for on and 2 for greyed. The warning text closes the gate in any of
    // these states. Without it, off needs just a chosen input, on also needs an existing master
    // and a clear ng flag, and greyed returns no value, so the caller leaves the gate as it is.
    const Case cases[] = {
        {"off, input chosen", input, {}, 0, 0, "", true},
        {"off, opener failure text", "入力ファイルを指定して下さい", master, 0, 0, "", false},
        {"on, master empty", input, {}, 0, 1, "", false},
        {"on, master deleted", input, dir / "Prov" / "gone.mas", 0, 1, "", false},
        {"on, master picked against the table", input, master, 1, 1, "", false},
        {"on, all there", input, master, 0, 1, "", true},
        {"on, master found without regard to case", input, dir / "Prov" / "ea_PROV.MAS", 0, 1, "", true},
        {"on, no input", "", master, 0, 1, "", false},
        {"greyed leaves the gate", input, master, 0, 2, "", std::nullopt},
        {"warning wins over an open gate", input, master, 0, 1, warning.c_str(), false},
        {"warning with the box off", input, {}, 0, 0, warning.c_str(), false},
        {"warning with a greyed box", input, {}, 0, 2, warning.c_str(), false},
        {"another status text changes nothing", input, {}, 0, 0, "州名", true},
    };
    for (const auto& c : cases) {
        st.input.in_name = c.in_name;
        st.prov.mas_dat_name = c.mas_dat_name;
        st.prov.mas_dat_ng_flag = c.ng;
        EXPECT_EQ(convert_gate(st, c.check5, c.status), c.open) << c.what;
    }
}

TEST_F(Rules, OutputFilesAndTheDupListName) {
    st.input.in_name = dir / "logs" / "CQWW.ALL";
    write_file(st.input.in_name, "x\r\n");
    st.input.out_dir = dir / "logs" / "";
    st.input.out_name_con_n = dir / "logs" / "CQWW_cn.csv";
    st.input.out_name_ham_n = dir / "logs" / "CQWW_hn.csv";
    // The state names CQWW_hn.csv while the disk holds CQWW_HN.CSV, so ham_n comes out true only
    // if the search ignores case.
    write_file(dir / "logs" / "CQWW_HN.CSV", "x\r\n");
    write_file(dir / "logs" / "CQWW.dup", "x\r\n");
    // The call also changes the state: it derives dup_name from the input, CQWW.ALL giving
    // CQWW.dup in the same folder.
    OutputFiles f = find_output_files(st);
    EXPECT_TRUE(f.out_dir_set);
    EXPECT_FALSE(f.con_n);
    EXPECT_TRUE(f.ham_n);
    EXPECT_TRUE(f.dup);
    EXPECT_EQ(st.input.dup_name, dir / "logs" / "CQWW.dup");

    // An input that is gone keeps the last list name.
    st.input.in_name = dir / "logs" / "gone.all";
    EXPECT_TRUE(find_output_files(st).dup);
    EXPECT_EQ(st.input.dup_name, dir / "logs" / "CQWW.dup");

    st.input.out_dir.clear();
    EXPECT_FALSE(find_output_files(st).out_dir_set);
}

// The cut is made on the whole file name, extension included, and ".hdb" is then added: abc.hdb is
// cut to "abc.hd" and ends as "abc.hd.hdb". In the last case abc takes three bytes and the first
// kanji two, so the second would fill bytes six and seven and is left out whole.
TEST(HdbShortName, FirstSixBytesOfTheFileName) {
    EXPECT_EQ(hdb_short_name_of("/home/op/Hamlog/Hamlog.hdb"), "Hamlog.hdb");
    EXPECT_EQ(hdb_short_name_of("/home/op/MyLogBook.hdb"), "MyLogB.hdb");
    EXPECT_EQ(hdb_short_name_of("/home/op/abc.hdb"), "abc.hd.hdb");
    EXPECT_EQ(hdb_short_name_of(""), ".hdb");
    // A double-byte character across the sixth byte is not split.
    EXPECT_EQ(hdb_short_name_of(utf8_to_cp932("/x/abc日本.hdb")), utf8_to_cp932("abc日.hdb"));
}

TEST_F(Rules, StartGetDateCaption) {
    // A pinned clock makes the end date below predictable.
    set_now(DateTime{2024, 3, 5, 9, 0, 0});
    st.settings.Start_date = "19600101";
    st.settings.End_date = "20201212";
    st.settings.use_system_date_flag = 0;
    EXPECT_EQ(start_Get_Date(st),
              "  Wavecart  5.44          参照抽出期間 1960 年 01 月 01 日　～  2020 年 12 月 12 日");
    EXPECT_EQ(st.settings.End_date, "20201212");

    st.settings.End_date = "20991231";  // a future end stays when the flag is off
    EXPECT_NE(start_Get_Date(st).find("2099 年 12 月 31 日"), std::string::npos);

    // With the flag on, the future end gives way to today's date, and the new value is written
    // back to the settings, not just shown.
    st.settings.use_system_date_flag = 1;
    EXPECT_NE(start_Get_Date(st).find("～  2024 年 03 月 05 日"), std::string::npos);
    EXPECT_EQ(st.settings.End_date, "20240305");

    // An empty date keeps the year, month and day signs with nothing in front of them.
    st.settings.Start_date.clear();
    EXPECT_NE(start_Get_Date(st).find("参照抽出期間  年  月  日　～"), std::string::npos);
}

// This caption is built from its two arguments alone, without state or clock, and its spacing
// differs from the one start_Get_Date makes.
TEST(LoadCaption, FourBlanksAndTwoTrailing) {
    EXPECT_EQ(load_caption("19600101", "20240305"),
              "  Wavecart  5.44    参照抽出期間 1960 年 01 月 01 日　～  2024 年 03 月 05 日  ");
}

}  // namespace
}  // namespace wavecart
