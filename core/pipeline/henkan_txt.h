// The per-contact conversion: reads the country-split log "zlog_2.txt" of the work folder
// and writes the sort records "Sort-in.csv" (work folder) and the input-order work records
// (out_name_ham0), deciding each contact's QSL route and filling every logbook field.
#pragma once
#include "core/run/app_state.h"
#include "core/pipeline/convert_options.h"
#include "core/pipeline/entity_tables.h"
#include "core/pipeline/masters.h"
#include "core/pipeline/no_qsl.h"
#include "core/pipeline/provinces.h"
#include "core/pipeline/mng_web.h"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

namespace wavecart {

// The Convert stopped after a message the user has already seen (a missing name or QTH
// master, a cut-short commit that stands and names its files). The program goes on; the
// previous outputs stay as they were.
class ConvertStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tables the conversion answers from: the country and state tables, the manager, name
// and QTH masters (loaded here when due and kept for the run), the No-QSL list split at the
// start of the Convert and the province master chosen for the input.
struct HenkanTables {
    const EntityTables& entity;
    MasterTables& masters;
    const NoQslList& no_qsl;
    const ProvinceTable& provinces;
};

// What the conversion needs besides the options and the tables: the screen, the web look-up and the
// manager look-up result file.
struct HenkanIo {
    // The counter label Label35 ("  12 /  340"), UTF-8; may be empty.
    std::function<void(const std::string&)> show_count;
    // The web manager look-up (used only with Check18 ticked; none: no look-up).
    MngWebLookup* web = nullptr;
    // The result blocks of the web look-ups, appended in contact order (CP932); the driver
    // writes them after the header of the ".mng_rslt" file.
    std::string* mng_rslt = nullptr;
    // The contacts whose web look-up failed (no page could be had), counted apart from
    // those the page named no manager for.
    long long mng_web_failed = 0;
    // The clock of the pause before each web look-up that fetches (tests move it on).
    std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
};

// The seconds of the pause before a web look-up: the interval box's value from 1 to 10.
int mng_interval_seconds(const std::string& GetMng_Interval);

// Waits `seconds`, letting the window's events run the whole time (never a blocking sleep).
// A Stop that ends the program ends the wait at once.
void wait_with_events(Ui& ui, int seconds, const std::function<std::chrono::steady_clock::time_point()>& clock);

// The conversion. An InputError (a "zlog_2.txt" line with another number of items than 19,
// a date that is no calendar day) names the line, and then neither output is left behind; a missing name or
// QTH master while its option is on shows its message and throws ConvertStopped.
void Henkan_txt(AppState& st, const ConvertOptions& opt, HenkanTables& tables, HenkanIo& io);

}  // namespace wavecart
