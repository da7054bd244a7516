// A Convert through the real main window, on whatever display Qt is given (run it on an X
// display to see what painting costs), with "Web よりMng 取得をする" ticked or not:
//   ui_run_convert_lookup gen <program folder> <contacts>
//       writes "<program folder>/Logs/big.all", a zLog ALL log of that many contacts; the
//       folder must be laid already (scripts/lay-program-folder.sh) with inet_flag=OK
//   ui_run_convert_lookup run <program folder> on|off
//       starts the program on that folder, opens the log, sets Check18 and runs Convert;
//       prints the seconds of the Convert and the status caption it ended with
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/run/app_state.h"
#include "core/run/startup.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/frame/qt_japanese.h"
#include "ui/frame/startup_windows.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace wavecart;
using Clock = std::chrono::steady_clock;

// The Qt seam with every box answered OK (its text goes to stderr) and the open-file
// dialog answered with the log.
class BenchUi : public QtUi {
public:
    std::string log;
    int msgbox(const std::string& text, int, int, const std::string&) override {
        std::fprintf(stderr, "box: %s\n", text.c_str());
        return vbOK;
    }
    int open_file_dialog(OpenDialogInfo& info) override {
        info.FileNames = {log};
        return 1;
    }
};

int gen(const fs::path& folder, long n) {
    fs::create_directories(folder / "Logs");
    std::ofstream out(folder / "Logs" / "big.all", std::ios::binary);
    out << "zLog for Windows Version 2.8\r\n";
    const char* prefixes[] = {"JA1", "JH2", "JR3", "DL1", "K1", "VK2", "JA4", "JE5"};
    for (long i = 0; i < n; ++i) {
        std::string call = prefixes[i % 8];
        call += static_cast<char>('A' + i / 8 % 26);
        call += static_cast<char>('A' + i / 208 % 26);
        call += static_cast<char>('A' + i % 26);
        call.resize(12, ' ');
        char line[128];
        std::snprintf(line, sizeof line, "2024/03/09 %02ld:%02ld %s 599 13M     599 25M     25M   -     14   CW   1  \r\n",
                      9 + i / 60 % 12, i % 60, call.c_str());
        out << line;
    }
    return 0;
}

int run(int argc, char** argv, const fs::path& folder, bool web) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    install_qt_japanese(app);
    BenchUi ui;
    ui.log = path_text(folder / "Logs" / "big.all");
    AppState st(ui);
    ui.attach_trace(&st.trace);
    Forms forms(st);
    connect_windows(forms);
    try {
        Main(st, fs::absolute(folder));
    } catch (const ProgramEnded& e) {
        return e.code;
    }
    Wavecart* w = forms.find<Wavecart>();
    if (!w) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    app.processEvents();
    w->mnuOpen->trigger();
    set_value(w->Check18, web ? 1 : 0);
    app.processEvents();
    const auto t0 = Clock::now();
    w->cmdStart->click();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    app.processEvents();
    std::printf("contacts %s\nconvert %.3f s\n%s\n", u8(w->Label37->text()).c_str(), s,
                u8(w->lblShori->text()).c_str());
    std::fflush(stdout);
    // The program's own end, as its close box.
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "gen") return gen(argv[2], std::atol(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "run") return run(argc, argv, argv[2], std::string(argv[3]) == "on");
    std::fprintf(stderr, "usage: ui_run_convert_lookup gen <folder> <contacts> | run <folder> on|off\n");
    return 2;
}
