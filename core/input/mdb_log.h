// The contest logger's database (".mdb") as an input. Its table DXLOG holds every
// contact, CurrentContest those of the current contest. Opening exports the chosen table
// into "dxlog.csv" or "CurrentContest.csv" in the work folder and checks that export's
// header; Convert reads the export into "zlog_1.txt", sorted by date and time.
#pragma once
#include "core/run/app_state.h"
#include "core/input/logger_open.h"

#include <filesystem>
#include <optional>

namespace wavecart {

enum class MdbTable { DXLOG, CurrentContest };

// "DXLOG" or "CurrentContest".
const char* mdb_table_name(MdbTable table);
// "dxlog.csv" or "CurrentContest.csv".
const char* mdb_export_file_name(MdbTable table);

// Failure text of an export whose header is not the contest logger's (UTF-8).
inline constexpr const char* kNotMdbText = "Vesker Logger の ＊．mdb ﾌｧｲﾙではありません！";

// The start of both database menu commands: clears the contest name and the Cabrillo mark.
void mnuOpen_MDB_prepare(AppState& st);

// The opener of one table: `chosen` is the database picked in the dialog (nothing when
// the dialog was cancelled). Deletes the earlier export of the table, exports the table
// (FileOpen_mdb_sub then checks it). A database or table that cannot be read leaves no
// input behind (in_name holds the request text, so Convert stays off) and says why.
LoggerOpenResult FileOpen_mdb(AppState& st, MdbTable table, const std::optional<std::filesystem::path>& chosen);

// Checks the export's header (column 1 "Call", column 2 "Freq", any letter case) and takes
// the input: f_type "mdb", the row count for Label39 (`rows` when the export just told it,
// otherwise counted in the file).
LoggerOpenResult FileOpen_mdb_sub(AppState& st, std::optional<long> rows = std::nullopt);

// The reader of Convert: turns the rows of the export st.input.mdb_csv_path into
// "zlog_1.txt" sorted by date and time, skipping rows whose yes/no column 27 is -1.
// Returns the number of contacts written. A missing export or a broken row is an
// InputError; "zlog_1.txt" is then absent, never an earlier one.
long henkan_mdb_2_t(AppState& st);

}  // namespace wavecart
