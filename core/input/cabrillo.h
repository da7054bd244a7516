// Cabrillo logs: the opener's format check and count, and the reader that turns every
// contact line into a line of "zlog_1.txt".
#pragma once
#include "core/run/app_state.h"
#include "core/input/open_check.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace wavecart {

// The failure text of a file that is no Cabrillo log.
inline constexpr const char* kNotCabrilloText = "Cabrillo ﾌｧｲﾙではありません！";

// The opener's check of the chosen file: line 1 must contain "START-OF-LOG:". Passed:
// in_name and in_name_save name the file, f_type is "cbr", the Cabrillo follow-up flag
// cbr_txt_flag is set and the contacts are counted. Not a Cabrillo log: in_name holds the
// failure text and f_type is kept. An unreadable or empty file leaves the input as it was.
OpenCheck FileOpen_cbr_check(AppState& st, const std::filesystem::path& chosen);

// count_in_name_cbr: the contact count of in_name, whose text the caller has read, when
// f_type is "cbr" (else 0): the contact lines after line 1. The opener and the reader count
// through it.
long count_in_name_cbr(AppState& st, std::string_view text);

// The reader: every contact line of in_name becomes a line of "zlog_1.txt" in the work
// folder (operator filter applied). A line it cannot read is an InputError and no
// "zlog_1.txt" is written.
ReadResult henkan_cbr_2_t(AppState& st);

// The count label's text: the number and " 件".
std::string count_caption(long count);

}  // namespace wavecart
