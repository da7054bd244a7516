// The received-exchange analysis run when a log is chosen: what the received exchanges
// hold (serial numbers, zones, state names, IOTA references, ages) and whether the call
// signs call for the remarks items "$DX" (portable calls) and "Calls" (long calls).
// Results go into st.rcvd; the labels the main window is to show are returned.
#pragma once
#include "core/run/app_state.h"
#include "core/input/exchange_items.h"

#include <array>
#include <string>
#include <string_view>

namespace wavecart {

// What one call sign adds: 1 when it counts as portable (the part before the first "/"
// sorts before the part after it), and its long-call hits (a second "/", a part of more
// than 6 characters; a call without "/" longer than 6 characters).
struct CallCounts {
    int portable = 0;
    int long_hits = 0;
};
CallCounts call_counts(std::string_view call);

// The exchange table of a text scan: slots 0-9 count exchanges by length in characters,
// 10 numeric, 11 not numeric, 12 not beginning with a digit, 13 longer than 7 characters,
// 14 numeric of 2 characters, 15 numeric "00". `lines` counts the exchanges added.
struct ExchangeTable {
    std::array<long, 21> slot{};
    long lines = 0;
    void add(std::string_view exchange);  // the trimmed exchange
};

// The exchange flags a finished table gives.
struct ExchangeFlags {
    int zone = 0, state = 0, iota = 0;
    bool age = false;  // an age exchange: every flag back to 0
};
// `zone_forced`: the path names the IARU contest or the zone option is ticked. A table of no
// exchange at all tells nothing, so only `zone_forced` can set a flag then.
ExchangeFlags exchange_flags(const ExchangeTable& table, bool zone_forced);

// The exchange of an RTCL received report: its first 8 characters without every "599-" and
// then every "-", trimmed.
std::string rtcl_exchange(std::string_view received);

// A new input, or none: the analysis of the log before is forgotten, so Convert asks nothing
// from another log's counts. An opener whose format is scanned fills it again after this;
// an input that is not scanned keeps it empty.
void reset_rcvd_analysis(AppState& st);

// zLog binary log: the call-sign counts over every whole contact record.
ExchangeLabels check_rcvd_zlo(AppState& st);
// zLog ALL and TXT logs: call-sign counts, the exchange flags and the missing-item message.
ExchangeLabels check_rcvd_all(AppState& st);
ExchangeLabels check_rcvd_txt(AppState& st);
// RTCL text logs: checks the layout of the first line against st.input.rtcl_layout_choice;
// a mismatch shows the box of disp_msg_logtype and sets rtcl_layout_mismatch.
void check_rcvd_log(AppState& st);
// The box about an RTCL log of the other layout; `version_word` is "旧" or "新" (UTF-8).
void disp_msg_logtype(AppState& st, const std::string& version_word);
// RTCL text logs of the older (12 items) and newer (13 items) layout.
ExchangeLabels check_rcvd_log_old(AppState& st);
ExchangeLabels check_rcvd_log_new(AppState& st);

}  // namespace wavecart
