// The passes between the sort and the final logbook-record pass, over the work copies
// "_c0.csv" (output file 1's order) and "_h0.csv" (log order):
// - the full-call swaps, which make every contact of one station (its full call) agree on
//   the No-QSL route mark;
// - the No-QSL and manager post-pass, which chooses each contact's remarks by its route,
//   reduces both files from 20 to 16 items and counts the No-QSL and manager contacts;
// - the No-QSL character, which puts the chosen character into the QSL field.
// Each rewrites its files whole or not at all.
#pragma once
#include "core/pipeline/pass_io.h"
#include "core/pipeline/work_records.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace wavecart {

struct WorkCopies {
    std::filesystem::path out_name_con0;  // "_c0.csv"
    std::filesystem::path out_name_ham0;  // "_h0.csv"
    std::filesystem::path drive_path;     // the work folder, for the swaps' own work files
};

// The swaps' work files in the work folder.
inline constexpr const char* kSwapContestName = "contest_n_1.csv";
inline constexpr const char* kSwapHamlogName = "hamlog_n_1.csv";

// A contact's full call: the base call, with "/" and the portable part after it, or before
// it when either remarks column holds "$DX".
std::string full_call(const WorkRecord& r);

// " J --> N": every contact of a station with a contact marked "N" in "_c0.csv" is marked
// "N" (three characters, "N" and two blanks) in both copies and takes the remarks without
// the manager.
void all_JN_Chikan_full(ProgramContext& io, const WorkCopies& files);

// " N --> J": every contact of a station with a contact not marked "N" in "_h0.csv" gets the
// default route mark (or "M" when a manager is known) in both copies.
void all_NJ_Chikan_full(ProgramContext& io, const WorkCopies& files, const std::string& QSL_Q, const std::string& QSL_S);

struct NoQslCounts {
    int64_t no_qsl_kazu = 0;  // records of "_h0.csv" marked "N"
    int64_t mng_kazu = 0;     // records of "_h0.csv" marked "M"
    bool operator==(const NoQslCounts&) const = default;
};

struct PostPassOptions {
    bool Check23 = false;          // "N でも転記": No-QSL contacts keep the manager text too
    int64_t rmks_width_total = 0;  // sum of the remarks item widths (0: no item has a width)
};

// Chooses the remarks, reduces "_c0.csv" then "_h0.csv" to 16 items, and counts.
NoQslCounts count_No_QSL_MNG(ProgramContext& io, const WorkCopies& files, const PostPassOptions& opt);

// The counts of the reduced "_h0.csv".
NoQslCounts count_No_QSL_MNG_2(ProgramContext& io, const std::filesystem::path& out_name_ham0);

// Puts `No_QSL_moji` in place of the route mark "N" in both reduced copies.
void No_QSL_moji_ReWrite(ProgramContext& io, const WorkCopies& files, const std::string& No_QSL_moji);

}  // namespace wavecart
