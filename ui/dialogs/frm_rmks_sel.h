// The remarks phrase editor: the earlier phrases of the two comment boxes of the main
// window, one list each, read from "Wavecart.rmk1" and "Wavecart.rmk2". The user picks,
// inserts, deletes and copies phrases; OK writes both files back and hands the picks to
// the main window's comment boxes, Back leaves everything as it was.
#pragma once
#include "ui/form.h"

#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wavecart {

class frmRmks_sel : public Form {
    Q_OBJECT
public:
    explicit frmRmks_sel(Forms& forms);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QListWidget* List1;
    QListWidget* List2;
    QLineEdit* txtRmks1;
    QLineEdit* txtRmks2;
    QPushButton* cmdIns_1;
    QPushButton* cmdIns_2;
    QPushButton* cmdDel_1;
    QPushButton* cmdDel_2;
    QPushButton* cmdCan_1;
    QPushButton* cmdCan_2;
    QPushButton* cmd1to2;
    QPushButton* cmd2to1;
    QPushButton* cmdOK;
    QPushButton* cmdBack;

    // ---- handlers; `side` is 1 or 2 ----
    void List_Click(int side);
    void cmdIns_Click(int side);
    void cmdDel_Click(int side);
    void cmdCan_Click(int side);
    void cmd1to2_Click();
    void cmd2to1_Click();
    void cmdOK_Click();
    void cmdBack_Click();
    // Writes both phrase files from the lists.
    void save_rmks();

protected:
    void Form_Load() override;
    void save_position() override;

private:
    QListWidget* list(int side) const { return side == 1 ? List1 : List2; }
    QLineEdit* box(int side) const { return side == 1 ? txtRmks1 : txtRmks2; }
    std::string& pick(int side) const;
    void load_side(int side);
    void copy_across(int from);
    void delete_work_file();
};

}  // namespace wavecart
