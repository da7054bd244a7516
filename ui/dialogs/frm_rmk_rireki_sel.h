// The layout history window: the saved remarks layouts of "Wavecart_Rireki.cfg" in three
// lists kept in step (save names, row 1, row 2), the chosen record shown field by field,
// applied to the main window's rows and widths, deleted, and the file rewritten.
#pragma once
#include "core/options/layout_history.h"
#include "ui/form.h"

#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class QResizeEvent;

namespace wavecart {

class frmRmk_Rireki_sel : public Form {
    Q_OBJECT
public:
    explicit frmRmk_Rireki_sel(Forms& forms);

    QListWidget* List1;  // save names
    QListWidget* List2;  // row 1 items
    QListWidget* List3;  // row 2 items
    QLabel* lblHozon_Rmks;
    std::array<QLabel*, 12> Label5{}, Label6{}, Label7{}, Label8{};
    QPushButton* cmdOK;
    QPushButton* cmdDel;
    QPushButton* cmdCan;
    QPushButton* cmdBack;

    // The record table, row for row with the three lists.
    const std::vector<HistoryRecord>& records() const { return records_; }

    void List_Click(int row);  // a click on `row` of any of the three lists
    void Sel_Disp();
    void cmdOK_Click();
    void cmdDel_Click();
    void cmdCan_Click();
    void cmdBack_Click();
    void save_rireki();

    static constexpr int kMaxWidth = 12000;  // twips
    static constexpr int kMaxHeight = 4725;

protected:
    void Form_Load() override;
    void save_position() override;

private:
    void clear_shown();
    std::vector<HistoryRecord> records_;
    long read_record_lines_ = 0;  // record lines the file held when it was read
    bool selecting_ = false;
};

}  // namespace wavecart
