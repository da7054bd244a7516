// The zLog binary log reader on arbitrary bytes: the header reader with its exchange checks,
// the intermediate log writer and the ALL file writer. Bad input may only end in an
// InputError. The first byte chooses the reader options, the rest is the file.
#include "core/frame/silent_ui.h"
#include "core/run/app_state.h"
#include "core/frame/errors.h"
#include "core/input/rcvd_analysis.h"
#include "core/input/zlo.h"
#include "core/input/zlo_to_all.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path& work_dir() {
    static const wavecart::fuzz::OwnFolder dir("fuzz-zlo");
    return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t options = data[0];
    const std::filesystem::path& dir = work_dir();
    const std::filesystem::path in = dir / "in.zlo";
    {
        std::FILE* f = std::fopen(in.c_str(), "wb");
        if (!f) std::abort();
        if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    wavecart::SilentUi ui(wavecart::vbRetry, wavecart::SilentUi::OnEnd::Abort);
    wavecart::AppState st(ui);
    st.drive_path = dir;
    st.input.in_name = in;
    st.input.out_name_z2a = dir / "in_z2a.all";
    st.input.f_type = "zlo";
    st.settings.Check02 = (options & 1) ? "1" : "0";
    st.settings.Check17 = (options & 2) ? "1" : "0";
    st.reader.op_name_filter = (options & 4) ? "OP1" : "";
    int placed = 0;  // the items the layout's compaction finds in row 1
    if (options & 8) st.rmks.rows[0][placed++] = "memo";
    if (options & 16) st.rmks.rows[0][placed++] = "memo=";
    if (options & 32) st.rmks.rows[0][placed++] = "OP";
    wavecart::RmksStoredLists lists;
    st.rmks.compact(1, lists);
    st.settings.Rmks1_cfg = (options & 64) ? "Zone,IOTA,$DX,Calls,,,,,,,," : ",,,,,,,,,,,,";
    try {
        wavecart::read_zlo_head(st);
    } catch (const wavecart::InputError&) {
    }
    try {
        wavecart::read_zlo(st);
    } catch (const wavecart::InputError&) {
    }
    try {
        wavecart::make_z2a(st);
    } catch (const wavecart::InputError&) {
    }
    return 0;
}
