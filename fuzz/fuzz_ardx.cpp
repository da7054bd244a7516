// The ARRL-DX state table on any data files: the input is
//   <ARDX.DAT> \x01 <ARRL10.DAT> \x01 <received exchanges, one a line>
// The table is built (a malformed data file may only be an InputError, and then the table
// and "ardx_dat.mas" stay as the last good build left them), and every code of the table
// and every exchange is looked up.
#include "core/frame/atomic_file.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/silent_ui.h"
#include "core/frame/text_lines.h"
#include "core/pipeline/ardx.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wavecart;
    static const fuzz::OwnFolder own("fuzz-ardx");
    const fs::path& dir = own.path();
    static const bool made = fs::create_directories(dir / "Work");
    (void)made;
    const auto parts = fuzz::split_parts(std::string_view(reinterpret_cast<const char*>(data), size), '\x01', 3);
    write_file_atomic(dir / "ARDX.DAT", parts[0]);
    write_file_atomic(dir / "ARRL10.DAT", parts[1]);
    fs::remove(dir / "ardx_dat.mas");

    SilentUi ui(vbOK, SilentUi::OnEnd::Abort);
    AppState st(ui);
    st.drive_path = dir / "Work" / "";
    st.settings.zlog_dat_dir = dir_to_cp932(dir);
    ArdxTable t;
    t.code.push_back("OLD");
    t.name.push_back("kept");
    try {
        ardx_sep(st, t);
    } catch (const InputError& e) {
        if (e.reason().empty()) std::abort();
        if (t.count() != 1 || fs::exists(dir / "ardx_dat.mas")) std::abort();  // nothing changed
        return 0;
    }
    if (t.code.size() != t.name.size()) std::abort();
    // The master holds its two title lines and one line per entry.
    if (read_lines(dir / "ardx_dat.mas").size() != t.count() + 2) std::abort();
    for (const std::string& code : t.code) (void)ardx_lookup(t, code);
    TextLines lines(parts[2]);
    std::string_view rcvd;
    while (lines.next(rcvd)) (void)ardx_lookup(t, rcvd);
    return 0;
}
