// zLog binary logs (*.zlo): fixed 256-byte records, the first a header with the contest
// name, every further one a contact. Text is CP932.
#pragma once
#include "core/run/app_state.h"
#include "core/input/exchange_items.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wavecart {

inline constexpr size_t kZloRecordLen = 256;

// The fields of one contact record as stored. Texts are cut to their length byte (never
// beyond the part of the area that is read, never through a double-byte character);
// operator and memo still hold anything after a NUL.
struct ZloQso {
    double when = 0;  // OLE Automation date
    std::string call;
    std::string sent;  // first 9 bytes of the area at most
    std::string rcvd;  // first 9 bytes of the area at most
    unsigned rst_sent = 0;
    unsigned rst_rcvd = 0;
    int mode = 0;
    int band = 0;
    int power = 0;
    std::string mult1, mult2;
    int mult1_flag = 0, mult2_flag = 0;
    int points = 0;
    std::string op;
    std::string memo;
};

// The mode and band texts of the codes; nullptr for a code outside the table.
const char* zlo_mode_text(int code);
const char* zlo_band_text(int code);

// The band and mode texts of a contact; a code outside its table gives "" and a trace line
// naming the record.
std::string zlo_band_or_trace(AppState& st, const ZloQso& q, long record_number);
std::string zlo_mode_or_trace(AppState& st, const ZloQso& q, long record_number);

// An OLE Automation date as "yyyy/mm/dd" and "hh:mm" (rounded to the second, seconds
// dropped); nothing when it is not a date from 100-01-01 to 9999-12-31.
struct ZloWhen {
    std::string date;
    std::string time;
};
std::optional<ZloWhen> ole_date_text(double when);

// Parses one 256-byte contact record.
void parse_zlo_qso(const unsigned char* rec, ZloQso& q);

// The contest name of a header record: the 60 bytes at 176 cut before the first NUL.
std::string zlo_header_name(const unsigned char* rec);
// True when the header's contest-name length byte is not 0.
bool zlo_header_has_name(const unsigned char* rec);

// Sizes of a ZLO file: whole records, and the bytes of an incomplete last record.
struct ZloSize {
    long records = 0;        // whole 256-byte records, the header included
    long partial_bytes = 0;  // bytes after the last whole record (ignored)
    long contacts() const { return records > 1 ? records - 1 : 0; }
};
ZloSize zlo_size(std::uintmax_t file_length);

// The number of contacts of a ZLO file as the input label shows it: whole contact records
// only. A file whose size cannot be read throws a filesystem_error.
long zlo_contact_count(const std::filesystem::path& path);

// The text that reports an incomplete last record (UTF-8).
std::string zlo_partial_record_text(const std::filesystem::path& path, long partial_bytes);

// Reads a ZLO file record by record. Opening a file that cannot be read or has no whole
// header record is an InputError; so is a read that fails part-way.
class ZloFile {
public:
    explicit ZloFile(const std::filesystem::path& path);
    ~ZloFile();
    ZloFile(const ZloFile&) = delete;
    ZloFile& operator=(const ZloFile&) = delete;

    const ZloSize& size() const { return size_; }
    const unsigned char* header() const { return header_; }
    // Reads the next contact record; false after the last whole one.
    bool next(ZloQso& q);
    // The raw bytes of the record last read by next().
    const unsigned char* record() const { return rec_; }
    // 1-based number of the record last read (the header is record 1).
    long record_number() const { return number_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    ZloSize size_;
    unsigned char header_[kZloRecordLen] = {};
    unsigned char rec_[kZloRecordLen] = {};
    long number_ = 1;
    static constexpr size_t kBufferSize = 1 << 16;
    std::unique_ptr<char[]> buffer_;
};

// What read_zlo_head leaves for the main window.
struct ZloHeadResult {
    bool no_input = false;  // no log chosen: lblIn_name shows `lblIn_name` in light red
    std::string lblIn_name;
    ExchangeLabels labels;  // from the exchange items and the call-sign scan
    std::vector<std::string> warnings;  // for the opener to show (UTF-8)
};

// Reads the header of st.input.in_name: the contest name into st.input.cont_name_h (any
// name holding "CQWW160" becomes "CQWW160 Contest"), shows it in the status line, warns
// about a log without contest name (no_name_in_header), then runs Check_Use_Item and
// check_rcvd_zlo.
ZloHeadResult read_zlo_head(AppState& st);

// The warning box about a log without contest name: Retry sets st.input.no_name_skip_flag,
// Cancel ends the program (forced_end: unsaved edits are asked about first).
void no_name_in_header(AppState& st);

// What read_zlo did.
struct ZloReadResult {
    long records = 0;   // records read, the header included
    long written = 0;   // contacts written to zlog_1.txt
    std::vector<std::string> warnings;  // texts for the user (UTF-8)
};

// Writes "zlog_1.txt" in the work folder from the contacts of st.input.in_name, whole or
// not at all.
ZloReadResult read_zlo(AppState& st);

}  // namespace wavecart
