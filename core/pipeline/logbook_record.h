// The logbook record: one contact of output files 1 ("_cn.csv") and 2 ("_hn.csv"), the
// files the Hamlog logbook imports. Fifteen values, each in double quotes, separated by
// commas, the line ended by CR LF, Shift-JIS, no header line. The logbook's import knows no
// escape, so a double quote inside a value is written as ' and no value can move the fields
// after it. This is the one reader and writer of that layout (the final pass writes it, the
// grid editors read and rewrite it).
#pragma once
#include "core/frame/text_lines.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

struct LogbookRecord {
    static constexpr size_t kFields = 15;

    std::string Call;   // call as logged
    std::string Date;   // yy/mm/dd
    std::string Time;   // hh:mm followed by J (Japan time) or U (UTC)
    std::string His;    // RST sent
    std::string My;     // RST received
    std::string Freq;   // band or frequency
    std::string Mode;
    std::string Code;   // logbook entity code
    std::string GL;     // grid locator
    std::string QSL;    // route mark, sent mark, received mark
    std::string Name;   // his name
    std::string QTH;
    std::string Rmks1;
    std::string Rmks2;
    std::string Flag;   // "8" when the time is UTC, else "0"

    // The fields in file order, for the grid editors' columns.
    std::array<const std::string*, kFields> fields() const;
    std::array<std::string*, kFields> fields();

    bool operator==(const LogbookRecord&) const = default;
};

// The grid editors' header of the fields (after their own "No." column), UTF-8.
extern const std::array<const char*, LogbookRecord::kFields> kLogbookFieldNames;

// Appends one record with its CR LF.
void append_logbook_record(std::string& out, const LogbookRecord& r);

// Reads the records of a logbook import file held in memory, one after another.
class LogbookReader {
public:
    // `file` names the file in errors (UTF-8).
    LogbookReader(std::string_view text, std::string file);
    // The next record; false at the end. A record without exactly 15 fields is an
    // InputError naming the file and the line.
    bool next(LogbookRecord& r);

private:
    TextLines lines_;
    std::string file_;
};

// Every record of a logbook import file.
std::vector<LogbookRecord> read_logbook_file(const std::filesystem::path& path);

// Writes a whole logbook import file under a temporary name and renames it over `path`
// when complete, so a failed write leaves the earlier file as it was.
void write_logbook_file(const std::filesystem::path& path, const std::vector<LogbookRecord>& records);

}  // namespace wavecart
