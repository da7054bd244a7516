// The worked-before report window: the three worked-before masters with their sizes and
// counts beside the logbook database they come from. A click on a master's row opens it in
// the text viewer.
#pragma once
#include "ui/form.h"

#include <QString>

class QAction;
class QTableWidget;
class QResizeEvent;

namespace wavecart {

class frmCheck_bak_qso_mas : public Form {
    Q_OBJECT
public:
    explicit frmCheck_bak_qso_mas(Forms& forms);

    QTableWidget* Grid1;
    QAction* mnuBack;  // "戻る"
    QAction* mnuHelp;  // "説明"

    void mnuBack_Click();
    void mnuHelp_Click();
    // A click on `row` of the grid.
    void Grid1_Click(int row);
    // Names the master of `row` in disp_name; false for a row without a master.
    bool Sel_Master(int row);
    // The grid's tool tip for the cell under the mouse.
    QString tool_tip_for(int row, int column) const;
    void Form_Resize();

    // The largest size of the window, in twips (raised where the report needs more).
    static constexpr int kMaxWidth = 5985;
    static constexpr int kMaxHeight = 2325;

    // Opens the text viewer on disp_name.
    static void show_frmDisp(Forms& forms);

protected:
    void Form_Load() override;
    QSize design_size() const override;
    void save_position() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool resizing_ = false;
};

}  // namespace wavecart
