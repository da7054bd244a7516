// ADIF files: the scanner of their tags, the opener's check and record count, and the
// reader that turns every record into a line of "zlog_1.txt".
#pragma once
#include "core/run/app_state.h"
#include "core/input/open_check.h"
#include "core/input/zlog1.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace wavecart {

// The failure text of a file that is no ADIF file.
inline constexpr const char* kNotAdifText = "ADIF ﾌｧｲﾙではありません！";

// Walks the tags of an ADIF text: "<NAME:length>value" or "<NAME:length:type>value"
// fields, "<EOH>" and "<EOR>" (names in any letter case). The length counts bytes of the
// file; text between tags (the header's free text, line ends) is skipped, and so is a "<"
// that opens no well-formed tag.
class AdifScanner {
public:
    enum Kind { Field, Eoh, Eor, End };
    struct Tag {
        Kind kind = End;
        std::string_view name;   // as written
        std::string_view value;  // the field's value, `length` bytes
        size_t length = 0;       // the length the tag states (SIZE_MAX when beyond any text)
        size_t offset = 0;       // byte offset of the "<"
    };
    explicit AdifScanner(std::string_view text) : text_(text) {}
    // The next tag. A value that runs past the end of the text is an error: false with
    // `error` set (UTF-8), and the tag's name, stated length and offset in `tag`.
    bool next(Tag& tag, std::string& error);

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The most bytes the value of a field of the reader's table may hold. Those values (a
// call, a date, a time, a band, a frequency, reports, exchanges, a mode) are a few dozen
// bytes in any real log; 4,096 is far beyond that and keeps what a record costs small and
// fixed. A longer value, or a tag that states a longer length, is refused before anything
// of it is copied. Other fields are never copied and may be of any length.
inline constexpr size_t kAdifMaxValueBytes = 4096;

// One record: every field of the reader's table, each the first occurrence in the record,
// upper-cased ("" when the record lacks it).
struct AdifRecord {
    std::string CALL, QSO_DATE, TIME_ON, BAND, FREQ, RST_SENT, RST_RCVD, STX, SRX, RCVD,
        APP_WRITELOG_RCVD, MODE;
};

// Reads the records of a whole text one after another: the fields after "<EOH>" (or from
// the start when the file has no header) up to each "<EOR>". A "<EOR>" with no field
// before it is no record. A value past the end of the text, a field of the table longer
// than kAdifMaxValueBytes, or fields after the last "<EOR>", are an InputError naming
// `file` and the line.
class AdifRecordReader {
public:
    AdifRecordReader(std::string_view text, std::string file) : text_(text), scan_(text), file_(std::move(file)) {}
    // The next record; false at the end of the text.
    bool next(AdifRecord& r);

private:
    std::string_view text_;
    AdifScanner scan_;
    std::string file_;
    bool header_done_ = false;
    size_t record_offset_ = 0;
};

// The contact of one record as the intermediate log writes it.
Contact adif_contact(const AdifRecord& r);

// The opener's check of the chosen file: some field must be "<RST_SENT:" (any letter
// case). The ADIF menu command clears the Cabrillo follow-up flag. Passed: in_name and
// in_name_save name the file, f_type is "adi" and the records are counted. Not an ADIF
// file: in_name holds the failure text and f_type is kept. An unreadable file leaves the
// input as it was.
OpenCheck FileOpen_adi_check(AppState& st, const std::filesystem::path& chosen);

// count_in_name_adi: the record count of in_name, whose text the caller has read, when
// f_type is "adi" (else 0): the records the reader reads from it (counted up to the first
// fault). The opener counts through it.
long count_in_name_adi(const AppState& st, std::string_view text);

// The reader: every record of in_name becomes a line of "zlog_1.txt" in the work folder
// (no operator filter). A file it cannot read through is an InputError and no
// "zlog_1.txt" is written.
ReadResult henkan_adi_2_t(AppState& st);

}  // namespace wavecart
