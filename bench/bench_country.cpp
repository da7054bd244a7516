// The country tables on Debian's real cty.dat: the table build, the look-up of 100,000
// calls of every continent (portables both ways), and the country split of a 100,000-contact
// "zlog_1.txt".
#include "core/run/app_state.h"
#include "core/frame/atomic_file.h"
#include "core/frame/records.h"
#include "core/frame/silent_ui.h"
#include "core/pipeline/country_split.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace wavecart;

// Measures three stages of country handling against one shared fixture: building the tables,
// resolving calls to an entity, and splitting a log by country. The first benchmark to run creates
// the fixture, which lays out a small program folder under the temp directory, builds the tables
// and writes the log. Later ones reuse that state, so its cost stays outside the timed loops.
constexpr int kContacts = 100'000;

struct Setup {
    fs::path dir = fs::temp_directory_path() / "wavecart-bench-country";
    wavecart::SilentUi ui;
    AppState st{ui};
    CountryTables t;
    std::vector<std::string> calls;

    Setup() {
        fs::create_directories(dir / "Work");
        st.strPath = dir;
        st.drive_path = dir / "Work";
        st.dxcc_mas_file = dir / "dxcc_mas.txt";
        fs::path cty = "/usr/share/hamradio-files/cty.dat";
        if (!fs::exists(cty)) cty = fs::path(WAVECART_SOURCE_DIR) / "tests/fixtures/country/real/cty.dat";
        // Nothing here removes the folder, so a second run can find cty.dat already there; without
        // overwrite_existing the copy would then throw.
        fs::copy_file(cty, dir / "cty.dat", fs::copy_options::overwrite_existing);
        write_file_atomic(dir / "cty_conv.txt", "; none\r\n");
        write_file_atomic(dir / "dxcc_mas.txt", "h\r\nh\r\n JA                101   Japan                        \r\n");
        build_country_tables(st, t);
        const char* prefixes[] = {"JA", "DL", "G", "W", "VE", "PY", "LU", "VK", "ZL", "ZS", "EA8", "UA9", "KH6", "3D2"};
        std::string z1;
        for (int i = 0; i < kContacts; ++i) {
            std::string call = std::string(prefixes[i % 14]) + std::to_string(i % 10) + "ABC";
            // The remainder by 5 sets the form: 0 and 4 leave the call plain, 1 gives DL1ABC/P, 2
            // gives KH6/G2ABC and 3 gives W3ABC/KH6.
            if (i % 5 == 1) call += "/P";
            if (i % 5 == 2) call = "KH6/" + call;
            if (i % 5 == 3) call += "/KH6";
            calls.push_back(call);
            append_record(z1, {"2021", "3", "7", "1234", call, "599", "599", "14", "CW", "", "", "14.025", "15"});
        }
        write_file_atomic(st.drive_path / "zlog_1.txt", z1);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_BuildTables(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        // A new object per iteration makes each build start from empty tables and leaves s.t,
        // which the other benchmarks use, untouched.
        CountryTables t;
        build_country_tables(s.st, t);
        benchmark::DoNotOptimize(t.short_index.size());
    }
}
BENCHMARK(BM_BuildTables)->Unit(benchmark::kMillisecond);

void BM_LookUp100k(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        size_t found = 0;
        // Counting the non-empty answers gives the loop a result to keep, so the look-ups cannot
        // be optimised away.
        for (const auto& c : s.calls) found += !get_entity(s.t, split_call(c).lookup_call).empty();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LookUp100k)->Unit(benchmark::kMillisecond);

void BM_Split100k(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) benchmark::DoNotOptimize(bak_sep1(s.st, s.t, true));
}
BENCHMARK(BM_Split100k)->Unit(benchmark::kMillisecond);

}  // namespace
