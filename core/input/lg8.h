// CTESTWIN logs (".lg8") and their conversion into a zLog ALL file.
//
// Layout (little-endian; texts are Shift-JIS, each ended by a NUL inside its field):
//   header, 16 bytes: contact count (16 bits), FF FF 00 00 08 00, "CQsoData"
//   then per contact, 170 bytes:
//     call 20, sent number 30, received number 30, mode index 1, 1 byte, band index 1,
//     5 bytes, time 8 (seconds since 1970-01-01 00:00 UTC), operator 20, 2 bytes, note 50,
//     2 bytes (01 80 between two contacts)
//   the logger's settings and operator names follow the last contact.
#pragma once
#include "core/input/zlog_layout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

struct Lg8Contact {
    std::string call;  // CP932, as logged
    std::string sent;  // sent number (the sent exchange)
    std::string rcvd;  // received number
    std::string mode;  // mode text of the mode index ("CW", "SSB", "FT8" ...)
    std::string band;  // band text of the band index ("1.9" ... "5600", "10G" ...)
    int64_t time = 0;  // seconds since 1970-01-01 00:00 UTC
    std::string op;    // operator
    std::string note;  // the contact's note
};

inline constexpr size_t kLg8HeaderSize = 16;
inline constexpr size_t kLg8ContactSize = 170;

// Reads every contact of a log. A log that is not a CTESTWIN log, ends inside a contact, or
// holds a mode or band index, a separator or a time the layout does not allow is an
// InputError naming `file` and the contact (counted from 1, in the line field).
std::vector<Lg8Contact> parse_lg8(std::string_view bytes, const std::string& file);

// The zLog ALL record of a contact: the time in UTC; a sent or received number that starts
// with a report gives the report its own column: "59913M" on CW or "5913M" on phone (the
// report's length by the mode: 2 for SSB, FM and AM, 3 otherwise), or "599 13M"; the operator stands at the
// start of the memo between "%%" marks, the note after it.
AllRecord lg8_all_record(const Lg8Contact& c);

// The whole ALL file of a log: the banner line, then one line per contact, each ended by
// CR LF.
std::string lg8_all_text(const std::vector<Lg8Contact>& contacts);

}  // namespace wavecart
