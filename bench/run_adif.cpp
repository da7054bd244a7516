// Reads an ADIF file into "zlog_1.txt" with the program's ADIF reader:
// run_adif <file.adi> <work folder>. Prints the number of records written.
#include "core/frame/silent_ui.h"
#include "core/run/app_state.h"
#include "core/frame/errors.h"
#include "core/input/adif.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: run_adif <file.adi> <work folder>\n");
        return 2;
    }
    wavecart::SilentUi ui;
    wavecart::AppState st(ui);
    st.input.in_name = argv[1];
    st.input.f_type = "adi";
    st.drive_path = argv[2];
    try {
        const auto r = wavecart::henkan_adi_2_t(st);
        std::printf("%ld records\n", r.written);
    } catch (const wavecart::InputError& e) {
        std::fprintf(stderr, "%s:%ld: %s\n", e.file().c_str(), e.line(), e.reason().c_str());
        return 1;
    }
    return 0;
}
