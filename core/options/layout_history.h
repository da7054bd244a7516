// The remarks layout history "Wavecart_Rireki.cfg" in the program folder: a header line,
// then one saved layout a line: the save name and the four stored lists of a layout joined
// into 49 comma-separated fields (name; 12 items of row 1; 12 of row 2; 12 widths of row 1;
// 12 of row 2). Shift-JIS, CR LF, no quoting.
#pragma once
#include "core/options/remarks_layout.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace wavecart {

inline constexpr int kHistoryFields = 49;
inline constexpr const char* kHistoryFile = "Wavecart_Rireki.cfg";

struct HistoryRecord {
    std::string line;                                 // as read, rewritten unchanged
    std::array<std::string, kHistoryFields> fields;  // untrimmed; further fields ignored
};

struct HistoryRead {
    std::vector<HistoryRecord> records;  // in file order
    std::vector<long> bad_lines;         // 1-based line numbers of lines with fewer than 49 fields
    long record_lines = 0;               // lines after the header, bad ones included
};

// Reads the history; a missing or unreadable file throws. No limit on the number of records;
// a file without records gives none.
HistoryRead read_layout_history(const std::filesystem::path& path);

// The record of a line, or nothing when it has fewer than 49 fields.
std::optional<HistoryRecord> parse_history_record(const std::string& line);

// The stored lists a record holds (each field followed by ",").
RmksStoredLists history_lists(const HistoryRecord& r);

// The line of a new record: save name (commas replaced by "，" so no field shifts), ",",
// then the four lists as they stand.
std::string history_line(const std::string& save_name, const RmksStoredLists& lists);

// The history window's and the width window's header lines.
std::string history_header_window();
std::string history_header_widths();

// Rewrites the whole file (header, then each record's line), whole or not at all.
void write_layout_history(const std::filesystem::path& path, const std::vector<HistoryRecord>& records);

// Appends a record line with the width window's header as line 1 (the file is made when
// missing or empty), whole or not at all.
void append_layout_history(const std::filesystem::path& path, const std::string& line);

}  // namespace wavecart
