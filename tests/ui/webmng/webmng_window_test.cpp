// The MNG tab's manager look-up through the real main window (offscreen) against a local
// server: Enter in the call box and Submit for each page, the call box's own text rules,
// no request without an address, and a Convert that looks every eligible contact up.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/settings/ini.h"
#include "tests/support/convert_folder.h"
#include "tests/support/files.h"
#include "tests/support/http_server.h"
#include "tests/support/scripted_ui.h"
#include "ui/qt_ui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace wavecart {
namespace {

using test::TestHttpServer;
using test::TestResponse;

QString u(const char* s) { return QString::fromUtf8(s); }

TestResponse page_body(const std::string& body) {
    TestResponse r;
    r.body = body;
    return r;
}
TestResponse fixture_page(const std::string& name) { return page_body(test::read_file(test::fixture("web_mng/" + name))); }
TestResponse status_only(int code) {
    TestResponse r;
    r.status = code;
    r.body = "<HTML>error</HTML>";
    return r;
}

class WebMngWindow : public testing::Test {
protected:
    void SetUp() override {
        set_now(DateTime{2024, 3, 10, 8, 30, 15});
        folder.lay(st);
        st.settings.Option04 = "1";  // stations worked before get no card (JA2WKB)
        st.settings.YYYY = "2024";
        st.settings.inet_flag = "OK";
        st.settings.qsl_route_url = server.url("/qsl/");
        ini::ini_write_cfg(st);
        ini::ini_write_new(st);
    }
    void TearDown() override { set_now(std::nullopt); }

    Wavecart& window() {
        Wavecart& w = *forms.get<Wavecart>();
        w.route_fetch_limits = FetchLimits{1000, 1500, 1 << 20, 5};
        return w;
    }
    void serve(const std::string& call, TestResponse r) { server.route("/qsl/qsl2_2.asp?call=" + call, std::move(r)); }
    static void expect_colour(const QWidget* w, int index) { EXPECT_EQ(fore(w), palette_colour(index)); }

    TestHttpServer server;
    test::ScriptedUi ui;
    AppState st{ui};
    test::ConvertFolder folder;
    Forms forms{st};
};

struct LookRow {
    const char* what;
    const char* call;
    const char* manager;  // Label34
    const char* status;   // Label45
    int colour;
};

const LookRow kLookRows[] = {
    {"found", "VK9XY", "JA1MGR", "取 得 成 功", 9},
    {"none", "VK9XZ", "", "M N G 無 し", 12},
    {"a longer call only", "VK9XW", "", "M N G 無 し", 12},
    {"Shift-JIS page", "JA1ABC", "JH1MGR", "取 得 成 功", 9},
    {"404", "E404", "", "取 得 失 敗 : HTTP 404", 12},
    {"500", "E500", "", "取 得 失 敗 : HTTP 500", 12},
};

void serve_look_rows(TestHttpServer& server) {
    auto route = [&](const std::string& call, TestResponse r) {
        server.route("/qsl/qsl2_2.asp?call=" + call, std::move(r));
    };
    route("VK9XY", fixture_page("found.htm"));
    route("VK9XZ", page_body("<P>Search Results: VK9XZ<BR>No route on file</P>\r\n"));
    route("VK9XW", page_body("<P>Search Results: VK9XWZ<BR>x<BR>W1WRONG<BR></P>\r\n"));
    route("JA1ABC", fixture_page("sjis.htm"));
    route("E404", status_only(404));
    route("E500", status_only(500));
}

TEST_F(WebMngWindow, EnterInTheCallBoxShowsManagerAndStatus) {
    serve_look_rows(server);
    Wavecart& w = window();
    for (const LookRow& r : kLookRows) {
        SCOPED_TRACE(r.what);
        // A stale page naming a manager lies where the page goes.
        test::write_file(folder.prog() / "DX_call.htm",
                         "Search Results: " + std::string(r.call) + "<BR>x<BR>W9STALE\r\n");
        w.Text2->setText(QString::fromUtf8(r.call));
        QTest::keyClick(w.Text2, Qt::Key_Return);
        EXPECT_EQ(w.Text1->text(), u(r.call));
        EXPECT_EQ(w.Label33->text(), u(r.call));
        expect_colour(w.Label33, 2);
        EXPECT_EQ(w.Label34->text(), u(r.manager));
        EXPECT_EQ(w.Label45->text(), u(r.status));
        expect_colour(w.Label45, r.colour);
        EXPECT_EQ(w.Label28->text(), u("Mngテキスト ： "));
        EXPECT_EQ(w.Label30->text(), u("Set MNG : "));
        expect_colour(w.Label30, 9);
        EXPECT_TRUE(w.Label31->text().isEmpty());
        EXPECT_TRUE(w.Label32->text().isEmpty());
        const bool failed = std::string(r.status).find("失 敗") != std::string::npos;
        EXPECT_EQ(w.mng_last_failed, failed);
        if (failed) {
            EXPECT_FALSE(std::filesystem::exists(folder.prog() / "DX_call.htm"));
        }
    }
    // Each Enter asked once.
    EXPECT_EQ(server.requests().size(), std::size(kLookRows));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(WebMngWindow, SubmitShowsOnlyManagerAndStatus) {
    serve_look_rows(server);
    Wavecart& w = window();
    for (const LookRow& r : kLookRows) {
        SCOPED_TRACE(r.what);
        w.Label34->clear();
        w.Label33->setText("unchanged");
        w.Text1->clear();
        w.Text2->setText(QString::fromUtf8(r.call));
        w.cmdSubmit->click();
        EXPECT_EQ(w.Label34->text(), u(r.manager));
        EXPECT_EQ(w.Label45->text(), u(r.status));
        expect_colour(w.Label45, r.colour);
        EXPECT_EQ(w.Label33->text(), "unchanged");
        EXPECT_TRUE(w.Text1->text().isEmpty());
    }
    EXPECT_EQ(server.requests().size(), std::size(kLookRows));
}

TEST_F(WebMngWindow, TheCallBoxHoldsTrimmedUpperCaseWithTheCaretAtItsEnd) {
    Wavecart& w = window();
    w.Text2->setText("  ja1abc/p  ");
    EXPECT_EQ(w.Text2->text(), "JA1ABC/P");
    EXPECT_EQ(w.Text2->cursorPosition(), 8);
    w.Text2->clear();
    // Typed key by key: each blank at an end goes at once, each letter turns upper case.
    QTest::keyClicks(w.Text2, " vk9xy ");
    EXPECT_EQ(w.Text2->text(), "VK9XY");
    EXPECT_EQ(w.Text2->cursorPosition(), 5);
    // Enter looks up that text.
    serve("VK9XY", fixture_page("none.htm"));
    QTest::keyClick(w.Text2, Qt::Key_Return);
    EXPECT_EQ(server.hits("/qsl/qsl2_2.asp?call=VK9XY"), 1);
}

TEST_F(WebMngWindow, NoAddressSetSaysSoAndAsksNothing) {
    serve_look_rows(server);
    Wavecart& w = window();
    st.settings.qsl_route_url.clear();
    w.Text2->setText("VK9XY");
    QTest::keyClick(w.Text2, Qt::Key_Return);
    EXPECT_EQ(w.Label45->text(), u("取 得 失 敗 : 検索先のアドレスが設定されていません"));
    expect_colour(w.Label45, 12);
    w.cmdSubmit->click();
    EXPECT_EQ(w.Label45->text(), u("取 得 失 敗 : 検索先のアドレスが設定されていません"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebMngWindow, TheIntervalBoxListsOneToTenAndKeepsTheSetting) {
    Wavecart& w = window();
    ASSERT_EQ(w.Combo1->count(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w.Combo1->itemText(i), QString::number(i + 1));
    EXPECT_EQ(w.Combo1->currentText(), "2");
    EXPECT_EQ(st.settings.GetMng_Interval, "2");
}

// The log's six contacts: JA1ABC twice (its page is 404), DL1ABC (master DL5MGR, page
// DL9WEB), JA2WKB (worked before: "N", looked up only with Check22), JA3POR/1 (page JA3MGR)
// and JA4MM/MM (page without a manager).
TEST_F(WebMngWindow, ConvertLooksUpEachEligibleContactOnce) {
    serve("JA1ABC", status_only(404));
    serve("DL1ABC", page_body("<P>Search Results: DL1ABC<BR>route<BR> DL9WEB direct<BR></P>\r\n"));
    serve("JA2WKB", page_body("<P>Search Results: JA2WKB<BR>route<BR>JA2MGR<BR></P>\r\n"));
    serve("JA3POR/1", page_body("<P>Search Results: JA3POR/1<BR>route<BR>JA3MGR<BR></P>\r\n"));
    serve("JA4MM/MM", page_body("<P>Search Results: JA4MM/MM<BR>none</P>\r\n"));
    Wavecart& w = window();
    auto t = std::chrono::steady_clock::time_point{};
    w.web_clock = [&t] { return t += std::chrono::seconds(20); };
    ui.choose_files({path_text(folder.log("cq6.all"))});
    w.mnuOpen->trigger();
    set_value(w.Check18, 1);

    struct Row {
        int option10;
        int check22;
        const char* dl1abc;  // the manager DL1ABC's line carries
    };
    const Row rows[] = {{0, 0, "@DL9WEB"}, {1, 0, "@DL5MGR"}, {2, 0, "@DL9WEB"},
                        {0, 1, "@DL9WEB"}, {1, 1, "@DL5MGR"}, {2, 1, "@DL9WEB"}};
    size_t asked = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "Option10 " << r.option10 << " Check22 " << r.check22);
        select(w.Option10, r.option10);
        set_value(w.Check22, r.check22);
        ASSERT_TRUE(w.cmdStart->isEnabled());
        w.cmdStart->click();
        for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
        ui.boxes.clear();
        const size_t now = server.requests().size();
        EXPECT_EQ(now - asked, r.check22 ? 6u : 5u);
        asked = now;
        const std::string hn = test::read_file(st.input.out_name_ham_n);
        const size_t dl = hn.find("\"DL1ABC\"");
        ASSERT_NE(dl, std::string::npos);
        EXPECT_EQ(hn.substr(dl, hn.find('\n', dl) - dl).find(r.dl1abc) != std::string::npos, true)
            << hn.substr(dl, hn.find('\n', dl) - dl);
        // The two 404 contacts are counted apart.
        EXPECT_EQ(w.lblShori->text(), u("　処理終了　(Web MNG 取得失敗 2 件)"));
        expect_colour(w.lblShori, 12);
    }
    EXPECT_EQ(server.hits("/qsl/qsl2_2.asp?call=JA1ABC"), 12);
    EXPECT_EQ(server.hits("/qsl/qsl2_2.asp?call=JA2WKB"), 3);

    // The look-up file of the last run with Option10 "web only" and without Check22.
    select(w.Option10, 0);
    set_value(w.Check22, 0);
    w.cmdStart->click();
    const std::string header = path_text(st.input.in_name) + "\r\n2024/03/10 08:30:15\r\n\r\n";
    EXPECT_EQ(test::read_file(st.input.Get_Mng_result_name),
              header + test::read_file(test::fixture("web_mng/convert_mng_rslt.txt")));
}

// Counts the paint events of every widget, and each change of a line edit it watches.
class ScreenWork : public QObject {
public:
    void watch(QLineEdit* e) {
        connect(e, &QLineEdit::textChanged, this, [this] { ++text_changes; });
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(o, e);
    }
    int paints = 0;
    int text_changes = 0;
};

// With no search page address no look-up can be made, so the Convert skips the step: no
// request and no pause; each eligible contact is counted as not looked up, with its block in
// the result file as a failed look-up; the MNG tab says so once, and no contact costs a
// yield, a repaint or a call box change more than a Convert without the option.
TEST_F(WebMngWindow, ConvertWithoutAnAddressMakesNoPause) {
    st.settings.qsl_route_url.clear();
    ini::ini_write_cfg(st);
    Wavecart& w = window();
    w.show();
    int clock_reads = 0;
    auto t = std::chrono::steady_clock::time_point{};
    w.web_clock = [&] {
        ++clock_reads;
        return t += std::chrono::seconds(20);
    };
    ui.choose_files({path_text(folder.log("cq6.all"))});
    w.mnuOpen->trigger();
    QCoreApplication::processEvents();

    ScreenWork work;
    work.watch(w.Text1);
    work.watch(w.Text2);
    qApp->installEventFilter(&work);
    struct Run {
        long yields;
        int paints, text_changes;
    };
    auto convert = [&](int check18) {
        set_value(w.Check18, check18);
        QCoreApplication::processEvents();
        const long yields = ui.yields;
        work.paints = work.text_changes = 0;
        w.cmdStart->click();
        for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
        ui.boxes.clear();
        const Run r{ui.yields - yields, work.paints, work.text_changes};
        QCoreApplication::processEvents();
        return r;
    };
    const Run off = convert(0);
    EXPECT_EQ(w.lblShori->text(), u("　処理終了"));
    const Run on = convert(1);
    qApp->removeEventFilter(&work);

    EXPECT_EQ(clock_reads, 0);
    EXPECT_TRUE(server.requests().empty());
    // JA2WKB, worked before, is marked "N" and not counted; the other five are.
    EXPECT_EQ(w.lblShori->text(), u("　処理終了　(Web MNG 取得失敗 5 件)"));
    expect_colour(w.lblShori, 12);
    EXPECT_EQ(w.Label45->text(), u("取 得 失 敗 : 検索先のアドレスが設定されていません"));
    EXPECT_TRUE(w.Label33->text().isEmpty());
    EXPECT_TRUE(w.Text2->text().isEmpty());
    EXPECT_EQ(on.yields, off.yields);
    EXPECT_EQ(on.paints, off.paints);
    EXPECT_EQ(on.text_changes, 0);

    // The result file: its header, then one block per counted contact in log order.
    auto block = [](const char* call, const char* file_text) {
        return std::string("Searching for : ") + call +
               "\r\nMNG           : (取得失敗: 検索先のアドレスが設定されていません)\r\n"
               "Date          : \r\nSource        : \r\nMng ﾃ ｷ ｽ ﾄ   : " +
               file_text + "\r\nWEB検索のみを使用する\r\nSet MNG       : \r\n\r\n";
    };
    const std::string expected = path_text(st.input.in_name) + "\r\n2024/03/10 08:30:15\r\n\r\n" +
                                 block("JA1ABC", "") + block("DL1ABC", "DL5MGR") + block("JA3POR/1", "") +
                                 block("JA4MM/MM", "") + block("JA1ABC", "");
    EXPECT_EQ(test::read_file(st.input.Get_Mng_result_name), utf8_to_cp932(expected));
}

}  // namespace
}  // namespace wavecart
