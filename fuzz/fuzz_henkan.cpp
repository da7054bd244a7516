// The per-contact conversion on any "zlog_2.txt" bytes under options taken from the first
// four bytes: the QSL marks, the No-QSL rules, the web look-up (a fake that finds, finds
// nothing or fails), the manager source, the zone, time and province options, the input's
// type and name and the remarks widths. Nothing may crash; a broken line is an InputError;
// a finished run leaves records of 23 and 20 items.
#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/silent_ui.h"
#include "core/pipeline/henkan_txt.h"
#include "core/pipeline/work_records.h"
#include "core/pipeline/work_stream.h"
#include "core/run/app_state.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace wavecart;

const fs::path& folder() {
    static const fuzz::OwnFolder dir("fuzz-henkan");
    static const bool laid = [] {
        const fs::path& d = dir.path();
        fs::create_directories(d / "Work");
        write_file_atomic(d / "MNG_Wavecart_full.txt",
                          "head\r\nhead\r\n QA1AAA              QA1MGR              \r\n"
                          " QB2BBB              @QB2BBB             \r\n QC3CCC              DIRECT              \r\n");
        return true;
    }();
    (void)laid;
    return dir.path();
}

class Web : public MngWebLookup {
public:
    explicit Web(uint8_t mode) : mode_(mode) {}
    MngWebAnswer get_mng_web(const std::string& call, const std::string&) override {
        MngWebAnswer a;
        switch ((mode_ + call.size()) % 3) {
        case 0: a.manager = call.substr(0, call.size() / 2); break;
        case 1: break;
        default: a.failed = true;
        }
        a.result_block = call + "\r\n";
        return a;
    }

private:
    uint8_t mode_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const fs::path& dir = folder();
    const uint8_t a = data[0], b = data[1], c = data[2], d = data[3];
    write_file_atomic(dir / "Work" / "zlog_2.txt", std::string_view(reinterpret_cast<const char*>(data + 4), size - 4));

    SilentUi ui;
    AppState st(ui);
    st.strPath = dir / "";
    st.drive_path = dir / "Work" / "";
    st.input.f_type = (a & 1) ? "zlo" : "all";
    st.input.in_name = dir / ((a & 2) ? "iota_asia.all" : "cq.all");
    st.input.cont_name_h = (a & 4) ? "IOTA Contest" : "";
    st.input.out_name_ham0 = dir / "cq_h0.csv";
    ConvertOptions opt;
    Settings& s = opt.settings;
    s.mng_z_full_txt_dir = path_text(dir / "MNG_Wavecart_full.txt");
    s.Option04 = "0";
    s.Option05 = std::to_string(b & 3);
    s.Option2 = std::to_string((b >> 2) & 1);
    s.Option7 = std::to_string(static_cast<int>((b >> 3) % 3) - 1);
    s.Option10 = std::to_string((b >> 5) % 3);
    s.Option3 = std::to_string(c & 1);
    s.Check1 = (c & 2) ? "1" : "0";
    s.Check5 = (c & 4) ? "1" : "0";
    s.Check6 = (c & 8) ? "1" : "0";
    s.Check09 = (c & 16) ? "1" : "0";
    s.Check10 = (c & 32) ? "1" : "0";
    s.Check12 = (c & 64) ? "1" : "0";
    s.Check18 = (c & 128) ? "1" : "0";
    s.Check22 = (d & 1) ? "1" : "0";
    s.GetMng_Interval = "0";
    opt.Check9 = d & 2;
    opt.Check13 = d & 4;
    opt.QSL_Q = (d & 8) ? " " : "J";
    opt.QSL_S = (d & 16) ? " " : "*";
    opt.zone_prefix = "CQ = ";
    opt.prov_prefix = "Province = ";
    opt.drive_path = st.drive_path;
    const char* items[] = {"MNG", "Zone", "IOTA", "Calls", "Rcvd"};
    for (int i = 0; i < 5; ++i) opt.rmks.rows[i % 2][i / 2] = items[i];
    RmksStoredLists lists;
    opt.rmks.compact(1, lists);
    opt.rmks.compact(2, lists);
    if (d & 32) opt.rmks.widths[0] = "6";
    st.settings = s;

    EntityTables entity;
    MasterTables masters;
    NoQslList no_qsl;
    no_qsl.entries = {"JA", " ua", ""};
    ProvinceTable provinces;
    provinces.add("ON", "Ontario");
    HenkanTables tables{entity, masters, no_qsl, provinces};
    Web web(d);
    std::string blocks;
    HenkanIo io;
    io.web = &web;
    io.mng_rslt = &blocks;
    // A clock an hour later at every look: each pause ends at its first yield.
    io.clock = [t = std::chrono::steady_clock::time_point{}]() mutable { return t += std::chrono::hours(1); };
    try {
        Henkan_txt(st, opt, tables, io);
    } catch (const InputError&) {
        if (fs::exists(st.drive_path / "Sort-in.csv") || fs::exists(st.input.out_name_ham0)) std::abort();
        return 0;
    }
    // Read back by the record readers: a wrong item count throws and ends the run.
    const std::filesystem::path sort_in = st.drive_path / "Sort-in.csv";
    each_sort_line(read_whole_file(sort_in), path_text(sort_in), [](const SortRecord&, std::string_view) {});
    each_work_record(st.input.out_name_ham0, WorkLayout::WithVariants, [](const WorkRecord&) {});
    return 0;
}
