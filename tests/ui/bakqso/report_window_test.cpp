// The worked-before report window and the main window's button that opens it.
#include "core/frame/file_date.h"
#include "ui/dialogs/frm_check_bak_qso_mas.h"
#include "tests/ui/options/options_fixture.h"

#include <QMenuBar>
#include <QTableWidget>

namespace wavecart::test {
namespace {

// Gives every test a main window, an empty temporary folder and a one-byte database with a fixed
// date, so the expected cells can be written out literally.
class ReportWindow : public OptionsWindow {
protected:
    void SetUp() override {
        OptionsWindow::SetUp();
        w = load();
        // The report looks for the bak_qso.mas files here, and its title shows this path.
        st.temp_path = dir.path() / "Temp_Files";
        fs::create_directories(st.temp_path);
        db = dir.path() / "Hamlog" / "Hamlog.hdb";
        fs::create_directories(db.parent_path());
        write_file(db, "x");
        st.settings.hamlog_hdb_dir = db.string();
        // This date comes back in row 0 as 2024/02/03 04:05:06.
        set_file_date(db, DateTime{2024, 2, 3, 4, 5, 6});
        w->Option01(0)->setText("Hamlog.hdb");
    }
    void TearDown() override {
        set_file_date(db, std::nullopt);
        OptionsWindow::TearDown();
    }
    // Goes through the main window's button as a user would. The result is null when no report
    // window is loaded.
    frmCheck_bak_qso_mas* open() {
        w->cmdCheck_bak_qso_mas->click();
        return forms.find<frmCheck_bak_qso_mas>();
    }
    // The cell must have been filled, since QTableWidget::item gives null for one that was never
    // set.
    std::string cell(frmCheck_bak_qso_mas* r, int row, int col) {
        return r->Grid1->item(row, col)->text().toStdString();
    }
    Wavecart* w = nullptr;
    fs::path db;
};

// Row 0 names the database, row 1 holds the headings, rows 2 to 4 are the three masters and row 5
// has an empty first cell. A master that does not exist reads as size 0 and count 0.
TEST_F(ReportWindow, NoMasterBuiltYet) {
    auto* r = open();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle().toStdString(),
              " bak_qso.mas 確認 ：\u3000" + (dir.path() / "Temp_Files").string() + "/bak_qso_mas*");
    EXPECT_EQ(r->Grid1->rowCount(), 6);
    EXPECT_EQ(r->Grid1->columnCount(), 2);
    EXPECT_EQ(cell(r, 0, 0), "\u3000参照元ファイル名");
    EXPECT_EQ(cell(r, 0, 1), " Hamlog.hdb    ( 2024/02/03 04:05:06 )");
    EXPECT_EQ(cell(r, 1, 1), "\u3000  ファイル名 \u3000 | \u3000サイズ  | \u3000件数  ");
    EXPECT_EQ(cell(r, 2, 0), "\u3000Q S O   済みの局");
    EXPECT_EQ(cell(r, 2, 1), "  bak_qso.mas1_p ｜        0 ｜      0");
    EXPECT_EQ(cell(r, 3, 1), "  bak_qso.mas2_p ｜        0 ｜      0");
    EXPECT_EQ(cell(r, 4, 1), "  bak_qso.mas3_p ｜        0 ｜      0");
    EXPECT_EQ(cell(r, 5, 0), "");
}

TEST_F(ReportWindow, SizesAndCountsOfTheMasters) {
    // Three calls and the closing line, each ending in CR LF (13 + 15 + 15 + 15 bytes): 3 calls.
    write_file(st.temp_path / "bak_qso.mas2_p", "\"JA1A\",\"E2\"\r\n\"YYYYYY\",\"E2\"\r\n\"ZZZZZZ\",\"E2\"\r\nZZZ/ZZZZZZ,E2\r\n");
    auto* r = open();
    // The file has four lines, but the closing one is not a call, so the count is 3. The master
    // beside it, which was not written, stays at 0.
    EXPECT_EQ(cell(r, 3, 1), "  bak_qso.mas2_p ｜       58 ｜      3");
    EXPECT_EQ(cell(r, 2, 1), "  bak_qso.mas1_p ｜        0 ｜      0");
}

// The window must still open without the file, with a notice in place of the date.
TEST_F(ReportWindow, ADatabaseThatIsGoneStillOpens) {
    set_file_date(db, std::nullopt);
    fs::remove(db);
    auto* r = open();
    EXPECT_EQ(cell(r, 0, 1), " Hamlog.hdb    ( ファイルがありません )");
}

TEST_F(ReportWindow, ClickNamesTheMasterOfItsRowOnly) {
    write_file(st.temp_path / "bak_qso.mas2_p", "ZZZ/ZZZZZZ,E2\r\n");
    auto* r = open();
    // Cleared first so that a name left from earlier cannot be taken for the effect of a click.
    st.main.disp_name.clear();
    for (int row : {0, 1, 5}) {
        r->Grid1_Click(row);
        EXPECT_TRUE(st.main.disp_name.empty()) << row;
    }
    r->Grid1_Click(3);
    EXPECT_EQ(st.main.disp_name, st.temp_path / "bak_qso.mas2_p");
    // The third master was never written here, yet its row still gives its path: the click does
    // not depend on the file being there.
    r->Grid1_Click(4);
    EXPECT_EQ(st.main.disp_name, st.temp_path / "bak_qso.mas3_p");
}

// The cell shows the bare file name, and the tip adds the full path. The label beside it and the
// master rows have none.
TEST_F(ReportWindow, ToolTipOnlyOverTheDatabase) {
    auto* r = open();
    EXPECT_EQ(r->tool_tip_for(0, 1).toStdString(), db.string());
    EXPECT_TRUE(r->tool_tip_for(0, 0).isEmpty());
    EXPECT_TRUE(r->tool_tip_for(2, 1).isEmpty());
}

TEST_F(ReportWindow, OpenOnceBackClosesAndSizeIsCapped) {
    auto* r = open();
    EXPECT_EQ(open(), r);  // a second click brings the same window forward
    // No larger than 5985 x 2325 twips, or the whole report where the font is wider.
    const QSize cap = QSize(5985 * r->logicalDpiX() / 1440, 2325 * r->logicalDpiY() / 1440).expandedTo(r->needed_size());
    // A twip is 1/1440 inch, so at 96 dpi the limit is 399 x 155 pixels unless the report needs
    // more. The request is far above that and must be cut down to it.
    r->resize(2000, 2000);
    EXPECT_EQ(r->size(), cap);
    r->mnuBack->trigger();
    EXPECT_EQ(forms.find<frmCheck_bak_qso_mas>(), nullptr);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(ReportWindow, HelpMessage) {
    auto* r = open();
    ui.answer(vbOK);
    r->mnuHelp->trigger();
    ASSERT_EQ(ui.boxes.size(), 1u);
    const ShownBox& b = ui.boxes[0];
    EXPECT_EQ(b.title, " \u3000\u3000\u3000\u3000bak_qso.mas 関係ファイルの確認の説明");
    EXPECT_EQ(b.icon, vbInformation);
    // rfind from position 0 compared with 0 tests for a prefix, so the long help text is checked
    // by its start, one passage and its end.
    EXPECT_EQ(b.text.rfind("同一行の３種類の各ファイルのサイズ、件数は同じが正常です。\r\n\r\nbak_qso_mas_name1_p", 0), 0u);
    EXPECT_NE(b.text.find("表示されています。\r\n\r\n\r\n参照元ファイルが  ( 使用しない ) では無いにも"), std::string::npos);
    // The report goes by the read-me that lies in the program folder.
    const std::string tail = "宛先 ：\u3000Readme.txt の「不具合の連絡」をご覧ください\r\n\r\n";
    // Guards the subtraction below, which would wrap around if the text were shorter than the
    // tail.
    ASSERT_GE(b.text.size(), tail.size());
    EXPECT_EQ(b.text.substr(b.text.size() - tail.size()), tail);
}

}  // namespace
}  // namespace wavecart::test
