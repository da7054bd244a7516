// The run's shared state. Start-up creates one and passes it by reference; every test
// builds its own.
#pragma once
#include "core/options/remarks_layout.h"
#include "core/run/program_lock.h"
#include "core/run/windows.h"
#include "core/settings/settings_store.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace wavecart {

namespace fs = std::filesystem;

// The chosen input log and every name derived from it.
struct InputDescription {
    fs::path in_name;       // the chosen log (or the converted work file at Convert)
    fs::path in_name_save;  // the chosen log as the user picked it
    std::string f_type;     // zlo, all, txt, log, log_v4, log_v430, cbr, adi, mdb, lg8
    std::string kind;       // kind letter of the intermediate: "Z", "A" or "T"
    std::string cont_name_h;  // contest name
    fs::path out_dir;         // the input's whole folder
    long in_rec_count = 0;    // record count
    int in_name_set_flag = 0; // 1 once an input has been shown
    fs::path out_name_con, out_name_ham;
    fs::path out_name_ham0, out_name_con0, out_name_ham_n, out_name_con_n;
    fs::path out_name_z2a;
    fs::path Get_Mng_result_name;
    fs::path dup_name;
    std::string file_name;  // the input's file name with extension
    std::string file_ext;   // its extension without the dot
    // Log-to-log outputs named after the input.
    fs::path out_name_zt2a;       // TXT to ALL
    fs::path out_name_za2t;       // ALL to TXT, or Cabrillo to TXT for Cabrillo input
    fs::path out_name_l2z_txt, out_name_l2z_all;      // RTCL text log to TXT / ALL
    fs::path out_name_log2z_txt, out_name_log2z_all;  // RTCL version 4 log to TXT / ALL (converter window)
    fs::path out_name_log2a_all;  // RTCL version 4 log to ALL, written by Convert
    fs::path ctestwin_out_name;   // the CTESTWIN converter's ALL output
    std::string rtcl_layout_choice;  // "old" or "new"
    int rtcl_layout_mismatch = 0;
    fs::path rtcl_tmp_name;  // the RTCL work file decoded from a version 4 log
    bool cbr_txt_flag = false;  // the input is a Cabrillo log
    int no_name_skip_flag = 0;  // 1 after Retry on a zLog binary log without contest name
    fs::path mdb_csv_path;      // the contest-logger database's last table export
    // CTESTWIN input: the path handed to the converter and the count it left (CP932, as
    // the converter's settings file holds them).
    std::string ctestwin2zlog_in_name;
    std::string qso_su_str;
    int z2a_made_flag = 0;      // 1 after the zLog binary log was written as an ALL file
};

// Results of the received-exchange analysis.
struct ReceivedAnalysis {
    long rcvd_port_count = 0;
    long rcvd_long_call_count = 0;
    int rcvd_has_dx_item = 0;
    int rcvd_has_calls_item = 0;
    int rcvd_zone_flag = 0;
    int rcvd_state_flag = 0;
    int rcvd_iota_flag = 0;
    std::string exch_item_name;      // the remarks item the exchange fills (CP932), or ""
    std::string rcvd_missing_items;  // placed items the exchange cannot fill (UTF-8)
};

// What the readers read that is not a setting; the main window copies it here.
struct ReaderOptions {
    std::string op_name_filter;  // trimmed operator-name box
};

// Counters of a run.
struct RunCounters {
    long zlog1_rec_count = 0;  // lines written to zlog_1.txt
    long rec_cnt = 0;          // the reader's line counter
    // The result counters of the last conversion, shown in the main window's result grid.
    long shori_kazu = 0;     // lines of the sorted contact file
    long fuku_kazu = 0;      // contacts of stations on two or more lines
    long tan_kazu = 0;       // stations on one line
    long tan_fuku_kazu = 0;  // their sum
    long no_qsl_kazu = 0;    // records marked N
    long mng_kazu = 0;       // records marked M
    long name_kazu = 0;      // records with a name
};

// The province master chosen for the current input.
struct ProvinceChoice {
    fs::path mas_dat_name;      // full path of the chosen master
    fs::path mas_dat_name_sel;  // the same, as chosen
    int mas_dat_ng_flag = 0;    // 1: a ZLO input's master picked by hand against the contest table
    int cont_name_auto_flag = 0;  // 1: the contest table found the contest
    int prov_same_dir_flag = 0;   // 1: prov_mas_path is the folder of the *.dat masters too
};

// What the main window keeps for the whole run, across its unloads and loads.
struct MainWindowRun {
    int main_loaded_flag = 0;   // 1 once the main window has been loaded in this run
    std::string ref_end_date;     // today, when start-up made the reference period end today; else empty
    std::string dl_from_menu;     // "Wavecart" once the download menu opened the download window
    int disp_return_flag = 0;   // 0: the text viewer shows the main window again when it closes
    int Option5_saved = 0;      // the SSTab2 start page chosen in this run
    int Option5_index = 0;      // the page applied at the last load
    std::string Check9;         // state of Check9 in this run ("" until it is clicked)
    std::string lblIn_name_caption;  // caption of the input label left by the last input choice (UTF-8)
    std::string Rmks1_comment_edit, Rmks2_comment_edit;  // comments chosen in the phrase editor (CP932)
    fs::path disp_name;         // the file the next viewer opens
    std::string hdb_short_name;   // short name of the logbook database shown on Option01(0)
    std::string today_yyyymmdd;   // today, set by the main window's load
    std::string Check13;          // state of Check13 in this run ("1" digits of the received exchange valid)
    // Light cyan ("11") or not ("00") of each remarks row label at the last Convert; "" before it.
    std::array<std::string, 12> rmks1_color_flag, rmks2_color_flag;
    std::string no_qsl_cty_bad;   // No-QSL list entries that match no entity (last list check, CP932)
    long op04_err_flag = 0;       // 1 when the logbook database the No-QSL option reads is missing
    std::string op04_wk;          // that database's path (CP932), for the error display
    fs::path Henkan_Result_name;  // the last conversion report, once Convert has written one
    long name_mas_count = 0;      // entries of the name master at its last count
};

// The names the download window read from the country-file site's index page. They live
// for the whole run and start empty; only names that passed the check are kept.
struct DownloadNames {
    std::string cty_zip_link;  // the archive's link under "cty/": "download/cty-" digits ".zip"
    std::string cty_zip_name;  // the archive's file name: "cty-" digits ".zip"
};

// The Ui, the trace log, the program folder and the settings come from SettingsStore.
struct AppState : SettingsStore {
    explicit AppState(Ui& ui_) : SettingsStore(ui_) {}

    Windows windows;  // the windows start-up shows, filled in by the window side

    // Held from start-up to the program's end: no second program starts on strPath.
    ProgramLock program_lock;

    // Folders besides the program folder strPath; drive_path is the work folder (strPath/Work/).
    fs::path data_path;
    fs::path drive_path;
    fs::path temp_path;
    fs::path Henkan_Result_path;
    fs::path error_log_path;

    std::string windir;     // the environment variable WINDIR (empty on this platform)
    std::string this_year;  // the year start-up ran, four digits

    // Start-up's decision about the first window.
    long old_cfg_flag = 0;         // 1: the configuration file is older than 5.27
    long blank_setting_count = 0;  // required path settings that are empty
    bool mng_mas_loaded = false;   // the QSL-manager list is in memory

    // The texts of the main window's remarks boxes txtRmks1 and txtRmks2 (CP932).
    std::string Rmks1_comment;
    std::string Rmks2_comment;
    InputDescription input;
    ReceivedAnalysis rcvd;
    ReaderOptions reader;
    // The remarks layout the main window shows; readers and the conversion ask it which
    // items are placed.
    RemarksLayout rmks;
    RunCounters counters;
    ProvinceChoice prov;
    MainWindowRun main;
    DownloadNames download;
    // The conversion's run-long state (its tables), made by the first Convert and kept
    // until the program ends; only the conversion knows its type.
    std::shared_ptr<void> convert_session;
};

}  // namespace wavecart
