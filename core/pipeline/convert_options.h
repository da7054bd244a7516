// The options of one Convert: every setting, main-window box and prefix the conversion
// reads, taken once when Convert starts. Nothing the user does while the conversion runs
// changes what it writes or where: every stage reads this snapshot, never a widget and
// never the live settings.
#pragma once
#include "core/options/remarks_layout.h"
#include "core/settings/settings.h"

#include <filesystem>
#include <string>

namespace wavecart {

// "1" (ticked) of a check-box setting.
inline bool ticked(const std::string& setting) { return setting == "1"; }
// The selected member of an option-group setting (its decimal text); -1 when none.
int option_index(const std::string& setting);

struct ConvertOptions {
    // ---- every setting of the settings files, as it stood at the start ----
    // Check boxes ("1"/"0") and option groups (selected index) of the main window under
    // their keys, the settings window's values (No_QSL_moji, buro_QSL_moji,
    // DXCC_mas_txt_55_use, inet_flag, the master folders, hamlog_hdb_dir ...), the
    // reference period, the mode table, Make_a2t / Make_t2a, GetMng_Interval and the
    // worked-before masters' time stamps.
    Settings settings;

    // ---- main-window boxes without a settings key ----
    bool Option01_0 = true;  // the logbook database in daily use is the reference source
    bool Check9 = false;     // a station with a QSL manager is still No QSL
    bool Check13 = false;    // the digits of the received exchange are valid (REF contests)

    // ---- texts and values taken at the start ----
    std::string zone_prefix;     // from Option6 / txtZone_moji (zone_prefix_for)
    std::string prov_prefix;     // from Option4 / txtProv_moji (prov_prefix_for)
    std::string QSL_Q = " ";     // default route mark: trimmed txtQSL_Q, " " when empty
    std::string QSL_S = " ";     // QSL sent mark: trimmed txtQSL_S, " " when empty
    std::string Rmks1_comment;   // txtRmks1 as typed (CP932)
    std::string Rmks2_comment;   // txtRmks2 as typed (CP932)
    std::string op_name_filter;  // txtOp_name as typed (the readers trim it)
    std::string No_qsl_cty;      // txtNo_qsl_cty as typed
    std::string Label37;         // the input-count label as shown (UTF-8)
    int wakeru_flag = 1;         // 1: split stations worked once / several times (Option08 member 0)
    int sort_key_type = 1;       // 1..4 by Option02 members 0..3; 0 for member 4 (input order)

    // ---- the remarks layout after the compaction of both rows ----
    // rows, widths, the hand-over (item_count, items) and rmks_item_placed.
    RemarksLayout rmks;

    // ---- the province master chosen for the input ----
    std::filesystem::path mas_dat_name;
    int mas_dat_ng_flag = 0;
    int cont_name_auto_flag = 0;
    int prov_same_dir_flag = 0;

    // ---- the received-exchange analysis of the input ----
    int rcvd_zone_flag = 0;
    int rcvd_state_flag = 0;
    int rcvd_iota_flag = 0;

    // ---- folders ----
    std::filesystem::path strPath;             // program folder
    std::filesystem::path drive_path;          // work folder
    std::filesystem::path temp_path;           // "Temp_Files"
    std::filesystem::path Henkan_Result_path;  // "Henkan_Result"
    std::filesystem::path prov_mas_path;       // "Prov"
    std::filesystem::path dxcc_mas_file;       // "dxcc_mas.txt"

    // Convenience: a check box of the settings ticked, an option group's member.
    bool on(const std::string Settings::*key) const { return ticked(settings.*key); }
    int member(const std::string Settings::*key) const { return option_index(settings.*key); }
};

// The zone prefix by the selected member of Option6 (tested 3, 2, 1, 0): 3 the free text as
// typed when its trimmed text is not empty (else ""), 2 "ITU = ", 1 "CQ = ", 0 "Z"; with
// no member selected `previous` stays.
std::string zone_prefix_for(int option6, const std::string& txtZone_moji, const std::string& previous);
// The province prefix by the selected member of Option4 (tested 3, 2, 1, 0, 4): 3 the free
// text as typed, with one blank added when it does not end in one, when its trimmed text is
// not empty (else ""), 2 "", 1 "Oblast = ", 0 "Province = ", 4 "State = "; with no member
// selected `previous` stays.
std::string prov_prefix_for(int option4, const std::string& txtProv_moji, const std::string& previous);
// A mark box's text trimmed; " " when it is empty.
std::string qsl_mark_text(const std::string& box);

}  // namespace wavecart
