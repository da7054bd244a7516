// The intermediate log "zlog_1.txt" in the work folder: one contact per line, 13 quoted
// values, written by every log reader and read back by the conversion.
#pragma once
#include "core/run/app_state.h"
#include "core/frame/atomic_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wavecart {

// One contact, the 13 fields in file order (CP932 text).
struct Contact {
    std::string YYYY;       // year, four digits
    std::string qso_month;  // one or two digits
    std::string qso_day;
    std::string qso_time;   // "hhmm" ("hh:mm" from binary zLog logs)
    std::string qso_call;
    std::string qso_his;    // RST sent
    std::string qso_my;     // RST received
    std::string qso_band;   // MHz as text ("1.9" ... "5600", "10G")
    std::string qso_mode;
    std::string qso_op;     // operator
    std::string qso_memo;
    std::string qso_freq;   // MHz as text, the band, or empty
    std::string qso_rcvd;   // received exchange without the RST

    std::vector<std::string> values() const;
    static Contact from_values(const std::vector<std::string>& v);  // needs 13 values
    bool operator==(const Contact&) const = default;
};

// The operator filter every reader but the ADIF reader applies: on when the option is
// ticked and the operator-name text is not empty; then only that operator's contacts pass.
struct OperatorFilter {
    bool active = false;
    std::string name;
    bool passes(const Contact& c) const { return !active || c.qso_op == name; }
};

// The filter as the settings and the operator-name box set it.
OperatorFilter operator_filter(const AppState& st);

// The path of "zlog_1.txt" in the work folder.
std::filesystem::path zlog1_path(const AppState& st);

// Writes "zlog_1.txt": replaced whole when committed, never left partial. Every written
// line adds 1 to st.counters.zlog1_rec_count.
class Zlog1Writer {
public:
    // `filter` nothing: no filter (the ADIF reader).
    Zlog1Writer(AppState& st, std::optional<OperatorFilter> filter);
    // Writes the contact unless the filter drops it; true when written.
    bool write(const Contact& c);
    void commit();
    long written() const { return written_; }

private:
    AppState& st_;
    std::optional<OperatorFilter> filter_;
    AtomicFile file_;
    std::string line_;  // lines not yet handed to the file
    long written_ = 0;
};

// Reads every contact of an intermediate log; a line with fewer than 13 values is an
// InputError.
std::vector<Contact> read_zlog1(const std::filesystem::path& path);

}  // namespace wavecart
