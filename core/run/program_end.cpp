/*
 * Ends a run: the remarks phrases are saved, work files are deleted, the run counter and settings
 * are written, and the trace log is closed and perhaps removed. The clean-up in tmp_file_Del also
 * stands alone, since conversions use it too. Trace lines have to come before the log is closed,
 * and the log is searched only after that.
 */
#include "core/run/program_end.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/settings/ini.h"
#include "core/settings/remarks_history.h"

#include <fstream>
#include <string>

namespace wavecart {

namespace {

// The zLog data folder of the settings, or nothing when it is not set to a full path (a
// blank setting must not turn into a deletion in the current folder).
std::optional<fs::path> zlog_data_folder(const AppState& st) {
    const std::string_view dir = Trim(st.settings.zlog_dat_dir);
    if (dir.empty()) return std::nullopt;
    fs::path p = path_from_cp932(dir);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

// True when some line of the file contains the text.
bool any_line_contains(const fs::path& path, const std::string& text) {
    // Read as binary so that the CP932 bytes reach the comparison unchanged.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (contains_cp932(line, text)) return true;
    return false;
}

}  // namespace

// Built from strPath and not from st.drive_path, so the patterns deleted under it do not depend on
// what drive_path holds.
fs::path work_folder(const AppState& st) { return st.strPath / "Work"; }

void tmp_file_Del(AppState& st) {
    guarded(st, "Public Sub tmp_file_Del()", [&] {
        st.trace.line("   gfDeleteFile");
        st.trace.line("     drive_path : " + dir_text(st.drive_path));
        st.trace.line("     strpath : " + dir_text(st.strPath));
        const fs::path work = work_folder(st);
        const fs::path targets[] = {
            work / "temp_s.csv",  work / "temp_d.csv",  work / "semp_s.csv",
            work / "semp_d.csv",  work / "uemp_s.csv",  work / "uemp_d.csv",
            work / "bak_?.txt",   work / "bak_??.txt",  work / "zlog_?.txt",
            st.strPath / "Temp_Files" / "*.hdx",        st.strPath / "bak_chk_?.txt",
            st.strPath / "hdb_chk_?.txt",               st.strPath / "*.hdx",
        };
        for (const auto& t : targets) {
            // Traced before the deletion, so the log already names the target if deleting it
            // fails.
            st.trace.line("     " + path_text(t));
            gfDeleteFile(t);
        }

        // Each call adds one, whether it comes from a conversion or the program's end. A stored
        // "19" becomes 20, shows the message and is saved as "20".
        const long long count = round_half_even(Val(st.settings.exe_rec) + 1);
        if (count % 10 == 0)
            st.ui.msgbox("たまには使用した感想などのレポート下さいね！", vbOKOnly, vbNoIcon, kProgramTitle);
        // Has to be set before ini_write_new, which saves the settings.
        st.settings.exe_rec = std::to_string(count);

        st.trace.line("Public Sub tmp_file_Del()  ini_write_new");
        ini::ini_write_new(st);
    });
}

void End_Shori(AppState& st) {
    guarded(st, "Public Sub End_Shori()", [&] {
        save_rmks2(st, st.Rmks1_comment, st.Rmks2_comment);
        tmp_file_Del(st);

        const fs::path work = work_folder(st);
        // Without a value the two deletions in that folder are skipped, and the rest go on.
        const auto zlog = zlog_data_folder(st);
        for (const char* name : {"Wavecart.ini2", "Wavecart.001", "Wavecart_rireki.001"}) gfDeleteFile(st.strPath / name);
        gfDeleteFile(work / "ardx_dat.*");
        if (zlog) gfDeleteFile(*zlog / "ardx_dat.mas");
        gfDeleteFile(work / "dx_mast?.*");
        gfDeleteFile(work / "dxcc_?.txt");
        gfDeleteFile(work / "dxcc_mas.hdx");
        if (zlog) gfDeleteFile(*zlog / "ardx_dat.*");
        gfDeleteFile(st.strPath / "rtcl_tmp.txt");

        // The windows go with the program: nothing to unload here.
        st.trace.close();
        if (!gfFileExists(st.trace_log_path)) st.ui.end_program(0);
        // keep_trace_log is tested first, so a log that stays anyway is not searched.
        if (!st.keep_trace_log && !any_line_contains(st.trace_log_path, SJ("エラー発生")))
            gfDeleteFile(st.trace_log_path);
    });
    // Stands outside the guarded block, so it is reached whenever that block returns; End_Shori is
    // [[noreturn]] and must not run off its end.
    st.ui.end_program(0);
}

}  // namespace wavecart
