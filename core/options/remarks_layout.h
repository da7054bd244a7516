// The remarks layout: which of the 14 remarks items stand in the two rows of 12 positions
// that fill the logbook's Rmks1 and Rmks2 columns, each item's width, the four stored
// lists that keep a layout in the settings, and what the conversion is handed.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace wavecart {

inline constexpr int kRmksItems = 14;     // items 0..13
inline constexpr int kRmksPositions = 12;  // positions 0..11 of a row

// Palette captions (what rows show and settings store), in palette order.
extern const std::array<const char*, kRmksItems> kRmksItemCaption;
// The names the conversion builds each item's text from.
extern const std::array<const char*, kRmksItems> kRmksItemInternal;

// Index of an item caption (exact comparison), or nothing.
std::optional<int> rmks_item_index(const std::string& caption_cp932);

// The four stored lists of a layout (CP932 text as the settings hold them).
struct RmksStoredLists {
    std::string Rmks1_cfg, Rmks2_cfg, Rmks1_cfg_len, Rmks2_cfg_len;
};

// The editor's defaults (all four lists at once when any is empty).
RmksStoredLists rmks_editor_defaults();
// The defaults of the rebuild from the rows.
RmksStoredLists rmks_rebuild_defaults();

// Sets all four lists to the editor's defaults when any of them is empty; true when it did.
bool Set_Rmks_Len(RmksStoredLists& lists);

// True when each item list has 12 fields and each width list 12 fields of digits or nothing
// (what a hand-edited settings or history file may lack).
bool rmks_lists_well_formed(const RmksStoredLists& lists);

// Splits a stored list at ",": the trimmed pieces of positions 0..11 (missing ones empty).
std::array<std::string, kRmksPositions> split_rmks_list(const std::string& list);

class RemarksLayout {
public:
    using Row = std::array<std::string, kRmksPositions>;

    // Rows 1 and 2 (index 0 and 1), captions as CP932 text.
    Row rows[2];
    // Width text of each item ("" never set, "0".."60").
    std::array<std::string, kRmksItems> widths;
    // Item-use flags of the last checks, per row, and for either row.
    std::array<int, kRmksItems> in_row[2]{};
    std::array<int, kRmksItems> rmks_item_used{};
    // What the last item-use check of each row recorded (the restore brings it back).
    Row snapshots[2];
    // Hand-over to the conversion, rebuilt by every compaction.
    int item_count[2] = {0, 0};
    std::array<std::string, kRmksPositions> items[2];  // internal names, 0..count-1
    // 1 for each item that stood in a row at the last display, compaction or rebuild; an
    // item that has left both rows is no longer placed after the next of them.
    std::array<int, kRmksItems> rmks_item_placed{};

    // Width of an item by caption: set ignores unknown or empty captions; get gives "0" for them.
    void set_rmks_item(const std::string& caption, const std::string& width);
    std::string get_rmks_item(const std::string& caption) const;

    // Shows stored lists on the rows and takes the widths from the width lists; then the
    // item-use checks of both rows (without snapshots).
    void Disp_Rmks_cfg_bas(RmksStoredLists& lists);

    // Item-use check of row r (1 or 2); `snapshot` records the row for the restore (the
    // main window's checks record it). The two checks of the display record none.
    void use_name_check(int r, bool snapshot);
    void lblRmks1_use_name_Check() { use_name_check(1, false); }
    void lblRmks2_use_name_Check() { use_name_check(2, false); }

    // Drop of `caption` on position `pos` of row `r`; `from` is the row (1 or 2) and
    // position the drag started on, nothing for the palette. Removes duplicates and the
    // other member of the memo / memo= and OP / OP % pairs; the main window's item-use
    // checks of both rows follow it.
    void drop(int r, int pos, const std::string& caption, std::optional<std::pair<int, int>> from);

    // Compaction of row r: items to the left, its stored lists rebuilt, hand-over set.
    void compact(int r, RmksStoredLists& lists);

    // Fills empty stored lists with the rebuild defaults, looks up the stored width of the
    // first position showing `item_name` (for the width display; "" when none), then
    // rebuilds the stored lists from the rows, keeping positions, and marks placed items.
    std::string get_item_len(RmksStoredLists& lists, const std::string& item_name = "");

    // Restore of both rows from the snapshots.
    void redo();

    // True when the item of this caption (CP932) is placed (in the hand-over flags).
    bool placed(const std::string& caption) const;

private:
    void remove_duplicates(int r, int pos);
    void refresh_placed();
};

}  // namespace wavecart
