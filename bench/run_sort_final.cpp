// Runs the end of a conversion on a work folder that holds "Sort-in.csv" and "cq_h0.csv":
// sort, split and merge into "cq_c0.csv", the J --> N swap, the No-QSL and manager
// post-pass, the No-QSL character and the final pass into "cq_hn.csv" and "cq_cn.csv".
//   run_sort_final <folder>
#include "core/frame/silent_ui.h"
#include "core/pipeline/final_pass.h"
#include "core/pipeline/sort_merge.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    using namespace wavecart;
    if (argc != 2) {
        std::fprintf(stderr, "usage: run_sort_final <folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        SilentUi ui(vbOK, SilentUi::OnEnd::Abort);
        ProgramContext io{ui};
        SortMergeOptions sort;
        sort.QSL_Q = "J";
        sort.QSL_S = "*";
        const StationCounts stations = ztoh_sort(io, dir, dir / "cq_c0.csv", sort);
        FinalPassFiles f{dir / "cq_h0.csv", dir / "cq_c0.csv", dir / "cq_h.csv",
                         dir / "cq_c.csv",  dir / "cq_hn.csv", dir / "cq_cn.csv"};
        ClosingOptions o;
        o.Check4 = true;
        o.QSL_Q = "J";
        o.final_pass.QSL_S = "*";
        o.final_pass.No_QSL_moji = "X";
        o.final_pass.DXCC_mas_txt_55_use = "Yes";
        o.final_pass.buro_QSL_moji = "B";
        o.final_pass.get_dxcc_buro = [](const std::string& code) { return code == "999" ? std::string("X") : ""; };
        CommitGroup keep;
        const ResultCounts c = closing_passes(io, f, dir, o, stations, keep);
        keep.commit();
        std::printf("contacts %lld, several %lld, once %lld, No QSL %lld, manager %lld, named %lld\n",
                    static_cast<long long>(c.shori_kazu), static_cast<long long>(c.fuku_kazu),
                    static_cast<long long>(c.tan_kazu), static_cast<long long>(c.no_qsl_kazu),
                    static_cast<long long>(c.mng_kazu), static_cast<long long>(c.name_kazu));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "run_sort_final: %s\n", e.what());
        return 1;
    }
    return 0;
}
