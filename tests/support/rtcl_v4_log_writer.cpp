/*
 * Builds fixed-size binary records by writing each field at its own offset, joins them into a log
 * file, and supplies ready sets of field values. Text is padded with blanks, numbers are stored
 * low byte first, and bytes that no field covers stay zero. The narrow and wide forms agree up to
 * the points byte and part after it.
 */
#include "tests/support/rtcl_v4_log_writer.h"

#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/files.h"

#include <cstring>
#include <stdexcept>

namespace wavecart::test {

namespace {

// Padding to exactly `width` keeps the record's length and every later offset unchanged: "7" in a
// field of 4 becomes "7" and three blanks. A longer value throws instead of being cut.
void put_text(std::string& r, size_t at, size_t width, const std::string& v) {
    if (v.size() > width) throw std::invalid_argument("field too long: " + v);
    r.replace(at, width, v + std::string(width - v.size(), ' '));
}

// Shifting makes the byte order independent of the host: 0x01020304 is stored as 04 03 02 01.
void put_u32(std::string& r, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) r[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put_double(std::string& r, size_t at, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i) r[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

std::string rtcl_v4_record(const RtclV4Fields& f, bool wide) {
    std::string r(wide ? 209 : 203, '\0');
    put_text(r, 0, 5, f.lead);
    put_text(r, 5, 4, f.band);
    put_u32(r, 12, f.packed);
    put_text(r, 17, 5, f.mode);
    put_text(r, 22, 5, f.text22);
    r[27] = static_cast<char>(f.dupe);
    put_double(r, 29, f.when);
    put_text(r, 37, 13, f.call);
    put_text(r, 50, 6, f.rst_sent);
    put_text(r, 56, 25, f.sent);
    put_text(r, 81, 10, f.sent_extra);
    put_text(r, 91, 6, f.rst_rcvd);
    put_text(r, 97, 25, f.rcvd);
    put_text(r, 122, 10, f.rcvd_extra);
    r[132] = static_cast<char>(f.points);
    // The wide form gives mult1 4 more bytes and mult2 2 more, so text146, op and comment each
    // start 6 bytes later, and the record grows from 203 to 209.
    if (wide) {
        put_text(r, 134, 10, f.mult1);
        put_text(r, 144, 8, f.mult2);
        put_text(r, 152, 6, f.text146);
        put_text(r, 164, 6, f.op);
        put_text(r, 174, 20, f.comment);
    } else {
        put_text(r, 134, 6, f.mult1);
        put_text(r, 140, 6, f.mult2);
        put_text(r, 146, 6, f.text146);
        put_text(r, 158, 6, f.op);
        put_text(r, 168, 20, f.comment);
    }
    return r;
}

void write_rtcl_v4_log(const std::filesystem::path& path, const std::vector<RtclV4Fields>& records, bool wide) {
    std::string bytes;
    for (const auto& f : records) bytes += rtcl_v4_record(f, wide);
    write_file(path, bytes);
}

// The records of the 4.0 log of the golden test: a 7 MHz contact, a QTC record and a
// duplicate on 50 MHz.
std::vector<RtclV4Fields> rtcl_v4_cw_contacts(const std::vector<std::string>& calls) {
    std::vector<RtclV4Fields> recs(calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        RtclV4Fields& f = recs[i];
        f.band = "14";
        f.mode = "CW";
        // The minute is 5 + 5 * i, so the second call is at 09:10 and an eleventh at 09:55; more
        // calls than that would leave the minute range.
        f.when = ole_date(2024, 3, 9, 9, static_cast<unsigned>(5 + i * 5));
        f.call = calls[i];
        f.rst_sent = "599";
        f.sent = "13M";
        f.rst_rcvd = "599";
        f.rcvd = "25M";
    }
    return recs;
}

std::vector<RtclV4Fields> golden_log_v4_records() {
    RtclV4Fields a;
    a.lead = "00001";
    a.band = "7";
    a.packed = rtcl_packed(4, 7'012'345);
    a.mode = "RTTY";
    a.text22 = "A1";
    a.when = 44177.5  /* 2020/12/12 12:00:00 */;
    a.call = "JA1ABC";
    a.rst_sent = "599";
    a.sent = "001";
    a.rst_rcvd = "599";
    a.rcvd = "14";
    a.points = 3;
    a.mult1 = "14";
    a.text146 = "X";

    // Only the lead differs from the contact before it, so a reader has nothing else by which to
    // tell the two apart.
    RtclV4Fields qtc = a;
    qtc.lead = "QTC01";

    RtclV4Fields b;
    b.lead = "00003";
    b.band = "50";
    b.packed = rtcl_packed(7, 50'150'000);
    b.mode = "USB";
    b.dupe = 1;
    b.when = 44177.75;
    b.call = "W1AW/7";
    b.rst_sent = "59";
    b.sent = "002";
    b.sent_extra = "A";
    b.rst_rcvd = "57";
    b.rcvd = "25";
    b.rcvd_extra = "B";
    b.points = 10;
    b.op = "AB";
    b.comment = "QRP";
    return {a, qtc, b};
}

// The records of the 4.30 log: 1296.1 MHz on the 1200 band with the wide multipliers, a QTC
// record, a record without a packed frequency, and a mode no writer knows.
std::vector<RtclV4Fields> golden_log_v430_records() {
    RtclV4Fields a;
    a.lead = "00001";
    a.band = "1200";
    a.packed = rtcl_packed_scaled(12, 1'296'100'000, 100, 25);
    a.mode = "PSK31";
    a.when = 44178.25;
    a.call = "JA1ZZZ";
    a.rst_sent = "599";
    a.sent = "100";
    a.rst_rcvd = "599";
    a.rcvd = "1234";
    a.points = 1;
    // These two values fill the wide fields exactly, 10 and 8 characters; writing this record in
    // the narrow form throws.
    a.mult1 = "ABCDEFGHIJ";
    a.mult2 = "12345678";
    a.text146 = "T";
    a.op = "OP1";
    a.comment = "test";

    // Everything but the lead keeps its default, giving blank text and zero numbers.
    RtclV4Fields qtc;
    qtc.lead = "QTC02";

    RtclV4Fields b;
    b.lead = "00003";
    b.band = "7";
    b.mode = "CW";
    b.when = 44178.5;
    b.call = "K1ABC";
    b.rst_sent = "599";
    b.sent = "101";
    b.rst_rcvd = "599";
    b.rcvd = "5";

    RtclV4Fields c;
    c.lead = "00004";
    c.band = "14";
    c.packed = rtcl_packed(5, 14'074'500);
    c.mode = "FT8";
    c.when = 44178.75;
    c.call = "VK2AAA";
    c.rst_sent = "599";
    c.sent = "102";
    c.rst_rcvd = "599";
    c.rcvd = "30";
    c.points = 2;
    return {a, qtc, b, c};
}

uint32_t rtcl_packed(unsigned exponent, uint64_t hz) {
    // The parts must be added, not OR-ed, as the shifted frequency can exceed 2^28 and carry into
    // the exponent: 14,074,500 Hz with exponent 5 gives 1,342,177,280 + 450,384,000 =
    // 1,792,561,280. The exponent must not exceed 10, or the shift count wraps.
    return static_cast<uint32_t>((uint64_t{exponent} << 28) + (hz << (10 - exponent)));
}

uint32_t rtcl_packed_scaled(unsigned exponent, uint64_t hz, uint64_t scale, uint64_t divisor) {
    // Division comes first and drops any remainder, then `divisor` multiplies: 1,296,100,000 / 100
    // * 25 = 324,025,000, and exponent 12 adds 3,221,225,472. The sum, 3,545,250,472, still fits
    // 32 bits.
    return static_cast<uint32_t>((uint64_t{exponent} << 28) + hz / scale * divisor);
}

}  // namespace wavecart::test
