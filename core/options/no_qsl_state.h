// The state of the logbook database that the No-QSL option reads: whether the database and
// its companion file are there, and what the main window shows for it (Option01's colour
// and visibility, the label lblH_r) together with op04_err_flag. The window applies it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace wavecart {

// The database file and its companion of a database path (CP932 text): the path cut to 240
// bytes, trimmed, cut after its last "." and followed by "hdb" or "mst" (no "." gives the
// bare names). UTF-8 paths.
struct LogbookFiles {
    std::string hdb;
    std::string mst;
};
LogbookFiles logbook_files_of(std::string_view hamlog_hdb_dir);

// What chk_err_op04 puts on the window; an empty field leaves the control as it is.
struct Op04State {
    int op04_err_flag = 0;
    std::optional<int> option01_colour;       // classic palette: 8 grey, 0 black
    std::optional<bool> option01_visible;
    std::optional<std::string> lblH_r;        // UTF-8
    std::optional<std::string> op04_wk;       // the database path (CP932), for the error display
};

// `option04_off`: member 0 of Option04 is selected; `option01_selected`: the logbook
// database is the chosen source; `op04_err_flag`: its value so far.
Op04State chk_err_op04(std::string_view hamlog_hdb_dir, bool option04_off, bool option01_selected,
                       int op04_err_flag);

}  // namespace wavecart
