// The logbook database (".hdb"), read directly: a dBASE III table of fixed-width records.
//   header (32 bytes): 0x03, last update YY MM DD, record count (u32 LE at 4), header
//     length (u16 LE at 8), record length (u16 LE at 10);
//   field descriptors (32 bytes each: name in 11 bytes NUL-padded, type at 11, width at 16),
//     ended by 0x0D;
//   records from the header length on, each led by a flag byte (' ' live, '*' deleted).
// Widths and offsets come from the descriptors: the user can widen several fields. Deleted
// records are skipped and not counted. The companion ".mst" file is not needed.
//
// The reader gives each live record as the logbook's 14 fields of text (Shift-JIS, padding
// removed), numbered 1 to 14:
//   1 call (CALLS and IGN together)   2 date "yy/mm/dd"   3 time "hh:mm" + "U" (UTC) or "J"
//   4 his   5 my   6 frequency   7 mode   8 code   9 G-L   10 QSL (route, sent, received)
//   11 name   12 QTH   13 remarks 1   14 remarks 2
#pragma once
#include "core/frame/mapped_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

inline constexpr int kHdbFieldCount = 14;

class HdbFile {
public:
    HdbFile() = default;
    ~HdbFile();
    HdbFile(const HdbFile&) = delete;
    HdbFile& operator=(const HdbFile&) = delete;

    // Opens and checks the file; an InputError naming the file and what is wrong when it
    // cannot be opened or is no logbook table (missing, truncated, wrong header, a record
    // length that does not match the descriptors, a record count beyond the file's size,
    // a field the logbook always has missing).
    void open(const std::filesystem::path& path);
    void close();
    bool is_open() const { return !data_.empty(); }

    // The number of live records; they are numbered 1 to that number.
    std::int64_t rcount() const { return static_cast<std::int64_t>(live_.size()); }
    // Makes live record r (1-based) the current record.
    void read(std::int64_t r);
    // Field k (1 to 14) of the current record as text.
    std::string field(int k) const;

private:
    // Where one of the table's own columns lies within a record.
    struct Column {
        std::size_t offset = 0;
        std::size_t width = 0;
        bool present = false;
    };
    enum Col { CALLS, IGN, DATE, TIME, CODE, GL, QSL, FLAG, HIS, MY, FREQ, MODE, NAME, QTH, RMK1, RMK2, kCols };

    void parse(const std::string& name);
    std::string_view column(Col c) const;
    std::string text_of(Col c) const;

    std::unique_ptr<MappedFile> file_;
    std::string_view data_;
    std::array<Column, kCols> cols_{};
    std::vector<std::uint64_t> live_;  // offsets of the live records
    std::string_view current_;         // the current record, flag byte included
};

}  // namespace wavecart
