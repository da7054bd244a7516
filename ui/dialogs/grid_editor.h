// The grid editors of the two logbook import files: Grid4frm on output file 2 ("_hn.csv",
// records in log order) and Grid5frm on output file 1 ("_cn.csv", the sorted file). One
// class serves both; they differ in the file, the grid's name, the widths settings and the
// position section. The table shows one record per row with its number in column 0; the
// user edits a cell in the yellow edit box laid over it and "上書き保存" rewrites the file
// through the logbook record's one writer.
#pragma once
#include "core/pipeline/logbook_record.h"
#include "core/settings/settings.h"
#include "ui/form.h"

#include <QAbstractTableModel>
#include <array>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QFontMetricsF;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QFrame;

namespace wavecart {

inline constexpr int kGridColumns = 16;

// The column titles and the default widths (twips) of both editors.
inline constexpr const char* kGridTitles =
    "No.,Call,Date,Time,His,My,Freq,Mode,Code,G・L,QSL,His Name,QTH,Remarks1,Remarks2,Flag";
inline constexpr const char* kGridDefaultWidths = "600,1300,850,700,400,400,800,450,900,900,550,1800,3700,7100,7100,400";

// The 16 widths of a widths text; nullopt when it has fewer than 16 items or an item is not
// a whole number from 0 to 100000 twips (a hand-edited settings file).
std::optional<std::array<int, kGridColumns>> parse_grid_widths(const std::string& text);
// The widths joined by "," (no blanks, no trailing comma).
std::string join_grid_widths(const std::array<int, kGridColumns>& widths);

// The main window's No-QSL options as the summary line shows them.
struct NoQslSummaryState {
    int option04 = -1;  // selected member of Option04, -1 for none
    bool check04 = false, check05 = false, check3 = false, check4 = false;
    bool check9 = false, check14 = false, check10 = false;
};
// The one-line summary of the No-QSL options (UTF-8).
std::string no_qsl_summary(const NoQslSummaryState& s);

// The records of the file, one per row; column 0 is the record number, columns 1 to 15 the
// fields as read (CP932, shown as UTF-8).
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void set_records(std::vector<LogbookRecord> records);
    const std::vector<LogbookRecord>& records() const { return records_; }
    // The cell's text (UTF-8); "" for column 0 and outside the table.
    std::string cell(int row, int column) const;
    // The texts of each field column `wanted` that may be the widest as `fm` draws them, each
    // once, as the cells show them; empty for column 0 and for the columns not wanted. Only a
    // text that some other text is sure to outdo is left out, so the grid need measure only
    // these few to find the widest. One pass over the records.
    std::array<QStringList, kGridColumns> widest_values(const std::array<bool, kGridColumns>& wanted,
                                                        const QFontMetricsF& fm) const;
    // Puts a text (UTF-8) into a field cell as it is; true when it changed the cell. A text
    // equal to what the cell shows leaves the cell as it was.
    bool set_cell(int row, int column, const std::string& utf8);

private:
    std::vector<LogbookRecord> records_;
};

// What tells the two editors apart.
struct GridKind {
    const char* form_name;     // "Grid4frm" / "Grid5frm"
    const char* grid_name;     // "Grid4" / "Grid5"
    fs::path InputDescription::*file;  // out_name_ham_n / out_name_con_n
    std::string Settings::*widths;     // get_ColWidth_Grid4 / _Grid5
    std::string Settings::*check;      // Grid4_Check1 / Grid5_Check1
};

class GridEditor : public Form {
    Q_OBJECT
public:
    GridEditor(Forms& forms, const GridKind& kind);

    QTableView* Grid = nullptr;  // objectName "Grid4" or "Grid5"
    GridModel* model = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* cmdGet_ColWidth = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdEnd = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Line1 = nullptr;
    QLineEdit* Text1 = nullptr;  // the edit box over the current cell
    QLineEdit* Text2 = nullptr;  // forward focus trap
    QLineEdit* Text3 = nullptr;  // backward focus trap
    QAction* mnuMain = nullptr;
    QAction* mnuEditHelp = nullptr;
    QAction* mnuEnd = nullptr;

    const GridKind& kind() const { return kind_; }
    // The file the editor was opened on (the input's output file at that moment): it reads,
    // saves and names this file whatever input the main window opens later.
    const fs::path& file() const { return file_; }

    void DataRead();
    void ReDataRead();
    void Check1_Click();
    void cmdGet_ColWidth_Click();
    void cmdSave_Click();
    void mnuMain_Click();
    void cmdEnd_Click();
    void mnuEnd_Click();
    void mnuEditHelp_Click();
    void Form_Resize();

    // In-cell editing. `k` is the character code: 0 to 32 keeps the cell's text, anything
    // else replaces it with that one character, typed (single-byte lower case made upper
    // case). Whatever the user types into the edit box goes in upper-cased the same way; the
    // text that was in the cell stays as it was.
    void CellEditOpen(char32_t k);
    // Puts an open edit into the cell it was opened on and hides the edit box.
    void CellEditCommit();
    bool editing() const;

    // The file could not be used (missing, empty or malformed): it is never written.
    bool refused() const { return refused_; }
    // Edits made since the file was read or saved.
    bool has_unsaved_edits() const { return dirty_; }
    // Before a way out that would drop unsaved edits: asks once whether to save them, naming
    // the editor's file. はい writes them to that file, いいえ gives them up and leaves every
    // file as it was. True when the editor may go: nothing to save, いいえ, or a save that
    // worked; false when the save failed, and the edits stay. An edit still open in the edit
    // box counts. Asks nothing again once answered いいえ, until keep_edits().
    bool settle_edits();
    // The edits given up at the question are kept again: a way out that asked several
    // editors did not go after all.
    void keep_edits() { let_go_ = false; }
    // The edits are done with, whatever was answered (the program ends): nothing asks about
    // them again.
    void let_edits_go() { let_go_ = true; }
    // The widths of the columns as shown, in twips.
    std::array<int, kGridColumns> shown_widths() const;
    // The current cell as row (1-based record number) and column (1 to 15); row 0 when empty.
    int current_row() const;
    int current_column() const;
    void set_current(int row, int column);

protected:
    void Form_Load() override;
    QSize design_size() const override;
    void save_position() override;
    // The close box, メイン画面へ and an unload by the main window: unsaved edits are asked
    // about first; a save that failed keeps the window open.
    void Form_Unload(int& Cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place_top_band();
    // Applies the stored widths, or the default ones, each default at least as wide as the
    // grid needs for the widest value of its column's format, every value the file holds in
    // such a column and the header for its title. Runs once the records are read (the record
    // numbers' places and the values follow the file).
    void apply_chosen_widths();
    // The default width of `column`, which also shows each of `values`, the file's values in
    // the column, where the column has a format.
    int default_column_width(int column, const QStringList& values) const;
    void hide_edit_box();
    void Text1_KeyDown(int key);
    void Text2_GotFocus();
    void Text3_GotFocus();
    void grid_focus();
    void let_events_run();

    const GridKind& kind_;
    fs::path file_;
    std::array<int, kGridColumns> widths_twips_{};  // the widths last applied
    QModelIndex edit_index_;                        // the cell the edit box was opened on
    bool refused_ = true;
    bool dirty_ = false;
    bool let_go_ = false;  // the unsaved edits were given up at the question
    bool save_position_ = false;
    bool closing_edit_ = false;
};

class Grid4frm : public GridEditor {
    Q_OBJECT
public:
    explicit Grid4frm(Forms& forms);
};

class Grid5frm : public GridEditor {
    Q_OBJECT
public:
    explicit Grid5frm(Forms& forms);
};

// The display commands: open the editor of output file 2 ("_hn.csv") or output file 1
// ("_cn.csv") without waiting. An editor already open is only brought forward; it keeps
// the records it holds and does not read the file again.
void show_Grid4frm(Forms& forms);
void show_Grid5frm(Forms& forms);

// For a new input or a new Convert: closes the open editors. One that holds unsaved edits
// asks first whether to save them to its own file; one whose save failed stays open with
// its edits. True when no editor is open any more.
bool close_grid_editors(Forms& forms);

// Before the program ends: each open editor holding unsaved edits asks whether to save them
// (settle_edits). False when a save failed: the program goes on, and every editor keeps its
// edits.
bool settle_grid_edits(Forms& forms);

// Before an end the user cannot refuse (ProgramContext::ask_before_forced_end): each open
// editor holding unsaved edits asks whether to save them (settle_edits), whatever became of
// the one before; a save that failed was told by its box. Nothing asks about them again.
void settle_grid_edits_at_end(Forms& forms);

}  // namespace wavecart
