// The program started offscreen on a starter program folder laid by
// scripts/lay-program-folder.sh, with one required file taken away at a time: the message
// (text, title, icon, buttons) and where the answer leads (the end, the settings window,
// the download window), and on the complete folder the main window with no message.
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/run/startup.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/starter_program.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/frm_download.h"
#include "ui/dialogs/read_master.h"
#include "ui/frame/startup_windows.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace wavecart;
using wavecart::test::Program;
using wavecart::test::read_file;
using wavecart::test::source_root;
using wavecart::test::ScriptedUi;
using wavecart::test::ShownBox;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

const std::string kCrLf = "\r\n";

// The message of a missing master: its first line, then where to copy it.
std::string message_A(const std::string& first, const std::string& folder) {
    // The folder goes in as given; the cases pass the program folder's text.
    return first + "\r\n\r\n同梱されているサンプルファイルまたは自己作成ファイルを\r\n\r\n" + folder +
           " フォルダにコピーして下さい。\r\n\r\n\r\n";
}
// The message of a missing history file or program master.
std::string message_B(const std::string& first) {
    // Takes no folder, because the wording sends the user to the folder of the program itself.
    return first + "\r\n\r\n同梱されているサンプルファイルを\r\n\r\nWavecart．exe と同じフォルダにコピーして下さい。\r\n\r\n\r\n";
}
// The message of missing reference files, each with its folder.
std::string message_C(const std::vector<std::pair<std::string, std::string>>& files) {
    // Adds one block per pair in the order given, then the closing hint once. Two missing files
    // thus give two blocks and a single hint, all in one box.
    std::string t;
    for (const auto& [name, folder] : files)
        t += "[  " + name + "  ]  がありません。\r\n" + folder + "\u3000に ｃｏｐｙ して下さい。\r\n\r\n";
    return t + "\r\n\r\n必要なら所在を［ 環境設定 ］にて変更して下さい。";
}
// One block of the list that message_D1 and message_D2 take. Several missing files are joined by
// concatenating their blocks.
std::string need_part(const std::string& first, const std::string& folder) {
    return first + "\r\n" + folder + "\u3000にコピーして下さい。\r\n\r\n\r\n";
}
// The wording used when the internet option is on: Yes downloads at once, No leaves it to the
// user.
std::string message_D1(const std::string& list) {
    return list + "\r\n「は\u3000い」\u3000：\u3000今直ぐにここからダウンロードする。\r\n\r\n"
                  "「いいえ」\u3000：\u3000後で自分でダウンロードする。\r\n\r\n";
}
// The wording used when the option is off. Yes here means restart first and download then, which
// is why both answers end the program in the cases below.
std::string message_D2(const std::string& list) {
    return list +
           "\r\n後で自分で入手してから必要フォルダにコピー下さい。\r\n\r\n"
           "常時接続しているインターネット環境があるようでしたら\r\n\r\n"
           "Ｗａｖｅｃａｒｔ．ｅｘｅを再起動して、「環境設定」画面にて\r\n\r\n"
           "「ＭＮＧ検索する為の常時接続しているインターネット環境がある」を\r\n\r\n"
           "クリックしてレ点を付けて下さい。\r\n\r\n"
           "「ダウンロード」画面から入手することも出来ます。\r\n\r\n\r\n"
           "「は\u3000い」\u3000：\u3000再起動してからダウンロードする。\r\n\r\n"
           "「いいえ」\u3000：\u3000後で自分でダウンロードする。\r\n\r\n";
}

// Title of the Retry/Cancel boxes built by message_C. The Yes/No boxes of message_D1 and
// message_D2 carry the next one.
const char* const kRefTitle = "\u3000\u3000エラー\u3000：\u3000必要ファイルがありません。";
const char* const kNeedTitle = "\u3000\u3000下記の必要なファイルがありません！";

// Where start-up leads: the program ends, or one of three windows is the visible one.
enum class Outcome { End, Settings, Download, Main };

// One row of the table: what is taken away, how the box is answered, and what must be seen. The
// name becomes the suffix of the test's name, so it has to be unique and made of letters, digits
// and underscores.
struct Case {
    const char* name;
    std::vector<const char*> removed;
    bool internet;
    int answer;  // the answer to the one box; 0 when no box comes
    int buttons;
    // A function and not a string, because the program folder is known only once the test has made
    // its Program. It is null in the case without a box, where it is not called.
    std::function<std::string(const std::string& P)> text;
    std::string title;
    Outcome outcome;
};

class OneFileMissing : public testing::TestWithParam<Case> {};

TEST_P(OneFileMissing, GivesItsMessageAndOutcome) {
    const Case& c = GetParam();
    Program p;
    // fs::remove returns false for a file that was not there, so a misspelt name fails here and
    // does not quietly test the complete folder.
    for (const char* f : c.removed) ASSERT_TRUE(fs::remove(p.P / f)) << f;
    // Both this edit and the scripted answer have to be in place before start, which reads the
    // configuration and shows the box.
    if (c.internet) p.set_config("inet_flag=NO", "inet_flag=OK");
    if (c.answer) p.ui.answer(c.answer);

    const bool running = p.start();

    // An answer of 0 stands for the complete folder, where any box at all is a failure.
    if (c.answer == 0) {
        EXPECT_TRUE(p.ui.boxes.empty());
    } else {
        // Exactly one box, even when two files are gone. With the history file and the contest
        // table both missing, for example, just the history message appears.
        ASSERT_EQ(p.ui.boxes.size(), 1u);
        const ShownBox& box = p.ui.boxes[0];
        EXPECT_EQ(box.text, c.text(p.Pt));
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.icon, vbCritical);
        EXPECT_EQ(box.buttons, c.buttons);
    }
    // The four checks together pin the outcome: the expected window is visible and the other two
    // are not, and for End none of the three is.
    EXPECT_EQ(running, c.outcome != Outcome::End);
    EXPECT_EQ(p.visible<Wavecart>(), c.outcome == Outcome::Main);
    EXPECT_EQ(p.visible<frmConfig>(), c.outcome == Outcome::Settings);
    EXPECT_EQ(p.visible<frmDownLoad>(), c.outcome == Outcome::Download);
    // When the program goes on, read_master must no longer be loaded, whichever window follows.
    if (c.outcome != Outcome::End) {
        EXPECT_FALSE(p.forms.is_loaded<read_master>());
    }
    // The download window must come up with a selection already made and its start button usable,
    // so the user can begin without ticking anything.
    if (c.outcome == Outcome::Download) {
        frmDownLoad* dl = p.forms.find<frmDownLoad>();
        for (QCheckBox* ticked : {dl->Check2, dl->Check5, dl->Check6, dl->Check7}) EXPECT_EQ(value(ticked), 1);
        for (QCheckBox* clear : {dl->Check1, dl->Check3}) EXPECT_EQ(value(clear), 0);
        EXPECT_TRUE(dl->cmdStart->isEnabled());
    }
}

// The cases fall into three groups by their buttons. A box with OK alone always ends the program.
// Retry leads to the settings window and Cancel to the end. With Yes/No, the download window comes
// only for Yes with the internet option on. Two-file cases also fix whether the messages are
// combined or the first one wins.
INSTANTIATE_TEST_SUITE_P(
    StarterFolder, OneFileMissing,
    testing::Values(
        Case{"nothing", {}, false, 0, 0, nullptr, "", Outcome::Main},
        Case{"name_master", {"name_mas.txt"}, false, vbOK, vbOKOnly,
             [](const std::string& P) { return message_A("[\u3000name_mas．txt  ] がありません。", P); },
             "\u3000\u3000name_mas．txt がありません。", Outcome::End},
        Case{"qth_master", {"qth_mas.txt"}, false, vbOK, vbOKOnly,
             [](const std::string& P) { return message_A("[\u3000qth_mas．txt  ] がありません。", P); },
             "\u3000\u3000qth_mas．txt がありません。", Outcome::End},
        Case{"layout_history", {"Wavecart_Rireki.cfg"}, false, vbOK, vbOKOnly,
             [](const std::string&) { return message_B("[\u3000Wavecart_Rireki．cfg  ] がありません。"); },
             "\u3000\u3000Wavecart_Ｒｉｒｅｋｉ．ｃｆｇ\u3000がありません。", Outcome::End},
        Case{"contest_table", {"cont_name_zlo.cfg"}, false, vbOK, vbOKOnly,
             [](const std::string&) { return message_B("[\u3000cont_name_zlo．cfg  ] がありません。"); },
             "\u3000\u3000ｃｏｎｔ_ｎａｍｅ_ｚｌｏ．ｃｆｇ\u3000がありません。", Outcome::End},
        Case{"entity_master", {"dxcc_mas.txt"}, false, vbOK, vbOKOnly,
             [](const std::string&) { return message_B("[\u3000dxcc_mas．txt  ] がありません。"); },
             "\u3000\u3000ｄｘｃｃ_ｍａｓ．ｔｘｔ\u3000がありません。", Outcome::End},
        Case{"history_and_contest_table", {"Wavecart_Rireki.cfg", "cont_name_zlo.cfg"}, false, vbOK, vbOKOnly,
             [](const std::string&) { return message_B("[\u3000Wavecart_Rireki．cfg  ] がありません。"); },
             "\u3000\u3000Wavecart_Ｒｉｒｅｋｉ．ｃｆｇ\u3000がありません。", Outcome::End},
        Case{"manager_list_retry", {"MNG_Wavecart_full.txt"}, false, vbRetry, vbRetryCancel,
             [](const std::string& P) { return message_C({{"MNG_Wavecart_full.txt", P}}); }, kRefTitle,
             Outcome::Settings},
        Case{"manager_list_cancel", {"MNG_Wavecart_full.txt"}, false, vbCancel, vbRetryCancel,
             [](const std::string& P) { return message_C({{"MNG_Wavecart_full.txt", P}}); }, kRefTitle, Outcome::End},
        Case{"phrase_list_1", {"Wavecart.rmk1"}, false, vbRetry, vbRetryCancel,
             [](const std::string& P) { return message_C({{"Wavecart.rmk1", P}}); }, kRefTitle, Outcome::Settings},
        Case{"phrase_list_2", {"Wavecart.rmk2"}, false, vbCancel, vbRetryCancel,
             [](const std::string& P) { return message_C({{"Wavecart.rmk2", P}}); }, kRefTitle, Outcome::End},
        Case{"manager_and_phrase_list", {"MNG_Wavecart_full.txt", "Wavecart.rmk1"}, false, vbRetry, vbRetryCancel,
             [](const std::string& P) { return message_C({{"MNG_Wavecart_full.txt", P}, {"Wavecart.rmk1", P}}); },
             kRefTitle, Outcome::Settings},
        Case{"country_file_no", {"cty.dat"}, false, vbNo, vbYesNo,
             [](const std::string& P) { return message_D2(need_part("cty ．dat が有りません。", P)); }, kNeedTitle,
             Outcome::End},
        Case{"country_file_yes", {"cty.dat"}, false, vbYes, vbYesNo,
             [](const std::string& P) { return message_D2(need_part("cty ．dat が有りません。", P)); }, kNeedTitle,
             Outcome::End},
        Case{"state_list_ardx", {"ARDX.DAT"}, false, vbNo, vbYesNo,
             [](const std::string& P) { return message_D2(need_part("ardx ．dat が有りません。", P)); }, kNeedTitle,
             Outcome::End},
        Case{"state_list_arrl10", {"ARRL10.DAT"}, false, vbNo, vbYesNo,
             [](const std::string& P) { return message_D2(need_part("arrl10 ．dat が有りません。", P)); }, kNeedTitle,
             Outcome::End},
        Case{"country_file_online_yes", {"cty.dat"}, true, vbYes, vbYesNo,
             [](const std::string& P) { return message_D1(need_part("cty ．dat が有りません。", P)); }, kNeedTitle,
             Outcome::Download},
        Case{"country_and_state_lists_online_no", {"cty.dat", "ARRL10.DAT"}, true, vbNo, vbYesNo,
             [](const std::string& P) {
                 // Both files are listed in one box, the country file before the state list, each
                 // with its own folder line.
                 return message_D1(need_part("cty ．dat が有りません。", P) + need_part("arrl10 ．dat が有りません。", P));
             },
             kNeedTitle, Outcome::End}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Covers two starts on one folder. The first has the option off, so Yes ends the program but
// stores the option. The second reads it back and therefore shows the other wording, and Yes now
// opens the download window.
TEST(StarterFolder, YesWithoutInternetStoresTheOptionAndTheNextStartOffersTheDownload) {
    Program p;
    fs::remove(p.P / "cty.dat");
    p.ui.answer(vbYes);
    EXPECT_FALSE(p.start());
    // The line breaks on both sides make this match the whole line and not a part of a longer one.
    EXPECT_NE(read_file(p.P / "Wavecart_cfg.ini").find("\r\ninet_flag=OK\r\n"), std::string::npos);
    p.st.program_lock.release();  // its process, and the folder's lock with it, are gone

    // The second start gets its own state, windows and scripted answers, so whatever it knows of
    // the first must come from the folder. The windows are connected before Main, which may open
    // them.
    ScriptedUi ui2;
    AppState st2(ui2);
    Forms forms2(st2);
    connect_windows(forms2);
    ui2.answer(vbYes);
    Main(st2, p.P);
    ASSERT_EQ(ui2.boxes.size(), 1u);
    EXPECT_EQ(ui2.boxes[0].text, message_D1(need_part("cty ．dat が有りません。", p.Pt)));
    EXPECT_TRUE(forms2.find<frmDownLoad>() && forms2.find<frmDownLoad>()->isVisible());
}

// Opened by start-up, the download window is all the program shows: closing it ends the
// program. Opened from the main window's menu, its end button goes back to the main window.
TEST(StarterFolder, TheDownloadWindowOfTheStartUpEndsTheProgramWhenClosed) {
    Program p;
    fs::remove(p.P / "ARDX.DAT");
    p.set_config("inet_flag=NO", "inet_flag=OK");
    p.ui.answer(vbYes);
    ASSERT_TRUE(p.start());
    frmDownLoad* dl = p.forms.find<frmDownLoad>();
    ASSERT_NE(dl, nullptr);
    EXPECT_THROW(dl->unload(), ProgramEnded);
    // The window's position is stored although closing it ended the program.
    EXPECT_NE(read_file(p.P / "Wavecart_posi.ini").find("[Position_frmDownLoad]"), std::string::npos);
    // The handler is called directly so that the exception reaches EXPECT_THROW. Thrown from a
    // click, it would have to pass through Qt's signal delivery, which does not support that.
    EXPECT_THROW(dl->cmdOK_Click(), ProgramEnded);

    // With this set the same button no longer ends the program, so it can be clicked like any
    // other.
    p.st.main.dl_from_menu = "Wavecart";
    dl->cmdOK->click();
    Forms::destroy_unloaded();
    EXPECT_FALSE(p.forms.is_loaded<frmDownLoad>());
    EXPECT_TRUE(p.visible<Wavecart>());
}

// The starter folder has no logbook database yet: the database choice is grey with "なし".
TEST(StarterFolder, AMissingLogbookDatabaseIsMarkedOnTheMainWindow) {
    Program p;
    ASSERT_TRUE(p.start());
    Wavecart* main = p.forms.find<Wavecart>();
    ASSERT_TRUE(main && main->isVisible());
    EXPECT_EQ(fore(main->Option01(0)), palette_colour(8));
    EXPECT_EQ(main->lblH_r->text(), QString::fromUtf8("なし"));
    // With no database the choice shows the bare extension where the file name would stand.
    EXPECT_EQ(main->Option01(0)->text(), ".hdb");
    EXPECT_TRUE(p.ui.boxes.empty());
}

// The companion's name is in upper case and the database's is not; the pair must still be
// accepted, with neither the grey colour nor the mark.
TEST(StarterFolder, ADatabaseWithItsCompanionIsNotMarked) {
    Program p;
    write_file(p.P / "Hamlog" / "Hamlog.hdb", "x");
    write_file(p.P / "Hamlog" / "HAMLOG.MST", "x");
    ASSERT_TRUE(p.start());
    Wavecart* main = p.forms.find<Wavecart>();
    ASSERT_TRUE(main && main->isVisible());
    EXPECT_NE(fore(main->Option01(0)), palette_colour(8));
    EXPECT_EQ(main->lblH_r->text(), "");
    EXPECT_EQ(main->Option01(0)->text(), "Hamlog.hdb");
    // The province folder of the program serves the *.dat masters too: one button.
    EXPECT_EQ(p.st.prov.prov_same_dir_flag, 1);
    EXPECT_EQ(main->cmdSetMas_mas->text(), QString::fromUtf8("Master ファイルの指定"));
    EXPECT_TRUE(main->cmdSetMas_dat->isHidden());
}

// Retry leads to the settings window on the configuration as it stands; once the file is
// back, OK brings up the main window.
TEST(StarterFolder, RetryThenOkBringsUpTheMainWindow) {
    Program p;
    write_file(p.P / "Hamlog" / "Hamlog.hdb", "x");
    fs::remove(p.P / "Wavecart.rmk1");
    p.ui.answer(vbRetry);
    ASSERT_TRUE(p.start());
    frmConfig* config = p.forms.find<frmConfig>();
    ASSERT_TRUE(config && config->isVisible());
    EXPECT_EQ(config->windowTitle(), QString::fromUtf8("［ 環境設定 ］ Wavecart_ｃfg．ｉｎｉ を編集・作成します。"));
    EXPECT_EQ(config->txtZlog_dat->text(), qs(p.Pt));
    // The missing phrase list is not one of the checked fields, so no field fails and OK can be
    // clicked even though start-up complained.
    EXPECT_EQ(config->sp_flag_total, 0);
    EXPECT_FALSE(p.visible<Wavecart>());

    // Put back before the click, because OK goes through the file checks again.
    write_file(p.P / "Wavecart.rmk1", read_file(source_root() / "data" / "Wavecart.rmk1"));
    config->cmdOK->click();
    Forms::destroy_unloaded();
    EXPECT_FALSE(p.forms.is_loaded<frmConfig>());
    EXPECT_TRUE(p.visible<Wavecart>());
    // Still the one box from the start: the second round of checks raised no message.
    EXPECT_EQ(p.ui.boxes.size(), 1u);
}

TEST(StarterFolder, TheCloseBoxBringsBackTheMainWindowWithoutChecks) {
    Program p;
    fs::remove(p.P / "Wavecart.rmk2");
    p.ui.answer(vbRetry);
    ASSERT_TRUE(p.start());
    fs::remove(p.P / "cty.dat");  // OK would offer the download; the close box checks nothing
    frmConfig* config = p.forms.find<frmConfig>();
    ASSERT_NE(config, nullptr);
    // Closing takes another way than the OK button. It leads to the main window even though both
    // the phrase list and the country file are gone by now.
    config->close();
    Forms::destroy_unloaded();
    EXPECT_FALSE(p.forms.is_loaded<frmConfig>());
    EXPECT_TRUE(p.visible<Wavecart>());
    // A check would have found the country file missing and added a second box, so the unchanged
    // count shows that none ran.
    EXPECT_EQ(p.ui.boxes.size(), 1u);
}

}  // namespace
