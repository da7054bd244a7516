// Opens a contest-logger database's table DXLOG as the program does (export into the work
// folder, header check, row count) and reads it into "zlog_1.txt":
//   run_mdb <database.mdb> <work folder>
#include "core/frame/silent_ui.h"
#include "core/run/app_state.h"
#include "core/frame/errors.h"
#include "core/input/mdb_log.h"

#include <cstdio>
#include <exception>

namespace {

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: run_mdb <database.mdb> <work folder>\n");
        return 2;
    }
    wavecart::SilentUi ui;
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
