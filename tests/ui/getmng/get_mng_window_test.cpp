// The manager retrieval window: its call lists, a retrieval run against a fixture master
// and a local call-sign server, Stop, and the main window's input left alone.
#include "core/settings/settings.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/unwritten_pipe.h"
#include "tests/ui/options/options_fixture.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_get_mng.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTableWidget>

#include <chrono>

namespace wavecart::test {
namespace {

using Column = std::vector<std::string>;

// Start of a service page up to the manager row. Tests append the line that carries, or seems to
// carry, the manager's call.
const std::string kPage = "<h1>call</h1>\r\n<table><tr><td>QSL Manager:</td></tr>\r\n";

class GetMngWindow : public OptionsWindow {
protected:
    void SetUp() override {
        OptionsWindow::SetUp();
        // The tests work on copies in their own folder, so one of them can delete the master file
        // without touching the fixture.
        for (const char* f : {"contest.all", "contest.txt", "contest.log", "MNG_Wavecart_full.txt"})
            fs::copy_file(fixture(std::string("getmng/") + f), dir / f);
        ZloQsoFields a, b, c;
        a.call = "JA1ABC";
        b.call = "JA2XYZ/1";
        c.call = "W1AWXXXXXXXX";
        // The call field holds 12 characters but only the first 4 count. A reader that ignored the
        // length would list W1AWXXXXXXXX instead of W1AW.
        c.call_len = 4;
        write_file(dir / "contest.zlo", zlo_header("ALLJA1") + zlo_qso(a) + zlo_qso(b) + zlo_qso(c));
        main = load();
        st.settings.mng_z_full_txt_dir = (dir / "MNG_Wavecart_full.txt").string();
        // Points the look-ups at the local server, whose request list then shows exactly which
        // calls were fetched.
        st.settings.callbook_url = server.url();
        st.settings.Check18 = "0";
        st.settings.GetMng_Interval = "3";
        server.route("/call?callsign=JA1ABC", TestResponse(200, read_file(fixture("getmng/page_found.htm"))));
        // This page names no manager, so JA2XYZ/1 gets a blank web column and shows the fallback
        // to the master.
        server.route("/call?callsign=JA2XYZ/1", TestResponse(200, read_file(fixture("getmng/page_none.htm"))));
        server.route("/call?callsign=W1AW", TestResponse(200, kPage + "<a href=\"/call?callsign=W1QSL\"> W1QSL </a>\r\n"));
        choose_main_input(dir / "contest.all", "all");
        tick_on_yield();
    }

    // What an opener of the main window leaves for the current input.
    void choose_main_input(const fs::path& path, const char* type) {
        st.input.in_name = path;
        st.input.f_type = type;
        st.input.in_name_set_flag = 1;
        st.input.out_name_con_n = dir / "contest_cn.csv";
        st.input.Get_Mng_result_name = dir / "contestmng_rslt";
    }

    // Goes through the main window's menu handler, as a user would. Returns null if no window came
    // up; otherwise the window is set to run on the test's clock.
    frmGet_MNG* open() {
        main->mnuGet_MNG_Click();
        frmGet_MNG* g = forms.find<frmGet_MNG>();
        if (g) {
            // The pauses between look-ups are measured on fake_now, so a run paced at 10 seconds
            // per call needs no such real time.
            g->clock = [this] { return fake_now; };
            g->fetch_limits = FetchLimits{2000, 5000, 1 << 20, 2};
        }
        return g;
    }
    // Opens the window on the main window's input "big.all", an ALL log of `calls` contacts
    // with the calls JA1XX, JA2XX and on.
    frmGet_MNG* open_on_calls(int calls) {
        std::string text = "zLog for Windows Version 2.8\r\n";
        // With calls = 120 this writes JA1XX to JA120XX, one contact per line and no call twice.
        for (int i = 1; i <= calls; ++i) text += "2020/01/05 09:05 JA" + std::to_string(i) + "XX 599 13M\r\n";
        write_file(dir / "big.all", text);
        choose_main_input(dir / "big.all", "all");
        return open();
    }
    // Unloads through the window's own menu and deletes it at once. The pointer passed in is
    // dangling afterwards, so callers must use open() again.
    void close(frmGet_MNG* g) {
        g->mnuMain->trigger();
        Forms::destroy_unloaded();
    }

    std::string cell(frmGet_MNG* g, int row, int col) {
        const QTableWidgetItem* item = g->MSFlexGrid1->item(row, col);
        // A cell without an item reads as "", while a cell the run filled with no manager reads as
        // " ". The tests rely on that difference.
        return item ? item->text().toStdString() : std::string();
    }
    // Starts at row 1 because row 0 holds the headers.
    Column column(frmGet_MNG* g, int col, int rows) {
        Column out;
        for (int r = 1; r <= rows; ++r) out.push_back(cell(g, r, col));
        return out;
    }
    // Every yield moves the test's clock on by one second.
    void tick_on_yield() {
        // fake_now moves only in the yield hook. A test that installs its own hook has to advance
        // the clock there as well, or a paced run sees no time pass.
        ui.on_yield = [this] { fake_now += std::chrono::seconds(1); };
    }

    TestHttpServer server;
    Wavecart* main = nullptr;
    std::chrono::steady_clock::time_point fake_now{};
};

TEST_F(GetMngWindow, LoadListsTheMainWindowsInputWithHeaders) {
    frmGet_MNG* g = open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle().toStdString(), (dir / "contest.all").string() + " ＭＮＧ取得\u3000");
    EXPECT_EQ(g->Text1->text().toStdString(), frmGet_MNG::kSampleCall);
    EXPECT_EQ(g->Combo1->count(), 10);
    EXPECT_EQ(g->Combo1->currentText().toStdString(), "3");
    EXPECT_EQ(cell(g, 0, 0), "   No");
    EXPECT_EQ(cell(g, 0, 1), " Calls");
    EXPECT_EQ(cell(g, 0, 2), " search call");
    EXPECT_EQ(cell(g, 0, 3), " Mng_Wavecart_full");
    EXPECT_EQ(cell(g, 0, 4), " Web Saerch");
    EXPECT_EQ(cell(g, 0, 5), " 転記 MNG");
    EXPECT_EQ(g->MSFlexGrid1->columnCount(), 7);
    // Three calls plus the header row.
    EXPECT_EQ(g->MSFlexGrid1->rowCount(), 4);
    // Record numbers are right-aligned to six characters, so 1 gets five leading spaces and 120
    // gets three.
    EXPECT_EQ(column(g, 0, 3), (Column{"     1", "     2", "     3"}));
    // The list keeps the case found in the log, here w1aw; the request sent for it later is in
    // upper case.
    EXPECT_EQ(column(g, 1, 3), (Column{" JA1ABC", " JA2XYZ/1", " w1aw"}));
    // Both counts are padded to four characters, first the calls done and then the calls listed.
    EXPECT_EQ(g->Label2->text().toStdString(), "   0 /    3");
    EXPECT_TRUE(g->mnuGet_MNG->isEnabled());
    // The web box starts ticked in a run where nobody has unticked it.
    EXPECT_EQ(value(g->Check1), 1);
    EXPECT_EQ(forms.GetMng_web_flag, "1");
}

TEST_F(GetMngWindow, NoInputYetListsNothingAndTheRunIsOff) {
    // Must come before open(), since the window takes over the main window's input when it loads.
    st.input = InputDescription{};
    frmGet_MNG* g = open();
    EXPECT_FALSE(g->mnuGet_MNG->isEnabled());
    EXPECT_EQ(cell(g, 1, 1), "");
    EXPECT_EQ(cell(g, 0, 1), " Calls");
}

TEST_F(GetMngWindow, EachMenuListsItsFormat) {
    struct Case {
        // A pointer to member lets the table name a menu item before the window exists; it is
        // bound to g in the loop.
        QAction* frmGet_MNG::*item;
        const char* file;
        const char* f_type;
        Column calls;
    };
    const Case cases[] = {
        {&frmGet_MNG::mnuFileOpen_all_txt_set, "contest.all", "all", {" JA1ABC", " JA2XYZ/1", " w1aw"}},
        {&frmGet_MNG::mnuFileOpen_all_txt_set, "contest.txt", "txt", {" JA1ABC", " JA2XYZ/1", " W1AW"}},
        {&frmGet_MNG::mnuFileOpen_rtcl_log_set_new, "contest.log", "log", {" JA1ABC", " W1AW", " DL1XX", " K1ABC/P"}},
        {&frmGet_MNG::mnuFileOpen_z_set, "contest.zlo", "zlo", {" JA1ABC", " JA2XYZ/1", " W1AW"}},
    };
    st.input = InputDescription{};
    // One window serves all the cases, so each new list also has to replace the one before it.
    frmGet_MNG* g = open();
    for (const Case& c : cases) {
        ui.choose_files({(dir / c.file).string()});
        (g->*c.item)->trigger();
        EXPECT_EQ(g->in_name(), dir / c.file);
        EXPECT_EQ(g->f_type(), c.f_type);
        // The title follows every log the window takes, the second and later ones too.
        EXPECT_EQ(g->windowTitle().toStdString(), (dir / c.file).string() + " ＭＮＧ取得\u3000") << c.file;
        const int n = static_cast<int>(c.calls.size());
        EXPECT_EQ(column(g, 1, n), c.calls) << c.file;
        // The row after the last call must be empty. The RTCL log lists four calls and the zLog
        // file after it three, so a leftover K1ABC/P would show in row 4.
        EXPECT_EQ(cell(g, n + 1, 1), "") << c.file;
        EXPECT_EQ(g->Label2->text().toStdString(), "   0 /    " + std::to_string(n)) << c.file;
        EXPECT_TRUE(g->mnuGet_MNG->isEnabled());
    }
    // The dialogs start in the folder settings with the titles of the menu items.
    ASSERT_EQ(ui.dialogs_shown.size(), 4u);
    EXPECT_EQ(ui.dialogs_shown[0].Filter, "テキストファイル(*.all;*.txt)|*.all;*.txt|");
    // Entry 1 came from the same menu item as entry 0, so the check moves on to entry 2.
    EXPECT_EQ(ui.dialogs_shown[2].Filter, "RTCL テキストファイル( *.log )|*.log|");
    EXPECT_EQ(ui.dialogs_shown[3].Filter, "バイナリーファイル(*.zlo)|*.zlo|");
}

TEST_F(GetMngWindow, CancelOrAnotherExtensionChangesNothing) {
    frmGet_MNG* g = open();
    const QString title = g->windowTitle();
    for (QAction* item : {g->mnuFileOpen_all_txt_set, g->mnuFileOpen_z_set, g->mnuFileOpen_rtcl_log_set_new}) {
        // An empty choice stands for the user cancelling the file dialog.
        ui.choose_files({});
        item->trigger();
    }
    // A file that is neither ALL nor TXT is not taken as the window's log.
    write_file(dir / "contest.csv", "a,b,c\r\n");
    // The file does exist, so it is its extension that keeps it out, not a failed open.
    ui.choose_files({(dir / "contest.csv").string()});
    g->mnuFileOpen_all_txt_set->trigger();
    EXPECT_EQ(g->in_name(), dir / "contest.all");
    EXPECT_EQ(g->f_type(), "all");
    EXPECT_EQ(g->windowTitle(), title);
    EXPECT_EQ(column(g, 1, 3), (Column{" JA1ABC", " JA2XYZ/1", " w1aw"}));
}

// Picking a log in the window leaves the main window's input, names and Convert alone.
TEST_F(GetMngWindow, PickingALogLeavesTheMainWindowsInputAlone) {
    frmGet_MNG* g = open();
    // A copy, not a reference, so that the later comparison would notice any write to st.input.
    const InputDescription before = st.input;
    const bool convert_enabled = main->cmdStart->isEnabled();
    ui.choose_files({(dir / "contest.zlo").string()});
    g->mnuFileOpen_z_set->trigger();
    EXPECT_EQ(g->in_name(), dir / "contest.zlo");
    EXPECT_EQ(g->windowTitle().toStdString(), (dir / "contest.zlo").string() + " ＭＮＧ取得\u3000");
    EXPECT_EQ(st.input.in_name, before.in_name);
    EXPECT_EQ(st.input.f_type, before.f_type);
    EXPECT_EQ(st.input.in_name_set_flag, before.in_name_set_flag);
    EXPECT_EQ(st.input.out_name_con_n, before.out_name_con_n);
    EXPECT_EQ(st.input.Get_Mng_result_name, before.Get_Mng_result_name);
    EXPECT_EQ(main->cmdStart->isEnabled(), convert_enabled);
    // The run reads the window's log.
    set_value(g->Check1, 0);
    g->mnuGet_MNG->trigger();
    EXPECT_EQ(column(g, 3, 3), (Column{" JA1MGR", " JA2QSL", " "}));
    EXPECT_EQ(st.input.in_name, before.in_name);
    EXPECT_EQ(st.input.f_type, before.f_type);
}

TEST_F(GetMngWindow, RunFillsTheColumnsOneRequestPerCall) {
    frmGet_MNG* g = open();
    const auto start = fake_now;
    g->mnuGet_MNG->trigger();
    EXPECT_EQ(column(g, 2, 3), (Column{" JA1ABC", " JA2XYZ/1", " w1aw"}));
    // The first master line of a call wins; case does not matter.
    EXPECT_EQ(column(g, 3, 3), (Column{" JA1MGR", " JA2QSL", " "}));
    EXPECT_EQ(column(g, 4, 3), (Column{" JA1QSL", " ", " W1QSL"}));
    // Check18 is "0", so the web's manager wins and the master fills the gaps: JA1QSL beats
    // JA1MGR, JA2QSL comes from the master because its page names nobody, and W1QSL comes from the
    // web because the master has no line for W1AW.
    EXPECT_EQ(column(g, 5, 3), (Column{" JA1QSL", " JA2QSL", " W1QSL"}));
    EXPECT_EQ(g->Label1->text().toStdString(), "ＭＮＧ取得終了");
    EXPECT_EQ(g->Label2->text().toStdString(), "   3 /    3");
    // The look-up labels are left showing the last call of the run.
    EXPECT_EQ(g->Label33->text().toStdString(), "W1AW");
    EXPECT_EQ(g->Label34->text().toStdString(), "W1QSL");
    EXPECT_EQ(g->Label45->text().toStdString(), "取 得 成 功");
    EXPECT_EQ(g->Label28->text().toStdString(), "Mngテキスト ： ");
    EXPECT_EQ(g->Label30->text().toStdString(), "Set MNG : ");
    // Exact equality also fixes the order, the upper-casing of w1aw and the absence of repeated
    // requests.
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{"/call?callsign=JA1ABC", "/call?callsign=JA2XYZ/1", "/call?callsign=W1AW"}));
    // Three look-ups, each after a pause of the interval setting (3 s).
    EXPECT_GE(fake_now - start, std::chrono::seconds(9));
    EXPECT_TRUE(fs::exists(dir / "Work" / "Callbook_page.htm"));
    // The window's own master copy; the conversion's copy and flag stay unloaded.
    EXPECT_TRUE(forms.getmng_master.mng_mas_loaded);
    EXPECT_FALSE(forms.master_tables.mng_mas_loaded);
    EXPECT_FALSE(st.mng_mas_loaded);
}

TEST_F(GetMngWindow, PacingFollowsTheIntervalSetting) {
    frmGet_MNG* g = open();
    set_text(g->Combo1, "1");
    EXPECT_EQ(st.settings.GetMng_Interval, "1");
    EXPECT_EQ(main->Combo1->currentText(), "1");  // one interval for both windows
    // The interval is kept in step both ways: a change in the main window must show in this one
    // too.
    set_text(main->Combo1, "3");
    EXPECT_EQ(g->Combo1->currentText(), "3");
    set_text(g->Combo1, "1");
    auto start = fake_now;
    g->mnuGet_MNG->trigger();
    const auto one = fake_now - start;
    set_text(g->Combo1, "10");
    start = fake_now;
    g->mnuGet_MNG->trigger();
    const auto ten = fake_now - start;
    EXPECT_GE(one, std::chrono::seconds(3));
    EXPECT_GE(ten, std::chrono::seconds(30));
    // Pauses alone give 3 × 1 = 3 and 3 × 10 = 30 seconds, a gap of 27. Asking for more than 20
    // leaves room for yields that are not part of a pause.
    EXPECT_LT(one, ten - std::chrono::seconds(20));
    // Two runs of three calls: a second run asks the server again instead of reusing the first
    // run's answers.
    EXPECT_EQ(server.requests().size(), 6u);
    // Without the web box there is no look-up and no pause.
    set_value(g->Check1, 0);
    start = fake_now;
    g->mnuGet_MNG->trigger();
    EXPECT_LT(fake_now - start, std::chrono::seconds(9));
    EXPECT_EQ(server.requests().size(), 6u);
}

// One combination of settings with the expected web column (4) and transcribed column (5) for the
// three calls of contest.all.
struct RuleCase {
    const char* Check18;
    const char* Option10;
    bool web;
    Column col4;
    Column col5;
};

TEST_F(GetMngWindow, TranscribedManagerByCheck1Check18AndOption10) {
    // With Check18 "0" the web's manager is taken first and the master's fills in. With "1"
    // Option10 decides: "0" takes the web only, "1" the master before the web, "2" the web before
    // the master, and the value "9" leaves the column blank. For JA1ABC, "1" gives JA1MGR and "2"
    // gives JA1QSL.
    const RuleCase cases[] = {
        {"0", "0", true, {" JA1QSL", " ", " W1QSL"}, {" JA1QSL", " JA2QSL", " W1QSL"}},
        {"0", "2", false, {" ", " ", " "}, {" JA1MGR", " JA2QSL", " "}},
        {"1", "0", true, {" JA1QSL", " ", " W1QSL"}, {" JA1QSL", " ", " W1QSL"}},
        {"1", "1", true, {" JA1QSL", " ", " W1QSL"}, {" JA1MGR", " JA2QSL", " W1QSL"}},
        {"1", "2", true, {" JA1QSL", " ", " W1QSL"}, {" JA1QSL", " JA2QSL", " W1QSL"}},
        {"1", "2", false, {" ", " ", " "}, {" JA1MGR", " JA2QSL", " "}},
        {"1", "0", false, {" ", " ", " "}, {" ", " ", " "}},
        {"1", "9", true, {" JA1QSL", " ", " W1QSL"}, {" ", " ", " "}},
    };
    frmGet_MNG* g = open();
    // Running total, since the server's request list keeps growing over the cases; only runs with
    // the web box ticked add their three.
    size_t requests = 0;
    for (const RuleCase& c : cases) {
        // Changed while the window stays open, so the run has to read the settings when it starts
        // and not when the window loads.
        st.settings.Check18 = c.Check18;
        st.settings.Option10 = c.Option10;
        set_value(g->Check1, c.web ? 1 : 0);
        g->mnuGet_MNG->trigger();
        const std::string what = std::string("Check18=") + c.Check18 + " Option10=" + c.Option10 + (c.web ? " web" : "");
        EXPECT_EQ(column(g, 4, 3), c.col4) << what;
        EXPECT_EQ(column(g, 5, 3), c.col5) << what;
        if (c.web) requests += 3;
        EXPECT_EQ(server.requests().size(), requests) << what;
    }
    // The last case ticks the box, and the flag follows the box.
    EXPECT_EQ(forms.GetMng_web_flag, "1");
}

TEST_F(GetMngWindow, FailedLookUpIsNotNoManager) {
    // Replaces the route from SetUp. The error page carries a call that looks like a manager, so a
    // run that parsed it despite status 500 would show W1BAD.
    server.route("/call?callsign=W1AW", TestResponse(500, kPage + "<b>W1BAD</a>\r\n"));
    frmGet_MNG* g = open();
    g->mnuGet_MNG->trigger();
    EXPECT_EQ(cell(g, 3, 4), " ");
    EXPECT_EQ(cell(g, 3, 5), " ");
    const std::string status = g->Label45->text().toStdString();
    EXPECT_EQ(status.rfind("取 得 失 敗 : ", 0), 0u) << status;
    EXPECT_EQ(fore(g->Label45), palette_colour(12));
    // The failed call is the last of the three. A page left from an earlier call could be taken
    // for its answer, so no file may remain.
    EXPECT_FALSE(fs::exists(dir / "Work" / "Callbook_page.htm"));
    // The page that names no manager says so.
    set_text(g->Text2, "JA2XYZ/1");
    // 13 is the Enter key, which starts a look-up of the call in Text2.
    g->Text2_KeyPress(13);
    EXPECT_EQ(g->Label45->text().toStdString(), "M N G 無 し");
    EXPECT_EQ(fore(g->Label45), palette_colour(12));
}

TEST_F(GetMngWindow, NoServiceAddressSaysSoAndFetchesNothing) {
    st.settings.callbook_url.clear();
    frmGet_MNG* g = open();
    g->mnuGet_MNG->trigger();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(g->Label45->text().toStdString(), "取 得 失 敗 : 検索先のアドレスが設定されていません");
    // The web box is still ticked, but with nothing fetched the transcribed column holds the
    // master's managers only.
    EXPECT_EQ(column(g, 5, 3), (Column{" JA1MGR", " JA2QSL", " "}));
}

TEST_F(GetMngWindow, SubmitOnlyForTheKnownServiceAndText2IsUpperCased) {
    frmGet_MNG* g = open();
    set_text(g->Text2, "  ja1abc ");
    EXPECT_EQ(g->Text2->text().toStdString(), "JA1ABC");
    // The cursor belongs after the last of the six characters; rewriting the text must not throw
    // it back while the user is typing.
    EXPECT_EQ(g->Text2->cursorPosition(), 6);
    st.settings.mng_search_url = "another.example.org";
    g->cmdSubmit->click();
    // With a different service name Submit does nothing at all: no request is sent and the result
    // label stays empty.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(g->Label34->text().toStdString(), "");
    st.settings.mng_search_url = kCallLookupService;
    g->cmdSubmit->click();
    EXPECT_EQ(server.hits("/call?callsign=JA1ABC"), 1);
    EXPECT_EQ(g->Text1->text().toStdString(), "JA1ABC");
    EXPECT_EQ(g->Label33->text().toStdString(), "JA1ABC");
    EXPECT_EQ(g->Label34->text().toStdString(), "JA1QSL");
    EXPECT_EQ(g->Label45->text().toStdString(), "取 得 成 功");
    EXPECT_EQ(fore(g->Label45), palette_colour(9));
    EXPECT_EQ(g->web_result(), "JA1QSL");
}

TEST_F(GetMngWindow, EnterWhileAPageLoadsStartsNoSecondLookUp) {
    TestResponse slow(200, kPage + "<a href=\"/call?callsign=JA1QSL\">JA1QSL</a><BR>\r\n");
    // The delay keeps the first look-up waiting long enough for the yield hook to run in the
    // middle of it.
    slow.delay_ms = 100;
    server.route("/call?callsign=JA1ABC", slow);
    frmGet_MNG* g = open();
    set_text(g->Text2, "JA1ABC");
    int nested = 0;
    ui.on_yield = [&] {
        fake_now += std::chrono::seconds(1);
        // Pressed on the first yield only. The counter is raised before the call, so a yield
        // inside the key handler would not press Enter again.
        if (nested++ == 0) g->Text2_KeyPress(13);
    };
    st.settings.mng_search_url = kCallLookupService;
    g->cmdSubmit->click();
    // Without this the request count would also be 1 if the hook had not run and Enter had not
    // been pressed.
    EXPECT_GT(nested, 0);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(g->Label34->text().toStdString(), "JA1QSL");
}

// Stop and the menu's 強制終了 are pressed by calling their handlers, as the button's click
// and the menu's trigger do: the program's end, which never returns, must not unwind
// through Qt's own frames.
TEST_F(GetMngWindow, StopDuringARunEndsTheProgram) {
    // Pass 0 presses the Stop button's handler, pass 1 the menu's; each opens a window of its own.
    for (int which = 0; which < 2; ++which) {
        frmGet_MNG* g = open();
        const size_t before = server.requests().size();
        bool pressed = false;
        ui.on_yield = [&] {
            fake_now += std::chrono::seconds(1);
            // Waits until this run's first request has arrived, so the stop falls inside the run.
            // Comparing with before is needed because requests from pass 0 are still counted in
            // pass 1.
            if (!pressed && server.requests().size() == before + 1) {
                pressed = true;
                if (which == 0)
                    g->cmdStop_Click();
                else
                    g->mnuStop_Click();
            }
        };
        ui.ended = false;
        EXPECT_THROW(g->mnuGet_MNG_Click(), ProgramEnded);
        EXPECT_TRUE(ui.ended);
        // The calls for rows 2 and 3 must not be fetched after the stop.
        EXPECT_EQ(server.requests().size(), before + 1) << which;
        EXPECT_EQ(g->Label1->text().toStdString(), "");
        // The hook above refers to locals of this loop pass, so it is replaced before they go out
        // of scope.
        tick_on_yield();
        close(g);
    }
}

TEST_F(GetMngWindow, MissingMasterStopsTheRunWithAMessage) {
    st.settings.mng_z_full_txt_dir = (dir / "no_such_master.txt").string();
    frmGet_MNG* g = open();
    // Queues the reply to the message box the run is about to show.
    ui.answer(vbOK);
    g->mnuGet_MNG->trigger();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("no_such_master.txt"), std::string::npos);
    EXPECT_FALSE(ui.ended);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_NE(g->Label1->text().toStdString(), "ＭＮＧ取得終了");
    EXPECT_TRUE(g->mnuGet_MNG->isEnabled());
    // With the master in place the next run goes through.
    st.settings.mng_z_full_txt_dir = (dir / "MNG_Wavecart_full.txt").string();
    // The failed load must not be remembered as done: this run reads the master from the corrected
    // path.
    set_value(g->Check1, 0);
    g->mnuGet_MNG->trigger();
    EXPECT_EQ(column(g, 3, 3), (Column{" JA1MGR", " JA2QSL", " "}));
}

TEST_F(GetMngWindow, MasterIsLoadedOnceAndKeptAcrossTheWindowsUnload) {
    frmGet_MNG* g = open();
    set_value(g->Check1, 0);
    // The flag is kept in forms, not in the window, which is how the unticked box survives the
    // unload below.
    EXPECT_EQ(forms.GetMng_web_flag, "0");
    g->mnuGet_MNG->trigger();
    close(g);
    // The master file goes; the window's copy stays for the run.
    fs::remove(dir / "MNG_Wavecart_full.txt");
    g = open();
    EXPECT_EQ(value(g->Check1), 0);  // the box state of the run
    g->mnuGet_MNG->trigger();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(column(g, 3, 3), (Column{" JA1MGR", " JA2QSL", " "}));
}

TEST_F(GetMngWindow, ProgressLabelAndManyRows) {
    frmGet_MNG* g = open_on_calls(120);
    EXPECT_EQ(g->MSFlexGrid1->rowCount(), 121);
    EXPECT_EQ(g->Label2->text().toStdString(), "   0 /  120");
    EXPECT_EQ(cell(g, 120, 0), "   120");
    EXPECT_EQ(cell(g, 120, 1), " JA120XX");
    // Every record number shows whole in the No column, three digits as well as one.
    QTableWidget* grid = g->MSFlexGrid1;
    // Approximates the space Qt's standard item delegate leaves at each side of the text, hence
    // twice the margin in the width check.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    for (int r = 1; r <= 120; ++r) {
        const QString no = grid->item(r, 0)->text();
        EXPECT_LE(grid->fontMetrics().horizontalAdvance(no) + 2 * margin, grid->visualItemRect(grid->item(r, 0)).width())
            << "\"" << no.toStdString() << "\" cut";
    }
    set_value(g->Check1, 0);
    // Calls the progress step directly, so a count in the middle of a run can be checked without
    // stopping one.
    g->get_mng_step("JA7XX", 7);
    EXPECT_EQ(g->Label2->text().toStdString(), "   7 /  120");
    g->mnuGet_MNG->trigger();
    EXPECT_EQ(g->Label2->text().toStdString(), " 120 /  120");
}

// A log the window cannot take (a named pipe nobody writes to, a folder, a zLog binary log
// without its header record) is told at once in one box naming it and why, through each of
// the window's openers; the window's log, its 776 calls and its counts stay as they were, and
// MNG取得 goes through those calls.
TEST_F(GetMngWindow, ARefusedLogLeavesTheWindowsLogItsCallsAndItsCounts) {
    frmGet_MNG* g = open_on_calls(776);
    const std::string title = g->windowTitle().toStdString();
    const Column calls = column(g, 1, 776);
    ASSERT_EQ(calls.front(), " JA1XX");
    ASSERT_EQ(calls.back(), " JA776XX");
    ASSERT_EQ(g->Label2->text().toStdString(), "   0 /  776");

    // The pipes must exist while the cases run. Opening one for reading would normally block until
    // somebody writes, so the window has to refuse it before that.
    const UnwrittenPipe all_pipe(dir / "pipe.all"), zlo_pipe(dir / "pipe.zlo"), log_pipe(dir / "pipe.log");
    fs::create_directory(dir / "folder.txt");
    write_file(dir / "short.zlo", "no header record");
    const struct {
        QAction* frmGet_MNG::*item;
        fs::path log;
        const char* reason;
    } cases[] = {
        {&frmGet_MNG::mnuFileOpen_all_txt_set, all_pipe.path(), "ファイルではなく名前付きパイプです"},
        {&frmGet_MNG::mnuFileOpen_z_set, zlo_pipe.path(), "ファイルではなく名前付きパイプです"},
        {&frmGet_MNG::mnuFileOpen_rtcl_log_set_new, log_pipe.path(), "ファイルではなく名前付きパイプです"},
        {&frmGet_MNG::mnuFileOpen_all_txt_set, dir / "folder.txt", "ファイルではなくフォルダです"},
        {&frmGet_MNG::mnuFileOpen_z_set, dir / "short.zlo",
         "zLog のバイナリーファイルではありません（ヘッダーがありません）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log.string());
        ui.boxes.clear();
        ui.answer(vbOK);
        ui.choose_files({c.log.string()});
        // Real time on purpose, not fake_now: a blocked open would not show on the test's clock.
        const auto start = std::chrono::steady_clock::now();
        (g->*c.item)->trigger();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        // Drops a reply that no box used, so it cannot answer a box in the next case.
        ui.answers.clear();
        EXPECT_EQ(ui.boxes.size(), 1u);
        // A loop rather than boxes[0], because the check above lets the test go on even when there
        // is no box.
        for (const auto& b : ui.boxes)
            EXPECT_EQ(b.text, "入力ファイルを読み込めません。\r\n\r\n" + c.log.string() + "\r\n\r\n" + c.reason);
        EXPECT_EQ(g->in_name(), dir / "big.all");
        EXPECT_EQ(g->f_type(), "all");
        EXPECT_EQ(g->windowTitle().toStdString(), title);
        // 776 calls and the header row.
        EXPECT_EQ(g->MSFlexGrid1->rowCount(), 777);
        EXPECT_EQ(column(g, 1, 776), calls);
        EXPECT_EQ(cell(g, 776, 0), "   776");
        EXPECT_EQ(g->Label2->text().toStdString(), "   0 /  776");
        EXPECT_TRUE(g->mnuGet_MNG->isEnabled());
    }

    ui.boxes.clear();
    // Runs without the web, as the server has no pages for these calls and each look-up would add
    // a pause.
    set_value(g->Check1, 0);
    g->mnuGet_MNG->trigger();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(g->Label2->text().toStdString(), " 776 /  776");
    EXPECT_EQ(cell(g, 776, 2), " JA776XX");
}

TEST_F(GetMngWindow, SecondMenuClickShowsTheSameWindow) {
    frmGet_MNG* g = open();
    EXPECT_TRUE(g->isVisible());
    g->hide();
    // The window was only hidden, so it is still loaded and the menu brings back the same object.
    EXPECT_EQ(open(), g);
    EXPECT_TRUE(g->isVisible());
    // Closing keeps the main window as it was and saves the window's position.
    close(g);
    // g is dangling from here on, so the registry is asked instead of the window.
    EXPECT_FALSE(forms.is_loaded<frmGet_MNG>());
    EXPECT_NE(read_file(dir / "Wavecart_posi.ini").find("Position_frmGet_MNG"), std::string::npos);
}

}  // namespace
}  // namespace wavecart::test
