// The log-to-log converters that run after a Convert: zLog TXT to ALL ("_zt2a.all"),
// zLog ALL to TXT ("_za2t.txt") and Cabrillo to zLog TXT ("_cbr2zlogt.txt"). Each writes
// its file next to the input, whole or not at all.
#pragma once
#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/run/app_state.h"
#include "core/input/cabrillo_line.h"
#include "core/input/zlog_layout.h"

#include <string>
#include <string_view>

namespace wavecart {

struct ConvertResult {
    fs::path output;    // the file written
    long contacts = 0;  // contact lines written
    std::string status;  // UTF-8 caption of the status line when done ("　変換終了")
};

// The status caption (colour 9) the converters leave.
inline constexpr const char* kConvertDone = "　変換終了";

// One TXT contact line as an ALL record; the year comes from the year box.
AllRecord txt_line_to_all(std::string_view line, std::string_view year);
// One ALL contact line as a TXT record, taken by the ALL columns.
TxtRecord all_line_to_txt(std::string_view line);

// The TXT input st.input.in_name to the ALL file out_name_zt2a, the year from the year box.
// A contact line the TXT reader refuses (zlog_line_fault) is an InputError naming it, and no
// file is written. With a group `keep` the file is added to it (replaced with the group's
// other files), else it replaces its earlier file at once.
ConvertResult zlog_txt_2_zlog_all(AppState& st, CommitGroup* keep = nullptr);
// The ALL input st.input.in_name to the TXT file out_name_za2t; a contact line the ALL
// reader refuses is an InputError naming it, and no file is written. `keep` as above.
ConvertResult zlog_all_2_zlog_txt(AppState& st, CommitGroup* keep = nullptr);

// One Cabrillo contact as a TXT record: the worked station's call, both reports and
// exchanges, the received exchange again in the multiplier column, the band of the
// frequency; no points, no memo.
TxtRecord cabrillo_to_txt(const CabrilloQso& q);

// The contact lines ("QSO:" and "X-QSO:") of the Cabrillo input st.input.in_name to the TXT
// file "_cbr2zlogt.txt" (out_name_za2t), handed to the Convert's commit group: it replaces
// its earlier file together with the Convert's other outputs, or not at all. A contact line
// that cannot be read is an InputError and no file is written.
ConvertResult cabrillo_2_zlog_txt(AppState& st, CommitGroup& keep);

}  // namespace wavecart
