// RTCL logs of versions 4.0 and 4.30: fixed-size binary records (203 bytes before version
// 4.30, 209 bytes from 4.30 on) with no header. This module checks such a file, decodes
// its records into the 23 texts of the RTCL work file and writes that work file.
#pragma once
#include "core/run/app_state.h"
#include "core/input/input_open.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

enum class RtclV4Form {
    Before430,  // 203-byte records, type "log_v4"
    From430,    // 209-byte records, type "log_v430"
};

inline size_t rtcl_v4_record_size(RtclV4Form f) { return f == RtclV4Form::Before430 ? 203 : 209; }
// "log_v4" or "log_v430".
const char* rtcl_v4_type(RtclV4Form f);

// The file test of the openers: the first byte must be "0" and the length a whole multiple
// of the record size. `message` (UTF-8) is the text of the refusal box: the path followed
// by the reason. The log is read through the shared reader of logs: one that cannot be read
// is an InputError with the system's reason (unreadable_log).
enum class RtclV4Refusal {
    None,
    NotVersion4,  // empty, or the first byte is not "0"
    OtherForm,    // the length is no whole multiple of this form's record size
};
struct RtclV4Check {
    bool ok = false;
    RtclV4Refusal refusal = RtclV4Refusal::None;
    std::string message;
    long record_count = 0;  // length / record size when ok
};
RtclV4Check FileOpen_rtcl_log_set_new4_chk(const std::filesystem::path& path, RtclV4Form form);

// The title of the openers' dialog after a full-width blank and the upper-cased log_dir
// (UTF-8); the filter is the one of the RTCL text openers.
const char* rtcl_v4_dialog_title_tail(RtclV4Form form);

struct RtclV4Open {
    bool taken = false;
    InputShown shown;  // when taken: what the main window shows for the input
};

// The opener's work after its dialog: writes the chosen path to the trace log and runs the
// file test. A file that passes becomes the input (in_name, in_name_save, f_type, then
// Disp_in_name: derived names and record count). A refused file gets the refusal box (OK
// only, no icon, the program's title) and leaves the input description as it was.
RtclV4Open rtcl_v4_open(AppState& st, const std::filesystem::path& path, RtclV4Form form);

// The frequency items of a record: item 6 (hertz, no decimal point when whole) and item 7
// (kilohertz rounded half up). Both empty when the packed value and the band text name no
// known band.
struct RtclFrequency {
    std::string hz;
    std::string khz;
};
RtclFrequency rtcl_v4_frequency(uint32_t packed, std::string_view band_field);

// "yyyy/mm/dd" and "hhmmss" of an OLE Automation date (days since 1899-12-30, the fraction
// the time of day, rounded to the second); nothing for a value outside the years 100 to
// 9999 or not a number.
struct RtclDateTime {
    std::string date;
    std::string time;
};
std::optional<RtclDateTime> ole_date_texts(double value);

// The points byte read as the digits of a hexadecimal number: 10 gives "16".
std::string rtcl_v4_points(uint8_t value);

// The 23 texts of one record (CP932), or nothing for a QTC record. A date that is no date
// is an InputError naming `file` and the record number.
std::optional<std::vector<std::string>> decode_rtcl_v4_record(std::string_view record, RtclV4Form form,
                                                              const std::string& file = "", long record_no = 0);

// Decodes every record of `log` into the work file `work` (replaced whole, one quoted line
// per record that is not a QTC record). A log that cannot be read is an InputError with the
// system's reason, one that fails the file test an InputError with the refusal text; nothing
// is written then. Returns the number of lines.
long write_rtcl_work_file(const std::filesystem::path& log, RtclV4Form form, const std::filesystem::path& work);

// The form of an RTCL version 4 input by its f_type: "log_v4" and "log_430mae" are logs
// from before version 4.30, every other type one from 4.30 on.
RtclV4Form rtcl_v4_form_of(std::string_view f_type);

// The number (1-based) of the record of `log` that gave line `line` (1-based) of its work
// file: QTC records give no line.
long rtcl_v4_record_of_line(const std::filesystem::path& log, RtclV4Form form, long line);

// Convert's readers: st.input.in_name to "rtcl_tmp.txt" in the program folder, whose path
// they leave in st.input.rtcl_tmp_name.
long rtcl_to_tmp_430mae(AppState& st);
long rtcl_to_tmp_430ato(AppState& st);

}  // namespace wavecart
