// Sorting, splitting and merging: from the contacts of "Sort-in.csv" to "_c0.csv", the
// work copy of output file 1, in the order chosen on the main window (optionally the
// stations worked once ahead of the stations worked several times), or in input order;
// with the counts of contacts and stations for the result grid.
//
// A station is its whole base call: records are grouped and keyed on the base call as it
// stands, never on a cut of it, so two long calls that share their first characters stay
// two stations and each keeps its contacts in log order.
#pragma once
#include "core/pipeline/pass_io.h"
#include "core/pipeline/work_records.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace wavecart {

// The run values the main window's sort options give (taken at every Convert).
struct SortChoice {
    int32_t wakeru_flag = 0;    // 1: stations worked once first, then those worked several times
    int32_t sort_key_type = 0;  // 0: input order; 1 to 4: the key orders of the first four sort options
    int16_t sort_set_flag = 0;  // 1 once sort_set_ has run
};

// Derives the run values from the selected members of the split group (Option08) and the
// sort group (Option02); -1 where no member is selected. With no sort member selected the
// key order keeps its previous value.
void sort_set_(SortChoice& choice, int option08_selected, int option02_selected);

// Counts of the sorted contacts for the result grid.
struct StationCounts {
    int64_t sort_rec_kazu = 0;  // contacts
    int64_t fuku_rec_kazu = 0;  // contacts of stations worked on two or more lines
    int64_t tan_rec_kazu = 0;   // stations worked on one line
    bool operator==(const StationCounts&) const = default;
};

struct SortMergeOptions {
    int32_t wakeru_flag = 1;
    int32_t sort_key_type = 1;  // 0 keeps the input order
    bool Check17 = false;       // "Freq 取得": the band part of the key is the whole frequency
    std::string QSL_Q = " ";    // default route mark
    std::string QSL_S = " ";    // QSL sent mark
};

// Work files in the work folder.
inline constexpr const char* kSortInName = "Sort-in.csv";
inline constexpr const char* kSortOutName = "Sort-out.csv";

// The sort key of a contact for key order 1 to 4; `call_width` is the width the base call
// is padded to (the longest base call of the run, at least 14 in orders 1 and 2).
std::string sort_key(const SortRecord& r, int32_t sort_key_type, bool Check17, size_t call_width);

// "yymmdd" as "yy/mm/dd"; "hhmmJ" as "hh:mmJ".
std::string slash_date(const std::string& yymmdd);
std::string colon_time(const std::string& time);

// The route mark a contact keeps in "_c0.csv": its own route unless that is "J" or the
// default mark, which stand for the default mark (" " when that is empty).
std::string c0_route(const std::string& route, const std::string& QSL_Q);

// Sorts W "Sort-in.csv" into W "Sort-out.csv" by base call (stable: a station's contacts
// keep their log order).
void sort_by_base_call(ProgramContext& io, const std::filesystem::path& drive_path);

// Writes `out_name_con0` from W "Sort-in.csv" in input order.
void Henkan_out_name_con(ProgramContext& io, const std::filesystem::path& drive_path,
                         const std::filesystem::path& out_name_con0, const SortMergeOptions& opt);

// Counts the contacts and stations of W "Sort-out.csv".
StationCounts count_tan_fuku(ProgramContext& io, const std::filesystem::path& drive_path);

// The sort step of the conversion, after "Sort-in.csv" is written: input order (key order
// 0) or sort, split and merge; "_c0.csv" and the counts.
StationCounts ztoh_sort(ProgramContext& io, const std::filesystem::path& drive_path, const std::filesystem::path& out_name_con0,
                        const SortMergeOptions& opt);

}  // namespace wavecart
