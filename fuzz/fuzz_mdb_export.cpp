// The text export of the contest logger's database ("dxlog.csv") on any bytes, as the
// opener checks it and as Convert's reader turns it into "zlog_1.txt". The first byte
// chooses the options: the frequency option, the operator filter, and whether the opener
// was told the row count. A file that is no export may only be refused by the opener or be
// an InputError of the reader (and then no "zlog_1.txt" is left); a finished read leaves
// one intermediate record per contact it counted.
#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/silent_ui.h"
#include "core/input/mdb_log.h"
#include "core/input/zlog1.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wavecart;
    if (size < 1) return 0;
    static const fuzz::OwnFolder own("fuzz-mdb-export");
    const fs::path& dir = own.path();
    const uint8_t options = data[0];
    SilentUi ui(vbOK, SilentUi::OnEnd::Abort);
    AppState st(ui);
    st.drive_path = dir / "";
    st.input.in_name = dir / "contest.mdb";
    st.input.mdb_csv_path = dir / "dxlog.csv";
    st.settings.Check17 = (options & 1) ? "1" : "0";
    st.settings.Check02 = (options & 2) ? "1" : "0";
    st.reader.op_name_filter = (options & 4) ? "JH1XYZ" : "";
    write_file_atomic(st.input.mdb_csv_path, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    const LoggerOpenResult open = FileOpen_mdb_sub(st, (options & 8) ? std::optional<long>(3) : std::nullopt);
    if (open.outcome != LoggerOpenResult::Outcome::Opened) return 0;
    fs::remove(zlog1_path(st));
    long written = 0;
    try {
        written = henkan_mdb_2_t(st);
    } catch (const InputError& e) {
        if (e.reason().empty() || fs::exists(zlog1_path(st))) std::abort();
        return 0;
    }
    if (static_cast<long>(read_zlog1(zlog1_path(st)).size()) != written) std::abort();
    return 0;
}
