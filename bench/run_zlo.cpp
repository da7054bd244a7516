// The zLog binary log reader for the comparison script:
//   run_zlo gen <records> <file.zlo>   writes a generated log of that many contact records
//   run_zlo read <file.zlo> <folder>   reads it into <folder>/zlog_1.txt
#include "core/frame/silent_ui.h"
#include "core/run/app_state.h"
#include "core/frame/codepage.h"
#include "core/input/zlo.h"
#include "tests/core/zlo/zlo_fixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

int generate(long records, const char* path) {
    using namespace wavecart::test;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << zlo_header("CQWW DX Contest");
    const char* memos[] = {"", "QRP (7010)", "(0)", "CQ (14025)", "", "(21025) dupe?"};
    const std::string kanji = wavecart::utf8_to_cp932("漢字のメモ (3525)");
    ZloQsoFields f;
    for (long i = 0; i < records; ++i) {
        // An OLE date counts days, so 2000 records fill one day at 43.2 seconds apart; 5000
        // records span two and a half days.
        f.when = ole_date(2020, 11, 28) + static_cast<double>(i) / 2000.0;
        // Digit, letter and "/P" cycle by 10, 26 and 7, so calls start to repeat after 910
        // records. Record 0 is JA0AA/P and record 27 is JA7AB.
        f.call = "JA" + std::to_string(i % 10) + "A" + std::string(1, static_cast<char>('A' + i % 26)) +
                 (i % 7 == 0 ? "/P" : "");
        f.sent = "001";
        f.rcvd = std::to_string(1 + i % 40);
        f.mode = static_cast<int>(i % 6);
        f.band = static_cast<int>(i % 16);
        f.mult1 = f.rcvd;
        f.mult1_flag = i % 3 == 0;
        f.points = static_cast<int>(i % 4);
        f.op = i % 2 ? "JH1XYZ" : "";
        // Every eleventh record takes the kanji memo. The others cycle by six just as the modes
        // do, so each mode meets the same memo text again and again.
        f.memo = i % 11 == 0 ? kanji : memos[i % 6];
        out << zlo_qso(f);
    }
    // Stream errors stick, so one test here covers a failed open as well as an earlier failed
    // write.
    return out ? 0 : 1;
}

int read(const char* path, const char* folder) {
    wavecart::SilentUi ui;
    wavecart::AppState st(ui);
    st.drive_path = folder;
    st.input.in_name = path;
    st.input.f_type = "zlo";
    st.settings.Check17 = "1";
    st.rmks.rows[0] = {"memo", "OP"};
    wavecart::RmksStoredLists lists;
    st.rmks.compact(1, lists);
    // Only read_zlo is timed; the state and the remarks layout are ready before the clock starts.
    auto t0 = std::chrono::steady_clock::now();
    auto r = wavecart::read_zlo(st);
    auto t1 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "%ld contacts in %.3f s\n", r.written, std::chrono::duration<double>(t1 - t0).count());
    return 0;
}

}  // namespace

// For gen the count comes before the path. A count that is not a number becomes 0 and gives a log
// with a header and no records.
int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "gen") return generate(std::atol(argv[2]), argv[3]);
    if (argc == 4 && std::string(argv[1]) == "read") return read(argv[2], argv[3]);
    std::fprintf(stderr, "usage: run_zlo gen <records> <file.zlo> | run_zlo read <file.zlo> <folder>\n");
    return 2;
}
