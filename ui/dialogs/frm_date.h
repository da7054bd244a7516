// The reference period window: the start and end dates of the logbook records that the
// worked-before masters take, picked from year, month and day lists, and the option that
// makes the end date always today. OK stores the period and shows it in the main window's
// caption; an end before the start is refused and the period in force stays.
#pragma once
#include "ui/form.h"

#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace wavecart {

class frmDate : public Form {
    Q_OBJECT
public:
    explicit frmDate(Forms& forms);

    QListWidget* List1;  // start year
    QListWidget* List2;  // start month
    QListWidget* List3;  // start day
    QListWidget* List4;  // end year
    QListWidget* List5;  // end month
    QListWidget* List6;  // end day
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label6;
    QLabel* Label7;  // the message line
    QCheckBox* Check1;
    QPushButton* cmdGet_date;
    QPushButton* cmdOK;

    // The parts of the two dates as the window works on them.
    std::string start_yyyy, start_mm, start_dd, end_yyyy, end_mm, end_dd;

    QListWidget* list(int i) const;  // List1 .. List6 by number
    void List_Click(int i);
    void Check1_Click();
    void cmdGet_Date_Click();
    void cmdOK_Click();
    void Set_len();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    std::string& part(int i);
    void today_to_end();
    int first_year_ = 0;
};

// The caption text of a period, from two dates yyyymmdd:
// "参照抽出期間 yyyy 年 mm 月 dd 日　～  yyyy 年 mm 月 dd 日" (CP932).
std::string period_text(const std::string& Start_date, const std::string& End_date);

}  // namespace wavecart
