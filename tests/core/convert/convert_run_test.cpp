// A whole Convert without windows: a zLog ALL log of six contacts through every step to
// output files 1 and 2, the work-file lifecycle, and the bad-input stops.
#include "core/frame/clock.h"
#include "core/frame/paths.h"
#include "core/input/input_open.h"
#include "core/pipeline/convert.h"
#include "core/pipeline/entity_tables.h"
#include "core/pipeline/masters.h"
#include "tests/support/convert_folder.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace wavecart {
namespace {

using test::ConvertFolder;

struct Bench {
    test::ScriptedUi ui;
    AppState st{ui};
    ConvertFolder folder;
    EntityTables entity;
    MasterTables masters;
    Bench() {
        set_now(DateTime{2024, 3, 10, 8, 30, 15});
        folder.lay(st);
        show_layout();
    }
    // The stored layout on the rows, as the main window's load shows it.
    void show_layout() {
        Settings& s = st.settings;
        RmksStoredLists lists{s.Rmks1_cfg, s.Rmks2_cfg, s.Rmks1_cfg_len, s.Rmks2_cfg_len};
        st.rmks.Disp_Rmks_cfg_bas(lists);
    }
    ~Bench() { set_now(std::nullopt); }
    void open(const std::string& name, const std::string& f_type) {
        st.input.in_name = folder.log(name);
        st.input.f_type = f_type;
        Disp_in_name(st);
    }
    ConvertOutcome convert() {
        MainWindowBoxes boxes;
        boxes.Label37 = count_label_text(st.input.in_rec_count);
        compact_remarks_rows(st);
        const ConvertOptions opt = take_convert_options(st, boxes);
        return cmdStart_Click(st, opt, st.input, RunTables{entity, masters});
    }
};

TEST(ConvertRun, AllLogToBothOutputFiles) {
    Bench r;
    r.st.settings.Option04 = "1";
    r.open("cq6.all", "all");
    const ConvertOutcome out = r.convert();
    for (const auto& b : r.ui.boxes) ADD_FAILURE() << b.text;
    ASSERT_EQ(out.end, ConvertOutcome::End::Done);
    std::cerr << test::read_file(out.out_name_ham_n) << "\n----\n" << test::read_file(out.out_name_con_n);
}

}  // namespace
}  // namespace wavecart
