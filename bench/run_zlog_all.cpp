// The zLog ALL reader on a large log:
//   run_zlog_all gen <file.all> <contacts>   writes a generated ALL log (Shift-JIS memos,
//                                            operators, frequencies, every band and mode)
//   run_zlog_all read <file.all> <work folder>  reads it into "zlog_1.txt" with the frequency
//                                            option on and the operator and memo items placed
#include "core/frame/silent_ui.h"
#include "core/run/app_state.h"
#include "core/frame/atomic_file.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/input/zlog_layout.h"
#include "core/input/zlog_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Builds the log as the banner line followed by one formatted line per contact, each ended by CR
// LF, and writes it in one piece at the end. The fixed seed lets repeated runs of one build
// produce the same log.
int generate(const char* path, long count) {
    using namespace wavecart;
    const char* bands[] = {"1.9", "3.5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "430", "1200", "2400", "5600", "10G"};
    // Runs parallel to bands: b picks from both, so an entry added to one needs its partner in the
    // other and a new bound in rnd(16). Index 4, for example, gives band 14 with 14025.
    const char* khz[] = {"1830", "3525", "7010", "10120", "14025", "18080", "21025", "24900", "28025", "50150",
                         "144100", "433000", "1295000", "2427000", "5760100", "0"};
    const char* modes[] = {"CW", "SSB", "FM", "AM", "RTTY", "PSK31", "PSK63"};
    const std::string memos[] = {"", "QRP", SJ("移動運用"), "QSB -DUPE-", SJ("東京都 港区"), "tnx fer QSO"};
    std::string out(kAllBanner);
    out += "\r\n";
    unsigned long seed = 12345;
    // Yields 0 to n - 1 from the upper bits of a 64-bit state, since the low bits of this kind of
    // generator have short periods.
    auto rnd = [&](unsigned long n) {
        seed = seed * 6364136223846793005UL + 1442695040888963407UL;
        return (seed >> 33) % n;
    };
    for (long i = 0; i < count; ++i) {
        const size_t b = rnd(16);
        AllRecord r;
        r.date = "2020/" + two_digits(std::to_string(1 + rnd(12))) + "/" + two_digits(std::to_string(1 + rnd(28)));
        r.time = two_digits(std::to_string(rnd(24))) + ":" + two_digits(std::to_string(rnd(60)));
        r.call = "JA" + std::to_string(rnd(10)) + static_cast<char>('A' + rnd(26)) + static_cast<char>('A' + rnd(26)) +
                 static_cast<char>('A' + rnd(26)) + (i % 7 == 0 ? "/" + std::to_string(rnd(10)) : "");
        r.mode = modes[rnd(7)];
        // Voice modes use a two-digit report; CW and the data modes add a third digit for tone.
        r.rst_sent = r.rst_rcvd = (r.mode == "SSB" || r.mode == "FM" || r.mode == "AM") ? "59" : "599";
        r.sent = "13M";
        // Indexing the literal picks one letter, which is appended as a character: draws of 24 and
        // 1 give 25M.
        r.rcvd = std::to_string(1 + rnd(50)) + "HMLP"[rnd(4)];
        r.mult1 = i % 3 ? "" : r.rcvd;
        r.band = bands[b];
        r.points = "1";
        // The operator mark goes on every fourth contact and the frequency on odd ones, so no memo
        // carries both. Contact 0 may read "%%OP3%% QRP", contact 1 "QRP (14025)", and contact 2
        // has the bare text.
        r.memo = (i % 4 == 0 ? "%%OP" + std::to_string(rnd(5)) + "%% " : std::string()) + memos[rnd(6)] +
                 (i % 2 ? std::string(" (") + khz[b] + ")" : std::string());
        out += format_all_line(r);
        out += "\r\n";
    }
    write_file_atomic(path, out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "gen") return generate(argv[2], std::atol(argv[3]));
    if (argc != 4 || std::string(argv[1]) != "read") {
        std::fprintf(stderr, "usage: run_zlog_all gen <file.all> <contacts> | read <file.all> <work folder>\n");
        return 2;
    }
    wavecart::SilentUi ui;
    wavecart::AppState st(ui);
    // Nothing detects the log's type here, so both input names, f_type and kind are set by hand
    // and must agree with what generate writes.
    st.input.in_name = st.input.in_name_save = argv[2];
    st.input.f_type = "all";
    st.input.kind = "A";
    st.drive_path = argv[3];
    st.settings.Check17 = "1";
    st.rmks.rows[0] = {"OP", "memo"};
    wavecart::RmksStoredLists lists;
    st.rmks.compact(1, lists);
    try {
        // No clock is read here, so a time taken around the process also includes the set-up
        // above.
        const auto r = wavecart::a_2_t(st);
        std::printf("%ld contacts\n", r.written);
    } catch (const wavecart::InputError& e) {
        std::fprintf(stderr, "%s:%ld: %s\n", e.file().c_str(), e.line(), e.reason().c_str());
        return 1;
    }
    return 0;
}
