// The sort options' run values and the result grid's counters after the passes of a conversion.
#include "core/pipeline/final_pass.h"
#include "core/pipeline/sort_merge.h"
#include "tests/support/files.h"
#include "tests/ui/options/options_fixture.h"

#include <QTableWidget>

namespace wavecart {
namespace {

using namespace test;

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
    };
    for (const Step& s : steps) {
        s.click(*w);
        w->sort_set_();
        EXPECT_EQ(w->sort_choice.wakeru_flag, s.wakeru);
        EXPECT_EQ(w->sort_choice.sort_key_type, s.key_type);
        EXPECT_EQ(w->sort_choice.sort_set_flag, 1);
    }
}

TEST_F(OptionsWindow, TheResultGridShowsTheCountersOfTheRun) {
    Wavecart* w = load();
    TempDir dir;
    write_file(dir / "Sort-in.csv", read_file(fixture("sortmerge/sort-in.csv")));
    SortMergeOptions sort;
    sort.QSL_Q = "J";
    const StationCounts stations = ztoh_sort(st, dir.path(), dir / "x_c0.csv", sort);

    FinalPassFiles f{dir / "cq_h0.csv", dir / "cq_c0.csv", dir / "cq_h.csv",
                     dir / "cq_c.csv",  dir / "cq_hn.csv", dir / "cq_cn.csv"};
    write_file(f.out_name_ham0, read_file(fixture("finalpass/h0.csv")));
    write_file(f.out_name_con0, read_file(fixture("finalpass/c0.csv")));
    ClosingOptions o;
    o.QSL_Q = "J";
    o.final_pass.QSL_S = "*";
    w->show_result_counts(closing_passes(st, f, dir.path(), o, stations));

    // 8 contacts: 5 of stations worked several times, 3 stations worked once; one "N", one
    // "M" and two names in the work copies.
    const char* expected[7] = {"8", "5", "3", "8", "1", "1", "2"};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(w->MSFlexGrid1->item(r, 1)->text().toStdString(), expected[r]) << "row " << r;
        EXPECT_EQ(w->MSFlexGrid1->item(r, 2)->text(), QString::fromUtf8("件"));
    }
    EXPECT_EQ(st.counters.shori_kazu, 8);
    EXPECT_EQ(st.counters.name_kazu, 2);
}

}  // namespace
}  // namespace wavecart
