// Every setting of the program, each a variable named after its INI key, held as CP932
// text exactly as the settings files store it (two 16-bit integers where noted).
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace wavecart {

// The version this program writes into its settings, position and history files.
inline constexpr const char* kProgramVersion = "5.44";

// The call-sign lookup service the manager search knows (the default of mng_search_url).
inline constexpr const char* kCallLookupService = "callbook.example.net";

// One row of the mode table: keys mode_<i>_0_txt, mode_<i>_1_txt and mode_<i>_chk.
struct ModeRow {
    std::string mode_0_txt;  // the mode text to convert from
    std::string mode_1_txt;  // the text to convert to
    std::string mode_chk;    // "1" to convert, "0" not
    bool operator==(const ModeRow&) const = default;
};

struct Settings {
    // ---- Wavecart_cfg.ini, section [Wavecart_cfg.ini] ----
    std::string zlog_dat_dir;        // folder of the contest logger's CTY.DAT, ARDX.DAT, ARRL10.DAT
    std::string name_mas_dir;        // folder of name_mas.txt, or "使用しない"
    std::string qth_mas_dir;         // folder of qth_mas.txt, or "使用しない"
    std::string mng_z_full_txt_dir;  // full path of MNG_Wavecart_full.txt
    std::string hamlog_hdb_dir;      // logbook database in daily use
    std::string hamlog_hdb_2_dir;    // logbook database used for printing
    std::string zlo_dir;             // folder of *.ZLO logs
    std::string all_dir;             // folder of *.ALL and *.TXT logs
    std::string log_dir;             // folder of RTCL logs, or "使用しない"
    std::string Prov_mas_dat_dir;    // folder of the per-contest *.dat province masters
    std::string No_QSL_moji;         // mark that replaces the route mark N in the outputs
    std::string No_QSL_moji_set_flag;  // "1" once No_QSL_moji has been set
    std::string buro_QSL_moji;       // route mark forced when the entity has no bureau
    std::string inet_flag;           // "OK" or "NO"
    std::string mng_search_url;      // the call-sign lookup service (also [sSetKnName])
    std::string DXCC_mas_txt_55_use;  // "Yes" or "No"
    std::string homepage_url;        // the Help menu's homepage; empty (the default): no homepage
    // Addresses of the web services: scheme, host and folder ("http://host/folder/"); empty
    // (the default): the service is not used and its commands say so.
    std::string qsl_route_url;  // folder of the QSL-route search page "qsl2_2.asp"
    std::string callbook_url;   // the call-sign lookup service (requests "/call?callsign=")
    std::string cty_site_url;   // the country-file site (index page and archive under "/cty/")
    std::string zlog_dx_url;    // folder holding "zlog/dx/ardx.dat" and "zlog/dx/arrl10.dat"
    // Derived on reading: 0 when the folder setting is "使用しない", else 1.
    std::int16_t name_mas_use_flag = 0;
    std::int16_t qth_mas_use_flag = 0;

    // ---- Wavecart.ini / Wavecart_new.ini, main section ----
    // Check boxes of the main window: "1" ticked, "0" not.
    std::string Check1, Check2, Check3, Check4, Check5, Check6, Check02, Check04, Check05, Check06,
        Check09, Check10, Check12, Check14, Check15, Check16, Check17, Check18, Check19, Check20,
        Check21, Check22, Check23, Check25, Check26, Check27, Check28, Check29;
    // Option groups of the main window: the selected index as decimal text.
    std::string Option1, Option2, Option3, Option4, Option5, Option6, Option7, Option10, Option02,
        Option04, Option05, Option08;
    std::string QSL_Q;          // route mark used when no rule sets one
    std::string QSL_S;          // QSL sent mark
    std::string YYYY;           // contest year
    std::string No_qsl_cty;     // comma list of entities treated as No QSL
    std::string Rmks1_cfg;      // remarks column 1 layout: 12 item names, each followed by ","
    std::string Rmks2_cfg;      // remarks column 2 layout
    std::string Rmks1_cfg_len;  // widths of the 12 positions of Rmks1, each followed by ","
    std::string Rmks2_cfg_len;  // widths of the 12 positions of Rmks2
    std::string Start_date;     // reference period start, yyyymmdd
    std::string End_date;       // reference period end, yyyymmdd
    std::int16_t use_system_date_flag = 0;  // 1: the period always ends today
    std::string Zone_moji;      // free zone-prefix text
    std::int16_t disp_top_SSTab = 0;  // tab page on top at start: 0, 1 or 2
    std::string Prov_moji;      // free province-prefix text
    std::string Make_a2t;       // "1": an *.all conversion also writes its *.txt form
    std::string Make_t2a;       // "1": a *.txt conversion also writes its *.all form
    std::string GetMng_Interval;  // seconds between web manager look-ups, "1" to "10"
    // The mode table, rows 1 to 10 (mode[0] is row 1).
    std::array<ModeRow, 10> mode;

    // ---- [ColWidth_Grid] ----
    std::string get_ColWidth_Grid1, Grid1_Check1, get_ColWidth_Grid2, Grid2_Check1;
    std::string get_ColWidth_Grid4, Grid4_Check1, get_ColWidth_Grid5, Grid5_Check1;

    // ---- [Main] ----
    // The run counter (key exe_rec), counted by the work-file clean-up.
    std::string exe_rec;

    // ---- Wavecart_fdt.ini: modification times as the platform's date-and-time text ----
    std::string hamlog_hdb_dir_FileDateTime_QSO;
    std::string hamlog_hdb_dir_FileDateTime_QSL_sent;
    std::string hamlog_hdb_dir_FileDateTime_QSL_rcvd;
    // What each worked-before master was built from besides the date: the database path and
    // the reference period, "path|Start_date|End_date".
    std::string hamlog_hdb_dir_FileBasis_QSO;
    std::string hamlog_hdb_dir_FileBasis_QSL_sent;
    std::string hamlog_hdb_dir_FileBasis_QSL_rcvd;
    std::string mng_z_full_txt_dir_FileDateTime;

    // ---- Wavecart_Zone_moji.ini, [Zone_moji] ----
    std::string Zone_moji_save;

    bool operator==(const Settings&) const = default;
};

// What the settings module selected last and what the file read last said.
struct IniState {
    std::filesystem::path ini_path;  // the current file
    std::string ini_section;         // "Wavecart.ini" or "Wavecart_new.ini"
    std::string ini_section_cfg;     // "Wavecart_cfg.ini" or "Wavecart_Zone_moji.ini"
    std::string ini_version;         // key version of the settings file read last
    std::string restart_text;        // key restart of the settings set read last
    int restart_flag = 0;            // 1 when restart_text is exactly "restart"
};

}  // namespace wavecart
