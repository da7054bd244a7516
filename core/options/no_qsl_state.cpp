/*
 * Derives the two logbook file names from one database path and decides from their presence what
 * the window should show. chk_err_op04 only returns a state, and its early returns leave unset the
 * controls they do not concern.
 */
#include "core/options/no_qsl_state.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"

namespace wavecart {

LogbookFiles logbook_files_of(std::string_view hamlog_hdb_dir) {
    std::string base(Trim(MidB_ansi(hamlog_hdb_dir, 1, 240)));
    const size_t dot = base.rfind('.');
    // For example "D:\LOG\A.HDB" keeps "D:\LOG\A.", which gives "D:\LOG\A.hdb" and "D:\LOG\A.mst".
    base = dot == std::string::npos ? std::string() : base.substr(0, dot + 1);
    const std::string utf8 = cp932_to_utf8(base);
    return LogbookFiles{utf8 + "hdb", utf8 + "mst"};
}

Op04State chk_err_op04(std::string_view hamlog_hdb_dir, bool option04_off, bool option01_selected,
                       int op04_err_flag) {
    Op04State s;
    s.op04_err_flag = op04_err_flag;
    if (option04_off) {
        s.option01_visible = false;
        return s;
    }
    if (!option01_selected) {
        s.op04_err_flag = 0;
        return s;
    }
    const LogbookFiles f = logbook_files_of(hamlog_hdb_dir);
    auto present = [](const std::string& p) { return gfFileExists(resolve_nocase(std::filesystem::path(p))); };
    const bool hdb = present(f.hdb);
    const bool mst = present(f.mst);
    // Only a missing hdb raises the flag; when just the mst is missing, the incoming value stays,
    // although the option is greyed and hidden.
    if (!hdb) s.op04_err_flag = 1;
    if (!hdb || !mst) {
        s.option01_colour = 8;
        s.lblH_r = "なし";
        s.op04_wk = std::string(hamlog_hdb_dir);
        s.option01_visible = false;
    } else {
        s.op04_err_flag = 0;
        s.option01_colour = 0;
        s.lblH_r = "";
        // Shown again once the files are back, so the choice does not stay hidden for good.
        s.option01_visible = true;
    }
    return s;
}

}  // namespace wavecart
