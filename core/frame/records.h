// Comma-separated records of quoted values: the one writer and reader of every such file
// the program writes or reads (work files, the logbook import files, database exports).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

// How a double quote inside a value is written.
enum class QuoteRule {
    Double,      // doubled ("") — the program's own work files
    Apostrophe,  // written as ' — the files the logbook imports
};

// Appends one record: every value in double quotes, separated by commas, then CR LF.
void append_record(std::string& out, const std::vector<std::string>& values, QuoteRule rule = QuoteRule::Double);
// The same for `count` values given as views (no copies of the values).
void append_record_views(std::string& out, const std::string_view* values, size_t count,
                         QuoteRule rule = QuoteRule::Double);

// Appends one record whose values stand in double quotes only where `quoted` says so (the
// numbers and empty values of a database export stand bare); a bare value that holds a
// comma, a double quote or a line end is quoted all the same, so it cannot move a field.
void append_record(std::string& out, const std::vector<std::string>& values, const std::vector<bool>& quoted,
                   QuoteRule rule = QuoteRule::Double);

// Splits one record. A quoted value runs to its closing quote ("" inside is one quote) and
// keeps its blanks; an unquoted value runs to the next comma and loses its outer blanks.
// An empty line is one empty value.
std::vector<std::string> parse_record(std::string_view line);
// The same into `values`, reusing its strings (a pass over many lines allocates once).
void parse_record(std::string_view line, std::vector<std::string>& values);
// The same straight into `count` strings of the caller (value i into *targets[i]; any value
// past them is dropped); returns the number of values. Targets past that number keep what
// they held.
size_t parse_record(std::string_view line, std::string* const* targets, size_t count);

// Reads records from a whole text one after another; a quoted value may hold line ends.
// Line ends may be CR LF, LF or CR.
class RecordReader {
public:
    explicit RecordReader(std::string_view text) : text_(text) {}
    // The next record's values; false at the end of the text.
    bool next(std::vector<std::string>& values);
    // The same straight into `count` strings of the caller (value i into *targets[i]; any
    // value past them is dropped); `values` is set to the record's number of values. Targets
    // past that number keep what they held.
    bool next(std::string* const* targets, size_t count, size_t& values);
    // 1-based number of the line the last record began on.
    long line_number() const { return line_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    long line_ = 0;
    long next_line_ = 1;
    std::string spare_;  // values past the caller's strings
};

}  // namespace wavecart
