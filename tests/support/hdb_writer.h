// Writes logbook database (".hdb") fixtures from field values: a dBASE III header, the
// field descriptors of a layout, and fixed-width records. Header-only, so the benchmark and
// fuzz programs can use it too.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace wavecart::test {

// The width is in bytes. It is written to a single byte of the field descriptor, so it has to stay
// at 255 or below.
struct HdbColumn {
    std::string name;
    unsigned width;
};

// The logbook's default layout (record length 209, header length 545).
inline std::vector<HdbColumn> hdb_default_layout() {
    // The widths add up to 208, and the deletion mark in front makes 209. Sixteen columns give a
    // header of 32 + 16 * 32 + 1 = 545 bytes.
    return {{"CALLS", 6}, {"IGN", 14}, {"DATE", 4}, {"TIME", 2}, {"CODE", 6},  {"GL", 6},
            {"QSL", 3},   {"FLAG", 2}, {"HIS", 3},  {"MY", 3},   {"FREQ", 7},  {"MODE", 4},
            {"NAME", 12}, {"QTH", 28}, {"RMK1", 54}, {"RMK2", 54}};
}

// One contact as the fixture gives it. Texts are CP932 bytes.
struct HdbContact {
    // In the default layout CALLS takes the first 6 bytes and IGN the rest: JA1ABC/1 is stored as
    // JA1ABC and /1.
    std::string call;  // spread over CALLS and IGN
    int year = 2024, month = 1, day = 1;  // four digits
    int hour = 0, minute = 0;
    bool utc = false;
    std::string code, gl, qsl = "J  ", his = "599", my = "599", freq = "14", mode = "CW";
    std::string name, qth, rmk1, rmk2;
    bool deleted = false;
};

class HdbWriter {
public:
    explicit HdbWriter(std::vector<HdbColumn> layout = hdb_default_layout()) : layout_(std::move(layout)) {}

    void add(const HdbContact& c) { records_.push_back(c); }

    std::size_t record_length() const {
        // Starts at 1 for the deletion mark, which comes before the first column and has no
        // descriptor.
        std::size_t n = 1;
        for (const auto& col : layout_) n += col.width;
        return n;
    }
    std::size_t header_length() const { return 32 + 32 * layout_.size() + 1; }

    // The whole file: header, descriptors, records and the closing 0x1A.
    std::string bytes() const {
        std::string out = header(records_.size());
        for (const auto& c : records_) out += record(c);
        out += '\x1A';
        return out;
    }

    // The count is an argument and not taken from the stored records, so a caller can also build a
    // header that disagrees with the records after it.
    std::string header(std::size_t count) const {
        std::string out(32, '\0');
        out[0] = '\x03';
        // These three bytes, where dBASE keeps the date of the last update, are fixed, so the same
        // contacts give the same file on any day.
        out[1] = static_cast<char>(124);
        out[2] = 12;
        out[3] = 17;
        // The lengths come from the same layout as the descriptors and records, so the three agree
        // for any layout. Numbers are stored low byte first: 545 is 0x0221 and is written as 21
        // 02.
        put32(out, 4, static_cast<std::uint32_t>(count));
        put16(out, 8, static_cast<unsigned>(header_length()));
        put16(out, 10, static_cast<unsigned>(record_length()));
        for (const auto& col : layout_) {
            std::string d(32, '\0');
            // The name field of a descriptor has 11 bytes; a shorter name leaves NULs after it and
            // a longer one is cut.
            std::memcpy(d.data(), col.name.data(), std::min<std::size_t>(col.name.size(), 11));
            // Every column is declared as character type, DATE and TIME too, although these two
            // hold binary values.
            d[11] = 'C';
            d[16] = static_cast<char>(col.width);
            out += d;
        }
        // This byte closes the list of descriptors and is the last 1 in header_length().
        out += '\x0D';
        return out;
    }

    std::string record(const HdbContact& c) const {
        // dBASE marks a deleted record with an asterisk and keeps it in place, so it still counts
        // in the header.
        std::string rec(1, c.deleted ? '*' : ' ');
        for (const auto& col : layout_) rec += column(c, col);
        return rec;
    }

    // Makes no folders: the one that is to hold the file has to exist already.
    void write(const std::filesystem::path& path) const {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        const std::string b = bytes();
        f.write(b.data(), static_cast<std::streamsize>(b.size()));
    }

private:
    static void put16(std::string& s, std::size_t at, unsigned v) {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    static void put32(std::string& s, std::size_t at, std::uint32_t v) {
        // Low half first, and put16 writes each half low byte first, so the four bytes run from
        // lowest to highest.
        put16(s, at, v & 0xFFFF);
        put16(s, at + 2, v >> 16);
    }
    // Text NUL-padded (or cut) to the width.
    static std::string pad(const std::string& text, unsigned width) {
        // The cut goes by bytes, so a CP932 text longer than its column can end in half a
        // character.
        std::string t = text.substr(0, width);
        t.resize(width, '\0');
        return t;
    }

    // Each branch returns exactly w bytes. Were one shorter or longer, all later columns and
    // records would shift against the header's record length.
    std::string column(const HdbContact& c, const HdbColumn& col) const {
        const std::string& n = col.name;
        const unsigned w = col.width;
        if (n == "CALLS") return pad(c.call, w);
        // substr throws when its start lies past the end, so a call shorter than CALLS takes the
        // empty text instead.
        if (n == "IGN") return pad(c.call.size() > calls_width() ? c.call.substr(calls_width()) : std::string(), w);
        if (n == "DATE") {
            std::string b(w, '\0');
            // A layout may make the column narrower than the date; it then stays all NUL and
            // nothing is written past its end.
            if (w >= 4) {
                // Century and year of the century go in separate bytes: 2023 is stored as 20 and
                // 23.
                b[0] = static_cast<char>(c.year / 100);
                b[1] = static_cast<char>(c.year % 100);
                b[2] = static_cast<char>(c.month);
                b[3] = static_cast<char>(c.day);
            }
            return b;
        }
        if (n == "TIME") {
            std::string b(w, '\0');
            if (w >= 2) {
                b[0] = static_cast<char>(c.hour);
                // Minutes up to 59 leave the top bit free, and it marks UTC: minute 5 is stored as
                // 0x05, or as 0x85 in UTC.
                b[1] = static_cast<char>(c.minute | (c.utc ? 0x80 : 0));
            }
            return b;
        }
        if (n == "CODE") return pad(c.code, w);
        if (n == "GL") return pad(c.gl, w);
        if (n == "QSL") return pad(c.qsl, w);
        if (n == "HIS") return pad(c.his, w);
        if (n == "MY") return pad(c.my, w);
        if (n == "FREQ") return pad(c.freq, w);
        if (n == "MODE") return pad(c.mode, w);
        if (n == "NAME") return pad(c.name, w);
        if (n == "QTH") return pad(c.qth, w);
        if (n == "RMK1") return pad(c.rmk1, w);
        if (n == "RMK2") return pad(c.rmk2, w);
        // FLAG and any column name not known here are filled with NULs, so a test layout may add
        // columns and keep its record length.
        return std::string(w, '\0');
    }
    unsigned calls_width() const {
        for (const auto& col : layout_)
            if (col.name == "CALLS") return col.width;
        // Without a CALLS column the width is 0, and the whole call goes into IGN.
        return 0;
    }

    std::vector<HdbColumn> layout_;
    std::vector<HdbContact> records_;
};

}  // namespace wavecart::test
