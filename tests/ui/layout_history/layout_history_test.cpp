// The layout history window and the item width window: reading history files of every
// shape, the three lists kept in step through deletions, applying a record to the main
// window, the rewrite with its header, widths chosen in the 14 lists and handed back, and
// records appended to the history (also while the history window is open).
#include "tests/ui/options/options_fixture.h"
#include "ui/dialogs/frm_ketasu.h"
#include "ui/dialogs/frm_rmk_rireki_sel.h"

#include <QLineEdit>
#include <QListWidget>

namespace wavecart {
namespace {

using namespace test;

class LayoutWindows : public OptionsWindow {
protected:
    fs::path history() const { return dir.path() / "Wavecart_Rireki.cfg"; }
    void use_history(const char* fixture_name) { fs::copy_file(fixture("layout_history/" + std::string(fixture_name)), history()); }
    frmRmk_Rireki_sel* open_history() {
        load()->cmdRireki_Click();
        return forms.find<frmRmk_Rireki_sel>();
    }
    static QString row1(Wavecart* w) {
        QString out;
        for (int i = 0; i < 12; ++i) out += w->lblRmks1(i)->text() + ",";
        return out;
    }
};

TEST_F(LayoutWindows, OneRecordOpensSelectedAndShownWithAnEmptySaveNameLabel) {
    use_history("one.cfg");
    frmRmk_Rireki_sel* h = open_history();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->List1->count(), 1);
    EXPECT_EQ(h->List1->currentRow(), 0);
    EXPECT_EQ(h->List3->currentRow(), 0);
    EXPECT_EQ(h->List1->item(0)->text(), "Contest A");
    EXPECT_EQ(h->List2->item(0)->text(), "MNG   $DX   Rmks1 Zone  IOTA  " + QString(42, ' '));
    EXPECT_TRUE(h->lblHozon_Rmks->text().isEmpty());
    EXPECT_EQ(h->Label5[0]->text(), "MNG");
    EXPECT_EQ(h->Label7[0]->text(), "6");
    EXPECT_EQ(h->Label7[3]->text(), "3");
    EXPECT_EQ(h->Label7[5]->text(), "");  // a width beside an empty place is not shown
    EXPECT_EQ(h->Label6[1]->text(), "memo=");
    EXPECT_EQ(h->Label8[0]->text(), "9");
    h->List_Click(0);
    EXPECT_EQ(h->lblHozon_Rmks->text(), "Contest A");
}

// Without its history file the window cannot open: the box says so in words the user can
// read, and the program ends.
TEST_F(LayoutWindows, AMissingHistoryFileIsToldInReadableWordsAndEndsTheProgram) {
    fs::remove(history());
    ui.answer(vbOK);
    try {
        open_history();
        FAIL() << "the program went on";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 1);
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Wavecart_Ｒｉｒｅｋｉ．ｃｆｇ が不良です。\r\n\r\nサンプルのWavecart_Ｒｉｒｅｋｉ．ｃｆｇと"
              "\r\n\r\n入れ替えてから再起動してください。");
}

TEST_F(LayoutWindows, OddRecordsReadAsFortyNineFieldsAndBadOnesAreSkipped) {
    use_history("odd.cfg");
    frmRmk_Rireki_sel* h = open_history();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(h->List1->count(), 3);  // the short record and the blank line are left out
    EXPECT_EQ(h->List1->item(0)->text(), "Trailing");
    EXPECT_EQ(h->List3->item(0)->text().left(6), u("州名    "));
    EXPECT_EQ(h->List1->item(1)->text(), "Long");
    EXPECT_EQ(h->List2->item(1)->text().left(7), "ABCDEF ");
    EXPECT_EQ(h->records()[1].fields[48], "0");  // fields after the 49th are ignored
    EXPECT_EQ(h->List1->item(2)->text(), "");    // an empty save name is a row like any other
    h->List_Click(2);
    EXPECT_EQ(h->Label5[0]->text(), "Zone");
    EXPECT_EQ(h->Label7[0]->text(), "3");
    h->List_Click(0);
    EXPECT_EQ(h->Label8[0]->text(), "5");
    EXPECT_EQ(h->Label7[0]->text(), "4");
}

TEST_F(LayoutWindows, ManyRecordsAndAnEmptyHistoryOpen) {
    std::string text = "Wavecart_Rireki.cfg  5.44\r\n";
    for (int n = 0; n < 250; ++n) {
        text += "N" + std::to_string(n) + ",MNG";
        for (int f = 2; f < 49; ++f) text += f < 25 ? "," : ",0";
        text += "\r\n";
    }
    write_file(history(), text);
    frmRmk_Rireki_sel* h = open_history();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->List1->count(), 250);
    EXPECT_EQ(h->List2->count(), 250);
    EXPECT_EQ(h->List1->item(249)->text(), "N249");
    h->unload();

    fs::remove(history());
    use_history("empty.cfg");
    h = open_history();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(h->List1->count(), 0);
    h->cmdDel_Click();  // nothing selected: nothing happens
    h->cmdOK_Click();
    EXPECT_TRUE(h->is_loaded());
    h->cmdBack_Click();
    EXPECT_EQ(read_file(history()), "Wavecart_Rireki.cfg  ver 5.44\r\n");
}

TEST_F(LayoutWindows, DeletionsKeepTheListsInStepAndApplyingRewritesTheFile) {
    use_history("three.cfg");
    frmRmk_Rireki_sel* h = open_history();
    ASSERT_NE(h, nullptr);
    h->List_Click(1);
    h->cmdDel_Click();
    EXPECT_EQ(h->List1->currentRow(), 0);
    EXPECT_TRUE(h->Label5[0]->text().isEmpty());  // the shown record is cleared
    ASSERT_EQ(h->List3->count(), 2);
    h->List_Click(1);  // the entry that moved up shows its own record
    EXPECT_EQ(h->lblHozon_Rmks->text(), "Third");
    EXPECT_EQ(h->List2->currentRow(), 1);
    EXPECT_EQ(h->Label5[1]->text(), "Zone");
    st.rmks.set_rmks_item("MNG", "4");  // an item the record does not place keeps its width
    h->cmdOK_Click();
    Wavecart* w = forms.find<Wavecart>();
    EXPECT_EQ(row1(w), ",Zone,IOTA,,,,,,,,,,");
    EXPECT_EQ(w->lblRmks2(0)->text(), "Rcvd");
    EXPECT_EQ(st.settings.Rmks1_cfg_len, "0,2,5,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(st.rmks.get_rmks_item("IOTA"), "5");
    EXPECT_EQ(st.rmks.get_rmks_item("Rcvd"), "12");
    EXPECT_EQ(st.rmks.get_rmks_item("MNG"), "4");
    EXPECT_EQ(read_file(history()), read_file(fixture("layout_history/three_without_second.cfg")));
}

TEST_F(LayoutWindows, TheCloseBoxKeepsTheFileAndBackRewritesIt) {
    use_history("three.cfg");
    frmRmk_Rireki_sel* h = open_history();
    h->List_Click(1);
    h->cmdDel_Click();
    h->close();
    EXPECT_EQ(read_file(history()), read_file(fixture("layout_history/three.cfg")));
    h = open_history();
    h->List_Click(1);
    h->cmdDel_Click();
    h->cmdBack_Click();
    EXPECT_EQ(read_file(history()), read_file(fixture("layout_history/three_without_second.cfg")));
}

TEST_F(LayoutWindows, RecordsAppendedWhileTheHistoryWindowIsOpenAreKept) {
    use_history("three.cfg");
    frmRmk_Rireki_sel* h = open_history();
    forms.find<Wavecart>()->cmdKetasu_Click();
    frmKetasu* k = forms.find<frmKetasu>();
    ASSERT_NE(k, nullptr);
    k->txtName->setText("Late");
    k->cmdSave2_Click();
    h->List_Click(1);
    h->cmdDel_Click();
    h->cmdBack_Click();
    const std::string file = read_file(history());
    EXPECT_EQ(file.rfind(read_file(fixture("layout_history/three_without_second.cfg")), 0), 0u);
    EXPECT_NE(file.find("\r\nLate,"), std::string::npos);
}

TEST_F(LayoutWindows, TheWidthListsSetTheItemWidthsAndHandThemBack) {
    edit_saved_set([](Settings& s) {
        s.Rmks1_cfg = "MNG,$DX,,,,,,,,,,,";
        s.Rmks1_cfg_len = "6,75,0,0,0,0,0,0,0,0,0,0,";
        s.Rmks2_cfg = "Rcvd,,,,,,,,,,,,";
    });
    Wavecart* w = load();
    st.rmks.widths[2] = "";  // Calls: never set
    w->cmdKetasu_Click();
    frmKetasu* k = forms.find<frmKetasu>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->List[0]->count(), 61);
    EXPECT_EQ(k->List[0]->item(0)->text(), "60");
    EXPECT_EQ(k->List[0]->currentRow(), 54);  // width 6
    EXPECT_EQ(k->List[1]->currentRow(), 0);   // 75 has no row: held to 60
    EXPECT_EQ(k->List[2]->currentRow(), 60);  // never set: the row "0"
    EXPECT_EQ(st.rmks.widths[2], "0");
    EXPECT_EQ(st.rmks.widths[1], "60");
    k->List[11]->setCurrentRow(48);  // Rcvd 12
    EXPECT_EQ(st.rmks.widths[11], "12");
    EXPECT_EQ(k->lblLen[11]->text(), "12");
    EXPECT_EQ(k->lblLen[0]->text(), "6");
    k->cmdSet_Len_Main_Click();
    EXPECT_FALSE(k->is_loaded());
    EXPECT_EQ(st.settings.Rmks1_cfg_len, "6,60,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(st.settings.Rmks2_cfg_len, "12,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(stored(work_copy(), &Settings::Rmks2_cfg_len), "12,0,0,0,0,0,0,0,0,0,0,0");
}

TEST_F(LayoutWindows, BackKeepsTheListsAndAllZeroHandsBackZeros) {
    edit_saved_set([](Settings& s) {
        s.Rmks1_cfg = "MNG,,,,,,,,,,,,";
        s.Rmks1_cfg_len = "6,0,0,0,0,0,0,0,0,0,0,0,";
    });
    Wavecart* w = load();
    w->cmdKetasu_Click();
    frmKetasu* k = forms.find<frmKetasu>();
    k->List[0]->setCurrentRow(50);
    k->cmdOK_Click();
    EXPECT_EQ(st.settings.Rmks1_cfg_len, "6,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(st.rmks.get_rmks_item("MNG"), "10");  // the chosen width stays in memory

    w->cmdKetasu_Click();
    k = forms.find<frmKetasu>();
    k->cmdAll_Zero_Click();
    EXPECT_FALSE(k->is_loaded());
    for (const auto& width : st.rmks.widths) EXPECT_EQ(width, "0");
    EXPECT_EQ(st.settings.Rmks1_cfg_len, "0,0,0,0,0,0,0,0,0,0,0,0,");
}

TEST_F(LayoutWindows, SavesAppendRecordsUnderTheWidthWindowsHeader) {
    edit_saved_set([](Settings& s) {
        s.Rmks1_cfg = "MNG,$DX,,,,,,,,,,,";
        s.Rmks1_cfg_len = "6,0,0,0,0,0,0,0,0,0,0,0,";
        s.Rmks2_cfg = "Rcvd,,,,,,,,,,,,";
    });
    Wavecart* w = load();
    // A layout changed on the main window and not yet written stays as it is.
    w->cmdKetasu_Click();
    frmKetasu* k = forms.find<frmKetasu>();
    k->txtName->setText("A,B");  // the comma would shift every field
    k->cmdSave2_Click();
    k->txtName->setText("   ");
    k->cmdSave2_Click();
    EXPECT_EQ(read_file(history()), read_file(fixture("layout_history/two_saves.cfg")));
    EXPECT_TRUE(k->is_loaded());

    // Over an existing file: every line kept, the header renewed, the record at the end.
    fs::remove(history());
    use_history("three.cfg");
    k->txtName->setText(" lead");
    k->cmdSave2_Click();
    const std::string three = read_file(fixture("layout_history/three.cfg"));
    EXPECT_EQ(read_file(history()),
              three + " lead,MNG,$DX,,,,,,,,,,,Rcvd,,,,,,,,,,,,6,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
}

// Each title names the files its window reads and writes: the history file, and for the
// width window also the working settings file it writes on the hand-back.
TEST_F(LayoutWindows, TitlesNameTheFilesTheWindowsReadAndWrite) {
    use_history("three.cfg");
    frmRmk_Rireki_sel* h = open_history();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->windowTitle(), u("　配 置 　Ｒｍｋｓ　の 選 択 指 定　　　　（ Wavecart_Rireki.cfg ）"));
    h->cmdBack_Click();
    forms.find<Wavecart>()->cmdKetasu_Click();
    frmKetasu* k = forms.find<frmKetasu>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->windowTitle(), u("桁数設定　、　項目履歴保存　　 Wavecart.ini   and    Wavecart_Rireki.cfg"));
    fs::remove(work_copy());
    k->txtName->setText("Named");
    k->cmdSave2_Click();
    k->cmdSet_Len_Main_Click();
    EXPECT_NE(read_file(history()).find("\r\nNamed,"), std::string::npos);
    EXPECT_TRUE(fs::exists(work_copy()));
}

TEST_F(LayoutWindows, OpeningTheWidthWindowKeepsUnsavedLayoutSettings) {
    Wavecart* w = load();
    st.settings.Rmks1_cfg = "Zone,,,,,,,,,,,,";  // not written to the settings file
    w->Disp_Rmks_cfg_bas();
    w->cmdKetasu_Click();
    EXPECT_EQ(st.settings.Rmks1_cfg, "Zone,,,,,,,,,,,,");
    EXPECT_EQ(w->lblRmks1(0)->text(), "Zone");
}

}  // namespace
}  // namespace wavecart
