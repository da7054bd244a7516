// The ARRL-DX state table: the state and province names of the zLog contest data files
// "ARDX.DAT" and "ARRL10.DAT" (zLog data folder, setting zlog_dat_dir), merged into
// "ardx_dat.mas" there and held in memory for the per-contact conversion.
#pragma once
#include "core/run/app_state.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wavecart {

struct ArdxTable {
    std::vector<std::string> code;  // bytes 2-7 of each data line of "ardx_dat.mas", trimmed
    std::vector<std::string> name;  // bytes 26-53, trimmed
    std::unordered_map<std::string, size_t> index;  // upper-cased code -> first entry

    size_t count() const { return code.size(); }
};

// Builds "ardx_dat.001", "ardx_dat.002" (work folder) and "ardx_dat.mas" (zLog data
// folder) and loads the table. A malformed data file is an InputError naming it; the
// table of the last good build and "ardx_dat.mas" then stay as they were.
void ardx_sep(AppState& st, ArdxTable& t);

// The state or province name of a received exchange (its first six characters, trimmed,
// compared without regard to case); "" when not found.
std::string ardx_lookup(const ArdxTable& t, std::string_view qso_rcvd);

}  // namespace wavecart
