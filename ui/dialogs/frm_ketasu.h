// The item width window: one list of the widths 60 down to 0 for each of the 14 remarks
// items; hands the widths back to the main window as the position widths of its two rows,
// and appends the current layout with its widths to the layout history.
#pragma once
#include "ui/form.h"

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wavecart {

class frmKetasu : public Form {
    Q_OBJECT
public:
    explicit frmKetasu(Forms& forms);

    std::array<QListWidget*, 14> List{};  // List1..List14 by item index
    std::array<QLabel*, 14> lblLen{};
    QLabel* lblCont_name_h;
    QLineEdit* txtName;
    QPushButton* cmdSet_name;
    QPushButton* cmdSave2;
    QPushButton* cmdSet_Len_Main;
    QPushButton* cmdAll_Zero;
    QPushButton* cmdOK;

    void List_Click(int item);  // a row chosen in the list of item `item`
    void Disp_len();
    void Set_len();
    void cmdAll_Zero_Click();
    void cmdSet_name_Click();
    void cmdSave2_Click();
    void cmdSet_Len_Main_Click();
    void cmdOK_Click();

    static constexpr int kMaxWidth = 12000;  // twips
    static constexpr int kMaxHeight = 2790;

protected:
    void Form_Load() override;
    void save_position() override;

private:
    void position_widths();
    bool setting_ = false;
};

}  // namespace wavecart
