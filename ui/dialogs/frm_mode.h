// The mode table window: ten rows, each a mode text to look for, its replacement and a
// box that switches the row on. The rows live in the settings (mode_<i>_0_txt,
// mode_<i>_1_txt, mode_<i>_chk); the conversion applies the ticked rows to each contact's
// mode before its own mode aliases. Save writes the working settings file.
#pragma once
#include "ui/controls.h"
#include "ui/form.h"

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wavecart {

class frmMode : public Form {
    Q_OBJECT
public:
    static constexpr int kRows = 10;
    explicit frmMode(Forms& forms);
    ~frmMode() override;

    // Row i (1..10): Check(i), Text(i) members 0 (look for) and 1 (replacement), Label(i).
    QCheckBox* Check(int i) const { return checks_[i - 1]; }
    QLineEdit* Text(int i, int member) const { return (*texts_[i - 1])(member); }
    QLabel* Label11;
    QPushButton* Command1;  // back
    QPushButton* Command2;  // save

    void Text_Change(int i, int member);
    void Check_Click(int i);
    void Command1_Click();
    void Command2_Click();

protected:
    void Form_Load() override;

private:
    std::vector<QCheckBox*> checks_;
    std::vector<std::unique_ptr<ControlArray<QLineEdit>>> texts_;
};

}  // namespace wavecart
