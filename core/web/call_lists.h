// The call signs of a contest log, one per contact, as the manager retrieval window lists
// them: zLog ALL and TXT logs (blank-separated fields after a header line), RTCL text logs
// (comma-separated, fields perhaps in double quotes) and zLog binary logs (256-byte
// records after a header record). Calls are CP932 text as the log holds them.
#pragma once
#include "core/frame/trace.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

enum class CallLogKind { None, All, Txt, Rtcl, Zlo };

// The kind of a log by its input type: "all", "txt", "log" (RTCL text log) and "zlo"; any
// other type gives None (nothing to list).
CallLogKind call_log_kind(std::string_view f_type);

// The call of one text line by the rule of its kind: the third field of an ALL line, where
// fields are separated by runs of blanks and a leading blank gives an empty first field;
// the fourth field of a TXT line counted from its month (the blanks before the month,
// which is right-aligned in three columns, give no field); of an
// RTCL line, with every double quote removed and split at ",", the third field when the
// second holds ":", else the fourth. Nothing when the line lacks that field or the field is
// blank: such a line is skipped.
std::optional<std::string> call_of_line(CallLogKind kind, std::string_view line);

// The calls of a whole text log (its header line skipped for ALL and TXT), in order.
std::vector<std::string> calls_of_text(CallLogKind kind, std::string_view text);

// The calls of the log file `path` of kind `kind` (None gives none). A file that cannot be
// read, or a zLog binary log without a whole header record, is an InputError. Of a zLog
// binary log every whole record after the header gives the call of its call field (length
// byte at offset 8, 12 characters from offset 9), a record with an empty call is skipped,
// and a partial last record is ignored with a line in `trace`.
std::vector<std::string> read_log_calls(TraceLog& trace, const std::filesystem::path& path, CallLogKind kind);

}  // namespace wavecart
