// The country split of any "zlog_1.txt" against small fixed tables, then the time-zone
// shifts of every written contact under each option. A bad line may only be an InputError
// (and then no "zlog_2.txt" is left); a written "zlog_2.txt" reads back with one record of
// 19 items per contact.
#include "core/run/app_state.h"
#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/silent_ui.h"
#include "core/pipeline/country_split.h"
#include "core/pipeline/time_zone.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// "=QA5BETA" is listed under Beta although Alpha holds the prefix QA, so a whole call and a prefix
// compete for the same contact.
const char kCty[] =
    "Alpha Land:               14:  27:  EU:   50.00:   -10.00:    -1.0:  QA:\r\n"
    "    QA,=QA9ZZZ(4)[7],QAA[3](5);\r\n"
    "Beta Republic:            10:  11:  NA:   20.00:    70.00:     5.0:  QB:\r\n"
    "    QB,QB7,=QB1ABC/P,=QA5BETA,QBLONGPFX;\r\n"
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\r\n"
    "    JA,JH,7K,8N;\r\n"
    "Gamma Isle:               32:  56:  OC:  -15.00:   175.00:   -12.0:  3D2:\r\n"
    "    3D2;\r\n";

// Members are built in the order declared: ui must stand before st, which is constructed from it.
struct Setup {
    wavecart::fuzz::OwnFolder dir{"fuzz-split"};
    wavecart::SilentUi ui{wavecart::vbOK, wavecart::SilentUi::OnEnd::Abort};
    wavecart::AppState st{ui};
    wavecart::CountryTables t;
    Setup() {
        using namespace wavecart;
        st.strPath = dir.path();
        st.drive_path = st.strPath / "Work";
        std::filesystem::create_directories(st.drive_path);
        st.dxcc_mas_file = st.strPath / "dxcc_mas.txt";
        write_file_atomic(st.strPath / "cty.dat", kCty);
        write_file_atomic(st.strPath / "cty_conv.txt", "QB,QB\r\n");
        write_file_atomic(st.dxcc_mas_file, "h\r\nh\r\n QA                101   Alpha Land                   \r\n");
        // Comes last, once the paths are set and the three table files are written.
        build_country_tables(st, t);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wavecart;
    // Built on the first call and kept, so later inputs replace only the log, not the tables.
    static Setup s;
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    write_file_atomic(s.st.drive_path / "zlog_1.txt", std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    // The folder outlives each input; a "zlog_2.txt" left by an earlier one would trip the exists
    // check below.
    std::filesystem::remove(zlog2_path(s.st));
    long n = 0;
    try {
        n = bak_sep1(s.st, s.t, flags & 1);
    } catch (const InputError&) {
        if (std::filesystem::exists(zlog2_path(s.st))) std::abort();
        return 0;
    }
    // Read outside the try, so an InputError here escapes and ends the run as a failure.
    const auto records = read_zlog2(zlog2_path(s.st));
    if (static_cast<long>(records.size()) != n) std::abort();
    // Bit 1 wins over bit 2: flags 6 gives "3", 4 gives "1", 0 gives "2". Bit 0 already went to
    // the split.
    const char* option = flags & 2 ? "3" : flags & 4 ? "1" : "2";
    for (const auto& r : records) {
        // Copies, so the record keeps the date that the catch compares against.
        std::string date = r.qso_date6, time = r.qso_time + "U";
        try {
            time_zone_convert(option, r.qso_call, date, time, {"zlog_2.txt", 1});
        } catch (const InputError&) {
            if (date != r.qso_date6) std::abort();  // nothing half-changed
        }
    }
    return 0;
}
