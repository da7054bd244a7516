// RTCL text logs (".log", one contact a line, comma-separated items that may stand in
// double quotes) of the two generations: before version 3.00 (12 items a contact) and from
// version 3.00 on (13 items a contact). The readers turn such a log into "zlog_1.txt".
#pragma once
#include "core/run/app_state.h"
#include "core/frame/mapped_file.h"
#include "core/input/exchange_items.h"
#include "core/input/input_open.h"
#include "core/input/zlog1.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

enum class RtclGeneration {
    Old,  // before version 3.00: 12 items a contact
    New,  // version 3.00 and later: 13 items a contact
};

inline int rtcl_item_count(RtclGeneration g) { return g == RtclGeneration::Old ? 12 : 13; }

// "old" or "new", the texts kept in rtcl_layout_choice.
const char* rtcl_generation_text(RtclGeneration g);

// Calls `each` with the items of every contact of the log text and the 1-based line the
// contact stands on. Lines holding nothing (or only blanks) are passed over. A line with
// another number of items than the generation's, or an item holding a NUL byte, is an
// InputError naming `file` and the line: the log is not of that generation, or the line is
// broken, and no contact of it may be taken half.
void read_rtcl_items(std::string_view text, RtclGeneration g, const std::string& file,
                     const std::function<void(const std::vector<std::string>& items, long line)>& each);

// True when some line of the text is a contact record of the generation: its number of
// items, with a date that starts with a four-digit year in item 2.
bool rtcl_has_contact_record(std::string_view text, RtclGeneration g);

// The opener's refusal of a file that holds no contact record of the generation: a box
// naming in_name, and rtcl_layout_mismatch set to 1 as for a log of the other generation.
void disp_msg_not_rtcl(AppState& st, RtclGeneration g);

// The first `n` characters of a CP932 text (a double-byte character counts once).
std::string left_chars(std::string_view text, size_t n);
// The last `n` characters.
std::string right_chars(std::string_view text, size_t n);

// The frequency field of "zlog_1.txt" from the memo item of an old-generation contact
// ("[FRQ" and the five kHz digits) and from the frequency item of a new-generation contact.
std::string rtcl_old_frequency(std::string_view memo);
std::string rtcl_new_frequency(std::string_view freq_item);

// The mode of a new-generation contact: "RTTY" gives "RTY"; "PSK31" and "PSK63" stay; any
// other mode text is taken as written.
std::string rtcl_new_mode(std::string_view mode_item);

// The 13 fields of one contact; `with_freq` is the frequency option (Check17).
Contact rtcl_contact(const std::vector<std::string>& items, RtclGeneration g, bool with_freq);

// True for a QTC record (item 1 exactly "QTC"), which the readers skip.
inline bool rtcl_is_qtc(const std::vector<std::string>& items) { return !items.empty() && items[0] == "QTC"; }

struct RtclReadResult {
    long contacts = 0;  // contacts read, QTC records included
    long qtc = 0;       // QTC records skipped
    long written = 0;   // lines written to zlog_1.txt (after the operator filter)
};

// The readers: st.input.in_name to "zlog_1.txt" in the work folder, whole or nothing.
// A broken line is an InputError; an unreadable file a filesystem_error.
RtclReadResult henkan_log_2_t_old(AppState& st);
RtclReadResult henkan_log_2_t_new(AppState& st);

// The open-file dialog of the RTCL openers (UTF-8): its filter, and the title that follows a
// full-width blank and the upper-cased folder setting log_dir.
inline constexpr const char* kRtclDialogFilter = "RTCL テキストファイル( *.log )|*.log|";
const char* rtcl_text_dialog_title_tail(RtclGeneration g);

// What the opener of an RTCL text log did with the chosen file.
struct RtclTextOpen {
    bool taken = false;
    InputShown shown;       // when taken: what the main window shows for the input
    ExchangeLabels labels;  // when taken: the labels of the exchange analysis
};

// The opener's work after its dialog, for the file `chosen` and the generation chosen by
// menu: records the choice in rtcl_layout_choice, takes the file into in_name and
// in_name_save, runs the generation test (which shows its box and sets rtcl_layout_mismatch
// on a file of the other generation, or on a file without one contact record of the chosen
// generation) and sets f_type "log". A refused file leaves in_name,
// in_name_save and f_type as they were before. A taken file is shown (Disp_in_name: derived
// names, record count) and gets the exchange analysis of its generation.
RtclTextOpen rtcl_text_open(AppState& st, const std::filesystem::path& chosen, RtclGeneration g);

}  // namespace wavecart
