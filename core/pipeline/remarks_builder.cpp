/*
 * Builds the remarks columns of a contact from the layout rows, each in a form with the manager
 * and one without. The constructor resolves the layout's names and widths once; build then makes
 * both forms through make_rmks_text, append may add a province to a column and its twin alike, and
 * finish derives the variants and final columns. Whether width_total_ is 0 steers both ends:
 * without widths the texts are trimmed as they grow, with widths the blanks are kept because they
 * hold the columns in place.
 */
#include "core/pipeline/remarks_builder.h"

#include "core/frame/bytes.h"
#include "core/frame/numbers.h"
#include "core/input/rtcl_text.h"
#include "core/pipeline/henkan_rules.h"

namespace wavecart {

namespace {

// Palette indexes of the items the builder treats apart.
constexpr int kItemMng = 0;

// The text without "@ "; a text left with "@" alone becomes empty.
std::string remove_at_blank(std::string_view text) {
    // The byte search is just a quick test that spares most texts the replacement; "@" can also be
    // the second byte of a CP932 character, so the removal itself is left to replace_cp932.
    std::string s = text.find("@ ") == std::string_view::npos ? std::string(text) : replace_cp932(text, "@ ", "");
    if (Trim(s) == "@") s.clear();
    return s;
}

// The text without blanks at either end, in place.
void trim_in_place(std::string& s) {
    const std::string_view t = Trim(s);
    if (t.size() == s.size()) return;
    // The offset is taken while the view still fits the string, and the tail goes first so that
    // the offset stays right: "  AB " is cut to "  AB", then to "AB".
    const size_t from = static_cast<size_t>(t.data() - s.data());
    s.erase(from + t.size());
    s.erase(0, from);
}

size_t leading_blanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

}  // namespace

int rmks_width_value(std::string_view width_text) {
    const double v = Val(width_text);
    // Zero and negative values mean no limit, and a fraction is dropped: 7.9 gives 7.
    return v > 0 ? static_cast<int>(v) : 0;
}

// With "@W1X" in the column and four blanks in the twin, adding "Tokyo" gives "@W1X Tokyo" and
// five blanks before "Tokyo", so the name starts at the sixth character in both.
void ContactRemarks::append(int column, std::string_view text) {
    if (column != 1 && column != 2) return;
    std::string& with = column == 1 ? rmks1 : rmks2;
    std::string& twin = column == 1 ? rmks1_no_mng : rmks2_no_mng;
    std::string joined = with + " " + std::string(text);
    // The trim takes the same leading blanks from the twin as from the column, so the twin
    // keeps the blanks that stand for the manager.
    const size_t cut = leading_blanks(joined);
    with = std::string(Trim(joined));
    std::string twin_joined = twin + " " + std::string(text);
    twin_joined.erase(0, std::min(cut, leading_blanks(twin_joined)));
    twin = std::string(RTrim(twin_joined));
}

RemarksBuilder::RemarksBuilder(const RemarksLayout& layout, bool Check1) : check1_(Check1) {
    for (int i = 0; i < kRmksItems; ++i) {
        width_[i] = rmks_width_value(layout.widths[i]);
        width_total_ += width_[i];
    }
    for (int r = 0; r < 2; ++r) {
        // The clamp keeps the loop in make_rmks_text inside row_items_ whatever count the layout
        // carries.
        row_count_[r] = std::clamp(layout.item_count[r], 0, kRmksPositions);
        for (int k = 0; k < kRmksPositions; ++k) {
            // A name that matches no table entry keeps -1, which make_rmks_text skips.
            row_items_[r][k] = -1;
            for (int i = 0; i < kRmksItems; ++i)
                if (layout.items[r][k] == kRmksItemInternal[i]) row_items_[r][k] = i;
        }
    }
}

std::string RemarksBuilder::make_rmks_text(int row, const RmksItemValues& v, bool with_mng) const {
    const int r = row == 2 ? 1 : 0;
    std::string text;
    // Stands outside the loop because value is only a view of it and must remain valid until the
    // text has been added below.
    std::string joined;  // the values made of a mark and the item
    for (int k = 0; k < row_count_[r]; ++k) {
        const int item = row_items_[r][k];
        if (item < 0) continue;  // a name outside the table (a hand-edited layout)
        std::string_view value;
        switch (item) {
        case kItemMng: value = with_mng ? std::string_view(v.mng_via) : std::string_view(); break;
        case 1: value = v.dx; break;
        case 2: value = v.qso_calls; break;
        case 3: value = v.cont_name_h; break;
        case 4: value = v.memo; break;
        case 5:
            if (!Trim(v.memo).empty()) value = joined = "memo=" + v.memo;
            break;
        case 6: value = v.op; break;
        case 7:
            if (!Trim(v.op).empty()) value = joined = "%" + v.op + "%";
            break;
        case 8: value = v.iota_no; break;
        case 9: value = v.qso_zone; break;
        case 10: value = v.Check5 ? std::string_view() : std::string_view(v.ardx_name); break;
        case 11: value = v.rcvd_wk; break;
        case 12: value = v.Rmks1_comment; break;
        case 13: value = v.Rmks2_comment; break;
        }
        const int w = width_[item];
        if (width_total_ == 0) {
            // Every width is 0: the row so far, the separator and the value, trimmed.
            if (check1_) text += ' ';
            // Trimming after each item keeps separators from piling up: an empty value after "A"
            // gives "A " and then "A" again.
            text += value;
            trim_in_place(text);
        } else {
            // Once some item has a width, an item without one is added in full, so what follows it
            // shifts with its length.
            if (w == 0) text += value;
            else henkan::append_fitted(text, value, static_cast<size_t>(w));
            if (check1_) text += ' ';
        }
    }
    return text;
}

std::string RemarksBuilder::mng_text(std::string_view mng_via) const {
    const int w = width_[kItemMng];
    if (w == 0) return std::string(mng_via) + " ";
    // The extra character leaves room for a separating blank: at width 6 "@W1X" is filled to 7
    // characters, at width 3 it is cut to 4 and fits whole.
    return henkan::fit_chars(mng_via, static_cast<size_t>(w) + 1);
}

ContactRemarks RemarksBuilder::build(const RmksItemValues& v) const {
    ContactRemarks r;
    r.rmks1 = make_rmks_text(1, v, true);
    r.rmks2 = make_rmks_text(2, v, true);
    // The twins come from a second run over the same rows, so they differ from the columns only by
    // the manager item.
    r.rmks1_no_mng = make_rmks_text(1, v, false);
    r.rmks2_no_mng = make_rmks_text(2, v, false);
    r.mng_text = mng_text(v.mng_via);
    return r;
}

FinalRemarks RemarksBuilder::finish(const ContactRemarks& r, bool route_n, std::string_view dx) const {
    FinalRemarks f;
    f.variant1 = remove_at_blank(r.rmks1);
    f.variant2 = remove_at_blank(r.rmks2);
    f.variant3 = remove_at_blank(r.rmks1_no_mng);
    f.variant4 = remove_at_blank(r.rmks2_no_mng);
    // The copies are taken before the "$DX" value goes into variant 3 below; taken later, column 1
    // would hold it twice. Off route "N" the column keeps its "@ ", which only the variants lose.
    f.rmks1 = route_n ? f.variant3 : r.rmks1;
    f.rmks2 = route_n ? f.variant4 : r.rmks2;
    f.rmks1 += ' ';
    f.rmks1 += dx;
    if (width_total_ == 0) {
        trim_in_place(f.rmks1);
        trim_in_place(f.rmks2);
        // Here the trim comes before the "$DX" value, unlike in column 1. With "ABC" and an empty
        // value, variant 3 ends as "ABC " but the column as "ABC". When widths are set, the
        // variants do not get the value at all.
        trim_in_place(f.variant3);
        f.variant3 += ' ';
        f.variant3 += dx;
        trim_in_place(f.variant4);
        trim_in_place(f.variant1);
        f.variant1 += ' ';
        f.variant1 += dx;
        trim_in_place(f.variant2);
    }
    return f;
}

}  // namespace wavecart
