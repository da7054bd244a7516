// The main window: the program's control panel. Every control is a member named after the
// control and carries that name as its objectName; control arrays are ControlArray members
// whose widgets are named "array(index)" (see ui/controls.h); toolbar buttons are found by
// key with Toolbar1_Buttons("変換") and are named "Toolbar1(変換)".
#pragma once
#include "core/pipeline/mng_web.h"
#include "core/platform/page_fetch.h"
#include "core/pipeline/sort_merge.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;

namespace wavecart {

class Wavecart : public Form {
    Q_OBJECT
public:
    explicit Wavecart(Forms& forms);

    // ---- menus ----
    QMenu* mnuFile;
    QAction* mnuOpen;
    QAction* mnuOpen_all_txt_set;
    QAction* mnuOpen_z;
    QAction* mnuOpen_z_set;
    QMenu* mnu_rtcl_old;
    QAction* mnuOpen_rtcl_log_set;
    QAction* mnu_rtcl_log2txt;
    QAction* mnu_rtcl_log2all;
    QMenu* mnu_rtcl_new;
    QAction* mnuOpen_rtcl_log_set_new;
    QAction* mnu_rtcl_log2txt_new;
    QAction* mnu_rtcl_log2all_new;
    QMenu* mnu_rtcl_new4;
    QAction* mnuOpen_rtcl_log_set_new4;
    QAction* mnu_rtcl_new4_;
    QMenu* mnu_rtcl_new430;
    QAction* mnuOpen_rtcl_log_set_new430;
    QAction* mnu_rtcl_new430_;
    QAction* mnuOpen_Cabrillo;
    QAction* mnuOpen_ADIF;
    QMenu* mnuOpen_MDB;
    QAction* mnuMDB_dxlog;
    QAction* mnuMDB_CurrentContest;
    QAction* mnuOpen_Ctestwin;
    QAction* mnuMake_z2a;
    QAction* mnuDisp_z2a;
    QAction* mnuMake_a2t;
    QAction* mnuMake_t2a;
    QAction* makeIni;
    QAction* mnuQSOBank;

    QMenu* mnuDisp;
    QAction* mnuDisp_in;
    QAction* mnuDisp_con_n_new;
    QAction* mnuDisp_ham_n_new;
    QAction* mnuDisp_Get_Mng_result;
    QAction* mnuDisp_dup;
    QAction* mnuDisp_l2t;
    QAction* mnuDisp_l2a;
    QAction* mnuDisp_zt2a;
    QAction* mnuDisp_za2t;
    QAction* mnuDisp_log2a;
    QAction* mnuDisp_Wavecart_ini;
    QAction* mnuDisp_Wavecart_new_ini;
    QAction* mnuDisp_Wavecart_Rireki_cfg;
    QAction* mnuDisp_Wavecart_rmk1;
    QAction* mnuDisp_Wavecart_rmk2;
    QAction* mnuDisp_QSOBank;

    QAction* mnuConfig;
    QAction* mnuEdit_Rmks;
    QAction* mnuMode;
    QAction* mnuGet_MNG;
    QAction* mnuGet_Entity;
    QAction* mnuardx_sep;
    QAction* mnuDownload;
    QMenu* mnuDispHelp;
    QAction* mnuWavecart_hlp;
    QAction* mnuHomepage;
    QAction* mnuDisp_Pelk;

    // ---- toolbar ----
    QToolBar* Toolbar1;
    // The toolbar button of that key; a key that names no button is a fault.
    QAction* Toolbar1_Buttons(const QString& key) const;

    // ---- input, status and commands ----
    QLabel* lblIn_name;
    QLabel* Label37;  // record count of the input
    QLabel* Label39;  // contact count of Cabrillo, ADIF, database and CTESTWIN input
    QLabel* lblCon_No;
    QLabel* lblMsg1;
    QLabel* lblMsg2;
    QLabel* lblShori;
    QProgressBar* ProgressBar1;
    QPushButton* cmdStart;
    QPushButton* cmdStop;
    QPushButton* cmdDisp_in;
    QPushButton* cmdDisp_con_n_new;
    QPushButton* cmdDisp_ham_n_new;
    QPushButton* cmdDisp_Get_Mng_result;
    QLineEdit* txtQSL_Q;
    QLineEdit* txtQSL_S;
    QTimer* Timer1;

    // ---- SSTab1: No QSL, MNG検索, 結 果 ----
    QTabWidget* SSTab1;
    QCheckBox* Check7;
    QCheckBox* Check8;
    QCheckBox* Check11;
    QGroupBox* Frame01;
    OptionArray Option01;
    QLabel* lblH_r;
    QCheckBox* Check04;
    QCheckBox* Check05;
    QGroupBox* Frame09;
    OptionArray Option04;
    QLabel* Label27;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QCheckBox* Check09;
    QLineEdit* txtNo_qsl_cty;
    QPushButton* cmdNG;
    QLabel* Label3;
    QCheckBox* Check9;
    QCheckBox* Check10;
    QCheckBox* Check14;
    QCheckBox* Check2;
    QCheckBox* Check19;
    QPushButton* cmdDate;
    QPushButton* cmdCheck_bak_qso_mas;

    QGroupBox* Frame1;
    QCheckBox* Check18;
    OptionArray Option10;
    QLabel* Label26;
    QLabel* Label29;
    QCheckBox* Check22;
    QCheckBox* Check23;
    QLabel* Label13;
    QComboBox* Combo1;
    OptionArray Option1;
    QLabel* Label41;
    QLabel* Label42;
    QLabel* Label43;
    QLabel* Label44;
    QLabel* Label33;
    QLabel* Label34;
    QLabel* Label31;
    QLabel* Label32;
    QLabel* Label28;
    QLabel* Label30;
    QLabel* Label45;
    QLabel* Label35;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* cmdSubmit;

    QTableWidget* MSFlexGrid1;
    QCheckBox* Check21;
    QPushButton* cmdDisp_Henkan_Result;

    // ---- SSTab2: 入力ﾌｧｲﾙ, Sort/Zone, memo単複, Province ----
    QTabWidget* SSTab2;
    OptionArray Option5;
    QGroupBox* Frame08;
    OptionArray Option2;
    QGroupBox* Frame2;
    OptionArray Option05;
    QGroupBox* Frame12;
    QLineEdit* txtYYYY;
    QPushButton* cmdNow;
    QCheckBox* Check16;
    QCheckBox* Check17;

    QGroupBox* Frame04;
    OptionArray Option02;
    QGroupBox* Frame16;
    OptionArray Option6;
    QLineEdit* txtZone_moji;
    QPushButton* cmdDisp;
    QPushButton* cmdDel;
    QPushButton* cmdZone_moji_save;
    QLabel* Label9;
    QLabel* Label10;
    QGroupBox* Frame11;
    QCheckBox* Check6;
    OptionArray Option7;
    QCheckBox* Check12;

    QGroupBox* Frame21;
    QLabel* Label4;
    OptionArray Option08;
    QCheckBox* Check02;
    QLineEdit* txtOp_name;
    QCheckBox* Check20;
    QCheckBox* Check06;
    QGroupBox* Frame10;
    QCheckBox* Check15;
    QPushButton* cmdCount;
    QGroupBox* Frame15;
    QCheckBox* Check29;
    QCheckBox* Check25;
    QCheckBox* Check26;
    QCheckBox* Check27;
    QCheckBox* Check28;

    QCheckBox* Check5;
    QCheckBox* Check13;
    QGroupBox* Frame13;
    OptionArray Option3;
    QGroupBox* Frame14;
    OptionArray Option4;
    QLineEdit* txtProv_moji;
    QPushButton* cmdDelProv;
    QPushButton* cmdSetMas_mas;
    QPushButton* cmdSetMas_dat;
    QPushButton* cmdDisp_mas_dat;
    QLabel* lblMas_dat;
    QLabel* lblMas_dat_zlo;

    // ---- remarks layout ----
    ControlArray<QPushButton> Command1;  // the palette, items 0 to 13
    ControlArray<QLabel> lblRmks1;       // row 1, positions 0 to 11
    ControlArray<QLabel> lblRmks2;       // row 2, positions 0 to 11
    QLabel* lblLen;
    QLabel* lblDX1;
    QLabel* lblDX2;
    QPushButton* cmdAll_Sort;
    QPushButton* cmdAll_Redo;
    QPushButton* cmdRireki;
    QPushButton* cmdKetasu;
    QCheckBox* Check1;
    QLineEdit* txtRmks1;
    QLineEdit* txtRmks2;
    QPushButton* cmdCl_rmk1;
    QPushButton* cmdCl_rmk2;

    // ---- window-level values ----
    std::string load_time;  // when the load finished, "yyyy/mm/dd hh:mm:ss"
    // The remarks item table: captions and internal names by palette index.
    std::string rmks_item_caption[14];
    std::string rmks_item_internal[14];
    int rmks_item_last = 0;
    int rmks_last_pos = 0;

    // ---- load ----
    void Form_Load_2();
    void Form_Load_3();
    // Puts the stored option settings onto the check boxes, option groups and menu marks.
    void set_main_form_controls();
    void chk_disp_top_sstab();
    void set_Option5();
    void disp_hdb_name();

    // ---- the Convert gate and the display group ----
    // The display group: the input and output viewers' and grid editors' toolbar buttons,
    // menu entries and buttons.
    std::vector<QObject*> display_group();
    // What disp_enable_f greys: the display group and the viewer of an RTCL log's ALL copy.
    std::vector<QObject*> display_commands();
    void chk_go();
    void disp_enable_t();
    void disp_enable_f();
    // Opening the File menu greys the display commands; their states before are kept for
    // the menu's log openers (display_before_file_menu).
    void mnuFile_Click();
    // The File menu closed, with or without a command chosen.
    void mnuFile_closed();
    // The display commands as they were before the File menu greyed them, while a command
    // chosen in that menu runs: a log opener that ends without taking a log puts them back
    // (open_command takes them before its dialog). Dropped once the menu has closed and the
    // event loop runs again.
    const std::optional<EnabledStates>& display_before_file_menu() const { return display_before_file_menu_; }

    // ---- handlers and procedures whose bodies other work fills in ----
    void Form_Resize();
    void Timer1_Timer();
    void Toolbar1_ButtonClick(const QString& key);
    // Convert: the controls before and after the run; the run itself is core's.
    void cmdStart_Click();
    // Writes the run state's seven counters into column 1 of the result grid and repaints it.
    void show_counters();
    void cmdStop_Click();
    void makeIni_Click();
    // The orderly end: once the grid editors' unsaved edits were asked about, saves the
    // position and the settings, then ends the program. Returns only when an editor's save
    // failed (the program goes on).
    void End_Shori_0();
    void clear_hensu();
    void Disp_in_name();
    void ReDisp_Rmks_color();
    void Disp_Rmks_cfg_bas();
    void Set_Rmks_Len();
    void Form_Load_GetMng();
    void LoadPos_Wavecart();

    void Op2_Chk_();
    void Op2_Chk();
    void Op02_Chk();
    void Op04_Chk();
    // The logbook database's state for the No-QSL option onto Option01, lblH_r and
    // op04_err_flag.
    void chk_err_op04();
    // Disables the name-master count button.
    void Disp_lbl_No();
    void Op08_Chk();
    // The sort and split run values from the current selection of Option02 and Option08.
    void sort_set_();
    SortChoice sort_choice;
    void Op3_Chk();
    void Op4_Chk();
    void Op4_Chk_();
    void Op05_Chk_();
    void Op05_Chk();
    void Op6_Chk();
    void Op7_Chk();
    void Op10_Chk();
    void Op5_Chk();
    // Province option, contest table and province master.
    void Check5_Chk();
    void read_cont_name_zlo();
    void read_zlo_head();
    void Disp_mas_dat_name();
    // Reads the chosen province master into the window registry's table; false when the
    // master is missing or cannot be read (nothing chosen counts as success: nothing to read).
    bool read_prov_mas_dat();
    // No-QSL entity list.
    void cmdNG_();
    void no_qsl_cty_0();
    // Remarks layout: the rows shown from st.rmks, item-use checks with the restore
    // snapshot, the palette colours, the stored lists rebuilt from the rows (returns the
    // stored width of the first position showing `item_name`), the row colours recorded
    // at Convert.
    void show_rmks_rows();
    void paint_rmks_palette();
    void lblRmks1_use_name_Check();
    void lblRmks2_use_name_Check();
    std::string get_item_len(const std::string& item_name = "");
    void SetDisp_Rmks_color();
    // The drag-and-drop editor (wavecart_remarks_drag.cpp): a drag starts on palette button
    // `pos` (row 0) or on position `pos` of row 1 or 2, and drops on a row position; the
    // drag carries its source as rmks_drag_mime, which rmks_take_drop reads (false for a
    // drag from elsewhere). The width display shows the width of the
    // hovered row label in lblLen.
    void rmks_mouse_down(int row, int pos);
    void rmks_drop(int row, int pos, int from_row, int from_pos);
    static QMimeData* rmks_drag_mime(int row, int pos);
    bool rmks_take_drop(int row, int pos, const QMimeData* data);
    void rmks_hover(int row, int pos);
    void install_rmks_editor();
    std::string ng_checked_load_;  // the load_time whose No-QSL check has run

    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Check5_Click();
    void Check6_Click();
    void Check7_Click();
    void Check8_Click();
    void Check9_Click();
    void Check10_Click();
    void Check11_Click();
    void Check12_Click();
    void Check13_Click();
    void Check14_Click();
    void Check15_Click();
    void Check16_Click();
    void Check17_Click();
    void Check18_Click();
    void Check19_Click();
    void Check20_Click();
    void Check21_Click();
    void Check22_Click();
    void Check23_Click();
    void Check25_Click();
    void Check26_Click();
    void Check27_Click();
    void Check28_Click();
    void Check29_Click();
    void Check02_Click();
    void Check04_Click();
    void Check05_Click();
    void Check06_Click();
    void Check09_Click();

    void Option02_Click(int Index);
    void Option04_Click(int Index);
    void Option05_Click(int Index);
    void Option08_Click(int Index);
    void Option1_Click(int Index) { (void)Index; }
    void Option2_Click(int Index);
    void Option3_Click(int Index);
    void Option4_Click(int Index);
    void Option5_Click(int Index);
    void Option6_Click(int Index);
    void Option7_Click(int Index);
    void Option10_Click(int Index);

    void Combo1_Change();
    void Combo1_Click();
    void txtQSL_Q_Change();
    void txtQSL_S_Change();
    void txtYYYY_Change();
    // The contest year the box shows and the one a log without years is read with are one:
    // take_year_from_box puts the box's year into the setting; show_year puts the setting,
    // which a log's reader may have set, into the box.
    void take_year_from_box();
    void show_year();
    // The display entries that show a file of the input, from the input description: each
    // names the file of the log now open (its design caption while none is open); those of
    // the zLog copies written beside the log are enabled exactly when their file is there.
    // The load, every opener and Convert run it.
    void show_written_copies();
    void txtRmks1_Change();
    void txtRmks2_Change();
    void txtZone_moji_Change();
    void txtOp_name_Change();
    void txtNo_qsl_cty_Change();
    void txtProv_moji_Change();
    void Text1_Change();
    void Text2_Change();
    void Text2_KeyPress(int& KeyAscii);

    // ---- the QSL-manager look-up on the web (wavecart_web.cpp) ----
    // Looks the call of Text2 up on the QSL-route search page and shows the result on the
    // MNG tab; the eight-line block of the result file is left in mng_last_block.
    void get_mng_web();
    void cmdSubmit_Click();
    // The look-up as the Convert asks it for one contact: the call into Text2, get_mng_web,
    // and the manager with its block back.
    MngWebAnswer convert_mng_lookup(const std::string& call, const std::string& mng_file_text);
    // The Convert's look-up step when no look-up can be made (no search page address): the
    // MNG tab says so once; each contact then gets its failed block without touching a
    // control (convert_mng_not_looked_up).
    void convert_mng_unavailable();
    MngWebAnswer convert_mng_not_looked_up(const std::string& call, const std::string& mng_file_text) const;
    std::string mng_web;        // the manager found last (CP932)
    std::string mng_file_text;  // the contact's manager from the manager master (CP932)
    std::string mng_set;        // the text after "Set MNG : " (CP932)
    std::filesystem::path mng_page_path;  // the local page file
    std::string mng_last_block;           // the block of the last get_mng_web (CP932)
    bool mng_last_failed = false;         // the last look-up could not get its page
    // The limits of each page fetch, and the clock of the pause between the Convert's
    // look-ups (empty: the steady clock); tests shorten and move them.
    FetchLimits route_fetch_limits;
    std::function<std::chrono::steady_clock::time_point()> web_clock;

    void cmdDisp_in_Click();
    void cmdDisp_con_n_new_Click();
    void cmdDisp_ham_n_new_Click();
    void cmdDisp_Get_Mng_result_Click();
    void cmdDisp_Henkan_Result_Click();
    void cmdDisp_mas_dat_Click();
    void cmdSetMas_mas_Click();
    void cmdSetMas_dat_Click();
    void cmdNG_Click();
    void cmdDate_Click();
    void cmdCheck_bak_qso_mas_Click();
    void cmdCount_Click();
    void cmdNow_Click();
    void cmdDisp_Click();
    void cmdDel_Click();
    void cmdZone_moji_save_Click();
    void cmdDelProv_Click();
    void cmdAll_Sort_Click();
    void cmdAll_ReDo_Click();
    void cmdRireki_Click();
    void cmdKetasu_Click();
    void cmdCl_rmk1_Click();
    void cmdCl_rmk2_Click();
    void Command1_Click(int Index) { (void)Index; }

    void mnuOpen_Click();
    void mnuOpen_all_txt_set_Click();
    void mnuOpen_z_Click();
    void mnuOpen_z_set_Click();
    void mnuOpen_rtcl_log_set_Click();
    void mnuOpen_rtcl_log_set_new_Click();
    void mnuOpen_rtcl_log_set_new4_Click();
    void mnuOpen_rtcl_log_set_new430_Click();
    void mnu_rtcl_log2txt_Click();
    void mnu_rtcl_log2all_Click();
    void mnu_rtcl_log2txt_new_Click();
    void mnu_rtcl_log2all_new_Click();
    void mnu_rtcl_new4_Click();
    void mnu_rtcl_new430_Click();
    void mnuOpen_Cabrillo_Click();
    void mnuOpen_ADIF_Click();
    void mnuOpen_MDB_dxlog_Click();
    void mnuOpen_MDB_CurrentContest_Click();
    void mnuOpen_Ctestwin_Click();
    void mnuMake_z2a_Click();
    void mnuDisp_z2a_Click();
    void mnuMake_a2t_Click();
    void mnuMake_t2a_Click();
    void mnuQSOBank_Click();
    void mnuDisp_in_Click();
    void mnuDisp_con_n_new_Click();
    void mnuDisp_ham_n_new_Click();
    void mnuDisp_Get_Mng_result_Click();
    void mnuDisp_dup_Click();
    void mnuDisp_l2t_Click();
    void mnuDisp_l2a_Click();
    void mnuDisp_zt2a_Click();
    void mnuDisp_za2t_Click();
    void mnuDisp_log2a_Click();
    void mnuDisp_Wavecart_ini_Click();
    void mnuDisp_Wavecart_new_ini_Click();
    void mnuDisp_Wavecart_Rireki_cfg_Click();
    void mnuDisp_Wavecart_rmk1_Click();
    void mnuDisp_Wavecart_rmk2_Click();
    void mnuDisp_QSOBank_Click();
    void mnuConfig_Click();
    void mnuEdit_Rmks_Click();  // wavecart_windows4.cpp
    void mnuMode_Click();       // wavecart_windows4.cpp
    void mnuGet_MNG_Click();  // wavecart_menus.cpp
    void mnuGet_Entity_Click();
    void mnuardx_sep_Click();
    void mnuDownload_Click();
    void mnuWavecart_hlp_Click();
    void mnuHomepage_Click();
    void mnuDisp_Pelk_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    // A change of the window's size runs Form_Resize.
    void resizeEvent(QResizeEvent* event) override;
    // Runs right after the stored settings have been put onto the controls during the load.
    virtual void settings_applied() {}

private:
    void build_menus();
    void build_toolbar();
    QWidget* build_tab1();
    QWidget* build_tab2();
    QWidget* build_remarks();
    void connect_handlers();
    void build_result_grid();

    std::map<QString, QAction*> toolbar_buttons_;
    std::optional<EnabledStates> display_before_file_menu_;
    bool mng_lookup_busy_ = false;  // a look-up is waiting for its page
    // The prefixes of the last Convert (a group with no member selected keeps them).
    std::string zone_prefix_, prov_prefix_;
};

}  // namespace wavecart
