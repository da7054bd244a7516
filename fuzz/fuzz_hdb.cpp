// Feeds arbitrary bytes to the logbook database reader as a ".hdb" file, reads every field
// of every live record, and builds the worked-before master of one kind from it: no crash,
// no undefined behaviour, only InputError for files that are no logbook table.
#include "core/frame/errors.h"
#include "core/frame/silent_ui.h"
#include "core/pipeline/worked_before.h"
#include "core/platform/hdb.h"
#include "core/run/app_state.h"
#include "fuzz/support.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

const std::filesystem::path& work_dir() {
    static const wavecart::fuzz::OwnFolder dir("fuzz-hdb");
    static const bool made = std::filesystem::create_directories(dir.path() / "Temp_Files");
    (void)made;
    return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto& dir = work_dir();
    const auto path = dir / "Hamlog.hdb";
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    bool opened = false;
    try {
        wavecart::HdbFile db;
        db.open(path);
        opened = true;
        for (std::int64_t r = 1; r <= db.rcount(); ++r) {
            db.read(r);
            for (int k = 1; k <= wavecart::kHdbFieldCount; ++k) (void)db.field(k);
        }
    } catch (const wavecart::InputError&) {
    }
    if (!opened) return 0;

    // The same file through the whole rebuild of one kind.
    wavecart::SilentUi ui;
    wavecart::AppState st(ui);
    st.strPath = dir;
    st.drive_path = dir;
    st.temp_path = dir / "Temp_Files";
    st.settings.hamlog_hdb_dir = path.string();
    st.settings.Start_date = "19000101";
    st.settings.End_date = "20991231";
    const int kind = 1 + static_cast<int>(size % 3);
    const auto r = wavecart::rebuild_worked_before(st, wavecart::WorkedBeforeChoice{kind, true, true});
    if (!r.rebuilt) __builtin_trap();
    const auto table = wavecart::sum_bak_4_bas_p(st, r.master);
    if (table.bak_calls_kazu_p() < 3) __builtin_trap();  // the two sentinels and the closing line
    return 0;
}
