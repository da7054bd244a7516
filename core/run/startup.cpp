#include "core/frame/text_lines.h"
#include "core/run/startup.h"

#include "core/frame/atomic_file.h"
#include "core/frame/commit_record.h"
#include "core/frame/bytes.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/fatal.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/run/recovery_box.h"
#include "core/run/required_files.h"
#include "core/settings/ini.h"
#include "core/settings/window_pos.h"

#include <cstdlib>
#include <iterator>

namespace wavecart {

namespace {

// The program version as the start-up gates compare it.
constexpr long kConfigGate = 527;      // configuration files older than this open the settings window
constexpr long kStripGate = 325;       // saved sets older than this lose their time-stamp lines
constexpr long kPositionGate = 530;    // saved sets older than this recreate the position file
constexpr long kMainPathGate = 537;    // saved sets older than this open the settings window
constexpr long kWorkFilesGate = 3180;  // versions older than this (x1000) clear Temp_Files


std::string without_chars(std::string s, std::string_view chars) {
    std::erase_if(s, [&](char c) { return chars.find(c) != std::string_view::npos; });
    return s;
}

// The numeric value of the leading number times `scale`, below `gate` (a value that only
// float noise puts under the gate is not below it).
bool below(std::string_view version, double scale, long gate) { return Val(version) * scale < gate - 1e-6; }

long rounded_times_100(std::string_view version) { return static_cast<long>(round_half_even(Val(version) * 100)); }

void copy_into_trace(AppState& st, const char* name) {
    const fs::path path = st.strPath / name;
    if (gfFileExists(path))
        for (const auto& line : read_lines(path)) st.trace.raw_line(line);
    st.trace.line(std::string(32, '='));
}

void write_position_file(const AppState& st) {
    write_file_atomic(position_file(st), std::string("[Config]\r\nversion=") + kProgramVersion + "\r\n\r\n");
}

bool exists_in_program_folder(const AppState& st, const char* name) { return gfFileExists(st.strPath / name); }

// Without its folders and its trace log the program cannot run: a box names the folder it
// cannot write, and the start ends.
[[noreturn]] void stop_start(AppState& st, const fs::path& folder) {
    st.ui.msgbox("次のフォルダに書き込めないため、起動できません。\r\n\r\n" + dir_text(folder) + "\r\n\r\n" +
                     "このフォルダに書き込めるようにしてから起動して下さい。",
                 vbOKOnly, vbCritical, kProgramTitle);
    st.ui.end_program(1);
}

// Another program running on this program folder: one box says so and the start ends,
// before anything of the folder is touched.
[[noreturn]] void stop_second_start(AppState& st) {
    st.ui.msgbox("次のフォルダで Wavecart が既に動いているため、起動できません。\r\n\r\n" + dir_text(st.strPath) +
                     "\r\n\r\n動いている Wavecart を終了してから起動して下さい。",
                 vbOKOnly, vbExclamation, kProgramTitle);
    st.ui.end_program(1);
}

// Takes the program folder's lock (the folder made when missing). When another program runs
// on the folder, a box says so and the program ends; when the folder cannot be written, the
// box names it and the program ends. Nothing in the folder is touched before. A folder whose
// file system gives no lock does not stop the program: it runs without one, and the trace
// log says so once it is open (the reason stays with st.program_lock).
void take_program_lock(AppState& st) {
    try {
        make_folder_if_missing(st.strPath);
    } catch (const fs::filesystem_error&) {
        stop_start(st, st.strPath);
    }
    switch (st.program_lock.take(st.strPath)) {
        case ProgramLock::Outcome::Free: return;
        case ProgramLock::Outcome::Unlocked: return;
        case ProgramLock::Outcome::Running: stop_second_start(st);
        case ProgramLock::Outcome::CannotOpen: stop_start(st, st.strPath);
    }
}

}  // namespace

std::string start_stamp(const DateTime& t) {
    std::string s;
    for (char c : format_datetime(t)) {
        if (c == '/' || c == '-' || c == ':') continue;
        s += c == ' ' ? '_' : c;
    }
    return s;
}

fs::path position_file(const AppState& st) { return st.strPath / kPositionFile; }

fs::path commit_record_folder(const AppState& st) { return st.drive_path; }

void make_folder_if_missing(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) fs::create_directories(folder);
}

void make_work_folders(AppState& st) {
    try {
        for (const char* name : {"Temp_Files", "Error_Log", "Henkan_Result"}) make_folder_if_missing(st.strPath / name);
        make_folder_if_missing(st.drive_path);
    } catch (const fs::filesystem_error&) {
        stop_start(st, st.strPath);  // each of them sits in the program folder
    }
}

void write_Wavecart_cfg_ini(AppState& st) { copy_into_trace(st, "Wavecart_cfg.ini"); }
void write_Wavecart_new_ini(AppState& st) { copy_into_trace(st, "Wavecart_new.ini"); }
void write_Wavecart_ini(AppState& st) { copy_into_trace(st, "Wavecart.ini"); }

long GetThdllVersion() { return 1; }

void Main2_bas_1(AppState& st) {
    guarded_as(st, "Public Sub Main2_bas_1()", "エラー発生  Public Sub Main2_bas() ：\u3000", [&] {
        if (auto box = missing_master_message(st)) {
            st.ui.msgbox(box->text, vbOKOnly, vbCritical, box->title);
            st.ui.end_program(0);
        }
    });
}

void Main2_bas_2(AppState& st) {
    guarded_as(st, "Public Sub Main2_bas_2()", "エラー発生  Public Sub Main2_bas() ：\u3000", [&] {
        auto call = [](const std::function<void()>& f) {
            if (f) f();
        };
        set_reference_end_date(st);
        if (st.main.main_loaded_flag != 0) return;
        ini::ini_read_new(st);
        // The first touch of the main window loads it (hidden); its load runs here.
        call(st.windows.disp_hdb_name);
        const int missing_refs = file_Chk_con_name(st);
        file_Chk_use_file_2(st);
        if (missing_refs != 0) return;
        if (get_need_files1(st) != 0) return;
        call(st.windows.show_Wavecart);
        call(st.windows.chk_disp_top_sstab);
        call(st.windows.set_Option5);
        st.prov.prov_same_dir_flag = prov_same_dir(st) ? 1 : 0;
        if (st.prov.prov_same_dir_flag == 1) call(st.windows.set_prov_same_dir);
    });
}

void strip_sansyou_lines(AppState& st, const std::string& file_name) {
    const fs::path path = st.strPath / file_name;
    std::vector<std::string> kept;
    for (auto& line : read_lines(path))
        if (!contains_cp932(line, "[Sansyou_files]") && !contains_cp932(line, "_FileDateTime=")) kept.push_back(line);
    write_lines_atomic(path, kept);
}

void Check_ver(AppState& st) {
    guarded_as(st, "Public Sub Check_ver()", "エラー発生  Public Sub Check_ver() ：\u3000", [&] {
        auto mark = [&](const char* text) { st.trace.line(text); };
        if (!exists_in_program_folder(st, ini::kCfgFile)) {
            mark("1: make_Wavecart_cfg_ini");
            ini::make_Wavecart_cfg_ini(st);
            mark("2: ini_read_new");
            ini::ini_read_new(st);
            mark("3: make_Wavecart_new_ini");
            ini::make_Wavecart_new_ini(st);
            mark("4: Public Sub Check_ver()");
            ini::ini_write_new(st);
        } else {
            if (exists_in_program_folder(st, ini::kNewFile)) {
                mark("5: ini_read_new");
                ini::ini_read_new(st);
            } else {
                mark("6: make_Wavecart_new_ini");
                ini::make_Wavecart_new_ini(st);
                mark("7: ini_read_new");
                ini::ini_read_new(st);
                mark("8: ini_write_new");
                ini::ini_write_new(st);
            }
            mark("9: ini_read_cfg");
            ini::ini_read_cfg(st);
            if (exists_in_program_folder(st, ini::kFdtFile)) {
                mark("13: ini_read_fdt");
                ini::ini_read_fdt(st);
            } else {
                // The time stamps still live in the saved set: move them out.
                mark("14: ini_read_new");
                ini::ini_read_new(st);
                const fs::path saved = st.strPath / ini::kNewFile;
                mark("15: Open strPath Wavecart_new.ini for Input");
                const std::vector<std::string> lines = read_lines(saved);
                mark("16: Open strPath Wavecart_new.ini_2 for Output");
                std::vector<std::string> kept;
                const std::string mng_stamp_key = "mng_z_full_txt_dir_FileDateTime=";
                for (const auto& line : lines) {
                    if (contains_cp932(line, "[Sansyou_files]") || contains_cp932(line, "hamlog_hdb_dir_FileDateTime="))
                        continue;
                    if (contains_cp932(line, mng_stamp_key)) {
                        st.settings.mng_z_full_txt_dir_FileDateTime = replace_cp932(line, mng_stamp_key, "");
                        continue;
                    }
                    kept.push_back(contains_cp932(line, "version=") ? std::string("version=") + kProgramVersion : line);
                }
                mark("17: ini_write_fdt");
                ini::ini_write_fdt(st);
                mark("18: Open strPath Wavecart_new.ini_2 for Input");
                mark("19: Open strPath Wavecart_new.ini for Output");
                write_lines_atomic(saved, kept);
                mark("20: kill strPath Wavecart_new.ini_2");
            }
        }
        if (st.ini_state.ini_version.empty()) st.ini_state.ini_version = "1";

        // Work files of versions before 3.18 are cleared.
        std::string v = st.ini_state.ini_version;
        for (char& c : v)
            if (c == 't') c = '0';
        v = v.substr(0, 4);
        const fs::path temp_files = st.strPath / "Temp_Files";
        bool any = false;
        std::error_code ec;
        for (fs::directory_iterator it(temp_files, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) any = true;
        if (below(v, 1000, kWorkFilesGate) && any) {
            mark("21: kill strPath Temp_Files\\*.*");
            gfDeleteFile(temp_files / "*");  // every file, with or without an extension
        }
    });
}

void set_program_folders(AppState& st, const fs::path& program_folder) {
    st.strPath = program_folder / "";
    st.data_path = st.strPath;
    st.drive_path = st.strPath / "Work" / "";
    st.dxcc_mas_file = st.strPath / "dxcc_mas.txt";
    st.prov_mas_path = st.strPath / "Prov" / "";
    st.temp_path = st.strPath / "Temp_Files" / "";
    st.error_log_path = st.strPath / "Error_Log" / "";
    st.Henkan_Result_path = st.strPath / "Henkan_Result" / "";
}

void Main(AppState& st, const fs::path& program_folder) {
    // Folders and names.
    set_program_folders(st, program_folder);
    const char* windir = std::getenv("WINDIR");
    st.windir = windir ? windir : "";
    const std::string stamp = start_stamp(now());
    // One program per program folder: a second start stops here, before any clean-up, the
    // trace log (a start in the same second would reopen the running program's) or a
    // settings write.
    take_program_lock(st);
    make_work_folders(st);
    // A commit a killed run cut short gets its earlier files back (one whose folder is away or
    // is not the commit's, or refuses writes, stays for the next start or Convert; all is told
    // below, and a resolved record goes only once told); then the temporaries a killed run left
    // in the work and report folders and beside the settings files go (never a kept earlier
    // file: those have a form of their own).
    const Recovery recovery = recover_commits(commit_record_folder(st));
    remove_temporaries_in(st.drive_path);
    remove_temporaries_in(st.Henkan_Result_path);
    for (const char* name : {ini::kCfgFile, ini::kNewFile, ini::kWorkFile, ini::kFdtFile, ini::kZoneFile, kPositionFile})
        remove_temporaries_of(st.strPath / name);
    st.trace_log_path = st.error_log_path / (stamp + ".txt");

    // The trace log, with copies of the settings files as they were at start.
    if (!st.trace.open(st.trace_log_path)) stop_start(st, st.error_log_path);
    st.trace.line("strPath : " + dir_text(st.strPath));
    if (const int err = st.program_lock.error_number())
        st.trace.line(std::string(kProgramLockFile) + " をロックできないため、ロックなしで動きます（" +
                      failure_reason(err, FileAction::Lock) + "）");
    if (exists_in_program_folder(st, ini::kCfgFile)) {
        st.trace.line("=========  Wavecart_cfg.ini  ==== 起動時 =======");
        write_Wavecart_cfg_ini(st);
    }
    if (exists_in_program_folder(st, ini::kNewFile)) {
        st.trace.line("=========  Wavecart_new.ini  ==== 起動時 =======");
        write_Wavecart_new_ini(st);
    }
    if (exists_in_program_folder(st, ini::kWorkFile)) {
        st.trace.line("=========  Wavecart.ini  ==== 起動時 =======");
        write_Wavecart_ini(st);
    }

    // What the recovery did goes into the trace log, and is told in one box.
    tell_recovery(st, recovery);

    guarded(st, "Public Sub Main()", [&] {
        st.ui.do_events();
        if (st.windows.show_read_master) st.windows.show_read_master();
        st.this_year = std::to_string(now().year);

        if (exists_in_program_folder(st, "Wavecart.ini2")) gfDeleteFile(st.strPath / "Wavecart.ini2");
        st.mng_mas_loaded = false;

        // Settings files and the version gates.
        Check_ver(st);
        if (exists_in_program_folder(st, ini::kCfgFile)) ini::ini_read_cfg(st);
        if (below(st.ini_state.ini_version, 100, kConfigGate)) {
            st.old_cfg_flag = 1;
            if (gfFileExists(position_file(st))) gfDeleteFile(position_file(st));
        }
        if (exists_in_program_folder(st, ini::kNewFile)) {
            ini::ini_read_new(st);
            st.ini_state.ini_version = without_chars(st.ini_state.ini_version, "tk");
            if (rounded_times_100(st.ini_state.ini_version) < kStripGate) {
                strip_sansyou_lines(st, ini::kNewFile);
                ini::ini_write_new(st);
                if (exists_in_program_folder(st, ini::kWorkFile)) strip_sansyou_lines(st, ini::kWorkFile);
                if (exists_in_program_folder(st, ini::kFdtFile)) {
                    gfDeleteFile(st.strPath / ini::kFdtFile);
                    ini::ini_write_fdt(st);
                }
            }
        }
        if (gfFileExists(position_file(st))) {
            st.ini_state.ini_version = without_chars(st.ini_state.ini_version, "tk");
            if (rounded_times_100(st.ini_state.ini_version) < kPositionGate) gfDeleteFile(position_file(st));
        }
        if (!gfFileExists(position_file(st))) {
            // A folder that cannot be written is told; the program starts without the file
            // (windows then open at their design places).
            try {
                write_position_file(st);
            } catch (const WriteError& e) {
                ini::report_save_failure(st, e);
            }
        } else {
            fresh_m_ini(st);
        }

        // Required path settings that are empty.
        const Settings& s = st.settings;
        st.blank_setting_count = 0;
        for (const std::string* p : {&s.zlog_dat_dir, &s.name_mas_dir, &s.mng_z_full_txt_dir, &s.hamlog_hdb_dir,
                                     &s.hamlog_hdb_2_dir, &s.zlo_dir, &s.all_dir, &s.log_dir, &s.Prov_mas_dat_dir})
            if (p->empty()) ++st.blank_setting_count;

        const double number = Val(without_chars(st.ini_state.ini_version, "."));
        const long version_number =
            (number > -32768.5 && number < 32767.5) ? static_cast<long>(round_half_even(number)) : 0;

        (void)GetThdllVersion();

        if (exists_in_program_folder(st, ini::kZoneFile)) ini::ini_read_Zone_moji(st);

        // The first window.
        if (st.ini_state.restart_flag != 0 && st.blank_setting_count <= 0 && st.old_cfg_flag <= 0 &&
            version_number >= kMainPathGate) {
            ini::ini_write_cfg(st);
            ini::ini_read_new(st);
            Main2_bas_1(st);
            Main2_bas_2(st);
        } else {
            if (st.windows.show_frmConfig) st.windows.show_frmConfig();
        }
    });
}

}  // namespace wavecart
