// The grid editor on a large output file, offscreen:
//   ui_run_grid_open gen <folder> <records>   writes "<folder>/big_hn.csv"
//   ui_run_grid_open run <folder>             opens it in the editor, scrolls to the last
//                                             record, edits one cell and saves; prints the
//                                             time of each step and the records shown
#include "core/frame/atomic_file.h"
#include "core/frame/silent_ui.h"
#include "core/pipeline/logbook_record.h"
#include "core/run/app_state.h"
#include "ui/dialogs/grid_editor.h"

#include <QApplication>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace wavecart;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// n must not be negative: as a size_t it would be huge and reserve would throw. All records are
// held in memory until the single write at the end.
int gen(const fs::path& folder, long n) {
    fs::create_directories(folder);
    std::vector<LogbookRecord> records;
    records.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        LogbookRecord r;
        // The three letters count in base 26 with the fastest first, so record 700 is JA8YAB.
        // Together with the digit's cycle of nine, calls stay distinct for the first 158184
        // records.
        r.Call = "JA" + std::to_string(1 + i % 9) + static_cast<char>('A' + i % 26) + static_cast<char>('A' + i / 26 % 26) +
                 static_cast<char>('A' + i / 676 % 26);
        r.Date = "24/03/01";
        r.Time = "09:15J";
        r.His = "599";
        r.My = "599";
        r.Freq = "7";
        r.Mode = "CW";
        r.Code = std::to_string(100 + i % 50);
        r.QSL = i % 3 == 0 ? "N" : "J";
        r.Name = "\x8e\x52\x93\x63";  // a two-character name in Shift-JIS
        r.QTH = "\x93\x8c\x8b\x9e\x93\x73";
        r.Rmks1 = "Rmk " + std::to_string(i);
        r.Flag = "0";
        records.push_back(std::move(r));
    }
    write_logbook_file(folder / "big_hn.csv", records);
    return 0;
}

int run(int argc, char** argv, const fs::path& folder) {
    // Must come before QApplication is constructed, because the platform is chosen there. It
    // overrides a value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilentUi ui;
    AppState st(ui);
    st.strPath = folder / "";
    st.input.in_name = folder / "big.zlo";
    st.input.out_name_ham_n = folder / "big_hn.csv";
    Forms forms(st);
    auto t0 = Clock::now();
    show_Grid4frm(forms);
    Grid4frm* g = forms.find<Grid4frm>();
    // Showing a window only queues much of its layout and painting. Running the events before the
    // clock is read counts that work in the step that caused it.
    app.processEvents();
    const double open_s = since(t0);
    t0 = Clock::now();
    // The last record is rowCount() here but rowCount() - 1 for set_cell below: 1000 and 999 in a
    // file of 1000.
    g->set_current(g->model->rowCount(), 1);
    g->Grid->scrollToBottom();
    app.processEvents();
    const double scroll_s = since(t0);
    // Edited before the clock restarts, so the save time leaves it out. The file needs at least
    // one record, or the row would be -1.
    g->model->set_cell(g->model->rowCount() - 1, 13, "LAST");
    t0 = Clock::now();
    g->cmdSave_Click();
    const double save_s = since(t0);
    std::printf("records %d\nopen   %.3f s\nscroll %.3f s\nsave   %.3f s\n", g->model->rowCount(), open_s, scroll_s,
                save_s);
    // Windows must be destroyed while app still exists, so they are unloaded and deleted here and
    // not left to the end of the scope.
    forms.unload_all();
    Forms::destroy_unloaded();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "gen") return gen(argv[2], std::atol(argv[3]));
    if (argc == 3 && std::string(argv[1]) == "run") return run(argc, argv, argv[2]);
    std::fprintf(stderr, "usage: ui_run_grid_open gen <folder> <records> | run <folder>\n");
    return 2;
}
