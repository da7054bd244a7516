// The remarks phrase editor on hand-written phrase files: picking, insert, delete, copy and
// cancel, from an opening with nothing picked; OK writes both files (side 1 trimmed) and
// hands this opening's picks to the main window; Back changes nothing; an empty or damaged
// file opens as an empty list.
#include "tests/ui/options/options_fixture.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_rmks_sel.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace wavecart {
namespace {

using namespace test;

const char* kHead1 = "Wavecart.rmk1  for Wavecart.exe  ver 5.44\r\n";
const char* kHead2 = "Wavecart.rmk2  for Wavecart.exe  ver 5.44\r\n";

class PhraseEditor : public OptionsWindow {
protected:
    void write_phrases(const std::string& rmk1, const std::string& rmk2) {
        write_file(dir.path() / "Wavecart.rmk1", rmk1);
        write_file(dir.path() / "Wavecart.rmk2", rmk2);
    }
    frmRmks_sel* open() {
        main = load();
        main->mnuEdit_Rmks->trigger();
        return forms.find<frmRmks_sel>();
    }
    // Opens the editor as the user meets it: shown, active, its first control focused.
    frmRmks_sel* open_active() {
        frmRmks_sel* e = open();
        if (!e) return nullptr;
        e->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(e));
        QApplication::processEvents();
        return e;
    }
    // A mouse click on phrase `row` of a list.
    static void click(QListWidget* l, int row) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    static QStringList items(QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    std::string file(int side) { return read_file(dir.path() / (side == 1 ? "Wavecart.rmk1" : "Wavecart.rmk2")); }
    Wavecart* main = nullptr;
};

TEST_F(PhraseEditor, EditsAreWrittenByOkAndThePicksGoToTheMainWindow) {
    write_phrases(std::string(kHead1) + "  padded  \r\n\r\nCQ TEST\r\n", std::string(kHead2) + " kept \r\nVIA BURO\r\n");
    frmRmks_sel* e = open();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(items(e->List1), QStringList({"  padded  ", "", "CQ TEST"}));
    EXPECT_EQ(items(e->List2), QStringList({" kept ", "VIA BURO"}));
    EXPECT_EQ(fore(e->Label3), QColor(192, 0, 0));

    // Insert and delete need a selected phrase.
    set_text(e->txtRmks1, u("TNX"));
    e->cmdIns_1->click();
    e->cmdDel_1->click();
    EXPECT_EQ(e->List1->count(), 3);

    e->List1->setCurrentRow(2);  // pick "CQ TEST"
    EXPECT_EQ(e->txtRmks1->text(), "CQ TEST");
    EXPECT_EQ(st.main.Rmks1_comment_edit, "CQ TEST");
    e->txtRmks1->setText(u("ＴＮＸ ＱＳＯ"));  // typing does not change the pick
    e->cmdIns_1->click();                      // goes in before "CQ TEST"
    e->List1->setCurrentRow(1);                // the empty phrase
    e->cmdDel_1->click();
    EXPECT_EQ(st.main.Rmks1_comment_edit, "");
    EXPECT_EQ(e->txtRmks1->text(), "");
    EXPECT_EQ(items(e->List1), QStringList({"  padded  ", u("ＴＮＸ ＱＳＯ"), "CQ TEST"}));

    // 1 -> 2 with nothing selected in list 2 picks its first phrase and inserts before it.
    e->List1->setCurrentRow(0);
    e->cmd1to2->click();
    EXPECT_EQ(items(e->List2), QStringList({"  padded  ", " kept ", "VIA BURO"}));
    EXPECT_EQ(st.main.Rmks2_comment_edit, " kept ");
    // Cancel empties the pick of its side only.
    e->cmdCan_1->click();
    EXPECT_EQ(st.main.Rmks1_comment_edit, "");
    EXPECT_EQ(st.main.Rmks2_comment_edit, " kept ");
    e->List1->setCurrentRow(2);

    e->cmdOK->click();
    EXPECT_FALSE(forms.is_loaded<frmRmks_sel>());
    EXPECT_EQ(file(1), std::string(kHead1) + "padded\r\n" + sj("ＴＮＸ ＱＳＯ") + "\r\nCQ TEST\r\n");
    EXPECT_EQ(file(2), std::string(kHead2) + "  padded  \r\n kept \r\nVIA BURO\r\n");
    EXPECT_EQ(main->txtRmks1->text(), "CQ TEST");
    EXPECT_EQ(main->txtRmks2->text(), " kept ");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PhraseEditor, BackAndOkWithoutAPickLeaveTheCommentBoxes) {
    const std::string rmk1 = std::string(kHead1) + "ONE\r\n", rmk2 = std::string(kHead2) + "TWO\r\n";
    write_phrases(rmk1, rmk2);
    frmRmks_sel* e = open();
    set_text(main->txtRmks1, u("mine 1"));
    set_text(main->txtRmks2, u("mine 2"));
    e->List1->setCurrentRow(0);
    e->List2->setCurrentRow(0);
    e->cmdDel_2->click();
    e->cmdBack->click();
    EXPECT_FALSE(forms.is_loaded<frmRmks_sel>());
    EXPECT_EQ(main->txtRmks1->text(), "mine 1");
    EXPECT_EQ(main->txtRmks2->text(), "mine 2");
    EXPECT_EQ(file(1), rmk1);
    EXPECT_EQ(file(2), rmk2);

    // OK hands over the pick of side 1; side 2 has none and keeps its text.
    e = open();
    e->cmdCan_2->click();
    e->List1->setCurrentRow(0);
    e->cmdOK->click();
    EXPECT_EQ(main->txtRmks1->text(), "ONE");
    EXPECT_EQ(main->txtRmks2->text(), "mine 2");
}

// The editor opens with nothing picked: no phrase of either list is current or selected
// and both boxes are empty, also once the window is active and a list has the focus. OK
// then hands over only what was picked in this opening: a comment whose side was not
// picked keeps its text, also when an earlier opening picked a phrase for it.
TEST_F(PhraseEditor, ItOpensWithNothingPickedAndOkHandsOverOnlyThisOpeningsPicks) {
    write_phrases(std::string(kHead1) + "FIRST 1\r\nSECOND 1\r\n", std::string(kHead2) + "FIRST 2\r\nVIA BURO\r\n");
    main = load();
    main->show();
    struct Step {
        const char* what;
        int side;        // the side whose phrase is clicked
        int row;         // the phrase clicked
        const char* typed;  // the main window's comment 1 before the opening (nullptr: as it is)
        const char* rmks1;  // the comments after OK
        const char* rmks2;
    };
    const Step steps[] = {
        {"a Remarks 2 phrase only, comment 1 empty", 2, 1, "", "", "VIA BURO"},
        {"a Remarks 2 phrase only, comment 1 typed", 2, 0, "mine 1", "mine 1", "FIRST 2"},
        {"a Remarks 1 phrase", 1, 1, nullptr, "SECOND 1", "FIRST 2"},
        {"the comment typed after an opening that picked for it", 2, 1, "mine again", "mine again", "VIA BURO"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.typed) set_text(main->txtRmks1, u(s.typed));
        frmRmks_sel* e = open_active();
        ASSERT_NE(e, nullptr);
        for (QListWidget* l : {e->List1, e->List2}) {
            EXPECT_EQ(l->currentRow(), -1) << l->objectName().toStdString();
            EXPECT_TRUE(l->selectedItems().isEmpty()) << l->objectName().toStdString();
        }
        EXPECT_TRUE(e->txtRmks1->text().isEmpty());
        EXPECT_TRUE(e->txtRmks2->text().isEmpty());
        QListWidget* l = s.side == 1 ? e->List1 : e->List2;
        click(l, s.row);
        EXPECT_EQ((s.side == 1 ? e->txtRmks1 : e->txtRmks2)->text(), l->item(s.row)->text());
        e->cmdOK->click();
        EXPECT_FALSE(forms.is_loaded<frmRmks_sel>());
        EXPECT_EQ(main->txtRmks1->text().toStdString(), s.rmks1);
        EXPECT_EQ(main->txtRmks2->text().toStdString(), s.rmks2);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PhraseEditor, EmptyAndDamagedFilesOpenAsEmptyLists) {
    // File 1 holds its header alone, file 2 is not a phrase file.
    write_phrases(kHead1, "garbage line\r\nVIA BURO\r\n");
    ui.answer(vbOK);
    frmRmks_sel* e = open();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(sj("Wavecart.rmk2 の 1 行目が不良です。")), std::string::npos);
    EXPECT_EQ(e->List1->count(), 0);
    EXPECT_EQ(e->List2->count(), 0);
    // Copy into an empty list makes it the list's first phrase.
    set_text(e->txtRmks2, u("NEW"));
    e->cmd2to1->click();
    EXPECT_EQ(items(e->List1), QStringList({"NEW"}));
    e->List1->setCurrentRow(0);
    e->cmdDel_1->click();
    e->cmdOK->click();
    // An empty list is written as the header alone and opens again without complaint.
    EXPECT_EQ(file(1), kHead1);
    EXPECT_EQ(file(2), kHead2);
    e = open();
    EXPECT_EQ(ui.boxes.size(), 1u);
    e->close();

    // A missing file and a binary line are told with the file's name.
    fs::remove(dir.path() / "Wavecart.rmk1");
    write_file(dir.path() / "Wavecart.rmk2", std::string(kHead2) + "OK\r\nbad\x01line\r\n");
    ui.answer(vbOK);
    ui.answer(vbOK);
    e = open();
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_NE(ui.boxes[1].text.find(sj("Wavecart.rmk1 がありません。")), std::string::npos);
    EXPECT_NE(ui.boxes[2].text.find(sj("Wavecart.rmk2 の 3 行目が不良です。")), std::string::npos);
    EXPECT_EQ(e->List2->count(), 0);
}

}  // namespace
}  // namespace wavecart
