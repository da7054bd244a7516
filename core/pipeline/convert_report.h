// The conversion report: a plain-text account of one Convert in "Henkan_Result" (the
// settings files as used, the input, the No-QSL and manager options, the result counters,
// a fixed-width table of output file 2 and a verbatim copy of it).
#pragma once
#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/run/app_state.h"
#include "core/pipeline/convert_options.h"

#include <filesystem>
#include <string>

namespace wavecart {

// What the report states besides the options.
struct ReportFacts {
    std::filesystem::path in_name;
    std::string Label37;       // the input-count label as shown (UTF-8)
    long long in_rec_count = 0;
    long long fuku_kazu = 0, tan_kazu = 0, tan_fuku_kazu = 0, no_qsl_kazu = 0, mng_kazu = 0, name_kazu = 0;
    std::filesystem::path out_name_ham_n;  // output file 2
};

// "Henkan_yymmdd_hhmmss.txt" of the clock's current time; where a cut-short Convert's record
// that still stands names that file in `taken`, "Henkan_yymmdd_hhmmss_2.txt" (_3, ...).
std::string report_file_name(const std::filesystem::path& folder = {},
                             const std::vector<std::filesystem::path>& taken = {});

// One table line of a line of output file 2.
std::string report_table_line(std::string_view logbook_line);

// The whole report text (CP932, CR LF line ends), reading the two settings files of the
// program folder and output file 2's bytes from `out2_file`.
std::string report_text(AppState& st, const ConvertOptions& opt, const ReportFacts& facts,
                        const std::filesystem::path& out2_file);

// Out_Henkan_Result: writes the report into opt.Henkan_Result_path (made when it is missing;
// a report of the same second replaces the earlier one) and returns its path. Output file 2
// is read from `keep` when it waits there; the report joins the group (finished, replaced
// with the others when the group commits).
std::filesystem::path Out_Henkan_Result(AppState& st, const ConvertOptions& opt, const ReportFacts& facts,
                                        CommitGroup& keep,
                                        const std::vector<std::filesystem::path>& taken = {});

}  // namespace wavecart
