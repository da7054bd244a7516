// The manager retrieval window: lists every call of a contest log in a grid and finds a QSL
// manager for each, from the window's own copy of the manager master and, when Check1 is
// ticked, from the call-sign lookup service. The last column shows the manager a
// conversion would transcribe under the main window's options. It writes no file.
//
// The window works on a log of its own: at load it takes the main window's current input,
// and a log picked in its 入力ファイル menu changes only the window's copy.
#pragma once
#include "core/platform/page_fetch.h"
#include "ui/form.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace wavecart {

class frmGet_MNG : public Form {
    Q_OBJECT
public:
    explicit frmGet_MNG(Forms& forms);

    QTableWidget* MSFlexGrid1;
    QCheckBox* Check1;  // "Web でのＭＮＧ検索を実行"
    QLabel* Label1;     // run status
    QLabel* Label2;     // progress "   7 /  120"
    QLineEdit* Text2;   // call of a single look-up
    QPushButton* cmdSubmit;
    QLineEdit* Text1;   // call of the last web look-up
    QLabel* Label33;    // call looked up
    QLabel* Label34;    // manager found
    QLabel* Label31;    // date (stays empty)
    QLabel* Label32;    // source (stays empty)
    QLabel* Label28;    // "Mngテキスト ： " and the master's manager
    QLabel* Label30;    // "Set MNG : "
    QLabel* Label45;    // status of the last web look-up
    QLabel* Label41;
    QLabel* Label42;
    QLabel* Label43;
    QLabel* Label44;
    QLabel* Label13;
    QGroupBox* Frame1;
    QComboBox* Combo1;  // the pause between web look-ups of a run, in seconds
    QPushButton* cmdStop;

    QAction* mnuMain;  // "メイン画面"
    QMenu* mnuFileOpen;  // "入力ファイル"
    QAction* mnuFileOpen_all_txt_set;
    QAction* mnuFileOpen_z_set;
    QAction* mnuFileOpen_rtcl_log_set_new;
    QAction* mnuGet_MNG;  // "MNG取得"
    QAction* mnuStop;     // "強制終了"

    // Handlers.
    void mnuMain_Click();
    void Check1_Click();
    void cmdSubmit_Click();
    void Combo1_Change();
    void Text2_Change();
    void Text2_KeyPress(int KeyAscii);
    void mnuGet_MNG_Click();
    void cmdStop_Click();
    void mnuStop_Click();
    void mnuFileOpen_all_txt_set_Click();
    void mnuFileOpen_z_set_Click();
    void mnuFileOpen_rtcl_log_set_new_Click();

    // Column widths and headers, then the calls of the window's log when it has one.
    void init_grid();
    // Lists the calls of the window's log.
    void ListCalls();
    // Loads the window's copy of the manager master (kept for the whole run of the program).
    void read_MNG_z_full_mp();
    // The manager of the first master entry whose call equals `call` (trimmed, any case); "".
    std::string get_mng_mas(const std::string& call) const;
    // The web look-up of the call in Text2.
    void get_mng_callbook();
    // One call of a run: master, web look-up (paced), transcribed manager, grid row `row`.
    void get_mng_step(const std::string& call, long long row);

    // The window's own log.
    const std::filesystem::path& in_name() const { return in_name_; }
    const std::string& f_type() const { return f_type_; }
    // The last web look-up's manager (CP932).
    const std::string& web_result() const { return web_result_; }

    // The clock of the pause before each web look-up of a run (tests move it on), and the
    // limits of each page fetch.
    std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
    FetchLimits fetch_limits;

    // The fixed sample call sign Text1 shows at load.
    static constexpr const char* kSampleCall = "JA1ZZZ";

protected:
    void Form_Load() override;
    QSize design_size() const override;
    void save_position() override;

private:
    void write_headers();
    void set_cell(long long row, int column, const std::string& utf8);
    void show_progress(long long done);
    // Shows the open-file dialog; the one chosen file, or nothing when cancelled. A chosen
    // file that cannot be read as a log (check_input_readable) is an InputError, told by the
    // menu's handler before the window takes it.
    std::optional<std::filesystem::path> choose_log(const std::string& filter, const std::string& folder_cp932,
                                                    const std::string& tail);
    // Makes `log`, of input type `f_type`, the window's log, lists its calls and names it in
    // the title. The calls are read first: a log they cannot be read from is an InputError,
    // and the window's log, its list, its counts and its title stay as they were.
    void take_log(const std::filesystem::path& log, const char* f_type);
    // Lists `calls`, those of the window's log, under the headers with their record numbers.
    void show_calls(const std::vector<std::string>& calls);
    void set_caption();

    std::filesystem::path in_name_;
    std::string f_type_;
    int in_name_set_flag_ = 0;
    long long total_ = 0;    // calls of the last listing or run
    long long row_count_ = 0;  // the row counter of the listing and the run
    std::filesystem::path page_path_;
    std::string mng_search_call_;
    std::string mng_mas_result_;  // CP932
    std::string web_result_;      // CP932
    std::string mng_via_;         // CP932
    std::string mng_set_;         // stays empty
    bool running_ = false;     // a retrieval run is going on
    bool looking_up_ = false;  // a web look-up is going on
};

}  // namespace wavecart
