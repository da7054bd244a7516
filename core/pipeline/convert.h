// The Convert command's core: from the chosen input log to output files 1 ("_cn.csv") and
// 2 ("_hn.csv"), with the duplicate-check list, the manager look-up file header and the
// conversion report beside them. The main window builds the options snapshot, disables the
// commands that would change the input, the options or the layout, calls cmdStart_Click and
// shows what it returns; progress reaches the screen only through the Ui seam.
#pragma once
#include "core/run/app_state.h"
#include "core/pipeline/convert_options.h"
#include "core/pipeline/sort_merge.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wavecart {

class MngWebLookup;
struct ClosingOptions;
struct CountryTables;
struct EntityTables;
struct SortMergeOptions;
struct MasterTables;

// The tables a conversion keeps for the whole run (the window side owns them, so they
// outlive the main window's unloads): the country, entity and state tables, built at the
// first Convert, and the manager, name and QTH masters, loaded when first needed.
struct RunTables {
    EntityTables& entity;
    MasterTables& masters;
};

// The seven result counters (rows 0 to 6 of the result grid).
struct ResultCounters {
    std::int64_t shori_kazu = 0;
    std::int64_t fuku_kazu = 0;
    std::int64_t tan_kazu = 0;
    std::int64_t tan_fuku_kazu = 0;
    std::int64_t no_qsl_kazu = 0;
    std::int64_t mng_kazu = 0;
    std::int64_t name_kazu = 0;
};

// How a Convert ended and what the main window shows afterwards.
struct ConvertOutcome {
    enum class End {
        Done,      // every step ran; the outputs are written
        Declined,  // the user answered No to the missing-items question
        NoData,    // the operator filter let no contact through
        Stopped,   // bad input stopped the run (its message was shown)
    };
    End end = End::Stopped;
    ResultCounters counters;
    std::filesystem::path out_name_ham_n;   // output file 2
    std::filesystem::path out_name_con_n;   // output file 1
    bool mng_result_ready = false;          // the manager look-up file is this input's
    std::filesystem::path mng_result_path;
    std::int64_t mng_web_failed = 0;        // contacts whose web look-up failed
    bool dup_ready = false;                 // the duplicate-check list exists
    bool zlog1_exists = false;              // the intermediate log is there (XML export)
    std::filesystem::path report;           // the conversion report, empty when none
};

// Compacts both remarks rows (items to the left), rebuilds the stored layout lists of the
// settings from them and sets the hand-over the conversion reads.
void compact_remarks_rows(AppState& st);

// What the snapshot takes from the main window that the run's state does not hold.
struct MainWindowBoxes {
    bool Option01_0 = true;  // first member of Option01 selected
    bool Check9 = false;
    bool Check13 = false;
    std::string Label37;     // the input-count label (UTF-8)
    SortChoice sort;         // what the window's sort_set_ took from the sort options
};

// Builds the options snapshot from the settings, the run's state and the boxes: the
// prefixes, the marks, the texts, the sort choice, the remarks hand-over, the province
// choice, the exchange analysis and the folders.
ConvertOptions take_convert_options(const AppState& st, const MainWindowBoxes& boxes,
                                    const std::string& previous_zone_prefix = "",
                                    const std::string& previous_prov_prefix = "");

// The question asked before the run when the received exchange needs remarks items the
// layout lacks; empty when nothing is missing (UTF-8).
std::string missing_items_question(const ReceivedAnalysis& rcvd);

// The red notice of an operator filter that let no contact through (UTF-8).
inline constexpr const char* kNoDataNotice = "　該当するデータは有りませんでした。";
inline constexpr const char* kDoneCaption = "　処理終了";
inline constexpr const char* kStartCaption = "  処 理 開 始";

// The options of the sort and merge and of the closing passes as the Convert takes them
// from the snapshot (the closing passes ask `country` for the entities' bureau marks, so it
// must outlive the options).
SortMergeOptions sort_merge_options(const ConvertOptions& opt);
ClosingOptions closing_options(const ConvertOptions& opt, const CountryTables& country);

// The Convert command. `input` is the input description when Convert was pressed (the
// driver works on st.input, set from it); `web` is the manager look-up on the web, or
// nullptr; `web_clock` the clock of the pause before each look-up (tests move it on).
// Bad input anywhere (an InputError, a file that cannot be read or written) stops the run
// with its message: the run's work files go, earlier outputs stay whole.
ConvertOutcome cmdStart_Click(AppState& st, const ConvertOptions& opt, const InputDescription& input,
                              RunTables tables, MngWebLookup* web = nullptr,
                              std::function<std::chrono::steady_clock::time_point()> web_clock = {});

// The work files a run may leave in the work folder and in the input's folder; each is
// deleted by name when present.
void delete_run_work_files(AppState& st, const InputDescription& input);

// The header of the manager look-up result file `path`: the input path, the date and time, an
// empty line (the Convert writes it with the look-ups, kept with its other files).
std::string mng_result_head(AppState& st, const std::filesystem::path& path, const std::filesystem::path& in_name);

// True when the manager look-up file exists, is not empty and its first line is `in_name`.
bool mng_result_is_for(const std::filesystem::path& path, const std::filesystem::path& in_name);

}  // namespace wavecart
