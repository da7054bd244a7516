// The download window against a local web server, on a starter program folder: the archive
// name read from the index page when the window opens, Start fetching the ticked items with
// their statuses, the unpacking of cty.dat, and every failure (a hostile index page, a 404,
// a truncated archive, a hostile archive, an error page served as a state list, an address
// not set) leaving the old files as they were. Opened by start-up, closing the window ends
// the program; opened from the menu, it closes back to the main window.
#include "core/frame/paths.h"
#include "core/run/required_files.h"
#include "tests/support/files.h"
#include "tests/support/http_server.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/starter_program.h"
#include "tests/support/zip_writer.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_download.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

using namespace wavecart;
using wavecart::test::Program;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::TestHttpServer;
using wavecart::test::TestResponse;
using wavecart::test::write_file;
using wavecart::test::write_zip;
using wavecart::test::ZipEntry;

namespace {

QString u(const std::string& s) { return QString::fromStdString(s); }

const std::string kDone = "完 了";
// How Label5 names an item before its reason.
const std::string kCtyItem = "CTY ．dat　";
const std::string kArdxItem = "ARDX ．dat　";
const std::string kArrl10Item = "ARRL10 ．dat　";
const std::string kFailed = "失 敗";

// The index page as the site writes it, with bare LF line ends.
const std::string kIndex =
    "<html>\n<head><title>Country files</title></head>\n<body>\n<dl>\n<dt><a href=\"download/cty-3423.zip\">cty.zip</a></dt>\n"
    "<dd>Big CTY, 3 March</dd>\n</dl>\n</body>\n</html>\n";
const std::string kServedCty =
    "Served Land:              14:  27:  EU:   50.00:   -10.00:    -1.0:  QS:\r\n    QS,QT;\r\n";
const std::string kServedArdx = "ARDX.DAT  served\r\nAlabama\r\nAL;\r\nend of file ardx.dat\r\n";
const std::string kServedArrl10 = "ARRL10.DAT  served\r\nAlabama\r\nAL;\r\nend of file arrl10.dat\r\n";
const std::string kErrorBox =
    "エラーが発生しました。\r\n接続先のアドレス、ファイル名に変更の\r\n可能性があります。確認してから別途、\r\n各自で入手して下さい。";

std::string zip_bytes(const std::vector<ZipEntry>& entries) {
    TempDir t;
    write_zip(t / "a.zip", entries);
    return read_file(t / "a.zip");
}

// The country-file site and the contest logger's data page, both on one local server.
struct Site {
    TestHttpServer server;
    Site() {
        server.route("/cty/", TestResponse(200, kIndex));
        server.route("/cty/download/cty-3423.zip", TestResponse(200, zip_bytes({{"cty.dat", kServedCty}}), "application/zip"));
        server.route("/~op/zlog/dx/ardx.dat", TestResponse(200, kServedArdx, "text/plain"));
        server.route("/~op/zlog/dx/arrl10.dat", TestResponse(200, kServedArrl10, "text/plain"));
    }
};

// The starter folder with the internet option on and the two addresses set.
void go_online(Program& p, const Site& site, bool cty_site = true, bool zlog_dx = true) {
    p.set_config("inet_flag=NO", "inet_flag=OK\r\ncty_site_url=" + (cty_site ? site.server.url("/") : std::string()) +
                                     "\r\nzlog_dx_url=" + (zlog_dx ? site.server.url("/~op") : std::string()));
}

// The files of the folder whose names show a download or an unpacking left something behind.
std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.find(".part") != std::string::npos || n.find(".download") != std::string::npos || n.rfind("cty_dat", 0) == 0)
            out.push_back(n);
    }
    return out;
}

// The reference files as they stand, to compare after a failure.
struct Files {
    std::string cty, ardx, arrl10;
    explicit Files(const fs::path& P)
        : cty(read_file(P / "cty.dat")), ardx(read_file(P / "ARDX.DAT")), arrl10(read_file(P / "ARRL10.DAT")) {}
    bool operator==(const Files&) const = default;
};

void expect_status(const QLabel* l, const std::string& caption, int colour, const std::string& tip = {}) {
    EXPECT_EQ(l->text(), u(caption)) << l->objectName().toStdString();
    EXPECT_EQ(fore(l), palette_colour(colour)) << l->objectName().toStdString();
    EXPECT_EQ(l->toolTip(), u(tip)) << l->objectName().toStdString();
}

// The main window up on a complete starter folder, then the download window from its menu.
frmDownLoad* open_from_menu(Program& p) {
    EXPECT_TRUE(p.start());
    Wavecart* w = p.forms.find<Wavecart>();
    EXPECT_TRUE(w && w->isVisible());
    w->mnuDownload->trigger();
    frmDownLoad* dl = p.forms.find<frmDownLoad>();
    EXPECT_TRUE(dl && dl->isVisible());
    return dl;
}

TEST(DownloadWindow, OpenedAtStartUpFetchesUnpacksAndTheNextStartFindsTheCountryFile) {
    Program p;
    Site site;
    fs::remove(p.P / "cty.dat");
    go_online(p, site);
    p.ui.answer(vbYes);
    ASSERT_TRUE(p.start());
    frmDownLoad* dl = p.forms.find<frmDownLoad>();
    ASSERT_TRUE(dl && dl->isVisible());

    // Opening read the archive's name from the index page.
    EXPECT_EQ(site.server.hits("/cty/"), 1);
    EXPECT_EQ(dl->Label2->text(), u(site.server.url("/cty/cty-3423.zip")));
    EXPECT_FALSE(dl->Command4->isEnabled());
    // The items that installed Windows programs are there, disabled, and say why.
    for (QWidget* w : std::initializer_list<QWidget*>{dl->Check1, dl->Check2, dl->Check3, dl->Command1, dl->Command2,
                                                      dl->Command3}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(kNotNeededHere)) << w->objectName().toStdString();
    }
    EXPECT_EQ(value(dl->Check2), 1);
    EXPECT_TRUE(dl->cmdStart->isEnabled());

    dl->cmdStart->click();

    EXPECT_TRUE(p.ui.boxes.size() == 1u);  // the start-up's question only
    for (QLabel* l : {dl->Label11, dl->Label13, dl->Label15}) expect_status(l, kDone, 9);
    for (QLabel* l : {dl->Label1, dl->Label4, dl->Label8, dl->Label5}) EXPECT_EQ(l->text(), "");
    EXPECT_TRUE(dl->Command4->isEnabled());
    EXPECT_TRUE(dl->cmdStart->isEnabled());
    EXPECT_EQ(site.server.requests(), (std::vector<std::string>{"/cty/", "/cty/", "/cty/download/cty-3423.zip",
                                                                "/~op/zlog/dx/ardx.dat", "/~op/zlog/dx/arrl10.dat"}));
    EXPECT_EQ(read_file(p.P / "cty-3423.zip"), zip_bytes({{"cty.dat", kServedCty}}));
    // The state lists replace the files already there, under the names they have.
    EXPECT_EQ(read_file(p.P / "ARDX.DAT"), kServedArdx);
    EXPECT_EQ(read_file(p.P / "ARRL10.DAT"), kServedArrl10);
    EXPECT_FALSE(fs::exists(p.P / "ARDX.dat"));
    EXPECT_FALSE(fs::exists(p.P / "cty.dat"));

    p.ui.answer(vbOK);
    dl->Command4->click();
    ASSERT_EQ(p.ui.boxes.size(), 2u);
    EXPECT_EQ(p.ui.boxes[1].text, "cty.dat の解凍・コピーに成功しました。");
    EXPECT_EQ(p.ui.boxes[1].title, "Succeeded!!");
    EXPECT_EQ(read_file(p.P / "cty.dat"), kServedCty);
    EXPECT_EQ(missing_zlog_data_files(p.st).count, 0);
    EXPECT_TRUE(leftovers(p.P).empty());

    // Opened by start-up, its end button ends the program.
    EXPECT_THROW(dl->cmdOK_Click(), ProgramEnded);
    p.st.program_lock.release();  // its process, and the folder's lock with it, are gone

    ScriptedUi ui2;
    AppState st2(ui2);
    Forms forms2(st2);
    connect_windows(forms2);
    Main(st2, p.P);
    EXPECT_TRUE(ui2.boxes.empty());
    ASSERT_NE(forms2.find<Wavecart>(), nullptr);
    EXPECT_TRUE(forms2.find<Wavecart>()->isVisible());
    forms2.unload_all();
}

// One failing item: what the server does, the boxes ticked, the item's status label, the
// reason it gives, and what Label5 shows when the window opened.
struct Failure {
    const char* what;
    std::function<void(Site&)> serve;
    bool cty_site = true;
    bool zlog_dx = true;
    std::vector<const char*> ticked;
    const char* status;          // the failing item's status label
    std::string reason;          // its tool tip, and its line on Label5 after the run
    std::string on_open;         // Label5 when the window opened: why items cannot be fetched
    std::vector<std::string> requests;
};

class FailingItem : public testing::TestWithParam<Failure> {};

TEST_P(FailingItem, LeavesTheOldFilesAndSaysWhyThenClosesBackToTheMainWindow) {
    const Failure& c = GetParam();
    Program p;
    Site site;
    c.serve(site);
    go_online(p, site, c.cty_site, c.zlog_dx);
    const Files before(p.P);
    QPointer<frmDownLoad> dl = open_from_menu(p);
    ASSERT_TRUE(dl);
    EXPECT_EQ(dl->Label5->text(), u(c.on_open));
    EXPECT_EQ(dl->Label11->text(), "");
    // The archive's address with the name read, or without a name the page would not give.
    const bool no_cty_name = c.on_open.rfind(kCtyItem, 0) == 0;
    const std::string name = no_cty_name ? "" : "cty-3423.zip";
    EXPECT_EQ(dl->Label2->text().toStdString(), c.cty_site ? site.server.url("/cty/") + name : std::string());
    for (const char* name : c.ticked) set_value(dl->findChild<QCheckBox*>(name), 1);
    p.ui.answer(vbOK);

    dl->cmdStart->click();

    ASSERT_EQ(p.ui.boxes.size(), 1u);
    EXPECT_EQ(p.ui.boxes[0].text, kErrorBox);
    EXPECT_EQ(p.ui.boxes[0].title, "\u3000\u3000エラーが発生しました！");
    EXPECT_EQ(p.ui.boxes[0].buttons, vbOKCancel);
    EXPECT_EQ(p.ui.boxes[0].icon, vbCritical);
    ASSERT_TRUE(dl);  // unloaded, not yet destroyed
    expect_status(dl->findChild<QLabel*>(c.status), kFailed, 12, c.reason);
    // The reason stays in view on Label5 under the error message.
    const std::string item = std::string(c.status) == "Label11" ? kCtyItem : std::string(c.status) == "Label13" ? kArdxItem : kArrl10Item;
    expect_status(dl->Label5, item + c.reason, 12);
    EXPECT_FALSE(p.forms.is_loaded<frmDownLoad>());
    Forms::destroy_unloaded();
    EXPECT_TRUE(p.visible<Wavecart>());
    EXPECT_FALSE(p.ui.ended);

    EXPECT_EQ(site.server.requests(), c.requests);
    EXPECT_TRUE(Files(p.P) == before);
    EXPECT_FALSE(fs::exists(p.P / "cty-3423.zip"));
    EXPECT_TRUE(leftovers(p.P).empty());
}

const std::string kRefusedDotDot = "ページの書庫名を使いません：download/cty-../x.zip";
const std::string kRefusedHost = "ページの書庫名を使いません：http://other.example/x.zip<!-- <a href=download/cty- -->";
const std::string kNoAddress = "アドレスが設定されていません";

INSTANTIATE_TEST_SUITE_P(
    Items, FailingItem,
    testing::Values(
        Failure{"index_names_a_parent_folder",
                [](Site& s) { s.server.route("/cty/", TestResponse(200, "<dt><a href=\"download/cty-../x.zip\">cty.zip</a></dt>\n")); },
                true, true, {"Check5"}, "Label11", kRefusedDotDot, kCtyItem + kRefusedDotDot, {"/cty/", "/cty/"}},
        Failure{"index_names_another_host",
                [](Site& s) {
                    s.server.route("/cty/", TestResponse(200, "<dt><a href=\"http://other.example/x.zip\">cty.zip</a></dt>"
                                                              "<!-- <a href=download/cty- -->\r\n"));
                },
                true, true, {"Check5"}, "Label11", kRefusedHost, kCtyItem + kRefusedHost, {"/cty/", "/cty/"}},
        Failure{"archive_not_found",
                [](Site& s) { s.server.route("/cty/download/cty-3423.zip", TestResponse(404, "<html>Not Found</html>")); },
                true, true, {"Check5"}, "Label11", "HTTP 404", "", {"/cty/", "/cty/", "/cty/download/cty-3423.zip"}},
        Failure{"archive_truncated",
                [](Site& s) {
                    TestResponse r(200, zip_bytes({{"cty.dat", std::string(20000, 'x')}}), "application/zip");
                    r.truncate = true;
                    s.server.route("/cty/download/cty-3423.zip", r);
                },
                true, true, {"Check5"}, "Label11", "受信が途中で切れました", "", {"/cty/", "/cty/", "/cty/download/cty-3423.zip"}},
        Failure{"archive_is_an_html_page",
                [](Site& s) { s.server.route("/cty/download/cty-3423.zip", TestResponse(200, "<html><body>moved</body></html>")); },
                true, true, {"Check5"}, "Label11", "ZIP 書庫ではない内容のため使いません", "",
                {"/cty/", "/cty/", "/cty/download/cty-3423.zip"}},
        Failure{"html_served_as_ardx",
                [](Site& s) {
                    s.server.route("/~op/zlog/dx/ardx.dat",
                                   TestResponse(200, "<!DOCTYPE html>\r\n<html><body>\r\n<p>Sorry;</p>\r\n</body></html>\r\n"));
                },
                true, true, {"Check6"}, "Label13", "ARDX.DAT の形ではない内容のため使いません", "",
                {"/cty/", "/~op/zlog/dx/ardx.dat"}},
        Failure{"country_site_not_set", [](Site&) {}, false, true, {"Check5"}, "Label11", kNoAddress, kCtyItem + kNoAddress, {}},
        Failure{"data_page_not_set", [](Site&) {}, true, false, {"Check7"}, "Label15", kNoAddress,
                kArdxItem + kNoAddress + "\n" + kArrl10Item + kNoAddress, {"/cty/"}}),
    [](const testing::TestParamInfo<Failure>& i) { return std::string(i.param.what); });

// A failing item does not stop the items after it.
TEST(DownloadWindow, TheOtherItemsStillRunAfterAFailure) {
    Program p;
    Site site;
    site.server.route("/~op/zlog/dx/ardx.dat", TestResponse(404, "gone"));
    go_online(p, site);
    frmDownLoad* dl = open_from_menu(p);
    for (QCheckBox* b : {dl->Check5, dl->Check6, dl->Check7}) set_value(b, 1);
    p.ui.answer(vbCancel);
    QPointer<frmDownLoad> guard(dl);
    dl->cmdStart->click();
    ASSERT_TRUE(guard);
    expect_status(dl->Label11, kDone, 9);
    expect_status(dl->Label13, kFailed, 12, "HTTP 404");
    expect_status(dl->Label15, kDone, 9);
    EXPECT_EQ(read_file(p.P / "ARRL10.DAT"), kServedArrl10);
    EXPECT_NE(read_file(p.P / "ARDX.DAT"), "gone");
    ASSERT_EQ(p.ui.boxes.size(), 1u);
    Forms::destroy_unloaded();
    EXPECT_TRUE(p.visible<Wavecart>());
}

// An archive that arrived whole but holds a way out of the folder or a link: the download
// is done, the unpacking refuses it and cty.dat stays as it was.
TEST(DownloadWindow, AHostileArchiveIsNotUnpacked) {
    const struct {
        std::vector<ZipEntry> entries;
        std::string message;
    } cases[] = {
        {{{"../cty.dat", "evil\r\n"}},
         "cty.dat の解凍・コピーに失敗しました。Error Code:0x2\r\n危険な項目（\"..\"、絶対パス、リンク）を含む書庫は使いません"
         "（unsafe entry name: ../cty.dat）"},
        {{{"cty.dat", "/etc/passwd", ZipEntry::Symlink}},
         "cty.dat の解凍・コピーに失敗しました。Error Code:0x2\r\n危険な項目（\"..\"、絶対パス、リンク）を含む書庫は使いません"
         "（link entry: cty.dat）"},
    };
    for (const auto& c : cases) {
        Program p;
        Site site;
        site.server.route("/cty/download/cty-3423.zip", TestResponse(200, zip_bytes(c.entries), "application/zip"));
        go_online(p, site);
        const Files before(p.P);
        frmDownLoad* dl = open_from_menu(p);
        set_value(dl->Check5, 1);
        dl->cmdStart->click();
        expect_status(dl->Label11, kDone, 9);
        ASSERT_TRUE(dl->Command4->isEnabled());
        p.ui.answer(vbOK);
        dl->Command4->click();
        ASSERT_EQ(p.ui.boxes.size(), 1u);
        EXPECT_EQ(p.ui.boxes[0].text, c.message);
        EXPECT_EQ(p.ui.boxes[0].title, "Failed");
        EXPECT_EQ(p.ui.boxes[0].icon, vbCritical);
        EXPECT_TRUE(Files(p.P) == before);
        EXPECT_FALSE(fs::exists(p.tmp.path().parent_path() / "cty.dat"));
        EXPECT_TRUE(leftovers(p.P).empty());
    }
}

TEST(DownloadWindow, OpenedAtStartUpAFailedRunEndsTheProgram) {
    Program p;
    Site site;
    site.server.route("/~op/zlog/dx/ardx.dat", TestResponse(404, "gone"));
    fs::remove(p.P / "ARDX.DAT");
    go_online(p, site);
    p.ui.answer(vbYes);
    ASSERT_TRUE(p.start());
    frmDownLoad* dl = p.forms.find<frmDownLoad>();
    ASSERT_TRUE(dl && dl->isVisible());
    p.ui.answer(vbOK);
    EXPECT_THROW(dl->cmdStart_Click(), ProgramEnded);
    EXPECT_EQ(p.ui.boxes.size(), 2u);
    EXPECT_FALSE(fs::exists(p.P / "ARDX.DAT"));
    EXPECT_FALSE(fs::exists(p.P / "ARDX.dat"));
    EXPECT_NE(read_file(p.P / "Wavecart_posi.ini").find("[Position_frmDownLoad]"), std::string::npos);
}

TEST(DownloadWindow, WithTheInternetOptionOffNothingIsFetched) {
    Program p;
    Site site;
    p.set_config("inet_flag=NO", "inet_flag=NO\r\ncty_site_url=" + site.server.url("/"));
    // The menu is greyed while the option is off; the window is opened as the menu opens it.
    ASSERT_TRUE(p.start());
    p.st.main.dl_from_menu = "Wavecart";
    frmDownLoad* dl = p.forms.get<frmDownLoad>();
    dl->show();
    EXPECT_EQ(dl->Label2->text(), "");
    EXPECT_EQ(dl->Label11->text(), "");
    EXPECT_TRUE(dl->Command4->isEnabled());
    EXPECT_FALSE(dl->cmdStart->isEnabled());
    EXPECT_TRUE(site.server.requests().empty());
    dl->cmdOK->click();
    Forms::destroy_unloaded();
    EXPECT_FALSE(p.forms.is_loaded<frmDownLoad>());
    EXPECT_TRUE(p.visible<Wavecart>());
}

TEST(DownloadWindow, StartIsEnabledWhileAnItemThatCanServeIsTicked) {
    Program p;
    Site site;
    go_online(p, site);
    frmDownLoad* dl = open_from_menu(p);
    EXPECT_FALSE(dl->cmdStart->isEnabled());
    set_value(dl->Check2, 1);  // cannot serve here: counts as unticked
    EXPECT_FALSE(dl->cmdStart->isEnabled());
    dl->Label13->setText("x");
    set_value(dl->Check6, 1);
    EXPECT_TRUE(dl->cmdStart->isEnabled());
    EXPECT_EQ(dl->Label13->text(), "");
    set_value(dl->Check6, 0);
    EXPECT_FALSE(dl->cmdStart->isEnabled());
}

// The places of the six boxes in the window.
std::vector<QPoint> box_places(const frmDownLoad* dl) {
    std::vector<QPoint> out;
    for (const QCheckBox* b : {dl->Check1, dl->Check3, dl->Check2, dl->Check5, dl->Check6, dl->Check7})
        out.push_back(b->mapTo(dl, QPoint(0, 0)));
    return out;
}

// Label5's text fits the label, every line of it.
void expect_in_view(const QLabel* l) {
    const QSize need = l->fontMetrics().size(0, l->text());
    EXPECT_LE(need.width(), l->contentsRect().width()) << l->text().toStdString();
    EXPECT_LE(need.height(), l->contentsRect().height()) << l->text().toStdString();
    EXPECT_TRUE(l->isVisible());
}

// With the data page's address not set, the reason stays in view on Label5 when a box is
// ticked and after Start, and neither a tick nor a run moves a box.
TEST(DownloadWindow, TicksAndARunMoveNoBoxAndTheReasonStaysInView) {
    Program p;
    Site site;
    site.server.route("/cty/download/cty-3423.zip", TestResponse(404, "gone"));
    go_online(p, site, true, false);
    QPointer<frmDownLoad> dl = open_from_menu(p);
    ASSERT_TRUE(dl);
    QApplication::processEvents();
    const std::vector<QPoint> places = box_places(dl);
    const std::string reasons = kArdxItem + kNoAddress + "\n" + kArrl10Item + kNoAddress;
    expect_status(dl->Label5, reasons, 12);
    expect_in_view(dl->Label5);

    for (QCheckBox* b : {dl->Check6, dl->Check7, dl->Check5}) {
        set_value(b, 1);
        QApplication::processEvents();
        EXPECT_EQ(box_places(dl), places) << b->objectName().toStdString();
        expect_status(dl->Label5, reasons, 12);
        expect_in_view(dl->Label5);
    }

    p.ui.answer(vbOK);
    dl->cmdStart->click();
    ASSERT_TRUE(dl);  // unloaded, not yet destroyed
    QApplication::processEvents();
    expect_status(dl->Label11, kFailed, 12, "HTTP 404");
    expect_status(dl->Label13, kFailed, 12, kNoAddress);
    expect_status(dl->Label15, kFailed, 12, kNoAddress);
    EXPECT_EQ(box_places(dl), places);
    expect_status(dl->Label5, kCtyItem + "HTTP 404\n" + reasons, 12);
    const QSize need = dl->Label5->fontMetrics().size(0, dl->Label5->text());
    EXPECT_LE(need.width(), dl->Label5->contentsRect().width());
    EXPECT_LE(need.height(), dl->Label5->contentsRect().height());
    Forms::destroy_unloaded();
}

}  // namespace
