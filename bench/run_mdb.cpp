// Opens a contest-logger database's table DXLOG as the program does (export into the work
// folder, header check, row count) and reads it into "zlog_1.txt":
//   run_mdb <database.mdb> <work folder>
#include "core/frame/app_state.h"
#include "core/frame/errors.h"
#include "core/input/mdb_log.h"

#include <cstdio>
#include <exception>

namespace {

// A screen that shows nothing.
class QuietUi : public wavecart::Ui {
public:
    int msgbox(const std::string&, int, int, const std::string&) override { return wavecart::vbOK; }
    int open_file_dialog(wavecart::OpenDialogInfo&) override { return 0; }
    void status(const std::string&, int) override {}
    void progress_range(long) override {}
    void progress(long) override {}
    void do_events() override {}

protected:
    void do_end_program(int code) override { std::exit(code); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: run_mdb <database.mdb> <work folder>\n");
        return 2;
    }
    QuietUi ui;
    wavecart::AppState st(ui);
    st.strPath = argv[2];
    st.drive_path = argv[2];
    st.settings.Check17.assign(1, '0');  // the band from the frequency ranges
    try {
        auto r = wavecart::FileOpen_mdb(st, wavecart::MdbTable::DXLOG, std::filesystem::path(argv[1]));
        if (r.outcome != wavecart::LoggerOpenResult::Outcome::Opened) {
            std::fprintf(stderr, "not opened: %s\n", r.message.c_str());
            return 1;
        }
        long n = wavecart::henkan_mdb_2_t(st);
        std::fprintf(stderr, "%ld contacts\n", n);
    } catch (const wavecart::InputError& e) {
        std::fprintf(stderr, "%s: %s\n", e.file().c_str(), e.reason().c_str());
        return 1;
    }
    return 0;
}
