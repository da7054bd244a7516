// Writes zLog binary logs (*.zlo) from field values: 256-byte records, record 1 the header
// with the contest name, every further one a contact. Header-only, no test framework, so
// the benchmark can build its input with it too.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace wavecart::test {

// An OLE Automation date: days since 1899-12-30, the time of day as the fraction.
inline double ole_date(int y, unsigned m, unsigned d, unsigned hh = 0, unsigned mm = 0, double ss = 0) {
    using namespace std::chrono;
    const auto days = (sys_days{year{y} / month{m} / day{d}} - sys_days{year{1899} / December / 30}).count();
    return static_cast<double>(days) + (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
}

struct ZloQsoFields {
    double when = ole_date(2020, 11, 28, 0, 0);
    std::string call;
    std::string sent;
    std::string rcvd;
    unsigned rst_sent = 599;
    unsigned rst_rcvd = 599;
    int mode = 0;
    int band = 0;
    int power = 0;
    std::string mult1, mult2;
    int mult1_flag = 0, mult2_flag = 0;
    int points = 1;
    std::string op;
    std::string memo;
    // Length bytes other than the text's own length (to write what a damaged file holds).
    std::optional<int> call_len, sent_len, rcvd_len, op_len, memo_len;
};

namespace zlo_detail {

inline void put_text(std::string& rec, size_t len_at, size_t at, size_t width, const std::string& text,
                     std::optional<int> len) {
    rec[len_at] = static_cast<char>(len ? *len : static_cast<int>(std::min<size_t>(text.size(), 255)));
    std::memcpy(rec.data() + at, text.data(), std::min(text.size(), width));
}

inline void put_word(std::string& rec, size_t at, unsigned v) {
    rec[at] = static_cast<char>(v & 0xFF);
    rec[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace zlo_detail

// The header record: the contest name at 176 (60 bytes) with its length byte at 175.
inline std::string zlo_header(const std::string& name, std::optional<int> len_byte = std::nullopt) {
    std::string rec(256, '\0');
    zlo_detail::put_text(rec, 175, 176, 60, name, len_byte);
    return rec;
}

inline std::string zlo_qso(const ZloQsoFields& f) {
    using namespace zlo_detail;
    std::string rec(256, '\0');
    std::uint64_t bits;
    std::memcpy(&bits, &f.when, 8);
    for (int i = 0; i < 8; ++i) rec[static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    put_text(rec, 8, 9, 12, f.call, f.call_len);
    put_text(rec, 21, 22, 30, f.sent, f.sent_len);
    put_text(rec, 52, 53, 30, f.rcvd, f.rcvd_len);
    put_word(rec, 84, f.rst_sent);
    put_word(rec, 86, f.rst_rcvd);
    rec[92] = static_cast<char>(f.mode);
    rec[93] = static_cast<char>(f.band);
    rec[94] = static_cast<char>(f.power);
    put_text(rec, 95, 96, 30, f.mult1, std::nullopt);
    put_text(rec, 126, 127, 30, f.mult2, std::nullopt);
    rec[157] = static_cast<char>(f.mult1_flag);
    rec[158] = static_cast<char>(f.mult2_flag);
    rec[159] = static_cast<char>(f.points);
    put_text(rec, 160, 161, 14, f.op, f.op_len);
    put_text(rec, 175, 176, 67, f.memo, f.memo_len);
    return rec;
}

// A whole file: the header and the contacts, then `tail` (bytes of an incomplete record).
inline std::string zlo_file(const std::string& header, const std::vector<ZloQsoFields>& qsos,
                            const std::string& tail = "") {
    std::string out = header;
    for (const auto& q : qsos) out += zlo_qso(q);
    return out + tail;
}

}  // namespace wavecart::test
