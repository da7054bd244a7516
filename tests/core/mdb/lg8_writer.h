// Writes CTESTWIN logs (.lg8) from field values: the header with the contact count, the
// contacts with their separators, then the logger's settings.
#pragma once
#include "core/frame/codepage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wavecart::test {

struct Lg8Row {
    std::string call, sent, rcvd;
    uint8_t mode = 0;
    uint8_t band = 0;
    int64_t time = 0;
    std::string op, note;
};

inline void lg8_put_text(std::string& out, const std::string& text, size_t width) {
    std::string field = text.substr(0, width - 1);
    field.resize(width, '\0');
    out += field;
}

inline void lg8_put_u64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A whole log: the header with `count` (the number of rows when not given), the rows with
// 01 80 between them, then `trailer` (the logger's settings).
inline std::string lg8(const std::vector<Lg8Row>& rows, std::optional<uint16_t> count = std::nullopt,
                const std::string& trailer = std::string("\x00\x00SETTINGS JH1XYZ OP2", 21)) {
    std::string out;
    const uint16_t n = count.value_or(static_cast<uint16_t>(rows.size()));
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += std::string("\xFF\xFF\x00\x00\x08\x00", 6);
    out += "CQsoData";
    for (size_t i = 0; i < rows.size(); ++i) {
        const Lg8Row& r = rows[i];
        lg8_put_text(out, r.call, 20);
        lg8_put_text(out, r.sent, 30);
        lg8_put_text(out, r.rcvd, 30);
        out += static_cast<char>(r.mode);
        out += '\0';
        out += static_cast<char>(r.band);
        out += std::string(5, '\0');
        lg8_put_u64(out, static_cast<uint64_t>(r.time));
        lg8_put_text(out, r.op, 20);
        out += std::string(2, '\0');
        lg8_put_text(out, r.note, 50);
        if (i + 1 < rows.size()) out += std::string("\x01\x80", 2);
    }
    return out + trailer;  // the last contact's two bytes, then the settings
}

// The contest log of the expected file tests/fixtures/mdb/contest_ctestwin2zlog.all, with the
// sent and received numbers as CTESTWIN writes them: the report and the exchange together.
inline std::vector<Lg8Row> contest_rows() {
    return {
        {"JA1ABC", "59913M", "59910M", 0, 4, 1606521900, "JH1XYZ", ""},
        {"JA2DEF/1", "5913M", "5925H", 2, 6, 1606525261, "", "QRP 5W"},
        {"W1AW", "59913M", "59905", 17, 2, 1606694399, "JH1XYZ", SJ("東京都")},
        {"JA3XYZ", "5913M", "571311", 3, 11, 1606521600, "", "a,\"b\""},
        {"JR1ZZZ", "59913M", "599100110", 12, 15, 1609459199, "", ""},
        {"JA1AAA", "59913M", "59912", 23, 0, 1609459200, "OP2", "Happy new year"},
    };
}

}  // namespace wavecart::test
