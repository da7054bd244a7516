// The ends of the program the user cannot refuse, reached while a grid editor holds unsaved
// edits: each asks, naming the editor's file, whether to save them before the program ends;
// はい writes them, いいえ leaves the file as it was, and a save that fails is told before the
// end. The download window's end, which the user can refuse, keeps the program going when the
// save fails.
#include "ui/dialogs/grid_editor.h"

#include "core/frame/fatal.h"
#include "core/settings/remarks_history.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/refused_writes.h"
#include "tests/ui/options/options_fixture.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/frm_download.h"
#include "ui/frame/startup_windows.h"

#include <QLineEdit>
#include <QTableView>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace wavecart::test {
namespace {

const char* const kRecords =
    "\"JA1ABC\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"\",\"\",\"\",\"\",\"0\"\r\n"
    "\"W1AW\",\"24/03/01\",\"00:20U\",\"59\",\"59\",\"14\",\"SSB\",\"\",\"FN31\",\"M\",\"\",\"\",\"\",\"\",\"8\"\r\n";
// kRecords with the first call typed over as "X".
const char* const kEdited =
    "\"X\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"\",\"\",\"\",\"\",\"0\"\r\n"
    "\"W1AW\",\"24/03/01\",\"00:20U\",\"59\",\"59\",\"14\",\"SSB\",\"\",\"FN31\",\"M\",\"\",\"\",\"\",\"\",\"8\"\r\n";

class GridForcedEnd : public OptionsWindow {
protected:
    void SetUp() override {
        OptionsWindow::SetUp();
        main = load();
        connect_windows(forms);
        // The input is a zLog binary log whose header names no contest; its import files
        // are beside it.
        st.input.in_name = dir.path() / "contest.zlo";
        st.input.f_type = "zlo";
        st.input.out_name_ham_n = dir.path() / "contest_hn.csv";
        st.input.out_name_con_n = dir.path() / "contest_cn.csv";
        write_file(st.input.in_name, zlo_file(zlo_header(""), {}));
        write_file(st.input.out_name_ham_n, kRecords);
        write_file(st.input.out_name_con_n, kRecords);
        write_file(dir.path() / "Wavecart.rmk1", "");
        write_file(dir.path() / "Wavecart.rmk2", "");
    }
    void TearDown() override {
        // Edits still held (an end that did not come) are given up at their closing.
        for (GridEditor* g : {static_cast<GridEditor*>(forms.find<Grid4frm>()),
                              static_cast<GridEditor*>(forms.find<Grid5frm>())})
            if (g && g->has_unsaved_edits()) ui.answer(vbNo);
        forms.unload_all();
        ui.answers.clear();
        Forms::destroy_unloaded();
        OptionsWindow::TearDown();
    }
    // Opens the editor and types "X" over its first call.
    template <class T>
    T* edit() {
        if constexpr (std::is_same_v<T, Grid4frm>)
            show_Grid4frm(forms);
        else
            show_Grid5frm(forms);
        T* g = forms.find<T>();
        g->set_current(1, 1);
        g->CellEditOpen(U'X');
        g->CellEditCommit();
        EXPECT_TRUE(g->has_unsaved_edits());
        return g;
    }
    std::string question(const fs::path& file) const {
        return file.string() + "\r\n\r\n編集した内容が保存されていません。上書き保存しますか？";
    }

    Wavecart* main = nullptr;
};

// An end the user cannot refuse: how it is reached, the boxes before the question (each
// answered with `answer`) and the end's code.
struct ForcedEnd {
    const char* name;
    std::vector<int> answers;
    int code;
    void (*take)(AppState& st, Wavecart& main);
};

const ForcedEnd kForcedEnds[] = {
    {"history", {vbOK}, 1,
     [](AppState&, Wavecart& m) {
         // Wavecart_Rireki.cfg is missing: the layout history window cannot open.
         m.cmdRireki_Click();
     }},
    {"settings_ok_restart", {vbYes}, 0,
     [](AppState& st, Wavecart& m) {
         // The contest logger's files are missing; without the internet option, はい turns it
         // on for the next start and ends the program.
         st.settings.inet_flag = "NG";
         m.mnuConfig_Click();
         m.forms().find<frmConfig>()->cmdOK_Click();
     }},
    {"settings_ok_later", {vbNo}, 0,
     [](AppState& st, Wavecart& m) {
         // いいえ: the main window goes and the program ends.
         st.settings.inet_flag = "NG";
         m.mnuConfig_Click();
         m.forms().find<frmConfig>()->cmdOK_Click();
     }},
    {"dat_master_cancel", {vbCancel}, 0,
     [](AppState&, Wavecart& m) {
         // The binary log names no contest: the sort of the remarks rows reads its header
         // again and asks; キャンセル ends the program.
         m.cmdAll_Sort_Click();
     }},
    {"fault", {vbOK, vbOK}, 1,
     [](AppState& st, Wavecart&) {
         guarded(st, "", [] { throw std::logic_error("fault"); });
     }},
    {"phrase_list_missing", {vbOK}, 1,
     [](AppState& st, Wavecart&) {
         fs::remove(st.strPath / "Wavecart.rmk1");
         save_rmks2(st, "", "");
     }},
};

enum class Outcome { Saved, GivenUp, SaveFails };
const char* const kOutcomeNames[] = {"saved", "given_up", "save_fails"};

class GridForcedEnds : public GridForcedEnd, public testing::WithParamInterface<std::tuple<int, Outcome>> {};

TEST_P(GridForcedEnds, AskAboutTheUnsavedEditsBeforeTheEnd) {
    const ForcedEnd& end = kForcedEnds[std::get<0>(GetParam())];
    const Outcome outcome = std::get<1>(GetParam());
    edit<Grid4frm>();
    for (int a : end.answers) ui.answer(a);
    ui.answer(outcome == Outcome::GivenUp ? vbNo : vbYes);
    if (outcome == Outcome::SaveFails) ui.answer(vbOK);  // the write failure
    {
        std::optional<RefusedWrites> refused;
        if (outcome == Outcome::SaveFails) refused.emplace("contest_hn.csv", WriteStep::Write, ENOSPC);
        try {
            end.take(st, *main);
            ADD_FAILURE() << "the program did not end";
        } catch (const ProgramEnded& e) {
            EXPECT_EQ(e.code, end.code);
        }
    }
    const size_t before = end.answers.size();
    ASSERT_EQ(ui.boxes.size(), before + (outcome == Outcome::SaveFails ? 2 : 1));
    EXPECT_EQ(ui.boxes[before].text, question(st.input.out_name_ham_n));
    EXPECT_EQ(ui.boxes[before].buttons, vbYesNo);
    if (outcome == Outcome::SaveFails) {
        EXPECT_EQ(ui.boxes[before + 1].text.substr(0, ui.boxes[before + 1].text.find('\r')),
                  "ファイルに書き込めません。");
    }
    EXPECT_TRUE(ui.answers.empty());
    EXPECT_EQ(read_file(st.input.out_name_ham_n), outcome == Outcome::Saved ? kEdited : kRecords);
}

INSTANTIATE_TEST_SUITE_P(Ends, GridForcedEnds,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kForcedEnds))),
                                          testing::Values(Outcome::Saved, Outcome::GivenUp, Outcome::SaveFails)),
                         [](const testing::TestParamInfo<std::tuple<int, Outcome>>& info) {
                             return std::string(kForcedEnds[std::get<0>(info.param)].name) + "_" +
                                    kOutcomeNames[static_cast<int>(std::get<1>(info.param))];
                         });

// Each editor is asked, even after the save of the one before failed, and nothing asks
// again as the windows go: the settings window's OK, answered いいえ, unloads the main window
// before the end.
TEST_F(GridForcedEnd, EveryEditorIsAskedThoughASaveFailed) {
    edit<Grid4frm>();
    edit<Grid5frm>();
    st.settings.inet_flag = "NG";
    main->mnuConfig_Click();
    ui.answer(vbNo);  // the missing files: get them later
    ui.answer(vbYes);
    ui.answer(vbOK);  // the write failure of output file 2
    ui.answer(vbYes);
    {
        const RefusedWrites refused("contest_hn.csv", WriteStep::Write, ENOSPC);
        EXPECT_THROW(forms.find<frmConfig>()->cmdOK_Click(), ProgramEnded);
    }
    ASSERT_EQ(ui.boxes.size(), 4u);
    EXPECT_EQ(ui.boxes[1].text, question(st.input.out_name_ham_n));
    EXPECT_EQ(ui.boxes[3].text, question(st.input.out_name_con_n));
    EXPECT_EQ(read_file(st.input.out_name_ham_n), kRecords);
    EXPECT_EQ(read_file(st.input.out_name_con_n), kEdited);
    EXPECT_FALSE(forms.is_loaded<Wavecart>());
}

// The download window opened for missing reference files ends the program when it closes:
// it asks first, and a save that fails keeps the program and the window.
TEST_F(GridForcedEnd, TheDownloadWindowsEndAsksAndAFailedSaveKeepsTheProgram) {
    Grid4frm* g = edit<Grid4frm>();
    st.settings.inet_flag = "NG";
    frmDownLoad* d = forms.get<frmDownLoad>();
    {
        const RefusedWrites refused("contest_hn.csv", WriteStep::Write, ENOSPC);
        ui.answer(vbYes);
        ui.answer(vbOK);  // the write failure
        d->cmdOK_Click();
    }
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, question(st.input.out_name_ham_n));
    EXPECT_FALSE(ui.ended);
    EXPECT_TRUE(forms.is_loaded<frmDownLoad>());
    EXPECT_TRUE(g->has_unsaved_edits());

    ui.boxes.clear();
    ui.answer(vbYes);
    EXPECT_THROW(d->unload(), ProgramEnded);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, question(st.input.out_name_ham_n));
    EXPECT_EQ(read_file(st.input.out_name_ham_n), kEdited);
    // The window goes with the test, not as the program's end.
    st.main.dl_from_menu = "Wavecart";
}

}  // namespace
}  // namespace wavecart::test
