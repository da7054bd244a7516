// Writes RTCL version 4 binary logs for the tests from field values: records of 203 bytes
// (before version 4.30) or 209 bytes (4.30 and later), text fields filled with blanks.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wavecart::test {

struct RtclV4Fields {
    std::string lead = "00001";  // 5 bytes; "QTC" at the start marks a QTC record
    std::string band;            // 4, MHz as text
    uint32_t packed = 0;         // packed frequency, 0 = none
    std::string mode;            // 5
    std::string text22;          // 5
    uint8_t dupe = 0;
    double when = 0;             // days since 1899-12-30, the fraction the time of day
    std::string call;            // 13
    std::string rst_sent;        // 6
    std::string sent;            // 25
    std::string sent_extra;      // 10
    std::string rst_rcvd;        // 6
    std::string rcvd;            // 25
    std::string rcvd_extra;      // 10
    uint8_t points = 0;
    std::string mult1;           // 6, or 10 from 4.30
    std::string mult2;           // 6, or 8 from 4.30
    std::string text146;         // 6
    std::string op;              // 6
    std::string comment;         // 20
};

// One record; `wide` gives the 209-byte form.
std::string rtcl_v4_record(const RtclV4Fields& f, bool wide);
void write_rtcl_v4_log(const std::filesystem::path& path, const std::vector<RtclV4Fields>& records, bool wide);

// The packed value of `hz` in a band row of exponent E: E * 2^28 + hz * 2^(10 - E).
uint32_t rtcl_packed(unsigned exponent, uint64_t hz);
// The same for the three top rows: E * 2^28 + hz / scale * divisor.
uint32_t rtcl_packed_scaled(unsigned exponent, uint64_t hz, uint64_t scale, uint64_t divisor);

// CW contacts on 14 MHz, one per call, five minutes apart from 09:05 on 9 March 2024, with
// "599" "13M" sent and "599" "25M" received.
std::vector<RtclV4Fields> rtcl_v4_cw_contacts(const std::vector<std::string>& calls);

// The records of the golden 4.0 log: a 7.012345 MHz contact with 3 points, a QTC record, and
// a duplicate on 50.150 MHz with 10 points, an operator and a comment.
std::vector<RtclV4Fields> golden_log_v4_records();
// The records of the golden 4.30 log: 1296.1 MHz on the 1200 band with the wide
// multipliers, a QTC record, a record without a packed frequency, and a mode no writer knows.
std::vector<RtclV4Fields> golden_log_v430_records();

}  // namespace wavecart::test
