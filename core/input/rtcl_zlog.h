// RTCL logs to zLog files: an RTCL text log of either generation to a zLog TXT file
// ("_l2z.txt") or ALL file ("_l2z.all"), and the RTCL work file of a version 4 log to a zLog
// TXT file ("_log2z.txt"), an ALL file ("_log2z.all"), and at Convert the ALL work file
// "zlog_01.txt" with its copy "_log2a.all". Every file has the zLog layouts of the program's
// one TXT and ALL writer, so the zLog readers read it back.
#pragma once
#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/run/app_state.h"
#include "core/input/rtcl_text.h"
#include "core/input/zlog_layout.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

enum class ZlogFileKind { Txt, All };

// ---- RTCL text logs ----

// The memo column of a contact: the frequency in kHz in parentheses, without a leading zero
// ("(7025)"), or empty when the log has none.
std::string rtcl_text_zlog_memo(const std::vector<std::string>& items, RtclGeneration g);

// One contact (QTC records too) in the two layouts.
TxtRecord rtcl_text_txt_record(const std::vector<std::string>& items, RtclGeneration g);
AllRecord rtcl_text_all_record(const std::vector<std::string>& items, RtclGeneration g);

// Writes the zLog file of the RTCL text log st.input.in_name next to it (whole or nothing),
// sets out_name_l2z_txt or out_name_l2z_all and the status line. A line of another item
// count than the generation's is an InputError and nothing is written. Returns the number
// of contact lines. The menu commands that only make a zLog file run it after the opener
// of the generation has taken the chosen log.
long rtcl_text_to_zlog(AppState& st, RtclGeneration g, ZlogFileKind kind);

// ---- RTCL version 4 work files ----

// The mode text of a work file's mode item: "RTTY", "PSK31", "PSK63", "SSB", "CW", "FM" for
// the modes the logger writes; any other mode as written (trimmed).
std::string rtcl_v4_mode_text(std::string_view mode_item);

// The memo of a work-file line: operator, duplicate mark, kHz in parentheses, comment.
std::string rtcl_v4_memo(const std::vector<std::string>& items);

// The zLog line fields of one work-file line (23 items).
TxtRecord rtcl_v4_txt_record(const std::vector<std::string>& items);
AllRecord rtcl_v4_window_all_record(const std::vector<std::string>& items);  // "_log2z.all"
AllRecord rtcl_v4_convert_all_record(const std::vector<std::string>& items); // "zlog_01.txt", "_log2a.all"

// The converter window's writers: the work file `work` of the log `in_name` to
// "<base>_log2z.txt" or "<base>_log2z.all" beside the log. Return the written path.
std::filesystem::path make_rtcl_log_to_zlog_txt(AppState& st, const std::filesystem::path& in_name,
                                                const std::filesystem::path& work);
std::filesystem::path make_rtcl_log_to_zlog_all_window(AppState& st, const std::filesystem::path& in_name,
                                                       const std::filesystem::path& work);

// Convert's writer: st.input.rtcl_tmp_name to "zlog_01.txt" in the work folder and to
// "<base>_log2a.all" beside st.input.in_name (the same lines), whose path it leaves in
// out_name_log2a_all. Returns the number of contact lines. With a group `keep` the ALL file is
// added to it (replaced with the group's other files), else it replaces its earlier file at once.
long make_rtcl_log_to_zlog_all(AppState& st, CommitGroup* keep = nullptr);

}  // namespace wavecart
