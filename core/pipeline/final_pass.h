// The passes after the sort and the final logbook-record pass: output file 2 ("_hn.csv",
// log order) from "_h0.csv" and output file 1 ("_cn.csv", the chosen order) from
// "_c0.csv", with the intermediate files "_h.csv" and "_c.csv" and the count of named
// contacts. Output files 1 and 2 are written whole or not at all: both are complete before
// either replaces the earlier one.
#pragma once
#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/pipeline/pass_io.h"
#include "core/pipeline/post_pass.h"
#include "core/pipeline/sort_merge.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace wavecart {

struct FinalPassFiles {
    std::filesystem::path out_name_ham0, out_name_con0;    // reduced work copies (read)
    std::filesystem::path out_name_ham, out_name_con;      // "_h.csv", "_c.csv"
    std::filesystem::path out_name_ham_n, out_name_con_n;  // output files 2 and 1
};

struct FinalPassOptions {
    std::string No_QSL_moji = "N";          // the character that stands for the route mark "N"
    std::string QSL_S = " ";                // QSL sent mark
    std::string DXCC_mas_txt_55_use;        // "Yes": contacts of entities without a bureau get buro_QSL_moji
    std::string buro_QSL_moji;
    bool Check16 = false;                   // band "1.9" written as "1.8"
    bool calls_in_row1 = false;             // a "Calls" item is placed in remarks row 1
    bool calls_in_row2 = false;             // ... in row 2
    // The bureau flag of a logbook code ("" when the code is unknown).
    std::function<std::string(const std::string& code)> get_dxcc_buro;
};

// The seven counters of the result grid, in the order of its rows.
struct ResultCounts {
    int64_t shori_kazu = 0;     // contacts sorted
    int64_t fuku_kazu = 0;      // contacts of stations worked several times
    int64_t tan_kazu = 0;       // stations worked once
    int64_t tan_fuku_kazu = 0;  // their sum
    int64_t no_qsl_kazu = 0;
    int64_t mng_kazu = 0;
    int64_t name_kazu = 0;
    bool operator==(const ResultCounts&) const = default;
};

ResultCounts result_counts(const StationCounts& stations, const NoQslCounts& marks, int64_t name_rec_kazu);

// Everything the passes after the sort read.
struct ClosingOptions {
    bool Check3 = false;      // " N --> J" swap (wins when both are ticked)
    bool Check4 = false;      // " J --> N" swap
    std::string QSL_Q = " ";  // default route mark
    PostPassOptions post;
    FinalPassOptions final_pass;  // its No_QSL_moji and QSL_S serve the earlier passes too
};

// The passes after the sort, in order: the full-call swap the boxes ask for
// (`all_NJ_Chikan_full`, `all_JN_Chikan_full`), the No-QSL and manager post-pass
// (`count_No_QSL_MNG`, `count_No_QSL_MNG_2`), the No-QSL character when it is not "N"
// (`No_QSL_moji_ReWrite`) and the final pass; returns the seven counters of the result grid.
// The output files go into `keep` finished but not yet in place, so that they replace the
// earlier files together with the command's other files when the group commits.
ResultCounts closing_passes(ProgramContext& io, const FinalPassFiles& files, const std::filesystem::path& drive_path,
                            const ClosingOptions& opt, const StationCounts& stations, CommitGroup& keep);

}  // namespace wavecart
