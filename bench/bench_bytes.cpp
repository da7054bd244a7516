// MidB_ansi and LenB_ansi over a large mixed text of single- and double-byte characters.
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"

#include <benchmark/benchmark.h>

using namespace wavecart;

namespace {

// Times MidB_ansi and LenB_ansi on CP932 text in two shapes: short overlapping slices across one
// line, and a single slice of 1,000 deep inside a text of about a million bytes that is built
// outside the timed loop.
std::string mixed_line() {
    return utf8_to_cp932("2020/11/28 0905 JA1ABC     599 13M    599 14M     14 CW   1  %%東京%% ﾒﾓ ソース");
}

void BM_MidB_ansi_fields(benchmark::State& state) {
    const std::string line = mixed_line();
    for (auto _ : state) {
        // The step of 7 is shorter than the width of 9, so neighbouring slices share two
        // positions: 1 to 9, then 8 to 16.
        for (long start = 1; start < LenB_ansi(line); start += 7) benchmark::DoNotOptimize(MidB_ansi(line, start, 9));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_MidB_ansi_fields);

void BM_MidB_ansi_large_text(benchmark::State& state) {
    std::string text;
    while (text.size() < 1'000'000) text += mixed_line();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MidB_ansi(text, 500'001, 1000));
        benchmark::DoNotOptimize(LenB_ansi(text));
    }
    state.SetBytesProcessed(state.iterations() * 500'000);
}
BENCHMARK(BM_MidB_ansi_large_text);

}  // namespace
