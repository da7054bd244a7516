// The per-contact conversion on a large log:
//   run_per_contact gen <folder> <contacts>   writes "Work/zlog_2.txt" and masters of
//                                             realistic size: name and QTH masters of 50,000
//                                             lines, a manager master of 5,000 and a
//                                             worked-before master of 200,000 calls
//   run_per_contact run <folder>              converts it (masters loaded, web off) into
//                                             "Work/Sort-in.csv" and "cq_h0.csv"
#include "core/frame/atomic_file.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/frame/silent_ui.h"
#include "core/pipeline/henkan_txt.h"
#include "core/pipeline/worked_before.h"
#include "core/run/app_state.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace wavecart;

// The n-th call of a numbered set: "Q", a letter, a digit, three letters.
std::string call_of(unsigned long n) {
    std::string c = "Q";
    c += static_cast<char>('A' + n % 26);
    c += static_cast<char>('0' + n / 26 % 10);
    // The second letter and the digit use up 26 * 10 = 260 combinations; the quotient fills the
    // last three letters, lowest place first. For n = 300 that is O, 1 and then BAA from 1, giving
    // QO1BAA. Calls stay distinct below 260 * 26^3, far above the 400,000 used here.
    n /= 260;
    for (int i = 0; i < 3; ++i, n /= 26) c += static_cast<char>('A' + n % 26);
    return c;
}

std::string pad(std::string s, size_t w) {
    // resize works in bytes and also cuts a longer value, so a column keeps its width whatever is
    // passed in.
    s.resize(w, ' ');
    return s;
}

int generate(const fs::path& dir, long count) {
    fs::create_directories(dir / "Work");
    fs::create_directories(dir / "Temp_Files");
    // The fixed seed makes the generated files repeatable. All the data below draws from this one
    // sequence, so an added or removed draw changes everything generated after it.
    unsigned long seed = 2021;
    auto rnd = [&](unsigned long n) {
        seed = seed * 6364136223846793005UL + 1442695040888963407UL;
        // The shift keeps the upper 31 bits, as the low bits of such a generator repeat with short
        // periods. The result lies in 0 to n - 1, so n must not be zero.
        return (seed >> 33) % n;
    };
    const char* modes[] = {"CW", "SSB", "RTY", "PS6", "FM"};
    const char* bands[] = {"1.9", "3.5", "7", "14", "21", "28", "50"};
    const std::string memos[] = {"", "QRP", SJ("移動運用"), "CQ [QTC 3/10] QRV"};
    std::string z2;
    for (long i = 0; i < count; ++i) {
        // Every ninth call gets a slash and a digit. The base is always the first six characters,
        // so QA0AAA/3 is stored below as base QA0AAA and suffix 3, taken from position 7; a plain
        // call has an empty suffix.
        const std::string call = call_of(rnd(400000)) + (i % 9 == 0 ? "/" + std::to_string(rnd(10)) : "");
        const std::string base = call.substr(0, 6);
        append_record(z2, {i % 3 ? "UA" : "JA", "210307", "0905", call, "599", "599", base,
                           call.size() > 6 ? call.substr(7) : "", bands[rnd(7)], modes[rnd(5)], "", "",
                           std::to_string(rnd(400)), SJ("日本"), "", call, i % 5 ? "" : "QA1OP", memos[rnd(4)],
                           std::to_string(1 + rnd(40))});
    }
    write_file_atomic(dir / "Work" / "zlog_2.txt", z2);

    // Builds either master with the same column widths; gl only decides whether the last 54 bytes
    // begin with a locator or stay blank. Calls are drawn at random, so some may occur more than
    // once.
    auto person = [&](const char* title, bool gl) {
        std::string m = std::string(title) + "\r\n----\r\n";
        for (long i = 0; i < 50000; ++i)
            m += " " + pad(call_of(rnd(400000)), 6) + pad(SJ("太郎"), 12) + pad(std::to_string(rnd(999999)), 6) +
                 pad(SJ("横浜市"), 28) + pad(gl ? "PM95" : "", 54) + "\r\n";
        return m;
    };
    write_file_atomic(dir / "name_mas.txt", person("name master", false));
    write_file_atomic(dir / "qth_mas.txt", person("QTH master", true));
    std::string mng = "manager master\r\n----\r\n";
    for (long i = 0; i < 5000; ++i) mng += " " + pad(call_of(rnd(400000)), 20) + pad(call_of(rnd(400000)), 20) + "\r\n";
    write_file_atomic(dir / "MNG_Wavecart_full.txt", mng);
    std::string bak;
    // Only even indexes up to 399,998 are stored, while contacts draw from 0 to 399,999. About
    // half of them are therefore found: call_of(4) is in the master, call_of(5) is not.
    for (long i = 0; i < 200000; ++i) append_record(bak, {call_of(static_cast<unsigned long>(i) * 2), "C2E2G1"});
    bak += "ZZZ/ZZZZZZ,E2\r\n";
    write_file_atomic(worked_before_master_path(dir / "Temp_Files", 1), bak);
    return 0;
}

int run(const fs::path& dir) {
    SilentUi ui;
    AppState st(ui);
    // Appending an empty path adds a trailing separator, so these folders also work where a file
    // name is joined on as plain text.
    st.strPath = dir / "";
    st.drive_path = dir / "Work" / "";
    st.temp_path = dir / "Temp_Files" / "";
    st.input.f_type = "all";
    st.input.in_name = dir / "cq.all";
    st.input.out_name_ham0 = dir / "cq_h0.csv";
    ConvertOptions opt;
    // s refers to the settings inside opt, not to those in st, which are filled from it further
    // down.
    Settings& s = opt.settings;
    s.mng_z_full_txt_dir = path_text(dir / "MNG_Wavecart_full.txt");
    s.name_mas_dir = path_text(dir) + "/";
    s.qth_mas_dir = s.name_mas_dir;
    s.name_mas_use_flag = s.qth_mas_use_flag = 1;
    // Pointers to members let one loop switch on all the listed options; a further option needs
    // only its name in the list.
    for (auto k : {&Settings::Check15, &Settings::Check29, &Settings::Check25, &Settings::Check26, &Settings::Check27,
                   &Settings::Check28, &Settings::Check6, &Settings::Check09, &Settings::Check10, &Settings::Check1})
        s.*k = "1";
    s.Option04 = "1";
    s.Option05 = "1";
    s.Option7 = "1";
    opt.QSL_Q = "J";
    opt.QSL_S = "*";
    opt.zone_prefix = "CQ = ";
    opt.drive_path = st.drive_path;
    opt.temp_path = st.temp_path;
    const char* row1[] = {"MNG", "Zone", "memo", "OP"};
    for (int i = 0; i < 4; ++i) opt.rmks.rows[0][i] = row1[i];
    opt.rmks.rows[1][0] = "Rcvd";
    RmksStoredLists lists;
    // Both rows must be filled before they are compacted.
    opt.rmks.compact(1, lists);
    opt.rmks.compact(2, lists);
    // Copied once every switch is set, so st and opt agree; a setting changed on s below this line
    // would reach opt alone.
    st.settings = opt.settings;
    EntityTables entity;
    MasterTables masters;
    // The callback only counts the request and returns an empty string, so the list is built
    // without any network access.
    NoQslList no_qsl = no_qsl_cty_0(st.trace, "JA,UA", [](std::string_view, long& n) { ++n; return std::string(); });
    ProvinceTable provinces;
    HenkanTables tables{entity, masters, no_qsl, provinces};
    HenkanIo io;
    Henkan_txt(st, opt, tables, io);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // An exception from either command ends in a message and exit code 1. Arguments that match
    // neither command fall through to the usage text and exit code 2.
    try {
        if (argc == 4 && std::string(argv[1]) == "gen") return generate(argv[2], std::atol(argv[3]));
        if (argc == 3 && std::string(argv[1]) == "run") return run(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: run_per_contact gen <folder> <contacts> | run <folder>\n");
    return 2;
}
