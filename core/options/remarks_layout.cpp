/*
 * Keeps the remarks layout as two rows of captions plus one width per item, and converts it to and
 * from the stored lists. Disp_Rmks_cfg_bas loads lists into rows and widths; drop edits the rows
 * only, and compact or get_item_len writes lists back from them. Widths belong to items, not
 * positions, so an item keeps its width when it moves. The use and placed flags are derived from
 * the rows and lag behind an edit until recomputed.
 */
#include "core/options/remarks_layout.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"

#include <string_view>
#include <vector>

namespace wavecart {

// Captions are UTF-8 in the source; rows and settings hold CP932, so compare in CP932.
const std::array<const char*, kRmksItems> kRmksItemCaption = {
    "MNG", "$DX", "Calls", "ｺﾝﾃｽﾄ", "memo", "memo=", "OP", "OP %", "IOTA", "Zone", "州名", "Rcvd", "Rmks1", "Rmks2"};
// Runs parallel to kRmksItemCaption: an index found by caption is used here unchanged, so "Zone"
// at 9 gives "ZONE". remove_duplicates also hard-codes indexes 4 to 7, so a reordering has to
// reach both tables and that method.
const std::array<const char*, kRmksItems> kRmksItemInternal = {
    "MNG", "$DX", "Calls", "cont_name_h", "memo", "memo=", "OP", "OP %", "IOTA", "ZONE", "s_name", "Rcvd", "rmk1", "rmk2"};

namespace {

const std::array<std::string, kRmksItems>& captions_cp932() {
    static const std::array<std::string, kRmksItems> c = [] {
        std::array<std::string, kRmksItems> a;
        for (int i = 0; i < kRmksItems; ++i) a[i] = utf8_to_cp932(kRmksItemCaption[i]);
        return a;
    }();
    return c;
}

const char* const kZeroWidths = "0,0,0,0,0,0,0,0,0,0,0,0,";

}  // namespace

std::optional<int> rmks_item_index(const std::string& caption) {
    if (caption.empty()) return std::nullopt;
    const auto& c = captions_cp932();
    for (int i = 0; i < kRmksItems; ++i)
        if (c[i] == caption) return i;
    return std::nullopt;
}

RmksStoredLists rmks_editor_defaults() {
    return {"MNG,$DX,Rmks1,Zone,IOTA,,,,,,,,", "Rcvd,memo=,,,,,,,,,,,", kZeroWidths, kZeroWidths};
}

RmksStoredLists rmks_rebuild_defaults() {
    return {"MNG,$DX,Rmks1,Zone,IOTA,,,,,,,,", "Rcvd,memo=,,,,,,,,,,,", "6,0,0,0,0,0,0,0,0,0,0,0,", kZeroWidths};
}

// One empty list replaces all four, so items and widths of different layouts are not mixed. A list
// of bare commas is not empty and stays.
bool Set_Rmks_Len(RmksStoredLists& l) {
    if (l.Rmks1_cfg.empty() || l.Rmks2_cfg.empty() || l.Rmks1_cfg_len.empty() || l.Rmks2_cfg_len.empty()) {
        l = rmks_editor_defaults();
        return true;
    }
    return false;
}

std::array<std::string, kRmksPositions> split_rmks_list(const std::string& list) {
    std::array<std::string, kRmksPositions> out;
    size_t pos = 0;
    for (int i = 0; i < kRmksPositions && pos <= list.size(); ++i) {
        size_t comma = list.find(',', pos);
        if (comma == std::string::npos) comma = list.size();
        out[i] = std::string(Trim(std::string_view(list).substr(pos, comma - pos)));
        pos = comma + 1;
    }
    return out;
}

namespace {

// The comma-separated fields of a list (a trailing comma gives an empty last field).
std::vector<std::string_view> fields_of(std::string_view list) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (true) {
        const size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos) {
            out.push_back(list.substr(pos));
            return out;
        }
        out.push_back(list.substr(pos, comma - pos));
        pos = comma + 1;
    }
}

// At least 12, not exactly: 12 items that each end in a comma split into 13 fields, the last one
// empty.
bool items_ok(const std::string& list) { return fields_of(list).size() >= kRmksPositions; }

// An empty width passes because the inner loop has no characters to refuse; a sign or decimal
// point fails. No upper limit is checked.
bool widths_ok(const std::string& list) {
    const auto f = fields_of(list);
    if (f.size() < kRmksPositions) return false;
    for (int i = 0; i < kRmksPositions; ++i)
        for (char c : Trim(f[i]))
            if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool rmks_lists_well_formed(const RmksStoredLists& l) {
    return items_ok(l.Rmks1_cfg) && items_ok(l.Rmks2_cfg) && widths_ok(l.Rmks1_cfg_len) && widths_ok(l.Rmks2_cfg_len);
}

void RemarksLayout::set_rmks_item(const std::string& caption, const std::string& width) {
    if (auto i = rmks_item_index(caption)) widths[*i] = width;
}

std::string RemarksLayout::get_rmks_item(const std::string& caption) const {
    if (auto i = rmks_item_index(caption)) return widths[*i];
    return "0";
}

// Items in neither list keep the width they had. If a caption stands in both rows, the row 2 width
// wins, as it is set last. A blank width list is also filled with zeros in the caller's `lists`.
void RemarksLayout::Disp_Rmks_cfg_bas(RmksStoredLists& lists) {
    std::string* item_lists[2] = {&lists.Rmks1_cfg, &lists.Rmks2_cfg};
    std::string* width_lists[2] = {&lists.Rmks1_cfg_len, &lists.Rmks2_cfg_len};
    for (int r = 0; r < 2; ++r) {
        if (Trim(*width_lists[r]).empty()) *width_lists[r] = kZeroWidths;
        const auto items_ = split_rmks_list(*item_lists[r]);
        const auto w = split_rmks_list(*width_lists[r]);
        for (int i = 0; i < kRmksPositions; ++i) {
            rows[r][i] = items_[i];
            set_rmks_item(items_[i], w[i]);
        }
    }
    lblRmks1_use_name_Check();
    lblRmks2_use_name_Check();
    refresh_placed();
}

void RemarksLayout::refresh_placed() {
    rmks_item_placed.fill(0);
    for (const auto& row : rows)
        for (const auto& cap : row)
            if (auto j = rmks_item_index(cap)) rmks_item_placed[*j] = 1;
}

void RemarksLayout::use_name_check(int r, bool snapshot) {
    const int ri = r - 1;
    in_row[ri].fill(0);
    // The snapshot takes recognised captions only, and just the first place of a repeated one;
    // other positions stay empty in it.
    if (snapshot) snapshots[ri].fill(std::string());
    if (r == 1) rmks_item_used.fill(0);
    const auto& c = captions_cp932();
    for (int j = 0; j < kRmksItems; ++j) {
        for (int i = 0; i < kRmksPositions; ++i) {
            if (rows[ri][i] == c[j]) {
                in_row[ri][j] = 1;
                if (snapshot) snapshots[ri][i] = rows[ri][i];
                break;
            }
        }
    }
    // The other row's flags date from its own last check, so after a drop that changed both rows,
    // both checks must run before these are current.
    for (int j = 0; j < kRmksItems; ++j) rmks_item_used[j] = (in_row[0][j] || in_row[1][j]) ? 1 : 0;
}

// Clears the other copies of the caption at `pos` from both rows, then its partner: with "OP %"
// dropped, "OP" goes too. An item without a partner leaves `partner` empty, which `clear` ignores.
void RemarksLayout::remove_duplicates(int r, int pos) {
    const int ri = r - 1, other = 1 - ri;
    const std::string x = rows[ri][pos];
    auto clear = [&](int row, const std::string& caption, int keep) {
        if (caption.empty()) return;
        for (int i = 0; i < kRmksPositions; ++i)
            if (i != keep && rows[row][i] == caption) rows[row][i].clear();
    };
    clear(ri, x, pos);
    clear(other, x, -1);
    const auto& c = captions_cp932();
    std::string partner;
    if (x == c[4]) partner = c[5];
    else if (x == c[5]) partner = c[4];
    else if (x == c[6]) partner = c[7];
    else if (x == c[7]) partner = c[6];
    clear(ri, partner, -1);
    clear(other, partner, -1);
}

// The target is written before the start is cleared, because `caption` may refer to the string at
// the start position. A caption already on the target is overwritten, not swapped.
void RemarksLayout::drop(int r, int pos, const std::string& caption, std::optional<std::pair<int, int>> from) {
    rows[r - 1][pos] = caption;
    if (from) rows[from->first - 1][from->second].clear();
    remove_duplicates(r, pos);
}

// A row of "", "OP", "", "Zone" becomes "OP", "Zone" and ten empty positions, stored as "OP,Zone,"
// followed by ten commas. An unrecognised caption still counts in item_count, but its entry in
// `items` stays empty.
void RemarksLayout::compact(int r, RmksStoredLists& lists) {
    const int ri = r - 1;
    std::string& item_list = r == 1 ? lists.Rmks1_cfg : lists.Rmks2_cfg;
    std::string& width_list = r == 1 ? lists.Rmks1_cfg_len : lists.Rmks2_cfg_len;
    item_list.clear();
    width_list.clear();
    Row packed;
    int n = 0;
    for (const auto& cap : rows[ri])
        if (!cap.empty()) packed[n++] = cap;
    item_count[ri] = n;
    for (int k = 0; k < kRmksPositions; ++k) {
        rows[ri][k] = packed[k];
        if (k < n) {
            item_list += packed[k] + ",";
            width_list += get_rmks_item(packed[k]) + ",";
        } else {
            item_list += ",";
            width_list += "0,";
        }
    }
    items[ri].fill(std::string());
    for (int k = 0; k < kRmksPositions; ++k)
        if (auto j = rmks_item_index(rows[ri][k])) items[ri][k] = kRmksItemInternal[*j];
    refresh_placed();
}

// The width is looked up before the rebuild, which overwrites the lists with the widths held per
// item. Defaults filled in here therefore show only in the result: with all lists empty and "MNG"
// just at the start of row 1, asking for "MNG" returns "6". Unlike compact, this leaves item_count
// alone.
std::string RemarksLayout::get_item_len(RmksStoredLists& lists, const std::string& item_name) {
    if (lists.Rmks1_cfg.empty() || lists.Rmks2_cfg.empty() || lists.Rmks1_cfg_len.empty() ||
        lists.Rmks2_cfg_len.empty())
        lists = rmks_rebuild_defaults();
    std::string* item_lists[2] = {&lists.Rmks1_cfg, &lists.Rmks2_cfg};
    std::string* width_lists[2] = {&lists.Rmks1_cfg_len, &lists.Rmks2_cfg_len};
    // The first position of each row showing the name (an empty name finds the first empty
    // position); a hit in row 2 overrides one in row 1.
    std::string shown;
    const std::string name(Trim(item_name));
    for (int ri = 0; ri < 2; ++ri) {
        const auto w = split_rmks_list(*width_lists[ri]);
        for (int k = 0; k < kRmksPositions; ++k) {
            if (std::string(Trim(rows[ri][k])) == name) {
                shown = w[k];
                break;
            }
        }
    }
    for (int ri = 0; ri < 2; ++ri) {
        item_lists[ri]->clear();
        width_lists[ri]->clear();
        items[ri].fill(std::string());
        for (int k = 0; k < kRmksPositions; ++k) {
            const std::string& cap = rows[ri][k];
            *item_lists[ri] += cap + ",";
            *width_lists[ri] += (cap.empty() ? std::string("0") : get_rmks_item(cap)) + ",";
            if (auto j = rmks_item_index(cap)) items[ri][k] = kRmksItemInternal[*j];
        }
    }
    refresh_placed();
    return shown;
}

// Only captions come back; widths, flags and stored lists stay as they are. Before any check has
// recorded a snapshot, this empties both rows.
void RemarksLayout::redo() {
    rows[0] = snapshots[0];
    rows[1] = snapshots[1];
}

bool RemarksLayout::placed(const std::string& caption) const {
    auto j = rmks_item_index(caption);
    return j && rmks_item_placed[*j] == 1;
}

}  // namespace wavecart
