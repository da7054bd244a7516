// A grid editor holds the file it was opened on: when another log is opened while it holds
// unsaved edits, it asks about its own file, writes the edits there alone, and leaves the
// new log's import file as it was. Driven through the main window's toolbar (offscreen).
#include "ui/dialogs/grid_editor.h"

#include "core/frame/paths.h"
#include "tests/support/box_on_screen.h"
#include "tests/support/convert_folder.h"
#include "tests/support/files.h"
#include "tests/support/refused_writes.h"
#include "tests/support/scripted_ui.h"
#include "ui/mainwindow/wavecart.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <map>

namespace wavecart {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kFirstLogRecords =
    "\"JA1ABC\",\"24/03/09\",\"09:05U\",\"599\",\"599\",\"14\",\"CW\",\"390\",\"\",\"J\",\"\",\"Japan\",\"\",\"\",\"8\"\r\n"
    "\"DL1ABC\",\"24/03/09\",\"09:10U\",\"599\",\"599\",\"14\",\"CW\",\"230\",\"\",\"M\",\"\",\"Germany\",\"\",\"\",\"8\"\r\n";
// The first log's import file with its first call typed over as "X".
const char* const kFirstLogEdited =
    "\"X\",\"24/03/09\",\"09:05U\",\"599\",\"599\",\"14\",\"CW\",\"390\",\"\",\"J\",\"\",\"Japan\",\"\",\"\",\"8\"\r\n"
    "\"DL1ABC\",\"24/03/09\",\"09:10U\",\"599\",\"599\",\"14\",\"CW\",\"230\",\"\",\"M\",\"\",\"Germany\",\"\",\"\",\"8\"\r\n";
const char* const kOtherLogRecords =
    "\"JA2WKB\",\"24/03/09\",\"09:15U\",\"599\",\"599\",\"7\",\"SSB\",\"390\",\"\",\"N\",\"\",\"Japan\",\"\",\"\",\"8\"\r\n"
    "\"JA3AAA\",\"24/03/09\",\"09:20U\",\"59\",\"59\",\"7\",\"SSB\",\"390\",\"\",\"J\",\"\",\"Japan\",\"\",\"\",\"8\"\r\n"
    "\"JA4BBB\",\"24/03/09\",\"09:25U\",\"59\",\"59\",\"7\",\"SSB\",\"390\",\"\",\"J\",\"\",\"Japan\",\"\",\"\",\"8\"\r\n";

class GridOtherLogBase : public testing::Test {
protected:
    void SetUp() override {
        folder.lay(st);
        first = folder.logs() / "first.all";
        other = folder.logs() / "other.all";
        fs::copy_file(folder.log("cq6.all"), first);
        fs::copy_file(folder.log("cq6.all"), other);
        test::write_file(folder.logs() / "first_hn.csv", kFirstLogRecords);
        test::write_file(folder.logs() / "other_hn.csv", kOtherLogRecords);
    }
    void TearDown() override {
        ui.show_box = nullptr;  // no box of the windows' closing is shown on the screen
        forms.unload_all();
        Forms::destroy_unloaded();
    }
    // The toolbar's "開 t , a" on a log.
    void open(Wavecart& w, const fs::path& log) {
        ui.choose_files({path_text(log)});
        w.Toolbar1_ButtonClick(u("開く"));
        ASSERT_EQ(st.input.in_name, log);
        for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
        ui.boxes.clear();
    }

    // The first log open, its output file 2 in its editor with the first call typed over.
    Grid4frm* edit_first(Wavecart& w) {
        open(w, first);
        w.Toolbar1_ButtonClick(u("hamlog_n"));
        Grid4frm* g = forms.find<Grid4frm>();
        if (!g) return nullptr;
        g->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(g));
        g->Grid->setFocus();
        g->set_current(1, 1);
        QTest::keyClick(g->Grid, Qt::Key_X);
        QTest::keyClick(g->Text1, Qt::Key_Return);
        return g;
    }

    test::ScriptedUi ui;
    AppState st{ui};
    test::ConvertFolder folder;
    Forms forms{st};
    fs::path first, other;
};

class GridOtherLog : public GridOtherLogBase, public testing::WithParamInterface<int> {};

TEST_P(GridOtherLog, TheQuestionNamesTheEditorsOwnFileAndTheOtherLogsFileStaysAsItWas) {
    const int answer = GetParam();
    Wavecart& w = *forms.get<Wavecart>();
    ASSERT_NE(edit_first(w), nullptr);

    ui.answer(answer);
    ui.choose_files({path_text(other)});
    w.Toolbar1_ButtonClick(u("開く"));
    Forms::destroy_unloaded();

    EXPECT_EQ(st.input.in_name, other);
    EXPECT_EQ(st.input.out_name_ham_n, folder.logs() / "other_hn.csv");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, path_text(folder.logs() / "first_hn.csv") +
                                    "\r\n\r\n編集した内容が保存されていません。上書き保存しますか？");
    EXPECT_EQ(test::read_file(folder.logs() / "first_hn.csv"), answer == vbYes ? kFirstLogEdited : kFirstLogRecords);
    EXPECT_EQ(test::read_file(folder.logs() / "other_hn.csv"), kOtherLogRecords);
    EXPECT_FALSE(forms.is_loaded<Grid4frm>());
}

// The question on the screen is answered only by its buttons: Esc and its close box leave it
// standing with the edit held; then はい saves the edit, いいえ leaves the file as it was, and
// the other log is taken.
TEST_P(GridOtherLog, EscAndTheQuestionsCloseBoxLeaveItStandingUntilItsButton) {
    const int answer = GetParam();
    Wavecart& w = *forms.get<Wavecart>();
    ASSERT_NE(edit_first(w), nullptr);
    ui.show_box = test::on_screen;
    ui.choose_files({path_text(other)});
    {
        test::BoxDriver driver({test::press_escape(), test::call_close(), test::press_close_box(),
                                test::press(answer == vbYes ? QDialogButtonBox::Yes : QDialogButtonBox::No)});
        w.Toolbar1_ButtonClick(u("開く"));
        EXPECT_EQ(driver.stood, (std::vector<std::string>{"Esc", "close()", "close box"}));
    }
    Forms::destroy_unloaded();

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].buttons, vbYesNo);
    EXPECT_EQ(st.input.in_name, other);
    EXPECT_EQ(test::read_file(folder.logs() / "first_hn.csv"), answer == vbYes ? kFirstLogEdited : kFirstLogRecords);
    EXPECT_FALSE(forms.is_loaded<Grid4frm>());
}

// The display commands of the log open now, by name: its viewers and grid editors, and the
// viewers of its results.
std::map<std::string, bool> display_commands(Wavecart& w) {
    std::map<std::string, bool> out;
    for (QObject* o : {static_cast<QObject*>(w.mnuDisp_in), static_cast<QObject*>(w.cmdDisp_in),
                       static_cast<QObject*>(w.mnuDisp_con_n_new), static_cast<QObject*>(w.cmdDisp_con_n_new),
                       static_cast<QObject*>(w.mnuDisp_ham_n_new), static_cast<QObject*>(w.cmdDisp_ham_n_new),
                       static_cast<QObject*>(w.mnuDisp_dup), static_cast<QObject*>(w.mnuDisp_za2t),
                       static_cast<QObject*>(w.mnuDisp_zt2a), static_cast<QObject*>(w.mnuDisp_log2a)})
        out[o->objectName().toStdString()] = o->property("enabled").toBool();
    for (const char* key : {"入力ﾌｧｲﾙ", "contest_n", "hamlog_n", "＊．ｄｕｐ"})
        out[key] = w.Toolbar1_Buttons(u(key))->isEnabled();
    return out;
}

// A log opener: the toolbar's "開 t , a", or an entry of the File menu chosen in the open menu.
struct Opener {
    const char* name;
    void (*open)(Wavecart& w);
};

const Opener kOpeners[] = {
    {"toolbar", [](Wavecart& w) { w.Toolbar1_ButtonClick(u("開く")); }},
    {"file_menu",
     [](Wavecart& w) {
         w.mnuFile->popup(w.mapToGlobal(QPoint(0, 0)));
         w.mnuFile->setActiveAction(w.mnuOpen);
         QTest::keyClick(w.mnuFile, Qt::Key_Return);
     }},
};

class GridOtherLogOpener : public GridOtherLogBase, public testing::WithParamInterface<int> {};

// When the editor's save fails, the other log is not taken: the first log stays open with
// its labels and display commands, the editor keeps its edits, and the display command shows
// that editor, on the file of the log that is open. The next try asks again.
TEST_P(GridOtherLogOpener, ASaveThatFailsKeepsTheLogOpenAndItsEditor) {
    const Opener& opener = kOpeners[GetParam()];
    test::write_file(folder.logs() / "first_cn.csv", kFirstLogRecords);
    test::write_file(folder.logs() / "first_za2t.txt", "copy\r\n");
    Wavecart& w = *forms.get<Wavecart>();
    Grid4frm* g = edit_first(w);
    ASSERT_NE(g, nullptr);
    const QString label = w.lblIn_name->text();
    const QString count = w.Label37->text();
    const std::map<std::string, bool> commands = display_commands(w);
    ASSERT_TRUE(commands.at("mnuDisp_in"));
    ASSERT_TRUE(commands.at("cmdDisp_con_n_new"));
    ASSERT_TRUE(commands.at("hamlog_n"));
    ASSERT_TRUE(commands.at("mnuDisp_za2t"));
    {
        const test::RefusedWrites refused("first_hn.csv", WriteStep::Write, ENOSPC);
        ui.answer(vbYes);
        ui.answer(vbOK);  // the write failure
        ui.choose_files({path_text(other)});
        opener.open(w);
    }
    Forms::destroy_unloaded();

    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, path_text(folder.logs() / "first_hn.csv") +
                                    "\r\n\r\n編集した内容が保存されていません。上書き保存しますか？");
    EXPECT_EQ(ui.boxes[1].text.substr(0, ui.boxes[1].text.find('\r')), "ファイルに書き込めません。");
    EXPECT_EQ(st.input.in_name, first);
    EXPECT_EQ(st.input.out_name_ham_n, folder.logs() / "first_hn.csv");
    EXPECT_EQ(w.lblIn_name->text(), label);
    EXPECT_EQ(w.Label37->text(), count);
    EXPECT_EQ(display_commands(w), commands);
    ASSERT_EQ(forms.find<Grid4frm>(), g);
    EXPECT_TRUE(g->has_unsaved_edits());
    EXPECT_EQ(test::read_file(folder.logs() / "first_hn.csv"), kFirstLogRecords);
    EXPECT_EQ(test::read_file(folder.logs() / "other_hn.csv"), kOtherLogRecords);

    w.Toolbar1_ButtonClick(u("hamlog_n"));
    EXPECT_EQ(forms.find<Grid4frm>(), g);
    EXPECT_EQ(g->file(), st.input.out_name_ham_n);

    ui.boxes.clear();
    ui.answer(vbYes);
    ui.choose_files({path_text(other)});
    opener.open(w);
    Forms::destroy_unloaded();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(st.input.in_name, other);
    EXPECT_EQ(test::read_file(folder.logs() / "first_hn.csv"), kFirstLogEdited);
    EXPECT_FALSE(forms.is_loaded<Grid4frm>());
}

// A log that cannot be read (a folder chosen in its place) is told, and the log open before
// stays with its display commands, whichever opener chose it.
TEST_P(GridOtherLogOpener, ALogThatCannotBeReadKeepsTheDisplayCommands) {
    const Opener& opener = kOpeners[GetParam()];
    Wavecart& w = *forms.get<Wavecart>();
    open(w, first);
    const std::map<std::string, bool> commands = display_commands(w);
    ASSERT_TRUE(commands.at("cmdDisp_ham_n_new"));
    const fs::path folder_chosen = folder.logs() / "folder.all";
    fs::create_directories(folder_chosen);
    ui.answer(vbOK);
    ui.choose_files({path_text(folder_chosen)});
    opener.open(w);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(path_text(folder_chosen)), std::string::npos) << ui.boxes[0].text;
    EXPECT_EQ(st.input.in_name, first);
    EXPECT_EQ(display_commands(w), commands);
}

// The display commands the File menu greyed, as they were before it, are no longer the log's
// once the menu has closed with no command chosen: after a Convert then (which writes output
// file 1), a failed save on another log from the toolbar keeps them as the Convert left them.
TEST_F(GridOtherLogBase, AFailedSaveKeepsTheCommandsOfNowNotOfAnEarlierFileMenu) {
    Wavecart& w = *forms.get<Wavecart>();
    open(w, first);
    ASSERT_FALSE(w.cmdDisp_con_n_new->isEnabled());
    w.mnuFile->popup(w.mapToGlobal(QPoint(0, 0)));
    QTest::keyClick(w.mnuFile, Qt::Key_Escape);
    QCoreApplication::processEvents();
    w.cmdStart->click();
    ASSERT_TRUE(w.cmdDisp_con_n_new->isEnabled());
    for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
    ui.boxes.clear();
    w.Toolbar1_ButtonClick(u("hamlog_n"));
    Grid4frm* g = forms.find<Grid4frm>();
    ASSERT_NE(g, nullptr);
    g->set_current(1, 1);
    g->CellEditOpen(U'X');
    g->CellEditCommit();
    const std::map<std::string, bool> commands = display_commands(w);
    {
        const test::RefusedWrites refused("first_hn.csv", WriteStep::Write, ENOSPC);
        ui.answer(vbYes);
        ui.answer(vbOK);  // the write failure
        ui.choose_files({path_text(other)});
        w.Toolbar1_ButtonClick(u("開く"));
    }
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(st.input.in_name, first);
    EXPECT_EQ(display_commands(w), commands);
    ui.answer(vbNo);  // the edit given up as the windows close
}

INSTANTIATE_TEST_SUITE_P(Openers, GridOtherLogOpener, testing::Range(0, static_cast<int>(std::size(kOpeners))),
                         [](const testing::TestParamInfo<int>& info) { return kOpeners[info.param].name; });

INSTANTIATE_TEST_SUITE_P(Answers, GridOtherLog, testing::Values(vbYes, vbNo),
                         [](const testing::TestParamInfo<int>& info) { return info.param == vbYes ? "yes" : "no"; });

}  // namespace
}  // namespace wavecart
