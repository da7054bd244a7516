// RTCL logs of 100,000 contacts: the new-generation text reader to "zlog_1.txt", the
// decoding of a 4.30 binary log into the work file, and the work file to the zLog ALL files
// of Convert.
#include "core/frame/silent_ui.h"
#include "core/run/app_state.h"
#include "core/input/rtcl_text.h"
#include "core/input/rtcl_v4.h"
#include "core/input/rtcl_zlog.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace wavecart;

// Times the RTCL readers on generated logs: text to contact file, 4.30 binary to work file, and
// work file to zLog ALL output. One fixture, created on first use, writes both logs in a single
// pass and deletes its folder at exit. The benchmarks share its AppState, so each sets
// input.in_name to the log it needs before its loop.
constexpr int kContacts = 100'000;

struct Setup {
    // Members are initialised in declaration order, so dir must stay ahead of the two log paths
    // built from it, and ui ahead of st.
    fs::path dir = fs::temp_directory_path() / "wavecart-bench-rtcl";
    fs::path text_log = dir / "new.log";
    fs::path binary_log = dir / "v430.log";
    wavecart::SilentUi ui;
    AppState st{ui};

    Setup() {
        fs::create_directories(dir / "Work");
        st.strPath = dir;
        st.drive_path = dir / "Work";
        st.settings.Check17.assign(1, '1');
        // Both streams are local to the constructor, so they are flushed and closed before a
        // benchmark opens the files.
        std::ofstream text(text_log, std::ios::binary);
        std::ofstream bin(binary_log, std::ios::binary);
        for (int i = 0; i < kContacts; ++i) {
            const int khz = 7000 + i % 300;
            // Adding 10 keeps hours (10 to 21) and minutes (10 to 59) at two digits without
            // padding.
            text << "\"\",\"2021/03/20 " << (10 + i % 12) << ":" << (10 + i % 50) << "\",\"JA" << (i % 10) << "A"
                 << static_cast<char>('A' + i % 26) << "C\",\"599-" << (i % 1000) << "\",\"599-" << (i % 90)
                 << "\",\"7\",\"1\",\"\",\"\",\"\",\"\",\"RTTY\",\"0" << khz << "\"\r\n";

            // Fields are copied over 209 spaces, so short values stay blank-padded. Records follow
            // one another without a separator, so the size and the offsets must stay exact.
            std::string r(209, ' ');
            std::memcpy(r.data(), "00001", 5);
            std::memcpy(r.data() + 5, "7   ", 4);
            // For 7,000 kHz the sum is 1,073,741,824 + 448,000,000 = 1,521,741,824; the highest
            // value, at 7,299 kHz, still fits 32 bits.
            const uint32_t packed = (4u << 28) + static_cast<uint32_t>(khz) * 1000u * 64u;
            std::memcpy(r.data() + 12, &packed, 4);
            std::memcpy(r.data() + 17, "RTTY ", 5);
            r[27] = static_cast<char>(i % 50 == 0);
            // Each record is one second later, as a fraction of a day: record 43,200 reaches
            // 44178.0 and so starts the next day.
            const double when = 44177.5 + i / 86400.0;
            std::memcpy(r.data() + 29, &when, 8);
            std::memcpy(r.data() + 37, "JA1ABC", 6);
            std::memcpy(r.data() + 50, "599", 3);
            std::memcpy(r.data() + 56, "001", 3);
            std::memcpy(r.data() + 91, "599", 3);
            std::memcpy(r.data() + 97, "14", 2);
            r[132] = static_cast<char>(i % 11);
            bin.write(r.data(), static_cast<std::streamsize>(r.size()));
        }
    }
    ~Setup() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_RtclTextReaderNew(benchmark::State& state) {
    Setup& s = setup();
    s.st.input.in_name = s.text_log;
    for (auto _ : state) benchmark::DoNotOptimize(henkan_log_2_t_new(s.st).written);
    state.SetItemsProcessed(state.iterations() * kContacts);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(s.text_log)));
}
BENCHMARK(BM_RtclTextReaderNew)->Unit(benchmark::kMillisecond);

void BM_RtclV430WorkFile(benchmark::State& state) {
    Setup& s = setup();
    s.st.input.in_name = s.binary_log;
    for (auto _ : state) benchmark::DoNotOptimize(rtcl_to_tmp_430ato(s.st));
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_RtclV430WorkFile)->Unit(benchmark::kMillisecond);

void BM_RtclWorkFileToZlogAll(benchmark::State& state) {
    Setup& s = setup();
    s.st.input.in_name = s.binary_log;
    // The work file is made here, untimed, so this benchmark does not depend on the previous one
    // having run.
    rtcl_to_tmp_430ato(s.st);
    for (auto _ : state) benchmark::DoNotOptimize(make_rtcl_log_to_zlog_all(s.st));
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_RtclWorkFileToZlogAll)->Unit(benchmark::kMillisecond);

}  // namespace
