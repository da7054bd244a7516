// The passes between the sort and the final logbook-record pass, one record at a time, over
// the work copies "_c0.csv" (output file 1's order) and "_h0.csv" (log order); the closing
// passes (final_pass.h) run them:
// - the full-call swaps, which make every contact of one station (its full call) agree on
//   the No-QSL route mark;
// - the No-QSL and manager post-pass, which chooses each contact's remarks by its route,
//   reduces both files from 20 to 16 items and counts the No-QSL and manager contacts;
// - the No-QSL character, which puts the chosen character into the QSL field.
#pragma once
#include "core/pipeline/pass_io.h"
#include "core/pipeline/work_records.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>

namespace wavecart {

// The swaps' work files in the work folder.
inline constexpr const char* kSwapContestName = "contest_n_1.csv";
inline constexpr const char* kSwapHamlogName = "hamlog_n_1.csv";

// A contact's full call: the base call, with "/" and the portable part after it, or before
// it when either remarks column holds "$DX".
std::string full_call(const WorkRecord& r);

struct NoQslCounts {
    int64_t no_qsl_kazu = 0;  // records of "_h0.csv" marked "N"
    int64_t mng_kazu = 0;     // records of "_h0.csv" marked "M"
    bool operator==(const NoQslCounts&) const = default;
};

struct PostPassOptions {
    bool Check23 = false;          // "N でも転記": No-QSL contacts keep the manager text too
    int64_t rmks_width_total = 0;  // sum of the remarks item widths (0: no item has a width)
};

// The full-call swaps: " J --> N" (every contact of a station with a contact marked "N" in
// "_c0.csv" is marked "N", three characters, in both copies and takes the remarks without
// the manager) and " N --> J" (every contact of a station with a contact not marked "N" in
// "_h0.csv" gets the default route mark, or "M" when a manager is known). A swap first
// collects the stations from every record of one copy ("_c0.csv" for " J --> N", "_h0.csv"
// for " N --> J"), then changes each record of both copies.
class FullCallSwap {
public:
    // " J --> N" when `to_no_qsl`, else " N --> J" with the default route and sent marks.
    FullCallSwap(bool to_no_qsl, std::string QSL_Q, std::string QSL_S);
    // True when the stations come from "_c0.csv".
    bool collects_from_con() const { return to_no_qsl_; }
    // The first step on a record of the copy the stations come from (a record of the other
    // copy has none); notes its station.
    void collect(WorkRecord& r);
    // The change of a record of "_c0.csv" (`is_con`) or "_h0.csv" once every station is noted.
    void apply(WorkRecord& r, bool is_con) const;

private:
    bool to_no_qsl_;
    std::string QSL_Q_, QSL_S_;
    std::unordered_set<std::string> calls_;  // " J --> N": marked "N"; " N --> J": not marked "N"
};

// The post-pass on one record of "_c0.csv" (`is_con`) or "_h0.csv": the remarks chosen,
// the variants dropped (the record now has the 16-item form).
void reduce_record(WorkRecord& r, bool is_con, const PostPassOptions& opt);
// Adds the record of the reduced "_h0.csv" to the counts.
void count_marks(NoQslCounts& c, const WorkRecord& r);
// The No-QSL character in place of the route mark "N" of one reduced record.
void no_qsl_moji_record(WorkRecord& r, const std::string& No_QSL_moji);

}  // namespace wavecart
