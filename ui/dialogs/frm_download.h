// The download window: the reference files the conversion depends on. The country-file
// archive (its current name read from the site's index page when the window opens and again
// before its download), ARDX.DAT and ARRL10.DAT are fetched by Start and replace the working
// files only when they arrived whole with the expected content; "CTY ．dat　の解凍・コピー"
// takes cty.dat out of the archive. The items that only installed Windows programs or
// libraries are shown disabled: the logbook database is read by the program's own reader
// and archives are opened by libarchive. Opened by start-up for missing reference files,
// closing the window ends the program; opened from the menu, it closes back to the main
// window.
#pragma once
#include "ui/form.h"

#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace wavecart {

struct ScrapeResult;

// The tool tip of the items this platform does not need.
inline constexpr const char* kNotNeededHere =
    "この環境では不要です（ログブックは内蔵の読み取り、書庫は内蔵の展開を使います）";

class frmDownLoad : public Form {
    Q_OBJECT
public:
    explicit frmDownLoad(Forms& forms);

    QCheckBox* Check1;  // THDLL2VB.DLL (not needed here)
    QCheckBox* Check2;  // UNZIP32.DLL (not needed here)
    QCheckBox* Check3;  // UNLHA32.DLL (not needed here)
    QCheckBox* Check5;  // CTY.dat
    QCheckBox* Check6;  // ARDX.dat
    QCheckBox* Check7;  // ARRL10.dat
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label8;
    QLabel* Label11;
    QLabel* Label13;
    QLabel* Label15;
    QLabel* Label3;  // address of the logbook archive (not fetched here)
    QLabel* Label6;  // address of the archiver installer (not fetched here)
    QLabel* Label2;  // address of the country-file archive
    QLabel* Label5;  // overall status, and why items cannot be or were not fetched
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* cmdStart;
    QPushButton* cmdOK;

    // The one click behaviour of the six boxes.
    void Check_Click(const char* trace_line);
    void cmdStart_Click();
    void Command4_Click();
    void cmdOK_Click();
    void err_disp();

    // Start-up's offer for missing reference files: the window loaded (with no box ticked),
    // then the downloads of UNZIP32, CTY.dat, ARDX.dat and ARRL10.dat ticked, and shown.
    static void show_for_needed_files(Forms& forms);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void save_position() override;

private:
    bool opened_from_menu() const;
    // Shows the country-file archive's address and the outcome of reading its name.
    void show_cty_name(const ScrapeResult& r);
    void show_status(QLabel* status, const std::string& caption, int colour, const std::string& tip = {});
    // Shows on Label5, in red, one line per item (country file, ARDX, ARRL10) with a reason.
    void show_reasons(const std::array<std::string, 3>& reasons);
    // Lets the window answer while a fetch runs; throws when the window was closed.
    void pump();

    // Why the country file, ARDX.dat and ARRL10.dat cannot be fetched, as far as the window
    // knows before a run (an address not set, an archive name the index page gave refused).
    std::array<std::string, 3> cannot_fetch_;
};

}  // namespace wavecart
