// The run's shared state. Start-up creates one and passes it by reference; every test
// builds its own.
#pragma once
#include "core/frame/trace.h"
#include "core/frame/ui.h"
#include "core/settings/settings.h"

#include <filesystem>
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
    fs::path out_name_log2z_txt, out_name_log2z_all;  // RTCL version 4 log to TXT / ALL
    fs::path ctestwin_out_name;   // the CTESTWIN converter's ALL output
    std::string rtcl_layout_choice;  // "old" or "new"
    int rtcl_layout_mismatch = 0;
    bool cbr_txt_flag = false;  // the input is a Cabrillo log
    int no_name_skip_flag = 0;  // 1 after Retry on a zLog binary log without contest name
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
    // Captions (UTF-8) of the remarks items placed in the Rmks1/Rmks2 layout, such as
    // "memo", "memo=", "OP", "OP %", "IOTA".
    std::set<std::string> placed_items;
};

// Counters of a run.
struct RunCounters {
    long zlog1_rec_count = 0;  // lines written to zlog_1.txt
    long rec_cnt = 0;          // the reader's line counter
};

struct AppState {
    explicit AppState(Ui& ui_) : ui(ui_) {}
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    Ui& ui;
    TraceLog trace;

    // Folders. strPath is the program folder; drive_path the work folder (strPath/Work/).
    fs::path strPath;
    fs::path data_path;
    fs::path drive_path;
    fs::path temp_path;
    fs::path Henkan_Result_path;
    fs::path error_log_path;
    fs::path trace_log_path;

    Settings settings;
    InputDescription input;
    ReceivedAnalysis rcvd;
    ReaderOptions reader;
    RunCounters counters;
};

}  // namespace wavecart
