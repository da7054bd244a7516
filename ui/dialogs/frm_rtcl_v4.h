// The RTCL version 4 converter window: turns one RTCL version 4 binary log into a zLog TXT
// file ("_log2z.txt") and a zLog ALL file ("_log2z.all") beside it, and shows them in the
// converter file viewers. It takes the main window's place while it is open: the main
// window's RTCL version 4 menu entries unload the main window and show this one, and
// closing this one shows the main window again.
#pragma once
#include "core/run/app_state.h"
#include "core/input/rtcl_v4.h"
#include "core/input/rtcl_zlog.h"
#include "ui/form.h"

#include <filesystem>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace wavecart {

class frmRTCL_v4 : public Form {
    Q_OBJECT
public:
    explicit frmRTCL_v4(Forms& forms);

    // ---- menus ----
    QMenu* mnuOpen_log;       // "開く log"
    QAction* mnuVer_430mae;   // "ver 4.30 より前": 203-byte records
    QAction* mnuVer_430ato;   // "ver 4.30 以後": 209-byte records
    QMenu* mnuDisp;           // "表示"
    QAction* mnuInFile;       // "入力": disabled at all times
    QAction* mnuOutFile_txt;  // "出力 txt"
    QAction* mnuOutFile_all;  // "出力 all"
    QAction* mnuBack;         // "戻る"

    // ---- labels and buttons ----
    QLabel* Label1;
    QLabel* lblIn_name;
    QLabel* Label3;
    QLabel* lblOut_name;
    QLabel* lblInfo;
    QPushButton* cmdMake_txt;
    QPushButton* cmdMake_all;

    // The files the TXT viewer and the ALL viewer show: the TXT and ALL files of the log
    // accepted last.
    std::filesystem::path disp_name_txt;
    std::filesystem::path disp_name_all;

    // ---- handlers ----
    void mnuVer_430mae_Click();
    void mnuVer_430ato_Click();
    void cmdMake_txt_Click();
    void cmdMake_all_Click();
    void mnuOutFile_txt_Click();
    void mnuOutFile_all_Click();
    void mnuBack_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void save_position() override;

private:
    void choose_log(RtclV4Form form);
    void make(ZlogFileKind kind);
    // The display entries of the TXT and ALL files named after the log accepted last: each
    // is enabled exactly when its file is there.
    void show_outputs();
    // Closes the TXT and ALL viewers.
    void close_viewers();
    // Closes the viewers, leaves the input description whole for the main window and shows
    // the main window.
    void hand_back();

    // The input description as the window found it when it loaded.
    InputDescription input_before_;
    // The log the window accepted last and its record form (it is then st.input.in_name).
    std::optional<RtclV4Form> accepted_;
    std::filesystem::path accepted_path_;
};

}  // namespace wavecart
