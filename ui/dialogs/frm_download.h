// The download window: the reference files and support packages the conversion depends on.
// This is its frame: the six download boxes with their status labels, Start, which is
// enabled while a box is ticked, and the closing, which ends the program when start-up
// opened the window for missing reference files.
#pragma once
#include "ui/form.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace wavecart {

class frmDownLoad : public Form {
    Q_OBJECT
public:
    explicit frmDownLoad(Forms& forms);

    QCheckBox* Check1;  // THDLL2VB.DLL
    QCheckBox* Check2;  // UNZIP32.DLL
    QCheckBox* Check3;  // UNLHA32.DLL
    QCheckBox* Check5;  // CTY.dat
    QCheckBox* Check6;  // ARDX.dat
    QCheckBox* Check7;  // ARRL10.dat
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label8;
    QLabel* Label11;
    QLabel* Label13;
    QLabel* Label15;
    QLabel* Label5;  // overall status
    QPushButton* cmdStart;
    QPushButton* cmdOK;

    // The one click behaviour of the six boxes.
    void Check_Click(const char* trace_line);
    void cmdOK_Click();

    // Start-up's offer for missing reference files: the window loaded (with no box ticked),
    // then the downloads of UNZIP32, CTY.dat, ARDX.dat and ARRL10.dat ticked, and shown.
    static void show_for_needed_files(Forms& forms);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void save_position() override;

private:
    bool opened_from_menu() const;
};

}  // namespace wavecart
