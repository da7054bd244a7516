// The main window's log openers, driven through the File menu and the toolbar with the
// open-file dialog answered by the test: the input label and its colour, the counts, the
// derived names, the display commands and Convert's state for every log type; the refusal
// of each type's wrong file; a cancelled dialog; a log that cannot be read; the QSOBank export.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/run/main_window_rules.h"
#include "core/frame/paths.h"
#include "core/settings/ini.h"
#include "tests/core/mdb/lg8_writer.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/files.h"
#include "tests/support/other_user.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/unwritten_pipe.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace wavecart {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Goes through c_str(), so the text ends at the first NUL byte. The bytes are read as UTF-8, which
// the Japanese literals compared with widget texts rely on.
QString u(const std::string& s) { return QString::fromUtf8(s.c_str()); }

// Blue marks the name of a log that was taken; red marks a refusal, a request for a file or a
// warning. The comparisons are exact, so a slightly different shade fails the test.
const QColor kLightBlue(0, 0, 255);
const QColor kLightRed(255, 0, 0);

// ---- Logs written from field values -------------------------------------------------------

std::string pad(std::string s, size_t width) {
    // The max keeps a field that is longer than its column whole; a plain resize to the width
    // would cut it. The price is that the columns after it shift to the right.
    s.resize(std::max(s.size(), width), ' ');
    return s;
}

// One contact line of a zLog ALL file in its columns.
std::string all_line(const std::string& date, const std::string& time, const std::string& call,
                     const std::string& rst_sent, const std::string& sent, const std::string& rst_rcvd,
                     const std::string& rcvd, const std::string& band, const std::string& mode) {
    // The fields are found by position, so the widths matter. Date, time and their two blanks take
    // 17 characters; the call then starts at offset 17, the sent report at 30, the sent number at
    // 34, the received report at 42, the received number at 46, the two dashes at 54, the band at
    // 66 and the mode at 71. A call of more than 13 characters would push the rest out of place.
    return date + " " + time + " " + pad(call, 13) + pad(rst_sent, 4) + pad(sent, 8) + pad(rst_rcvd, 4) + pad(rcvd, 8) +
           "-     -     " + pad(band, 5) + pad(mode, 5) + "1  \r\n";
}

// The first line by which a zLog ALL file is recognised: the refusal test gives the same opener a
// file that starts with "hello" and expects it to be turned away.
const std::string kAllBanner = "zLog for Windows Version 2.8\r\n";
const std::string kTxtHeader = "mon day time  callsign      sent         rcvd      multi   MHz mode pts memo\r\n";

// An ALL log of three contacts whose exchanges are serial numbers.
std::string all_log() {
    return kAllBanner + all_line("2020/01/05", "09:05", "JA1ABC", "599", "001", "599", "014", "14", "CW") +
           all_line("2020/01/05", "09:12", "JA2XYZ/P", "59", "002", "59", "027", "7", "SSB") +
           all_line("2020/01/05", "09:30", "JH1AAA", "599", "003", "599", "101", "21", "CW");
}

// The lines carry month and day but no year (" 11  28" is 28 November), which is why the case that
// opens this log expects the contest-year frame to be open.
std::string txt_log() {
    return kTxtHeader + " 11  28 0905 JA1ABC     599 001       599 014                14  CW  1   \r\n" +
           " 11  28 0912 JA2XYZ/1    59 002        59 027                 7  SSB 1   \r\n";
}

// Two contacts, so the openers count 2. The first leaves its band, date and time at the defaults
// of the field struct; the second sets band 4, which the QSOBank export test expects to come out
// as frequency 14.
std::string zlo_log(const std::string& contest) {
    test::ZloQsoFields a, b;
    a.call = "JA1ABC";
    a.rcvd = "25";
    b.call = "W1AW";
    b.rcvd = "05";
    b.band = 4;
    return test::zlo_file(test::zlo_header(contest), {a, b});
}

// In the older layout date and time are two separate unquoted fields. The same bytes also serve as
// the wrong file for the command that takes logs from 3.00 on, so the layout has to stay
// recognisably different from rtcl_new_log().
std::string rtcl_old_log() {
    return "\"\",2020/11/28,09:05,JA1ABC,599-001,599-14,14,1,,,,\"\"\r\n"
           "\"\",2020/11/28,09:07,W1AW,599-002,599-05,7,3,,,,\"\"\r\n";
}

// In the newer layout date and time share one quoted field, and the mode and a frequency in kHz
// stand at the end. One record, so the count is 1.
std::string rtcl_new_log() {
    return "\"\",\"2021/03/20 12:34\",\"JA1ABC\",\"599-001\",\"599-14\",\"14\",\"1\",\"\",\"\",\"\",\"\",\"RTTY\","
           "\"14080\"\r\n";
}

// START-OF-LOG has to be the very first line: the refusal test puts an empty line before it and
// expects the file to be turned away. The two QSO lines give the count "2 件"; the other lines are
// not counted.
std::string cabrillo_log() {
    return "START-OF-LOG: 3.0\r\nCALLSIGN: JA1ZZZ\r\n"
           "QSO: 14025 CW 2020-11-28 0000 JA1ZZZ 599 25 W1AW 599 05\r\n"
           "QSO:  7012 PH 2020-11-28 0101 JA1ZZZ 59 25 JA2XYZ 59 13\r\n"
           "END-OF-LOG:\r\n";
}

// Free text up to <EOH> is the header, then two records, each closed by <EOR>. Both carry
// RST_SENT, the field whose absence makes the refusal test's ADIF file a wrong one.
std::string adif_log() {
    return "made by hand\r\n<EOH>\r\n"
           "<CALL:4>W1AW <QSO_DATE:8>20201128 <TIME_ON:4>0135 <BAND:3>20m <MODE:3>SSB <RST_SENT:2>59 "
           "<RST_RCVD:2>59 <EOR>\r\n"
           "<CALL:6>JA2XYZ <QSO_DATE:8>20201128 <TIME_ON:4>0136 <BAND:3>40m <MODE:2>CW <RST_SENT:3>599 "
           "<RST_RCVD:3>599 <EOR>\r\n";
}

// ---- The window on a prepared program folder ----------------------------------------------

using Trigger = std::function<void(Wavecart&)>;

// Takes a pointer to the member, not the action itself, so a table of cases can be built before
// the window exists. The action is looked up in the window passed in when the trigger is called.
Trigger menu(QAction* Wavecart::*entry) {
    return [entry](Wavecart& w) { (w.*entry)->trigger(); };
}

// Clicks the toolbar button of that key, as the user does.
Trigger toolbar(const char* key) {
    return [key](Wavecart& w) {
        // widgetForAction gives null for an action that has no widget on this toolbar. The click
        // goes through the real button, so a disabled button does nothing, as for a user.
        auto* button = qobject_cast<QToolButton*>(w.Toolbar1->widgetForAction(w.Toolbar1_Buttons(u(key))));
        // A fatal assertion leaves just this lambda, which it may do because the lambda returns
        // void. The calling test goes on and fails at its own checks.
        ASSERT_NE(button, nullptr);
        button->click();
    };
}

// A main window on a program folder made afresh in a temporary directory. A test queues the answer
// of the open-file dialog with pick() or cancel(), starts an opener, and then reads the result
// from the widgets, from st.input and from the dialogs and boxes that the scripted Ui recorded.
class Openers : public testing::Test {
protected:
    // The order counts: the folders come first, then a throwaway state writes the settings files
    // into them, and then st, the state the window works on, reads them back. So st starts from
    // files on disk, as the program would, and not from values left in memory.
    void SetUp() override {
        set_now(DateTime{2024, 3, 5, 10, 20, 30});
        fs::create_directories(dir.path() / "Work");
        fs::create_directories(logs());
        AppState setup(ui);
        prepare(setup);
        ini::make_Wavecart_cfg_ini(setup);
        ini::ini_write_cfg(setup);
        ini::make_Wavecart_new_ini(setup);
        prepare(st);
        ini::ini_read_new(st);
        ini::ini_read_cfg(st);
    }
    // The fixed time is set through a free function and so outlives the fixture; without this the
    // next test in the process would run at 2024-03-05 10:20:30.
    void TearDown() override { set_now(std::nullopt); }

    void prepare(AppState& s) {
        // Appending an empty name adds a trailing separator: /tmp/x becomes /tmp/x/, and the work
        // folder below becomes /tmp/x/Work/. Both states get the same three paths, which lets st
        // find what the first one wrote.
        s.strPath = dir.path() / "";
        s.data_path = s.strPath;
        s.drive_path = dir.path() / "Work" / "";
    }

    // The main window, loaded on first use; the folder settings the dialogs start in.
    Wavecart& window() {
        Wavecart* w = forms.get<Wavecart>();
        // These folders need not exist, since the dialog is scripted. They are set to three
        // different names so that a mix-up shows: the folder dialogs are expected to start in them
        // and to show them in capitals in their titles, such as /LOGS/ZLO.
        st.settings.all_dir = "/logs/zlog";
        st.settings.zlo_dir = "/logs/zlo";
        st.settings.log_dir = "/logs/rtcl";
        return *w;
    }

    fs::path logs() const { return dir.path() / "logs"; }
    // The name may contain a subfolder, but a test that uses one creates it first, as with
    // Ref2020. The returned path is the one to hand to pick() and to compare with st.input.
    fs::path put(const std::string& name, const std::string& bytes) {
        write_file(logs() / name, bytes);
        return logs() / name;
    }
    // Queues the answer, so it has to come before the opener is triggered. An empty list, as in
    // cancel(), stands for a dialog closed without a choice.
    void pick(const fs::path& p) { ui.choose_files({path_text(p)}); }
    void cancel() { ui.choose_files({}); }

    // Opens the ALL log "prev.all" through the File menu: the input a later open starts from.
    fs::path open_previous(Wavecart& w) {
        const fs::path p = put("prev.all", all_log());
        pick(p);
        w.mnuOpen->trigger();
        // A non-fatal check, because a fatal one returns without a value and this method has to
        // return the path.
        EXPECT_EQ(st.input.in_name, p);
        return p;
    }

    // Reads the state and checks, on each call, that the Convert button and the toolbar's 変換
    // button agree. A test that asks for the state therefore also fails when one of the two was
    // forgotten.
    bool convert_enabled(Wavecart& w) {
        const bool button = w.cmdStart->isEnabled();
        EXPECT_EQ(w.Toolbar1_Buttons(u("変換"))->isEnabled(), button);
        return button;
    }

    // Declaration order is construction order: st refers to ui and forms refers to st. Destruction
    // runs backwards, so the windows go first, while the state, the folder and the Ui they use
    // still exist.
    test::ScriptedUi ui;
    TempDir dir;
    AppState st{ui};
    Forms forms{st};
};

// ---- Every log type through its menu -------------------------------------------------------

struct OpenCase {
    const char* what;
    Trigger open;
    // Some names have their extension in capitals (cq.TXT, tb.ZLO, new.LOG), so the cases also
    // cover an opener's handling of the letter case.
    const char* file;
    // A function and not a string, so the bytes are made when the case runs and the plain log
    // functions above can be named in the table directly.
    std::function<std::string()> bytes;
    const char* f_type;
    const char* Label37;  // the input count label
    const char* Label39;  // the contact count label of other loggers' files
    const char* filter;   // of the dialog
    const char* title;
    // Empty for the dialogs of the main window itself, which also have an empty title; the folder
    // dialogs start in the folder of the settings.
    const char* folder;
    bool year;        // the contest-year frame open
    bool utc_forced;  // the input time set to UTC and its frame closed
    bool z2a;         // the zLog binary commands open
};

// The cases run one after another in the same window, so each one also shows that the log before
// it left nothing behind. Their order is part of the test: the UTC choice that Cabrillo and ADIF
// force has to be gone again for the ALL log at the end.
TEST_F(Openers, EveryLogTypeOpensThroughItsMenuAndShowsItsInput) {
    const std::vector<OpenCase> cases = {
        {"zLog ALL, window dialog", menu(&Wavecart::mnuOpen), "cq.all", all_log, "all", "   3\u3000件", "",
         "ﾃｷｽﾄﾌｧｲﾙ ( *.txt , *.all )|*.txt;*.all", "", "", false, false, false},
        {"zLog TXT, folder dialog", menu(&Wavecart::mnuOpen_all_txt_set), "cq.TXT", txt_log, "txt", "   2\u3000件", "",
         "テキストファイル(*.all;*.txt)|*.all;*.txt|",
         "\u3000/LOGS/ZLOG\u3000の ＊．ａｌｌ　または　＊．ｔｘｔ　 ファイルを  開く ....", "/logs/zlog", true, false,
         false},
        {"zLog ALL, toolbar", toolbar("開く"), "tb.all", all_log, "all", "   3\u3000件", "",
         "テキストファイル(*.all;*.txt)|*.all;*.txt|",
         "\u3000/LOGS/ZLOG\u3000の ＊．ａｌｌ　または　＊．ｔｘｔ　 ファイルを  開く ....", "/logs/zlog", false, false,
         false},
        {"zLog binary, window dialog", menu(&Wavecart::mnuOpen_z), "cq.zlo", [] { return zlo_log("CQWW DX Contest"); },
         "zlo", "   2\u3000件", "", "ﾊﾞｲﾅﾘ-ﾌｧｲﾙ ( *.zlo )|*.zlo", "", "", false, false, true},
        {"zLog binary, toolbar", toolbar("開 z"), "tb.ZLO", [] { return zlo_log("CQWW DX Contest"); }, "zlo",
         "   2\u3000件", "", "バイナリーファイル(*.zlo)|*.zlo|",
         "\u3000/LOGS/ZLO\u3000の ＊．ｚｌｏ ファイルを  開く ....", "/logs/zlo", false, false, true},
        {"RTCL before 3.00", menu(&Wavecart::mnuOpen_rtcl_log_set), "old.log", rtcl_old_log, "log", "   2\u3000件", "",
         "RTCL テキストファイル( *.log )|*.log|",
         "\u3000/LOGS/RTCL\u3000のＲＴＣＬ 旧 ＊．ｌｏｇ ファイルを  開く ....", "/logs/rtcl", false, false, false},
        {"RTCL from 3.00", menu(&Wavecart::mnuOpen_rtcl_log_set_new), "new.LOG", rtcl_new_log, "log", "   1\u3000件",
         "", "RTCL テキストファイル( *.log )|*.log|",
         "\u3000/LOGS/RTCL\u3000のＲＴＣＬ 新 ＊．ｌｏｇ ファイルを  開く ....", "/logs/rtcl", false, false, false},
        {"RTCL 4.0", menu(&Wavecart::mnuOpen_rtcl_log_set_new4), "v4.log", [] { return "0" + std::string(405, 'x'); },
         "log_v4", "   2\u3000件", "", "RTCL テキストファイル( *.log )|*.log|",
         "\u3000/LOGS/RTCL\u3000のＲＴＣＬ ｖｅｒ　４＊．ｌｏｇ ファイルを  開く ....", "/logs/rtcl", false, false,
         false},
        {"RTCL 4.30", menu(&Wavecart::mnuOpen_rtcl_log_set_new430), "v430.log",
         [] { return "0" + std::string(417, 'x'); }, "log_v430", "   2\u3000件", "",
         "RTCL テキストファイル( *.log )|*.log|",
         "\u3000/LOGS/RTCL\u3000のＲＴＣＬ ｖｅｒ　４３０．ｌｏｇ ファイルを  開く ....", "/logs/rtcl", false, false,
         false},
        {"Cabrillo", menu(&Wavecart::mnuOpen_Cabrillo), "cq.cbr", cabrillo_log, "cbr", "", "2 件",
         "Cabrillo ﾌｧｲﾙ ( *.log , *.cbr , *.txt  )|*.log;*.cbr;*.txt", "", "", true, true, false},
        {"ADIF", menu(&Wavecart::mnuOpen_ADIF), "cq.adi", adif_log, "adi", "", "2 件", "ADIF ﾌｧｲﾙ ( *.adi )|*.adi", "",
         "", true, true, false},
        // No count or time choice of the ADIF file stays with the next log.
        {"zLog ALL after ADIF", menu(&Wavecart::mnuOpen), "again.all", all_log, "all", "   3\u3000件", "",
         "ﾃｷｽﾄﾌｧｲﾙ ( *.txt , *.all )|*.txt;*.all", "", "", false, false, false},
    };
    Wavecart& w = window();
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = put(c.file, c.bytes());
        const std::string base = p.stem().string();
        // Output file 2 of this log is there, output file 1 and the duplicate list are not.
        put(base + "_hn.csv", "x\r\n");
        // The file and its _hn.csv neighbour have to exist before the command runs, because the
        // opener sets the display commands by looking at what is there.
        pick(p);
        c.open(w);

        // The distance from the start of the vector is the index of the case, so this demands
        // exactly one dialog per opener: after the third case, index 2, three dialogs have been
        // shown. The assertion is fatal because back() below would otherwise look at the dialog of
        // another case.
        ASSERT_EQ(ui.dialogs_shown.size(), static_cast<size_t>(&c - cases.data() + 1));
        const OpenDialogInfo& d = ui.dialogs_shown.back();
        EXPECT_EQ(d.Filter, c.filter);
        EXPECT_EQ(d.DialogTitle, c.title);
        EXPECT_EQ(d.InitialDir, c.folder);

        EXPECT_EQ(st.input.f_type, c.f_type);
        EXPECT_EQ(st.input.in_name, p);
        EXPECT_EQ(st.input.in_name_save, p);
        // The label has room for a shortened path; the tooltip checked below carries the whole
        // one.
        EXPECT_EQ(w.lblIn_name->text(), u(ShortenPath40(path_text(p))));
        EXPECT_EQ(fore(w.lblIn_name), kLightBlue);
        EXPECT_EQ(w.lblIn_name->toolTip(), u(path_text(p)));
        EXPECT_EQ(w.Label37->text(), u(c.Label37));
        EXPECT_EQ(w.Label39->text(), u(c.Label39));

        // The derived names take the log's name without its last extension and stand in the log's
        // own folder: logs/cq.TXT gives cq_cn.csv, cq_hn.csv, cq.dup and cq.mng_rslt there. The
        // menu entries show the bare name, and the tooltips show the full path.
        EXPECT_EQ(st.input.out_name_con_n, logs() / (base + "_cn.csv"));
        EXPECT_EQ(st.input.out_name_ham_n, logs() / (base + "_hn.csv"));
        EXPECT_EQ(st.input.dup_name, logs() / (base + ".dup"));
        EXPECT_EQ(st.input.Get_Mng_result_name, logs() / (base + ".mng_rslt"));
        EXPECT_EQ(st.input.out_dir, logs());
        EXPECT_EQ(w.mnuDisp_con_n_new->text(), u(base + "_cn.csv"));
        EXPECT_EQ(w.mnuDisp_ham_n_new->text(), u(base + "_hn.csv"));
        EXPECT_EQ(w.cmdDisp_con_n_new->toolTip(), u(path_text(logs() / (base + "_cn.csv"))));
        EXPECT_EQ(w.mnuDisp_dup->text(), u(base + ".dup"));
        EXPECT_EQ(w.mnuDisp_dup->toolTip(), u(path_text(logs() / (base + ".dup"))));
        EXPECT_EQ(w.Label33->text(), u("未 検 索"));

        EXPECT_TRUE(w.mnuDisp_in->isEnabled());
        EXPECT_TRUE(w.cmdDisp_in->isEnabled());
        // A display command is on when its file exists. Only base_hn.csv was written above, so its
        // menu entry, button and toolbar button are on, while those of base_cn.csv and base.dup
        // are off.
        EXPECT_FALSE(w.mnuDisp_con_n_new->isEnabled());
        EXPECT_FALSE(w.cmdDisp_con_n_new->isEnabled());
        EXPECT_FALSE(w.Toolbar1_Buttons("contest_n")->isEnabled());
        EXPECT_TRUE(w.mnuDisp_ham_n_new->isEnabled());
        EXPECT_TRUE(w.cmdDisp_ham_n_new->isEnabled());
        EXPECT_TRUE(w.Toolbar1_Buttons("hamlog_n")->isEnabled());
        EXPECT_FALSE(w.mnuDisp_dup->isEnabled());

        EXPECT_TRUE(convert_enabled(w));
        EXPECT_EQ(w.Frame12->isEnabled(), c.year);
        EXPECT_EQ(w.txtYYYY->isEnabled(), c.year);
        // When the format fixes the time as UTC, the frame with the choice is closed and its first
        // option is ticked. For the other logs the frame has to be open, but which option is
        // ticked is left unchecked.
        EXPECT_EQ(w.Frame08->isEnabled(), !c.utc_forced);
        if (c.utc_forced) {
            EXPECT_TRUE(w.Option2(0)->isChecked());
        }
        EXPECT_EQ(w.mnuMake_z2a->isEnabled(), c.z2a);
        EXPECT_EQ(w.Toolbar1_Buttons(u("z2a作成"))->isEnabled(), c.z2a);
        EXPECT_EQ(st.input.cbr_txt_flag, std::string(c.f_type) == "cbr");
    }
    // Checked once after the loop: no opener in the whole run may have shown a message box.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Openers, TheProgressLabelOfAnRtclBinaryLogCountsOneLess) {
    Wavecart& w = window();
    // 406 bytes starting with "0" are taken as a log of this generation. Label37 and in_rec_count
    // both say 2 for it, while Label35 says 1, so the two labels must not be fed from the same
    // number.
    pick(put("v4.log", "0" + std::string(405, 'x')));
    w.mnuOpen_rtcl_log_set_new4->trigger();
    EXPECT_EQ(w.Label37->text(), u("   2\u3000件"));
    EXPECT_EQ(w.Label35->text(), u("   1"));
    EXPECT_EQ(st.input.in_rec_count, 2);
}

// ---- What the received-exchange analysis shows ----------------------------------------------

TEST_F(Openers, AZlogTextLogShowsTheItemsItsExchangesCannotFill) {
    Wavecart& w = window();
    // The configured remarks ask for a zone and a state name, but the exchanges in all_log() are
    // serial numbers, which hold neither. The analysis has to list both items in lblMsg2, in red.
    st.settings.Rmks1_cfg = SJ("Zone,州名,,,,,,,,,,,");
    st.settings.Check6 = "0";  // the zone does not come from the exchange by option
    pick(put("cq.all", all_log()));
    w.mnuOpen->trigger();
    EXPECT_EQ(w.lblMsg1->text(), u(" ｺﾝﾃｽﾄ・ﾅﾝﾊﾞｰ に下記は含まれません。"));
    EXPECT_EQ(w.lblMsg2->text(), u(" zone 番号 ,  州名 , "));
    EXPECT_EQ(fore(w.lblMsg1), kLightRed);
    EXPECT_EQ(fore(w.lblMsg2), kLightRed);
    EXPECT_EQ(st.rcvd.rcvd_port_count, 1);  // JA2XYZ/P

    // An age contest: one "00" among numeric exchanges.
    st.settings.Rmks1_cfg = SJ("ｺﾝﾃｽﾄ,,,,,,,,,,,,");
    // The received "00" beside a "25" is what lets the exchange be read as an age. The remarks no
    // longer ask for a zone or a state, so the message of the first log has to disappear as well.
    pick(put("age.all", kAllBanner + all_line("2020/01/05", "09:05", "JA1ABC", "59", "45", "59", "00", "7", "SSB") +
                            all_line("2020/01/05", "09:06", "JA1ABD", "59", "45", "59", "25", "7", "SSB")));
    w.mnuOpen->trigger();
    EXPECT_EQ(w.lblCon_No->text(), u("RST + 年齢"));
    EXPECT_EQ(w.lblMsg1->text(), "");
    EXPECT_EQ(st.rcvd.rcvd_zone_flag, 0);
}

TEST_F(Openers, AZlogBinaryLogShowsItsContestAndItsExchange) {
    Wavecart& w = window();
    pick(put("cq.zlo", zlo_log("CQWW DX Contest")));
    w.mnuOpen_z->trigger();
    EXPECT_EQ(ui.status_caption, "CQWW DX Contest");
    EXPECT_EQ(ui.status_colour, 2);
    EXPECT_EQ(w.lblCon_No->text(), u("RST + CQ zone"));
    EXPECT_EQ(st.input.kind, "Z");
    EXPECT_EQ(st.input.cont_name_h, "CQWW DX Contest");
    // Checked as off first, so that the tick found after the second log can be put down to that
    // log. The second file is called dx.zlo because a path containing "ref" would tick the box by
    // itself.
    EXPECT_EQ(value(w.Check13), 0);

    // The REF contest ticks "Rcvd の数字は有効".
    pick(put("dx.zlo", zlo_log(SJ("REFコンテスト(DX)"))));
    w.mnuOpen_z->trigger();
    EXPECT_EQ(value(w.Check13), 1);
}

TEST_F(Openers, ALogWithoutContestNameWarnsUntilRetryIsAnswered) {
    Wavecart& w = window();
    // A valid header with an empty contest name and no contacts: what is tested is the missing
    // name, so the log is still expected to be taken and Convert to be on.
    const fs::path p = put("noname.zlo", test::zlo_file(test::zlo_header(""), {}));
    ui.answer(vbRetry);
    pick(p);
    w.mnuOpen_z->trigger();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].buttons, vbRetryCancel);
    EXPECT_EQ(st.input.in_name, p);
    EXPECT_TRUE(convert_enabled(w));

    // No second warning for the next binary log; a log of another type ends the silence.
    pick(p);
    w.mnuOpen_z->trigger();
    // Still the one box of the first open. No answer was queued for this second open, since none
    // should be asked for.
    EXPECT_EQ(ui.boxes.size(), 1u);
    open_previous(w);
    EXPECT_EQ(st.input.no_name_skip_flag, 0);
}

TEST_F(Openers, APathWithRefInAnyCaseTicksCheck13) {
    Wavecart& w = window();
    // The folder has to exist before the log is written into it. Its capital R tests that the
    // letter case is ignored.
    fs::create_directories(logs() / "Ref2020");
    pick(put("Ref2020/cq.all", all_log()));
    w.mnuOpen->trigger();
    EXPECT_EQ(value(w.Check13), 1);
}

// ---- Refused files and cancelled dialogs ---------------------------------------------------

struct Refusal {
    const char* what;
    Trigger open;
    const char* file;
    // A std::string and not a C string, because the short binary log consists of 100 NUL bytes,
    // which a C string would lose.
    std::string bytes;
    std::optional<std::string> label;  // the input label's new text; nothing: unchanged
    const char* box;                   // text the box holds; "" when no box
    // Tells two kinds of refusal apart. True: the window goes on with the previous log. False:
    // in_name no longer holds a path, and Convert and the display of the input are off, until
    // another log is opened.
    bool convert_after;                // Convert still on (the previous input stands)
};

// Each round opens a good log, offers a wrong one, and compares. For bad.all the label turns red
// and Convert goes off, while f_type, the output names and the count still describe prev.all; for
// old.log a box appears and the label keeps its text.
TEST_F(Openers, AWrongFileIsRefusedWithItsTypesMessageAndThePreviousInputStaysWhole) {
    const std::vector<Refusal> cases = {
        {"zLog ALL without its banner", menu(&Wavecart::mnuOpen), "bad.all", "hello\r\n",
         "zlogのﾃｷｽﾄﾌｧｲﾙではありません！", "", false},
        {"zLog TXT without its header", menu(&Wavecart::mnuOpen_all_txt_set), "bad.txt", "",
         "zlogのﾃｷｽﾄﾌｧｲﾙではありません！", "", false},
        {"Cabrillo without START-OF-LOG", menu(&Wavecart::mnuOpen_Cabrillo), "bad.cbr", "\r\nSTART-OF-LOG: 3.0\r\n",
         "Cabrillo ﾌｧｲﾙではありません！", "", false},
        {"ADIF without RST_SENT", menu(&Wavecart::mnuOpen_ADIF), "bad.adi", "<CALL:4>W1AW <EOR>\r\n",
         "ADIF ﾌｧｲﾙではありません！", "", false},
        {"RTCL log of the other generation", menu(&Wavecart::mnuOpen_rtcl_log_set_new), "old.log", rtcl_old_log(),
         std::nullopt, "旧\u3000バージョンのｌｏｇ形式ファイルです。", true},
        {"RTCL 4.0 log of another length", menu(&Wavecart::mnuOpen_rtcl_log_set_new4), "v430.log",
         "0" + std::string(417, 'x'), std::nullopt, "\u3000は RTCL ver 4.30 より前のｌｏｇ ファイルではありません",
         true},
        {"RTCL 4.x log with another first byte", menu(&Wavecart::mnuOpen_rtcl_log_set_new430), "x.log",
         "1" + std::string(417, 'x'), std::nullopt, "\u3000は RTCL ver 4.0 のｌｏｇ ファイルではありません", true},
        {"zLog binary log shorter than its header", menu(&Wavecart::mnuOpen_z_set), "short.zlo", std::string(100, '\0'),
         "入力ファイルを指定して下さい", "入力ファイルを読み込めません。", true},
        {"CTESTWIN log without its extension", menu(&Wavecart::mnuOpen_Ctestwin), "cq.lg", "x", std::nullopt,
         "正しいファイル名を指定して下さい。", true},
        {"database that is none", menu(&Wavecart::mnuMDB_dxlog), "bad.mdb", "not a database",
         "入力ファイルを指定して下さい", "bad.mdb", false},
    };
    Wavecart& w = window();
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened again in each round, because some refusals leave the window without an input and
        // the next case has to start from a complete one.
        const fs::path prev = open_previous(w);
        // A copy, not a reference: it has to keep the values from before the refusal while the
        // opener works on st.input.
        const InputDescription before = st.input;
        ASSERT_TRUE(convert_enabled(w));
        const QString label_before = w.lblIn_name->text();
        ui.boxes.clear();

        const fs::path p = put(c.file, c.bytes);
        // An answer is queued only where a box is expected, so an unused one cannot be left over
        // for a later case.
        if (*c.box) ui.answer(vbOK);
        pick(p);
        c.open(w);

        if (c.label) {
            EXPECT_EQ(w.lblIn_name->text(), u(*c.label));
            EXPECT_EQ(fore(w.lblIn_name), kLightRed);
        } else {
            EXPECT_EQ(w.lblIn_name->text(), label_before);
        }
        if (*c.box) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_NE(ui.boxes[0].text.find(c.box), std::string::npos) << ui.boxes[0].text;
        } else {
            EXPECT_TRUE(ui.boxes.empty());
        }
        EXPECT_EQ(convert_enabled(w), c.convert_after);
        // in_name holds a path exactly when Convert is on. This is the rule that keeps Convert
        // from starting on a refused file, although in_name_save and the derived names still
        // belong to the previous log.
        EXPECT_EQ(is_path_text(st.input.in_name), c.convert_after);
        if (c.convert_after) {
            EXPECT_EQ(st.input.in_name, prev);
        }
        // Nothing of the refused file reached the input description.
        EXPECT_EQ(st.input.in_name_save, before.in_name_save);
        EXPECT_EQ(st.input.f_type, before.f_type);
        EXPECT_EQ(st.input.out_name_con_n, before.out_name_con_n);
        EXPECT_EQ(st.input.out_name_ham_n, before.out_name_ham_n);
        EXPECT_EQ(st.input.dup_name, before.dup_name);
        EXPECT_EQ(st.input.in_rec_count, before.in_rec_count);
        // The display commands follow the input: off while no file is the input.
        EXPECT_EQ(w.mnuDisp_in->isEnabled(), c.convert_after);
    }
}

TEST_F(Openers, ACancelledDialogLeavesThePreviousInputWhole) {
    struct Case {
        const char* what;
        Trigger open;
        bool asks;  // the input label asks for a file afterwards
    } cases[] = {
        {"zLog text", menu(&Wavecart::mnuOpen), true},
        {"zLog text, folder", menu(&Wavecart::mnuOpen_all_txt_set), true},
        {"zLog binary", menu(&Wavecart::mnuOpen_z), true},
        {"zLog binary, toolbar", toolbar("開 z"), true},
        {"RTCL", menu(&Wavecart::mnuOpen_rtcl_log_set), false},
        {"RTCL 4.30", menu(&Wavecart::mnuOpen_rtcl_log_set_new430), false},
        {"Cabrillo", menu(&Wavecart::mnuOpen_Cabrillo), true},
        {"ADIF", menu(&Wavecart::mnuOpen_ADIF), true},
        {"database", menu(&Wavecart::mnuMDB_CurrentContest), true},
        {"CTESTWIN", menu(&Wavecart::mnuOpen_Ctestwin), false},
    };
    Wavecart& w = window();
    // Opened once for the whole loop, unlike in the refusal test: a cancelled dialog must leave
    // the input as it is, so the later rounds also show that nothing was lost in the earlier ones.
    const fs::path prev = open_previous(w);
    const QString label = w.lblIn_name->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InputDescription before = st.input;
        cancel();
        c.open(w);
        EXPECT_EQ(st.input.in_name, prev);
        EXPECT_EQ(st.input.in_name_save, prev);
        EXPECT_EQ(st.input.f_type, "all");
        EXPECT_EQ(st.input.out_name_con_n, before.out_name_con_n);
        EXPECT_EQ(st.input.in_rec_count, 3);
        EXPECT_TRUE(convert_enabled(w));
        // Some openers reset the label and the count label before they show the dialog's result,
        // the others leave them alone. In both groups the input itself stays and Convert stays on,
        // even while the label asks for a file.
        if (c.asks) {
            EXPECT_EQ(w.lblIn_name->text(), u("入力ファイルを指定して下さい"));
            EXPECT_EQ(fore(w.lblIn_name), kLightRed);
            EXPECT_EQ(w.Label37->text(), "");
        } else {
            EXPECT_EQ(w.lblIn_name->text(), label);
        }
        // The next open starts from the same input again.
        w.lblIn_name->setText(label);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// ---- Logs that cannot be read ---------------------------------------------------------------

// What the window shows of its input, and the input description behind it.
std::vector<std::pair<std::string, std::string>> shown_input(Wavecart& w, const AppState& s) {
    // Everything is turned into text and paired with its name, so that two snapshots can be
    // compared with one EXPECT_EQ and a failure prints which entry differs. Colours become names
    // of the form #rrggbb. A new part of the window that an opener changes should be added here,
    // or the tests below will not notice it.
    auto text = [](const QLabel* l) { return l->text().toStdString(); };
    auto colour = [](const QWidget* c) { return fore(c).name().toStdString(); };
    auto on = [](bool b) { return std::string(b ? "on" : "off"); };
    const InputDescription& in = s.input;
    return {
        {"lblIn_name", text(w.lblIn_name)},
        {"lblIn_name colour", colour(w.lblIn_name)},
        {"lblIn_name tip", w.lblIn_name->toolTip().toStdString()},
        {"Label37", text(w.Label37)},
        {"Label39", text(w.Label39)},
        {"Label35", text(w.Label35)},
        {"Label33", text(w.Label33)},
        {"lblCon_No", text(w.lblCon_No)},
        {"lblMsg1", text(w.lblMsg1)},
        {"lblMsg2", text(w.lblMsg2)},
        {"lblDX1", text(w.lblDX1)},
        {"lblDX2", text(w.lblDX2)},
        {"lblShori", text(w.lblShori)},
        {"lblShori colour", colour(w.lblShori)},
        {"cmdDisp_in tip", w.cmdDisp_in->toolTip().toStdString()},
        {"mnuDisp_in", on(w.mnuDisp_in->isEnabled())},
        {"Convert", on(w.cmdStart->isEnabled())},
        {"Frame08", on(w.Frame08->isEnabled())},
        {"Frame12", on(w.Frame12->isEnabled())},
        {"UTC", on(w.Option2(0)->isChecked())},
        {"in_name", path_text(in.in_name)},
        {"in_name_save", path_text(in.in_name_save)},
        {"f_type", in.f_type},
        {"in_rec_count", std::to_string(in.in_rec_count)},
        {"cbr_txt_flag", on(in.cbr_txt_flag)},
        {"cont_name_h", in.cont_name_h},
        {"rtcl_layout_choice", in.rtcl_layout_choice},
        {"out_name_con_n", path_text(in.out_name_con_n)},
        {"mas_dat_name", path_text(s.prov.mas_dat_name)},
    };
}

// A log the user may not read, or a folder picked in its place, is told in one box naming it
// and why, by every opener of the File menu and the toolbar; the log open before stays the
// input with everything the window showed of it (a Cabrillo log: its count, its UTC times,
// its follow-up to a zLog copy).
// Every opener of the File menu and the toolbar, with a log name of its format.
struct LogOpener {
    const char* what;
    Trigger open;
    // The extension fits the opener, so that the file is not turned away for its name: the
    // CTESTWIN command, for one, refuses cq.lg before anything else matters.
    const char* name;
};

// Shared by the two tests of unreadable logs. An opener added to the File menu or the toolbar
// should get a line here, which brings it under both.
std::vector<LogOpener> log_openers() {
    return {
        {"zLog text, window dialog", menu(&Wavecart::mnuOpen), "cq.all"},
        {"zLog text, folder dialog", menu(&Wavecart::mnuOpen_all_txt_set), "cq.txt"},
        {"zLog text, toolbar", toolbar("開く"), "tb.all"},
        {"zLog binary, window dialog", menu(&Wavecart::mnuOpen_z), "cq.zlo"},
        {"zLog binary, toolbar", toolbar("開 z"), "tb.zlo"},
        {"RTCL before 3.00", menu(&Wavecart::mnuOpen_rtcl_log_set), "old.log"},
        {"RTCL from 3.00", menu(&Wavecart::mnuOpen_rtcl_log_set_new), "new.log"},
        {"RTCL from 3.00 to a zLog ALL file", menu(&Wavecart::mnu_rtcl_log2all_new), "conv.log"},
        {"RTCL 4.0", menu(&Wavecart::mnuOpen_rtcl_log_set_new4), "v4.log"},
        {"RTCL 4.30", menu(&Wavecart::mnuOpen_rtcl_log_set_new430), "v430.log"},
        {"Cabrillo", menu(&Wavecart::mnuOpen_Cabrillo), "cq.cbr"},
        {"ADIF", menu(&Wavecart::mnuOpen_ADIF), "cq.adi"},
        {"database, DXLOG", menu(&Wavecart::mnuMDB_dxlog), "cq.mdb"},
        {"database, CurrentContest", menu(&Wavecart::mnuMDB_CurrentContest), "cc.mdb"},
        {"CTESTWIN", menu(&Wavecart::mnuOpen_Ctestwin), "cq.lg8"},
    };
}

TEST_F(Openers, ALogThatCannotBeReadIsToldInOneBoxAndTheWindowStaysAsItWas) {
    const std::vector<LogOpener> openers = log_openers();
    enum class Kind { Folder, NotPermitted };
    // The log is opened under another user, because permission bits do not stop root, as which
    // tests may run. That user needs access to both folders; otherwise the folder and not the log
    // would be what refuses. Where the switch cannot work, the test is skipped.
    test::AsOtherUser::open_to_others(dir.path());
    test::AsOtherUser::open_to_others(logs());
    if (const std::string why = test::AsOtherUser::cannot_work_in(logs()); !why.empty()) GTEST_SKIP() << why;
    Wavecart& w = window();
    for (const Kind kind : {Kind::Folder, Kind::NotPermitted}) {
        for (const auto& c : openers) {
            SCOPED_TRACE(std::string(c.what) + (kind == Kind::Folder ? ", a folder" : ", a file not permitted"));
            // A fresh Cabrillo log starts each round. It changes more of the window than an ALL
            // log does (the count in Label39, the forced UTC, the closed time frame), so more
            // would be seen to go missing.
            pick(put("prev.cbr", cabrillo_log()));
            w.mnuOpen_Cabrillo->trigger();
            ASSERT_EQ(st.input.f_type, "cbr");
            ASSERT_TRUE(convert_enabled(w));
            const auto before = shown_input(w, st);
            ui.boxes.clear();

            fs::path p;
            std::string reason;
            if (kind == Kind::Folder) {
                p = logs() / (std::string("folder_") + c.name);
                // A folder named like a log can be opened with open() but not read, hence the
                // reason for EISDIR here and the one for EACCES below.
                fs::create_directories(p);
                reason = file_failure_reason(EISDIR);
            } else {
                p = put(std::string("locked_") + c.name, "x\r\n");
                fs::permissions(p, fs::perms::none);
                reason = file_failure_reason(EACCES);
            }
            ui.answer(vbOK);
            pick(p);
            {
                // The other user lasts for this block only. The comparison below and the files
                // written in the next round need the original user again, so nothing else should
                // move into the block.
                const test::AsOtherUser user;
                // The folder is open to this user: only the log's own bits refuse it.
                if (kind == Kind::NotPermitted) {
                    // Confirms that the set-up works before the opener is judged by it. AT_EACCESS
                    // asks for the effective user, where plain access() would ask for the real
                    // one.
                    ASSERT_NE(::faccessat(AT_FDCWD, p.c_str(), R_OK, AT_EACCESS), 0);
                }
                c.open(w);
            }

            // Drops the answer if no box came to use it; otherwise it would answer a box in a
            // later round and hide the failure.
            ui.answers.clear();
            EXPECT_EQ(shown_input(w, st), before);
            EXPECT_EQ(ui.boxes.size(), 1u);
            // The count above is a non-fatal check, so the remaining openers still run after a
            // failure; this guards the access to the first box.
            if (ui.boxes.empty()) continue;
            const test::ShownBox& box = ui.boxes[0];
            EXPECT_NE(box.text.find("読み込めません"), std::string::npos) << box.text;
            EXPECT_NE(box.text.find(path_text(p)), std::string::npos) << box.text;
            EXPECT_NE(box.text.find(reason), std::string::npos) << box.text;
            EXPECT_EQ(box.buttons, vbOKOnly);
            EXPECT_EQ(box.icon, vbExclamation);
        }
    }
}

// A socket bound to a name in a folder, for as long as it lives.
class BoundSocket {
public:
    // bind() creates the name in the file system, which is all the tests need; nothing listens on
    // it. SOCK_CLOEXEC keeps the descriptor out of programs started meanwhile. The checks are
    // non-fatal because a fatal one cannot be used in a constructor.
    explicit BoundSocket(const fs::path& path) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A socket address has a small fixed buffer for the path, 108 bytes on Linux. A longer
        // path would be cut by the copy below and bound under another name, so a deep temporary
        // folder shows up here. The copy leaves out the last byte, which stays zero and ends the
        // string.
        EXPECT_LT(path.native().size(), sizeof address.sun_path);
        path.native().copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    }
    ~BoundSocket() {
        ::close(fd_);
        // Closing a socket does not remove its name from the folder, so that is done separately.
        fs::remove(path_);
    }
    // A copy would close the same descriptor and remove the same name a second time.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    fs::path path_;
    int fd_;
};

// A named pipe that nobody writes to, a device, a socket or a folder picked as the log is
// told at once in one box naming it and what it is, by every opener of the File menu and the
// toolbar: nothing waits on the pipe, and the log open before stays the input with everything
// the window showed of it.
TEST_F(Openers, ALogThatIsNoFileIsToldAtOnceInOneBoxAndTheWindowStaysAsItWas) {
    enum class Kind { Pipe, Device, Socket, Folder };
    // The reason is the last line of the expected box. It differs for each kind, so a general
    // "cannot be read" would fail.
    const struct {
        Kind kind;
        const char* what;
        const char* reason;
    } kinds[] = {
        {Kind::Pipe, "a named pipe nobody writes to", "ファイルではなく名前付きパイプです"},
        {Kind::Device, "a device", "ファイルではなくデバイスです"},
        {Kind::Socket, "a socket", "ファイルではなくソケットです"},
        {Kind::Folder, "a folder", "ファイルではなくフォルダです"},
    };
    Wavecart& w = window();
    for (const auto& k : kinds) {
        for (const LogOpener& c : log_openers()) {
            SCOPED_TRACE(std::string(c.what) + ", " + k.what);
            pick(put("prev.cbr", cabrillo_log()));
            w.mnuOpen_Cabrillo->trigger();
            ASSERT_EQ(st.input.f_type, "cbr");
            const auto before = shown_input(w, st);
            ui.boxes.clear();

            // The number of the kind in front keeps the names of the four kinds apart in the one
            // folder: 0_cq.all is a pipe, 3_cq.all a folder. The extension stays that of the
            // opener.
            const fs::path named = logs() / (std::to_string(static_cast<int>(k.kind)) + "_" + c.name);
            // Both live until the end of the round, so the pipe or the socket is still there while
            // the opener runs, and its name is gone before the next round.
            std::optional<test::UnwrittenPipe> pipe;
            std::optional<BoundSocket> socket;
            fs::path p = named;
            switch (k.kind) {
                case Kind::Pipe: pipe.emplace(named); break;
                // An existing device is used, since making one needs special rights. Its path has
                // no extension, yet the same box is expected, so an opener that checks the
                // extension has to look at the kind of file first.
                case Kind::Device: p = "/dev/null"; break;
                case Kind::Socket: socket.emplace(named); break;
                case Kind::Folder: fs::create_directories(named); break;
            }
            ui.answer(vbOK);
            pick(p);
            // Opening a pipe for reading normally blocks until somebody opens it for writing, so
            // an opener has to look at the kind before it opens. The steady clock is not moved by
            // changes of the system time, nor by set_now().
            const auto start = std::chrono::steady_clock::now();
            c.open(w);
            const auto took = std::chrono::steady_clock::now() - start;
            ui.answers.clear();

            EXPECT_LT(took, std::chrono::seconds(1));
            EXPECT_EQ(shown_input(w, st), before);
            EXPECT_EQ(ui.boxes.size(), 1u);
            if (ui.boxes.size() != 1) continue;
            // The whole text is compared, not a part of it: the message, the path and the reason,
            // with an empty line between them.
            EXPECT_EQ(ui.boxes[0].text, "入力ファイルを読み込めません。\r\n\r\n" + path_text(p) + "\r\n\r\n" + k.reason);
            EXPECT_EQ(ui.boxes[0].buttons, vbOKOnly);
            EXPECT_EQ(ui.boxes[0].icon, vbExclamation);
        }
    }
}

// ---- Other loggers' files -------------------------------------------------------------------

TEST_F(Openers, TheDatabasesDxlogTableBecomesTheInput) {
    Wavecart& w = window();
    const fs::path db = logs() / "contest.mdb";
    // A copy in the log folder, because the derived names are formed next to the input and must
    // not point into the fixtures.
    fs::copy_file(test::fixture("mdb/contest-logger-small.mdb"), db);
    pick(db);
    w.mnuMDB_dxlog->trigger();
    EXPECT_EQ(ui.dialogs_shown.back().Filter, "Vesker Logger ﾌｧｲﾙ(*.mdb)|*.mdb");
    EXPECT_EQ(st.input.f_type, "mdb");
    EXPECT_EQ(st.input.in_name, db);
    // Three contacts in this table; the second command, on the same database, finds one. The
    // different counts show that each command reads its own table.
    EXPECT_EQ(w.Label39->text(), u("3 件"));
    EXPECT_EQ(w.Label37->text(), "");
    EXPECT_EQ(w.lblIn_name->text(), u(ShortenPath40(path_text(db))));
    EXPECT_EQ(fore(w.lblIn_name), kLightBlue);
    EXPECT_EQ(st.input.out_name_con_n, logs() / "contest_cn.csv");
    EXPECT_TRUE(w.mnuDisp_in->isEnabled());
    EXPECT_TRUE(w.Frame08->isEnabled());
    EXPECT_TRUE(w.Frame12->isEnabled());
    EXPECT_TRUE(convert_enabled(w));
    EXPECT_TRUE(ui.boxes.empty());

    pick(db);
    w.mnuMDB_CurrentContest->trigger();
    EXPECT_EQ(w.Label39->text(), u("1 件"));
    EXPECT_TRUE(convert_enabled(w));
}

TEST_F(Openers, ACtestwinLogIsConvertedByTheInstalledConverterAndTaken) {
    Wavecart& w = window();
    // The converter is expected in the program folder, which is where the opener looks for it. The
    // next test leaves it out and gets the box that says it cannot be started.
    fs::copy_file(test::build_dir() / "tools" / "ctestwin2zlog" / "ctestwin2zlog", dir.path() / "ctestwin2zlog");
    const fs::path p = put("contest.LG8", test::lg8(test::contest_rows()));
    // Set beforehand, so that finding it false afterwards shows that the opener cleared it and not
    // just that it was false from the start.
    st.input.cbr_txt_flag = true;
    pick(p);
    w.mnuOpen_Ctestwin->trigger();
    const OpenDialogInfo& d = ui.dialogs_shown.back();
    EXPECT_EQ(d.Filter, "Ctestwin lg8 ﾌｧｲﾙ ( *.lg8 )|*.lg8");
    EXPECT_EQ(d.DialogTitle, "ファイルを開く");
    EXPECT_EQ(d.InitialDir, path_text(st.strPath));
    // The text after << is evaluated only when the assertion fails, so the access to the first box
    // is valid there. On failure it prints what the converter or the opener complained about.
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;

    EXPECT_EQ(st.input.f_type, "lg8");
    EXPECT_EQ(st.input.in_name, p);
    EXPECT_FALSE(st.input.cbr_txt_flag);
    EXPECT_EQ(w.Label39->text(), u("6 件"));
    EXPECT_EQ(w.Label37->text(), "");
    EXPECT_EQ(w.lblIn_name->text(), u(ShortenPath40(path_text(p))));
    EXPECT_EQ(fore(w.lblIn_name), kLightBlue);
    // The input stays the .LG8 file, and the output names derive from it (contest_cn.csv). The
    // display button points to the converted ALL file instead, since that is the one that can be
    // read as text.
    EXPECT_EQ(w.cmdDisp_in->toolTip(), u(path_text(logs() / "contest_ctestwin2zlog.all")));
    EXPECT_TRUE(fs::exists(logs() / "contest_ctestwin2zlog.all"));
    EXPECT_EQ(st.input.out_name_con_n, logs() / "contest_cn.csv");
    EXPECT_TRUE(w.Option2(0)->isChecked());
    EXPECT_FALSE(w.Frame08->isEnabled());
    EXPECT_FALSE(w.Frame12->isEnabled());
    EXPECT_TRUE(w.mnuDisp_in->isEnabled());
    EXPECT_TRUE(convert_enabled(w));
}

TEST_F(Openers, ACtestwinLogWithoutItsConverterLeavesNothingToConvert) {
    Wavecart& w = window();
    // Gives the window a log with Convert on, so that Convert being off at the end can only come
    // from the failed conversion. Unlike a wrong extension, a converter that does not start leaves
    // the window without an input.
    open_previous(w);
    ui.answer(vbOK);
    pick(put("contest.lg8", test::lg8(test::contest_rows())));
    w.mnuOpen_Ctestwin->trigger();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("起動できません"), std::string::npos);
    EXPECT_EQ(w.lblIn_name->text(), u("入力ファイルを指定して下さい"));
    EXPECT_EQ(fore(w.lblIn_name), kLightRed);
    EXPECT_FALSE(convert_enabled(w));
}

// ---- QSOBank --------------------------------------------------------------------------------

TEST_F(Openers, TheQsobankExportWritesTheDocumentNextToTheInputFromTheInputItself) {
    // An intermediate log of an earlier conversion is in the work folder.
    write_file(dir.path() / "Work" / "zlog_1.txt",
               "\"2019\",\"1\",\"1\",\"0000\",\"OLD1\",\"599\",\"599\",\"7\",\"CW\",\"\",\"\",\"\",\"\"\r\n");
    Wavecart& w = window();
    // The load hides the command; here it is offered.
    EXPECT_FALSE(w.mnuQSOBank->isVisible());
    w.mnuQSOBank->setVisible(true);
    w.mnuQSOBank->setEnabled(true);

    // The second contact is chosen for its time: 2020/01/01 08:30 JST less nine hours is
    // 2019/12/31 23:30 UTC, so day, month and year all change. Its mode RTY has to be written as
    // RTTY.
    pick(put("cq.all", kAllBanner + all_line("2020/01/05", "09:05", "JA1ABC", "599", "001", "599", "014", "14", "CW") +
                           all_line("2020/01/01", "08:30", "W1AW", "59", "002", "57", "05", "7", "RTY")));
    w.mnuOpen->trigger();
    st.settings.Option2 = "1";  // the log's times are JST
    w.mnuQSOBank->trigger();

    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
        "<putqsodata_body>\r\n"
        "<qso_record>\r\n"
        "<daytime>2020/01/05 00:05:00 UTC</daytime>\r\n"
        "<callsign>JA1ABC</callsign><frequency>14</frequency>\r\n"
        "<mode>CW</mode><his_rpt>599</his_rpt><my_rpt>599</my_rpt>\r\n"
        "</qso_record>\r\n"
        "<qso_record>\r\n"
        "<daytime>2019/12/31 23:30:00 UTC</daytime>\r\n"
        "<callsign>W1AW</callsign><frequency>7</frequency>\r\n"
        "<mode>RTTY</mode><his_rpt>59</his_rpt><my_rpt>57</my_rpt>\r\n"
        "</qso_record>\r\n"
        "</putqsodata_body>\r\n";
    // Compared as a whole, so a record of the old intermediate log, with its call OLD1, would fail
    // the test, as would a change in the order of the contacts.
    EXPECT_EQ(read_file(logs() / "QSOBank.xml"), expected);
    EXPECT_EQ(w.lblShori->text(), u("\u3000変 換 終 了"));
    EXPECT_TRUE(w.mnuDisp_QSOBank->isEnabled());

    w.mnuDisp_QSOBank->trigger();
    EXPECT_EQ(st.main.disp_name, logs() / "QSOBank.xml");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Openers, TheQsobankExportOfAZlogBinaryLogReadsTheLogAgain) {
    Wavecart& w = window();
    pick(put("cq.zlo", zlo_log("CQWW DX Contest")));
    w.mnuOpen_z->trigger();
    // With "0" the times of the log count as UTC and go out unshifted; the export above, with "1",
    // subtracts nine hours.
    st.settings.Option2 = "0";
    w.mnuQSOBank->setVisible(true);
    w.mnuQSOBank->setEnabled(true);
    w.mnuQSOBank->trigger();
    const std::string doc = read_file(logs() / "QSOBank.xml");
    // The first contact is looked for with its time and call together, so that a right time on the
    // wrong contact does not pass. The 14 of the second contact comes from the band number 4 in
    // the binary record.
    EXPECT_NE(doc.find("<daytime>2020/11/28 00:00:00 UTC</daytime>\r\n<callsign>JA1ABC</callsign>"), std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<callsign>W1AW</callsign><frequency>14</frequency>"), std::string::npos) << doc;
}


// ---- Log-to-log menu commands ----------------------------------------------------------------

TEST_F(Openers, TheZloToAllCommandWritesTheFileBesideTheLogAndEnablesItsDisplay) {
    Wavecart& w = window();
    const fs::path log = put("cq.zlo", zlo_log("CQWW DX Contest"));
    pick(log);
    w.mnuOpen_z->trigger();
    // Off at first, because no cq_z2a.all exists yet; being on after the command shows that
    // writing the file switched it on.
    EXPECT_FALSE(w.mnuDisp_z2a->isEnabled());
    w.mnuMake_z2a->trigger();
    const std::string all = read_file(logs() / "cq_z2a.all");
    const std::string banner = "zLog for Windows       by Wavecart 5.44\r\n";
    // Just the first line is compared exactly, since it names this program instead of zLog; for
    // the contacts it is enough that both calls appear.
    EXPECT_EQ(all.substr(0, banner.size()), banner);
    EXPECT_NE(all.find("JA1ABC"), std::string::npos);
    EXPECT_NE(all.find("W1AW"), std::string::npos);
    EXPECT_TRUE(w.mnuDisp_z2a->isEnabled());
    EXPECT_TRUE(w.Toolbar1_Buttons(u("z2a表示"))->isEnabled());
    EXPECT_EQ(ui.status_caption, "　z2a ﾌｧｲﾙ  作 成 終 了");
    EXPECT_EQ(ui.status_colour, 9);
}

TEST_F(Openers, TheRtclToZlogCommandsConvertOnlyAFileTheyHaveJustTaken) {
    Wavecart& w = window();
    cancel();
    // These commands open a log and convert it in one go. After a cancelled dialog the conversion
    // must not run either, so the display command of its result stays off.
    w.mnu_rtcl_log2txt->trigger();  // a cancelled dialog writes nothing
    EXPECT_FALSE(w.mnuDisp_l2t->isEnabled());

    pick(put("old.log", rtcl_old_log()));
    w.mnu_rtcl_log2txt->trigger();
    const std::string txt = read_file(logs() / "old_l2z.txt");
    EXPECT_EQ(txt.substr(0, kTxtHeader.size()), kTxtHeader);
    EXPECT_NE(txt.find("W1AW"), std::string::npos);
    EXPECT_TRUE(w.mnuDisp_l2t->isEnabled());
    EXPECT_EQ(ui.status_caption, "  zLog の txt 形式に変換終了");
    EXPECT_EQ(st.input.f_type, "log");

    // A log of the other generation is refused with its box and converts nothing.
    pick(put("other.log", rtcl_old_log()));
    // Answers the box that refuses the file: other.log has the older layout, but the command wants
    // the newer one. The log converted just before is still the input at this point, and it must
    // not be converted in place of the refused file.
    ui.answer(vbOK);
    w.mnu_rtcl_log2all_new->trigger();
    EXPECT_FALSE(fs::exists(logs() / "other_l2z.all"));
    EXPECT_FALSE(w.mnuDisp_l2a->isEnabled());
}

}  // namespace
}  // namespace wavecart
