/*
 * Looks up the contest name in a fixed table and derives the received-exchange flags, the item the
 * exchange fills and a warning about items it cannot fill. Check_Use_Item stores the results in
 * st.rcvd and returns the label changes as data; it paints nothing itself. The table is UTF-8
 * while the contest name and the remarks rows are CP932, so table text is converted before each
 * comparison.
 */
#include "core/input/exchange_items.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"

namespace wavecart {

namespace {

struct Warned {
    const char* item;  // item name looked for in the rows (UTF-8 here, CP932 in the rows)
    const char* text;  // appended to the missing-item list
};

// A row sets at most one of iota, zone and state to 1, matching exch_item; the plain serial number
// and age exchanges set none. warned lists the items this exchange cannot fill.
struct ContestRow {
    const char* name;
    const char* con_no;
    int iota, zone, state;
    const char* exch_item;  // "" when the exchange fills no item
    std::vector<Warned> warned;
};

// The texts are joined as they stand, hence the comma at the end of each. kZoneNo and kZone look
// for the same item and differ only in wording.
const Warned kIotaNo{"IOTA", " IOTA 番号 , "};
const Warned kZoneNo{"Zone", " zone 番号 , "};
const Warned kZone{"Zone", " zone , "};
const Warned kState{"州名", " 州名 , "};

const std::vector<ContestRow>& contest_table() {
    static const std::vector<ContestRow> rows = {
        {"IOTA Contest", "RST + 001 + IOTA", 1, 0, 0, "IOTA", {kZoneNo, kState}},
        {"IARU HF World Championship", "RST + ITU zone", 0, 1, 0, "Zone", {kIotaNo, kState}},
        {"JIDX Contest (JA)", "RST + CQ zone", 0, 1, 0, "Zone", {kIotaNo, kState}},
        {"CQWW DX Contest", "RST + CQ zone", 0, 1, 0, "Zone", {kIotaNo, kState}},
        {"ARRL 10m Contest", "RST + State/Province", 0, 0, 1, "州名", {kIotaNo, kZone}},
        {"ARRL International DX Contest (DX)", "RST + State/Province", 0, 0, 1, "州名", {kIotaNo, kZone}},
        {"CQ WPX Contest", "RST + 001", 0, 0, 0, "", {kIotaNo, kZone, kState}},
        {"WAEDC Contest", "RST + 001", 0, 0, 0, "", {kIotaNo, kZone, kState}},
        {"All Asian DX Contest (Asia)", "RST + 年齢", 0, 0, 0, "", {kIotaNo, kZone, kState}},
    };
    return rows;
}

}  // namespace

void ExchangeLabels::then(const ExchangeLabels& later) {
    if (later.lblCon_No) lblCon_No = later.lblCon_No;
    if (later.lblMsg1) lblMsg1 = later.lblMsg1;
    if (later.lblMsg2) lblMsg2 = later.lblMsg2;
    clear_lblDX = clear_lblDX || later.clear_lblDX;
    // The reset drops the earlier highlight before the later one is taken over; in the opposite
    // order the later highlight would be lost.
    if (later.reset_rmks_colours) {
        reset_rmks_colours = true;
        highlight_item.reset();
    }
    if (later.highlight_item) highlight_item = later.highlight_item;
}

std::vector<std::string> rmks_row_items(std::string_view cfg) {
    std::vector<std::string> items(12);
    size_t pos = 0;
    // "A, B" gives "A" and "B", then pos is 5, past the length 4, and the other ten items stay
    // empty. Text after the twelfth item is ignored.
    for (size_t i = 0; i < items.size() && pos <= cfg.size(); ++i) {
        size_t comma = cfg.find(',', pos);
        if (comma == std::string_view::npos) comma = cfg.size();
        items[i] = std::string(Trim(cfg.substr(pos, comma - pos)));
        pos = comma + 1;
    }
    return items;
}

bool rmks_rows_contain(const AppState& st, std::string_view item) {
    // The search covers the whole row text, not the split items.
    return contains_cp932(st.settings.Rmks2_cfg, item) || contains_cp932(st.settings.Rmks1_cfg, item);
}

void set_missing_message(ExchangeLabels& labels, const std::string& missing) {
    // With nothing missing, the labels keep what the caller put in them, which in Check_Use_Item
    // is an empty caption.
    if (Trim(missing).empty()) return;
    labels.lblMsg1 = LabelText{" ｺﾝﾃｽﾄ・ﾅﾝﾊﾞｰ に下記は含まれません。", kColourLightRed};
    labels.lblMsg2 = LabelText{missing, kColourLightRed};
}

ExchangeLabels Check_Use_Item(AppState& st) {
    st.trace.line("Private sub Check_Use_Item()");
    ExchangeLabels labels;
    // Everything is cleared before the lookup, so a contest that is not in the table ends with
    // zero flags, no item and no warning; lblCon_No stays unset and its label unchanged.
    st.rcvd.rcvd_iota_flag = 0;
    st.rcvd.rcvd_zone_flag = 0;
    st.rcvd.rcvd_state_flag = 0;
    // The item of an earlier contest must not stay behind for this one.
    st.rcvd.exch_item_name.clear();
    labels.reset_rmks_colours = true;
    st.rcvd.rcvd_missing_items.clear();
    labels.lblMsg1 = LabelText{"", -1};
    labels.lblMsg2 = LabelText{"", -1};

    const std::string& name = st.input.cont_name_h;
    for (const ContestRow& row : contest_table()) {
        if (name != utf8_to_cp932(row.name)) continue;
        // For "CQWW DX Contest" with IOTA placed in a remarks row but no 州名, the list becomes "
        // IOTA 番号 , ".
        for (const Warned& w : row.warned)
            if (rmks_rows_contain(st, utf8_to_cp932(w.item))) st.rcvd.rcvd_missing_items += w.text;
        labels.lblCon_No = row.con_no;
        st.rcvd.rcvd_iota_flag = row.iota;
        st.rcvd.rcvd_zone_flag = row.zone;
        st.rcvd.rcvd_state_flag = row.state;
        // An empty exch_item, as for "CQ WPX Contest", leaves both the stored name and the
        // highlight unset. The stored name is CP932, the highlight UTF-8 like the captions.
        if (*row.exch_item) {
            st.rcvd.exch_item_name = utf8_to_cp932(row.exch_item);
            labels.highlight_item = row.exch_item;
        }
        break;
    }
    set_missing_message(labels, st.rcvd.rcvd_missing_items);
    return labels;
}

}  // namespace wavecart
