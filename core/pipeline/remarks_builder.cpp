#include "core/pipeline/remarks_builder.h"

#include "core/frame/bytes.h"
#include "core/frame/numbers.h"
#include "core/input/rtcl_text.h"

namespace wavecart {

namespace {

// Palette indexes of the items the builder treats apart.
constexpr int kItemMng = 0;

// `text` cut or filled with blanks to exactly `n` characters.
std::string fit_chars(std::string_view text, int n) {
    std::string s(text);
    s.append(static_cast<size_t>(n), ' ');
    return left_chars(s, static_cast<size_t>(n));
}

std::string remove_at_blank(std::string_view text) {
    std::string s = replace_cp932(text, "@ ", "");
    if (Trim(s) == "@") s.clear();
    return s;
}

size_t leading_blanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

}  // namespace

int rmks_width_value(std::string_view width_text) {
    const double v = Val(width_text);
    return v > 0 ? static_cast<int>(v) : 0;
}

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
        row_count_[r] = std::clamp(layout.item_count[r], 0, kRmksPositions);
        for (int k = 0; k < kRmksPositions; ++k) {
            row_items_[r][k] = -1;
            for (int i = 0; i < kRmksItems; ++i)
                if (layout.items[r][k] == kRmksItemInternal[i]) row_items_[r][k] = i;
        }
    }
}

std::string RemarksBuilder::make_rmks_text(int row, const RmksItemValues& v, bool with_mng) const {
    const int r = row == 2 ? 1 : 0;
    std::string text;
    for (int k = 0; k < row_count_[r]; ++k) {
        const int item = row_items_[r][k];
        if (item < 0) continue;  // a name outside the table (a hand-edited layout)
        std::string value;
        switch (item) {
        case kItemMng: value = with_mng ? v.mng_via : std::string(); break;
        case 1: value = v.dx; break;
        case 2: value = v.qso_calls; break;
        case 3: value = v.cont_name_h; break;
        case 4: value = v.memo; break;
        case 5: value = Trim(v.memo).empty() ? std::string() : "memo=" + v.memo; break;
        case 6: value = v.op; break;
        case 7: value = Trim(v.op).empty() ? std::string() : "%" + v.op + "%"; break;
        case 8: value = v.iota_no; break;
        case 9: value = v.qso_zone; break;
        case 10: value = v.Check5 ? std::string() : v.ardx_name; break;
        case 11: value = v.rcvd_wk; break;
        case 12: value = v.Rmks1_comment; break;
        case 13: value = v.Rmks2_comment; break;
        }
        const int w = width_[item];
        const std::string piece = w == 0 ? value : fit_chars(value, w);
        if (width_total_ == 0) {
            text = std::string(Trim(check1_ ? text + " " + piece : text + piece));
        } else {
            text += piece;
            if (check1_) text += ' ';
        }
    }
    return text;
}

std::string RemarksBuilder::mng_text(std::string_view mng_via) const {
    const int w = width_[kItemMng];
    if (w == 0) return std::string(mng_via) + " ";
    return fit_chars(mng_via, w + 1);
}

ContactRemarks RemarksBuilder::build(const RmksItemValues& v) const {
    ContactRemarks r;
    r.rmks1 = make_rmks_text(1, v, true);
    r.rmks2 = make_rmks_text(2, v, true);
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
    f.rmks1 = route_n ? f.variant3 : r.rmks1;
    f.rmks2 = route_n ? f.variant4 : r.rmks2;
    f.rmks1 += " ";
    f.rmks1 += dx;
    if (width_total_ == 0) {
        f.rmks1 = std::string(Trim(f.rmks1));
        f.rmks2 = std::string(Trim(f.rmks2));
        f.variant3 = std::string(Trim(f.variant3)) + " " + std::string(dx);
        f.variant4 = std::string(Trim(f.variant4));
        f.variant1 = std::string(Trim(f.variant1)) + " " + std::string(dx);
        f.variant2 = std::string(Trim(f.variant2));
    }
    return f;
}

}  // namespace wavecart
