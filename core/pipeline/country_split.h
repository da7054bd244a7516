// The country split of the intermediate log: "zlog_1.txt" (13 items a contact) to the
// country-split log "zlog_2.txt" (19 items a contact) with each call's entity prefix,
// logbook code and QTH, base call and portable part.
#pragma once
#include "core/pipeline/country.h"
#include "core/run/app_state.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

// A call as logged, split at "/".
struct CallSplit {
    std::string base_call;    // the longer of the first two pieces (the first when equal)
    std::string port;         // the other one; "" without "/"
    std::string lookup_call;  // the call before its last "/" when it holds two or more, trimmed
};
CallSplit split_call(std::string_view qso_call);

// The entity prefix of a logged call: a whole-call entry of the country file for the call
// as logged (with every "/" in it, "=VE2/G3ZAY/P"), otherwise `get_entity` of its look-up
// call. "" when none.
std::string entity_of_call(const CountryTables& t, std::string_view qso_call, const CallSplit& split);

// One line of "zlog_2.txt", items 1 to 19 in order (CP932 text).
struct Zlog2Record {
    std::string qso_dxcc;       // 1 entity prefix after the conversion table, "" when none
    std::string qso_date6;      // 2 "yymmdd"
    std::string qso_time;       // 3 "hhmm" or "hh:mm"
    std::string qso_call;       // 4 the call as logged
    std::string qso_his;        // 5 RST sent
    std::string qso_my;         // 6 RST received
    std::string qso_base_call;  // 7
    std::string qso_port;       // 8
    std::string qso_band_freq;  // 9 frequency (Check17 and not empty) or band
    std::string qso_mode;       // 10
    std::string reserved;       // 11 ""
    std::string dx_item;        // 12 "$DX" item value, ""
    std::string code;           // 13 logbook code of the entity
    std::string qth;            // 14 logbook entity name
    std::string state_name;     // 15 ""
    std::string qso_call2;      // 16 the call as logged
    std::string qso_op;         // 17
    std::string qso_memo;       // 18
    std::string qso_rcvd;       // 19

    static constexpr size_t kItems = 19;
    static Zlog2Record from_values(const std::vector<std::string>& v);  // needs 19 values
    bool operator==(const Zlog2Record&) const = default;
};

std::filesystem::path zlog2_path(const AppState& st);

// Reads every contact of a country-split log; a line without exactly 19 items is an
// InputError naming it.
std::vector<Zlog2Record> read_zlog2(const std::filesystem::path& path);

// The split itself: W "zlog_1.txt" to W "zlog_2.txt", whole or not at all. `Check17`: the
// frequency instead of the band. Shows the status caption and progress through st.ui.
// Returns the number of contacts written. A line of "zlog_1.txt" without exactly 13
// items is an InputError naming it.
long bak_sep1(AppState& st, const CountryTables& t, bool Check17);

}  // namespace wavecart
