/*
 * Builds binary RTCL version 4 logs for tests from plain field values. Small helpers place text,
 * 32-bit integers and doubles at fixed offsets in a zero-filled record, and a log is those records
 * joined without header or separator. The caller's wide flag selects the record layout and must
 * match the form the log is later read as.
 */
#include "tests/core/rtcl/rtcl_v4_log_writer.h"

#include "tests/support/files.h"

#include <cstring>
#include <stdexcept>

namespace wavecart::test {

namespace {

void put_text(std::string& r, size_t at, size_t width, const std::string& v) {
    // Refusing a long value keeps the record length and later offsets fixed.
    if (v.size() > width) throw std::invalid_argument("field too long: " + v);
    r.replace(at, width, v + std::string(width - v.size(), ' '));
}

void put_u32(std::string& r, size_t at, uint32_t v) {
    // Low byte first on any host: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) r[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put_double(std::string& r, size_t at, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i) r[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

std::string rtcl_v4_record(const RtclV4Fields& f, bool wide) {
    // Bytes that no field covers stay NUL, whereas text fields are padded with blanks.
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
    if (wide) {
        // The two wider fields push the later ones back 6 bytes, such as op from 158 to 164.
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

uint32_t rtcl_packed(unsigned exponent, uint64_t hz) {
    // The exponent must not exceed 10. Exponent 3 with 1000 gives 0x30000000 + 128000.
    return static_cast<uint32_t>((uint64_t{exponent} << 28) + (hz << (10 - exponent)));
}

uint32_t rtcl_packed_scaled(unsigned exponent, uint64_t hz, uint64_t scale, uint64_t divisor) {
    // Division comes first and drops the remainder: 1999 / 1000 * 2 is 2.
    return static_cast<uint32_t>((uint64_t{exponent} << 28) + hz / scale * divisor);
}

}  // namespace wavecart::test
