// The name and manager masters: loading a 100,000-line name master, and look-ups answered
// from the loaded tables; the province master reader on a 100,000-line ".dat" file.
#include "bench/masters_gen.h"
#include "core/frame/codepage.h"
#include "core/frame/trace.h"
#include "core/pipeline/masters.h"
#include "core/pipeline/provinces.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace wavecart;

// Times bulk loading of the name master, scattered look-ups in it, and parsing of the province
// text, on generated input of kLines entries. The name master text is built once and shared, so
// both of its benchmarks read the same bytes.
constexpr long kLines = 100'000;

using bench::call_of;
using bench::pad;

const std::string& name_master() {
    static const std::string text = [] {
        std::string out = "header\r\nheader\r\n";
        // pad counts bytes, not characters, so double-byte Shift-JIS text still gives fixed
        // columns: 1 + 6 + 12 + 6 + 28 + 54 bytes and the line end make 109.
        for (long i = 0; i < kLines; ++i)
            out += " " + pad(call_of(i), 6) + pad(SJ("山田太郎"), 12) + "100110" + pad(SJ("東京都港区"), 28) +
                   pad("PM95", 54) + "\r\n";
        return out;
    }();
    return text;
}

void BM_NameMasterLoad(benchmark::State& state) {
    for (auto _ : state) {
        PersonMaster m;
        m.load_text(name_master());
        benchmark::DoNotOptimize(m.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(name_master().size()));
}
BENCHMARK(BM_NameMasterLoad)->Unit(benchmark::kMillisecond);

void BM_NameMasterLookUp(benchmark::State& state) {
    PersonMaster m;
    m.load_text(name_master());
    long i = 0;
    // 7919 shares no factor with 200,000, so the index visits each value once, in scattered order,
    // before repeating. Indexes from 100,000 up have no line in the master: i = 12 asks for
    // 95,028, which is present, and i = 13 for 102,947, which is not.
    for (auto _ : state) benchmark::DoNotOptimize(m.find_base_call(call_of((i++ * 7919) % (kLines * 2))));
}
BENCHMARK(BM_NameMasterLookUp);

void BM_ProvinceDatParse(benchmark::State& state) {
    std::string text;
    for (long i = 0; i < kLines; ++i) text += call_of(i) + "," + call_of(i + 1) + SJ("　") + "Province\tname\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(parse_prov_dat(text).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ProvinceDatParse)->Unit(benchmark::kMillisecond);

}  // namespace
