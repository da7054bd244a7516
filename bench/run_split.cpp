// The country split on a large intermediate log:
//   run_split gen <zlog_1.txt> <contacts>        writes a generated intermediate log (calls of
//                                               every continent, portables both ways, /MM, /P)
//   run_split split <program folder> <work folder>  builds the country tables from the program
//                                               folder's cty.dat, cty_conv.txt and dxcc_mas.txt
//                                               and splits the work folder's "zlog_1.txt" into
//                                               "zlog_2.txt"
#include "core/run/app_state.h"
#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/records.h"
#include "core/frame/silent_ui.h"
#include "core/pipeline/country_split.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The whole log is built in memory and handed to write_file_atomic in one piece. The seed is
// fixed, so repeated runs of one build with the same count write the same contacts. A count of
// zero or less gives an empty file.
int generate(const char* path, long count) {
    const char* prefixes[] = {"JA", "JH", "7K", "DL", "G", "F", "I", "EA", "OH", "SP", "UA", "UA9", "W", "K", "N",
                              "VE", "XE", "PY", "LU", "CE", "VK", "ZL", "KH6", "ZS", "5Z", "EA8", "BY", "VU", "HL",
                              "4X", "YB", "3D2", "ZZ"};
    const char* bands[] = {"1.9", "3.5", "7", "14", "21", "28", "50"};
    unsigned long seed = 4711;
    // Returns 0 to n - 1, so n must not be zero. The constants and the shift by 33 need a 64-bit
    // unsigned long. The low bits of such a generator repeat after short periods, so the upper
    // ones are used.
    auto rnd = [&](unsigned long n) {
        seed = seed * 6364136223846793005UL + 1442695040888963407UL;
        return (seed >> 33) % n;
    };
    std::string out;
    std::vector<std::string> v(13);
    for (long i = 0; i < count; ++i) {
        std::string call = std::string(prefixes[rnd(std::size(prefixes))]) + std::to_string(rnd(10)) +
                           static_cast<char>('A' + rnd(26)) + static_cast<char>('A' + rnd(26)) +
                           static_cast<char>('A' + rnd(26));
        // Of every ten contacts, five keep the plain call. Case 3 puts a second prefix in front,
        // as in DL/JA1ABC, while case 5 puts one behind, as in JA1ABC/KH6.
        switch (i % 10) {
            case 1: call += "/" + std::to_string(rnd(10)); break;
            case 2: call += "/P"; break;
            case 3: call = std::string(prefixes[rnd(std::size(prefixes))]) + "/" + call; break;
            case 4: call += "/MM"; break;
            case 5: call += "/KH6"; break;
            default: break;
        }
        const size_t b = rnd(std::size(bands));
        // Days stop at 28 so that they exist in every month. The frequency is empty on every third
        // contact, beginning with the first.
        v = {"2021", std::to_string(1 + rnd(12)), std::to_string(1 + rnd(28)), "1234", call, "599", "599", bands[b],
             "CW", "", "", i % 3 ? std::string(bands[b]) + ".025" : "", std::to_string(rnd(40))};
        wavecart::append_record(out, v);
    }
    wavecart::write_file_atomic(path, out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "gen") return generate(argv[2], std::atol(argv[3]));
    if (argc != 4 || std::string(argv[1]) != "split") {
        std::fprintf(stderr, "usage: run_split gen <zlog_1.txt> <contacts> | split <program folder> <work folder>\n");
        return 2;
    }
    // No start-up runs here, so the folders and the table path are set by hand. ui is declared
    // before st, which is built on it, and so outlives it.
    wavecart::SilentUi ui;
    wavecart::AppState st(ui);
    st.strPath = argv[2];
    st.drive_path = argv[3];
    st.dxcc_mas_file = st.strPath / "dxcc_mas.txt";
    try {
        wavecart::CountryTables t;
        // The tables must be filled before bak_sep1, which takes them for the split.
        wavecart::build_country_tables(st, t);
        const long n = wavecart::bak_sep1(st, t, true);
        std::printf("%ld contacts\n", n);
    } catch (const wavecart::InputError& e) {
        std::fprintf(stderr, "%s:%ld: %s\n", e.file().c_str(), e.line(), e.reason().c_str());
        return 1;
    }
    return 0;
}
