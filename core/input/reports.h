// Signal reports: how long a report is in a given mode.
#pragma once
#include <cstddef>
#include <string_view>

namespace wavecart {

// The length of a signal report in `mode`: 2 for the phone modes ("SSB", "FM", "AM", "59"),
// 3 for CW and the digital modes ("599").
inline size_t report_length(std::string_view mode) {
    return mode == "SSB" || mode == "FM" || mode == "AM" ? 2 : 3;
}

}  // namespace wavecart
