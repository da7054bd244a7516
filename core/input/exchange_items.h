// What a contest's received exchange holds, from the contest name of a zLog binary log,
// and the main-window labels that tell the user about it.
#pragma once
#include "core/run/app_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

// Palette entries the exchange labels use.
inline constexpr int kColourLightCyan = 11;  // a remarks label holding the exchange item
inline constexpr int kColourLightRed = 12;   // the missing-item message

// A label's caption (UTF-8) and fore colour.
struct LabelText {
    std::string caption;
    int colour = -1;  // palette entry; -1 keeps the colour the label has
};

// What the main window's exchange labels are to show after an exchange check. A field left
// empty (nothing) leaves its label as it is.
struct ExchangeLabels {
    std::optional<std::string> lblCon_No;  // exchange description
    std::optional<LabelText> lblMsg1;      // missing-item title
    std::optional<LabelText> lblMsg2;      // missing-item list
    bool clear_lblDX = false;              // empty lblDX1 and lblDX2
    bool reset_rmks_colours = false;       // every lblRmks1/lblRmks2 label back to button face
    // After the reset: the row labels whose caption equals this item get light cyan.
    std::optional<std::string> highlight_item;

    // This followed by `later`: what `later` sets wins.
    void then(const ExchangeLabels& later);
};

// The 12 trimmed item names of a remarks row setting (Rmks1_cfg, Rmks2_cfg), position 0 first;
// missing positions are empty.
std::vector<std::string> rmks_row_items(std::string_view cfg);

// True when the item name (CP932) occurs in either remarks row setting.
bool rmks_rows_contain(const AppState& st, std::string_view item);

// The missing-item title and list, in light red, when `missing` (UTF-8) is not blank.
void set_missing_message(ExchangeLabels& labels, const std::string& missing);

// Maps st.input.cont_name_h to the exchange it carries: sets the IOTA, zone and state flags
// and exch_item_name in st.rcvd, builds rcvd_missing_items from the placed items the
// exchange cannot fill, and returns the labels to show.
ExchangeLabels Check_Use_Item(AppState& st);

}  // namespace wavecart
