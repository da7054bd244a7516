#include "core/input/mdb_log.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/input/bands.h"
#include "core/input/zlog1.h"
#include "core/platform/mdb_export.h"
#include "core/platform/sort.h"

#include <algorithm>
#include <vector>

namespace wavecart {

namespace {

// Columns of a row of the export.
constexpr size_t kColTime = 0;
constexpr size_t kColCall = 1;
constexpr size_t kColFreq = 2;
constexpr size_t kColMode = 4;
constexpr size_t kColSent = 6;
constexpr size_t kColRcvd = 7;
constexpr size_t kColExchange = 20;
constexpr size_t kColYesNo = 27;
constexpr size_t kMinColumns = 28;

// Nothing of the chosen database is usable, its export included.
LoggerOpenResult failed(AppState& st, const std::string& message) {
    st.input.mdb_csv_path.clear();
    return logger_open_failed(st, message);
}

std::string input_error_text(const InputError& e) {
    std::string t = e.file();
    if (e.line() > 0) t += " (" + std::to_string(e.line()) + " 行目)";
    if (!t.empty()) t += " : ";
    return t + e.reason();
}

// A text put into the "@@.@@@" pattern: the last three characters after a ".", at least
// two before it, blanks filling the places the text does not reach.
std::string at_pattern(std::string_view s) {
    std::string left, right;
    if (s.size() >= 3) {
        right.assign(s.substr(s.size() - 3));
        left.assign(s.substr(0, s.size() - 3));
    } else {
        right = std::string(3 - s.size(), ' ') + std::string(s);
    }
    if (left.size() < 2) left.insert(0, 2 - left.size(), ' ');
    return left + "." + right;
}

// The band field of a row from its frequency text (kHz). With the frequency option off the
// band comes from the band ranges; with it on the frequency itself is shown in MHz. A
// frequency that gives no band leaves the band empty.
std::string band_of(const AppState& st, std::string_view freq) {
    const double v = Val(freq);
    if (st.settings.Check17 == "0") return band_of_khz(v);
    const size_t dot = freq.find('.');
    if (dot != std::string_view::npos) {
        if (v > 4) return at_pattern(freq.substr(0, dot));
        if (v < 4) return std::string(freq);
        return "";
    }
    if (v > 4) return at_pattern(freq);
    return "";
}

std::string mode_of(std::string_view text) {
    const std::string_view m = Trim(text);
    if (m == "PH" || m == "USB" || m == "LSB") return "SSB";
    if (m == "RTYY") return "RTY";
    return std::string(m);
}

// A value taken into the intermediate log stays on its one line, which the sort needs.
std::string one_line(std::string v) {
    std::replace(v.begin(), v.end(), '\r', ' ');
    std::replace(v.begin(), v.end(), '\n', ' ');
    return v;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// Fills the date and time fields from a time stamp "yyyy/mm/dd h:mm:ss"; false when the
// stamp lacks a part.
bool take_time_stamp(std::string_view stamp, Contact& c) {
    const std::vector<std::string_view> halves = split(stamp, ' ');
    if (halves.size() < 2) return false;
    const std::vector<std::string_view> date = split(halves[0], '/');
    const std::vector<std::string_view> time = split(halves[1], ':');
    if (date.size() < 3 || time.size() < 2 || time[0].empty()) return false;
    c.YYYY.assign(date[0]);
    c.qso_month.assign(date[1]);
    c.qso_day.assign(date[2]);
    // The hour widened to two digits: the last two characters of "0" and the hour.
    std::string hour(1, '0');
    hour.append(time[0]);
    c.qso_time = hour.substr(hour.size() - 2);
    c.qso_time.append(time[1]);
    return true;
}

}  // namespace

const char* mdb_table_name(MdbTable table) { return table == MdbTable::DXLOG ? "DXLOG" : "CurrentContest"; }

const char* mdb_export_file_name(MdbTable table) {
    return table == MdbTable::DXLOG ? "dxlog.csv" : "CurrentContest.csv";
}

void mnuOpen_MDB_prepare(AppState& st) {
    st.input.cont_name_h.clear();
    st.input.cbr_txt_flag = false;
}

LoggerOpenResult FileOpen_mdb(AppState& st, MdbTable table, const std::optional<std::filesystem::path>& chosen) {
    st.trace.line(table == MdbTable::DXLOG ? "Private sub FileOpen_mdb_dxlog()"
                                           : "Private sub FileOpen_mdb_CurrentContest()");
    if (!chosen || !chosen->has_parent_path()) {
        // The previous input stands as it was.
        LoggerOpenResult r;
        r.outcome = LoggerOpenResult::Outcome::Cancelled;
        r.lblIn_name = kInputRequest;
        r.lblIn_name_colour = 12;
        r.Label37_emptied = true;
        r.convert_allowed = input_ready(st);
        return r;
    }
    st.input.in_name = *chosen;
    const std::filesystem::path csv = st.drive_path / mdb_export_file_name(table);
    gfDeleteFile(csv);
    long rows = 0;
    try {
        rows = mdb_export_table(*chosen, mdb_table_name(table), csv);
    } catch (const WriteError& e) {
        return failed(st, e.what());
    } catch (const InputError& e) {
        return failed(st, input_error_text(e));
    }
    st.input.mdb_csv_path = csv;
    return FileOpen_mdb_sub(st, rows);
}

LoggerOpenResult FileOpen_mdb_sub(AppState& st, std::optional<long> rows) {
    std::string text;
    try {
        text = read_whole_file(st.input.mdb_csv_path);
    } catch (const std::filesystem::filesystem_error&) {
        return failed(st, path_text(st.input.mdb_csv_path) + " : 読めません");
    }
    RecordReader reader(text);
    std::vector<std::string> header;
    if (!reader.next(header) || header.size() < 3)
        return failed(st, path_text(st.input.mdb_csv_path) + " : 見出し行がありません");

    if (upper_cp932(header[1]) != "CALL" || upper_cp932(header[2]) != "FREQ") {
        st.input.in_name = kNotMdbText;
        LoggerOpenResult r;
        r.outcome = LoggerOpenResult::Outcome::Refused;
        r.lblIn_name = kNotMdbText;
        r.lblIn_name_colour = 12;
        r.convert_allowed = false;
        return r;
    }

    if (!rows) {
        // Rows are counted as records, so a memo holding a line end is still one row.
        rows = 0;
        std::vector<std::string> values;
        while (reader.next(values)) ++*rows;
    }

    st.input.f_type = "mdb";
    st.input.in_name_save = st.input.in_name;
    LoggerOpenResult r;
    r.outcome = LoggerOpenResult::Outcome::Opened;
    r.Label39 = std::to_string(*rows) + " 件";
    r.convert_allowed = input_ready(st);
    return r;
}

long henkan_mdb_2_t(AppState& st) {
    st.trace.line("Private sub henkan_mdb_2_t()");
    // No earlier intermediate log may outlive a failed read.
    gfDeleteFile(zlog1_path(st));

    const std::filesystem::path& csv = st.input.mdb_csv_path;
    if (csv.empty() || !gfFileExists(csv))
        throw InputError(path_text(csv), 0, "データベースの書き出しファイルがありません。ファイルを選び直して下さい");
    std::string text;
    try {
        text = read_whole_file(csv);
    } catch (const std::filesystem::filesystem_error&) {
        throw InputError(path_text(csv), 0, "読めません");
    }

    const long nj_rec = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    st.ui.progress_range(nj_rec);
    st.counters.rec_cnt = 0;

    RecordReader reader(text);
    std::vector<std::string> values;
    if (!reader.next(values)) throw InputError(path_text(csv), 1, "見出し行がありません");

    const OperatorFilter filter = operator_filter(st);
    std::string zlog0;
    zlog0.reserve(text.size() / 2);
    while (reader.next(values)) {
        if (values.size() == 1 && values[0].empty()) continue;  // a blank line
        if (values.size() < kMinColumns)
            throw InputError(path_text(csv), reader.line_number(),
                             "項目が " + std::to_string(values.size()) + " 個しかありません (28 個必要です)");
        if (values[kColYesNo] != "-1") {
            Contact c;
            if (!take_time_stamp(values[kColTime], c))
                throw InputError(path_text(csv), reader.line_number(), "日時が読めません : " + values[kColTime]);
            c.qso_call = values[kColCall];
            c.qso_band = band_of(st, values[kColFreq]);
            c.qso_mode = mode_of(values[kColMode]);
            c.qso_his = values[kColSent];
            c.qso_my = values[kColRcvd];
            c.qso_rcvd = values[kColExchange];
            // The database gives no operator, memo or frequency to the intermediate log.
            if (filter.passes(c)) {
                // Every value, those made from the time stamp and the frequency too.
                std::vector<std::string> record = c.values();
                for (std::string& v : record) v = one_line(std::move(v));
                append_record(zlog0, record, QuoteRule::Double);
            }
        }
        st.ui.progress(st.counters.rec_cnt);
        ++st.counters.rec_cnt;
    }
    st.ui.progress(0);

    const std::filesystem::path zlog0_path = st.drive_path / "zlog_0.txt";
    const std::filesystem::path bak1_path = st.drive_path / "bak_1.txt";
    write_file_atomic(zlog0_path, zlog0, Flush::RunWork);
    // Bytes 1-23 of a line are the quoted year, month, day and time with their commas.
    sort_(st.trace, "/k(1:23)", zlog0_path, bak1_path);

    const std::string sorted = read_whole_file(bak1_path);
    Zlog1Writer out(st, std::nullopt);  // the operator filter has had its say above
    RecordReader back(sorted);
    while (back.next(values)) out.write(Contact::from_values(values));
    out.commit();
    gfDeleteFile(st.drive_path / "bak_?.txt");
    return out.written();
}

}  // namespace wavecart
