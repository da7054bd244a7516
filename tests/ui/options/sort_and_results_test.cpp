// The sort options' run values, the sort choice a Convert takes from them, and the result
// grid's counters.
#include "core/frame/paths.h"
#include "tests/support/convert_folder.h"
#include "tests/ui/options/options_fixture.h"

#include <QTableWidget>

namespace wavecart {
namespace {

using namespace test;

// Leaves no member of an option array selected.
void deselect_all(OptionArray& group) {
    for (const auto& [i, b] : group) set_value(b, false);
}

TEST_F(OptionsWindow, SortSetTakesTheSelectedMembers) {
    Wavecart* w = load();
    struct Step {
        void (*click)(Wavecart&);
        int32_t wakeru, key_type;
    } steps[] = {
        {[](Wavecart& x) { x.Option08(1)->click(); x.Option02(3)->click(); }, 0, 4},
        {[](Wavecart& x) { x.Option02(4)->click(); }, 0, 0},
        // "分ける" moves the selection off the input order.
        {[](Wavecart& x) { x.Option08(0)->click(); }, 1, 1},
        {[](Wavecart& x) { x.Option02(2)->click(); }, 1, 3},
        // No member selected: no split, and the key order of the last run stays.
        {[](Wavecart& x) { deselect_all(x.Option08); deselect_all(x.Option02); }, 0, 3},
    };
    for (const Step& s : steps) {
        s.click(*w);
        w->sort_set_();
        EXPECT_EQ(w->sort_choice.wakeru_flag, s.wakeru);
        EXPECT_EQ(w->sort_choice.sort_key_type, s.key_type);
        EXPECT_EQ(w->sort_choice.sort_set_flag, 1);
    }
}

// The seven counters of the run state go into column 1, one row each, as plain numbers.
TEST_F(OptionsWindow, TheResultGridShowsTheCountersOfTheRun) {
    Wavecart* w = load();
    RunCounters& c = st.counters;
    c.shori_kazu = 12345;
    c.fuku_kazu = 7;
    c.tan_kazu = 6;
    c.tan_fuku_kazu = 13;
    c.no_qsl_kazu = 2;
    c.mng_kazu = 1;
    c.name_kazu = 0;
    w->show_counters();
    const char* expected[7] = {"12345", "7", "6", "13", "2", "1", "0"};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(w->MSFlexGrid1->item(r, 1)->text().toStdString(), expected[r]) << "row " << r;
        EXPECT_EQ(w->MSFlexGrid1->item(r, 2)->text(), QString::fromUtf8("件"));
    }
}

// A Convert orders output file 1 by the options as the window shows them, taken by sort_set_
// at the start of the run (with its trace line), not by the settings strings.
TEST(SortAtConvert, OutputFile1FollowsTheSelectedSortOptions) {
    set_now(DateTime{2024, 3, 10, 8, 30, 15});
    ScriptedUi ui;
    AppState st{ui};
    ConvertFolder folder;
    folder.lay(st);
    st.settings.Option04 = "1";
    st.settings.YYYY = "2024";
    ini::ini_write_new(st);
    const fs::path trace = folder.prog() / "trace.txt";
    ASSERT_TRUE(st.trace.open(trace));
    {
        Forms forms{st};
        Wavecart& w = *forms.get<Wavecart>();
        ui.choose_files({path_text(folder.log("cq6.all"))});
        w.mnuOpen->trigger();
        w.Option08(1)->click();  // "分けない"
        w.Option02(4)->click();  // the input order
        // Strings that say otherwise (split, first key order) are not what the run reads.
        st.settings.Option08 = "0";
        st.settings.Option02 = "0";
        w.cmdStart->click();
        for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
        EXPECT_EQ(w.lblShori->text(), u("　処理終了"));
    }
    st.trace.close();
    set_now(std::nullopt);

    // In the order of the log, output file 1 holds the records of output file 2 as written
    // by hand: both carry the sent mark the input-order work file gives every contact.
    EXPECT_EQ(read_file(st.input.out_name_con_n), read_file(fixture("convert/cq6_hn.csv")));

    const std::string text = cp932_to_utf8(read_file(trace));
    const size_t at = text.find("Private sub sort_set_()\r\n");
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(text.find("Private sub sort_set_()", at + 1), std::string::npos);  // once per run
}

}  // namespace
}  // namespace wavecart
