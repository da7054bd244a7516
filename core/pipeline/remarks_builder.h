// The remarks columns of one contact: the text of a layout row, the manager (MNG) text, and
// the four variants the post-pass chooses from (1 and 2 with the manager, 3 and 4 without).
//
// Per contact, in the conversion's order:
//
//     RemarksBuilder b(st.rmks, check1);                 // once per Convert
//     ContactRemarks r = b.build(values);                 // rows 1 and 2 and the MNG text
//     r.append(prov_column, prefix + name);               // the province, when found
//     FinalRemarks f = b.finish(r, route_is_n, dx);       // variants and final columns
//
// Variants 3 and 4 are built from the layout rows with the MNG item left empty (never by
// searching the manager's text afterwards), so a long manager text or a row without the
// separating blank loses its manager too, and the columns keep their widths.
#pragma once
#include "core/options/remarks_layout.h"

#include <array>
#include <string>
#include <string_view>

namespace wavecart {

// The item values of the current contact (CP932 text).
struct RmksItemValues {
    std::string mng_via;        // "MNG": "@" and the manager, or empty
    std::string dx;             // "$DX"
    std::string qso_calls;      // "Calls"
    std::string cont_name_h;    // "cont_name_h"
    std::string memo;           // "memo"; "memo=" shows "memo=" and it when not blank
    std::string op;             // "OP"; "OP %" shows "%", it, "%" when not blank
    std::string iota_no;        // "IOTA"
    std::string qso_zone;       // "ZONE"
    std::string ardx_name;      // "s_name"
    bool Check5 = false;        //   ... which stays empty while the province option is on
    std::string rcvd_wk;        // "Rcvd"
    std::string Rmks1_comment;  // "rmk1"
    std::string Rmks2_comment;  // "rmk2"
};

// The two columns after rows 1 and 2 were built, with their manager-free twins, and the
// MNG text (Sort-in item 18).
struct ContactRemarks {
    std::string rmks1, rmks2;
    std::string rmks1_no_mng, rmks2_no_mng;
    std::string mng_text;

    // Appends `text` to column 1 or 2 as the province look-up does: the column, one blank
    // and the text, trimmed. The twin gets the same text and keeps its alignment.
    void append(int column, std::string_view text);
};

// The final columns and the four variants (Sort-in items 16, 17, 19 to 22).
struct FinalRemarks {
    std::string rmks1, rmks2;
    std::string variant1, variant2, variant3, variant4;
};

class RemarksBuilder {
public:
    // Takes the widths, the rows' hand-over (item counts and internal names) and the
    // separator option `Check1` ("空白有り") once.
    RemarksBuilder(const RemarksLayout& layout, bool Check1);

    // The sum of the 14 widths; 0 when no item has a width.
    int rmks_width_total() const { return width_total_; }
    // The width of an item by palette index (0 = no limit).
    int width(int item) const { return width_[item]; }

    // The text of layout row `row` (1 or 2) for the contact; `with_mng` false leaves the
    // MNG item's value empty. An item name outside the table adds nothing.
    std::string make_rmks_text(int row, const RmksItemValues& v, bool with_mng = true) const;

    // The MNG text: `mng_via` and one blank without a width; with width w, `mng_via` cut or
    // filled with blanks to w + 1 characters.
    std::string mng_text(std::string_view mng_via) const;

    // Rows 1 and 2, their twins without the manager, and the MNG text.
    ContactRemarks build(const RmksItemValues& v) const;

    // The variants and the final columns: `route_n` when the QSL field or the route is
    // "N" (the columns then leave the manager out); `dx` the "$DX" value.
    FinalRemarks finish(const ContactRemarks& r, bool route_n, std::string_view dx) const;

private:
    std::array<int, kRmksItems> width_{};
    int width_total_ = 0;
    bool check1_ = false;
    std::array<int, kRmksPositions> row_items_[2]{};  // palette index per position, -1 unknown
    int row_count_[2] = {0, 0};
};

// The numeric value of a width text ("" counts as 0).
int rmks_width_value(std::string_view width_text);

}  // namespace wavecart
