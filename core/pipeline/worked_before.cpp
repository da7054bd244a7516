#include "core/pipeline/worked_before.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/file_date.h"
#include "core/frame/mapped_file.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/run/required_files.h"
#include "core/platform/hdb.h"
#include "core/platform/sort.h"
#include "core/settings/ini.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>

namespace wavecart {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- band/mode key

char band_letter(std::string_view freq_or_band) {
    struct Range {
        char letter;
        double from, to;
    };
    static constexpr Range kBands[] = {
        {'A', 1, 2},      {'B', 3, 4},       {'C', 6, 8},        {'D', 9, 11},       {'E', 13, 15},
        {'F', 17, 19},    {'G', 20, 22},     {'H', 23, 25},      {'I', 27, 30},      {'J', 49, 56},
        {'K', 144, 148},  {'L', 429, 445},   {'M', 1200, 1310},  {'N', 2399, 2500},  {'O', 5400, 5900},
    };
    const double mhz = Val(freq_or_band);
    for (const auto& r : kBands) {
        if (mhz >= r.from && mhz <= r.to) return r.letter;
    }
    return 'Z';
}

char mode_digit(std::string_view mode) {
    struct Mode {
        std::string_view text;
        char digit;
    };
    static constexpr Mode kModes[] = {
        {"SSB", '1'}, {"A3J", '1'}, {"CW", '2'},  {"A1", '2'},  {"AM", '3'},   {"A3", '3'},
        {"FM", '4'},  {"F3", '4'},  {"STV", '5'}, {"RTY", '6'}, {"RTT", '6'},  {"RTTY", '6'},
        {"PSK", '7'},
    };
    const std::string_view m = Trim(mode);
    for (const auto& e : kModes) {
        if (m == e.text) return e.digit;
    }
    return '9';
}

BandModeKey make_band_mode_key(std::string_view freq_or_band, std::string_view mode) {
    return BandModeKey{band_letter(freq_or_band), mode_digit(mode)};
}

// ---------------------------------------------------------------- the rebuild

namespace {

constexpr const char* kBak1 = "bak_1.txt";
constexpr const char* kBak2 = "bak_2.txt";
constexpr const char* kBak3 = "bak_3.txt";
constexpr std::size_t kCallWidth = 13;
constexpr long kProgressStep = 4096;  // the progress bar moves every this many records
constexpr int kGreen = 2;

struct Kind {
    const char* trace;
    const char* caption;  // after the database's file name
    std::string Settings::*stamp;
    std::string Settings::*basis;
};

const Kind& kind_of(int k) {
    static const std::array<Kind, 3> kKinds = {{
        {"Private sub read_hl_hdb_1()", "．ｈｄｂ の読込 for No QSL", &Settings::hamlog_hdb_dir_FileDateTime_QSO,
         &Settings::hamlog_hdb_dir_FileBasis_QSO},
        {"Private sub read_hl_hdb_2()", "．ｈｄｂ の読込 for No QSL", &Settings::hamlog_hdb_dir_FileDateTime_QSL_sent,
         &Settings::hamlog_hdb_dir_FileBasis_QSL_sent},
        {"Private sub read_hl_hdb_3()", "．ｈｄｂ の 読込 for No QSL", &Settings::hamlog_hdb_dir_FileDateTime_QSL_rcvd,
         &Settings::hamlog_hdb_dir_FileBasis_QSL_rcvd},
    }};
    if (k < 1 || k > 3) throw AppFault(kErrSubscript, "worked-before kind " + std::to_string(k));
    return kKinds[static_cast<std::size_t>(k - 1)];
}

fs::path database_path(const AppState& st) { return resolve_nocase(setting_path(st.settings.hamlog_hdb_dir)); }

// The reference period's end: End_date, or today's date when it is empty.
std::string period_end(const AppState& st) {
    return st.settings.End_date.empty() ? st.main.ref_end_date : st.settings.End_date;
}

// What a master is built from besides the database's date.
std::string basis_of(const AppState& st) {
    return st.settings.hamlog_hdb_dir + "|" + st.settings.Start_date + "|" + period_end(st);
}

// The call cut to 13 bytes (never inside a double-byte character) and padded with blanks.
// A control byte (a line end inside a damaged record) becomes "?", so every work-file
// record stays on one line for the sort.
std::string padded_call(std::string_view call) {
    std::string c = MidB_ansi(call, 1, static_cast<long>(kCallWidth));
    for (char& ch : c) {
        if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
    }
    c.resize(kCallWidth, ' ');
    return c;
}

void append_bak1_line(std::string& out, const std::string& call13, const std::string& key) {
    const std::string item1 = call13 + key;
    const std::string_view v[] = {item1, call13, key};
    append_record_views(out, v, 3);
}

// The contact date "yyyymmdd" of a "yy/mm/dd" field: years above 50 are of the 1900s.
std::string contact_date(std::string_view yymmdd) {
    std::string d = replace_cp932(yymmdd, "/", "");
    const std::string century = Val(MidB_var(d, 1, 2)) > 50 ? "19" : "20";
    return std::string(Trim(century + d));
}

// The database read into "bak_1.txt"; gives the number of contacts written.
std::int64_t read_hl_hdb(AppState& st, int k) {
    const Kind& kind = kind_of(k);
    st.trace.line(kind.trace);
    const fs::path db_path = database_path(st);
    if (auto parts = SetFileParts(db_path)) {
        const std::string shown =
            parts->file_ext.empty()
                ? parts->file_name
                : cp932_to_utf8(replace_cp932(utf8_to_cp932(parts->file_name), utf8_to_cp932(parts->file_ext), ""));
        st.ui.status(shown + kind.caption, kGreen);
    }
    if (st.settings.End_date.empty()) st.settings.End_date = st.main.ref_end_date;

    HdbFile db;
    db.open(db_path);
    const std::int64_t count = db.rcount();
    st.ui.progress_range(static_cast<long>(count + 2));

    const double start = Val(st.settings.Start_date);
    const double end = Val(st.settings.End_date);
    std::string out;
    out.reserve(static_cast<std::size_t>(count) * 44 + 128);
    std::int64_t written = 0;
    for (std::int64_t r = 1; r <= count; ++r) {
        db.read(r);
        if (r % kProgressStep == 0) st.ui.progress(static_cast<long>(r));
        const double date = Val(contact_date(db.field(2)));
        if (date < start || date > end) continue;
        if (k == 2 || k == 3) {
            const std::string mark = MidB_ansi(db.field(10), k, 1);
            if (Trim(mark).empty()) continue;
        }
        const BandModeKey key = make_band_mode_key(db.field(6), db.field(7));
        append_bak1_line(out, padded_call(db.field(1)), key.key());
        ++written;
    }
    // Two sentinel lines; the second sorts under "ZZZZZY" but names "ZZZZZZ".
    const std::string_view y[] = {"YYYYYYE2       ", "YYYYYY       ", "E2"};
    const std::string_view z[] = {"ZZZZZYE2       ", "ZZZZZZ       ", "E2"};
    append_record_views(out, y, 3);
    append_record_views(out, z, 3);
    write_file_atomic(st.drive_path / kBak1, out, Flush::RunWork);
    st.ui.progress(0);
    st.counters.rec_cnt = static_cast<long>(count);
    return written;
}

std::unique_ptr<MappedFile> read_work_file(const fs::path& path) {
    try {
        return std::make_unique<MappedFile>(path);
    } catch (const std::exception&) {
        throw AppFault(kErrFileNotFound, "cannot read " + path_text(path));
    }
}

// The next record of a work file with at least `n` items.
bool next_items(RecordReader& reader, std::vector<std::string>& v, std::size_t n, const fs::path& path) {
    if (!reader.next(v)) return false;
    if (v.size() < n) {
        throw AppFault(kErrTypeMismatch, "work file " + path_text(path) + " line " +
                                             std::to_string(reader.line_number()) + ": too few items");
    }
    return true;
}

}  // namespace

fs::path worked_before_master_path(const fs::path& temp_path, int kind) {
    return temp_path / ("bak_qso.mas" + std::to_string(kind) + "_p");
}

std::int64_t read_hl_hdb_1(AppState& st) { return read_hl_hdb(st, 1); }
std::int64_t read_hl_hdb_2(AppState& st) { return read_hl_hdb(st, 2); }
std::int64_t read_hl_hdb_3(AppState& st) { return read_hl_hdb(st, 3); }

void sum_bak_2(AppState& st) {
    st.trace.line("Private sub sum_bak_2()_0");
    st.ui.status("  ソ ー ト 中 ．．．１", kGreen);
    st.trace.line("Private sub sum_bak_2()_sort");
    const fs::path bak1 = st.drive_path / kBak1;
    const fs::path bak2 = st.drive_path / kBak2;
    sort_(st.trace, "/k(1:16)", bak1, bak2);

    const auto file2 = read_work_file(bak2);
    const std::string_view text = file2->text();
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    st.ui.status("  処　理　中 ．．．１", kGreen);
    st.ui.progress_range(lines + 2);
    st.trace.line("Private sub sum_bak_2()_1");

    // Each sort item (call and key) once: the lines of one item stand together.
    std::string out;
    out.reserve(text.size() / 2 + 64);
    RecordReader reader(text);
    std::vector<std::string> v;
    std::string previous;
    bool first = true;
    long n = 0;
    while (next_items(reader, v, 3, bak2)) {
        if (++n % kProgressStep == 0) st.ui.progress(n);
        if (!first && v[0] == previous) continue;
        first = false;
        previous = v[0];
        const std::string_view items[] = {v[1], v[2]};
        append_record_views(out, items, 2);
    }
    if (first) throw AppFault(kErrPastEnd, "empty work file " + path_text(bak2));
    write_file_atomic(st.drive_path / kBak3, out, Flush::RunWork);
    st.ui.progress(0);
}

void sum_bak_3(AppState& st, const fs::path& master) {
    st.trace.line("Private sub sum_bak_3()");
    st.ui.status("  処　理　中 ．．．．．．２", kGreen);
    const fs::path bak3 = st.drive_path / kBak3;
    st.trace.line("count_file_rec " + path_text(bak3));
    const auto file3 = read_work_file(bak3);
    const std::string_view text = file3->text();
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    st.trace.line("     nj_rec : " + std::to_string(lines));
    st.ui.progress_range(lines + 2);
    st.trace.line("Open " + path_text(bak3) + " For Input As #f_i3");
    st.trace.line("Open " + path_text(master) + "  For Output As #f_d");

    std::string out;
    out.reserve(text.size() / 2 + 64);
    auto write_line = [&](const std::string& call, const std::string& keys) {
        const std::string_view items[] = {Trim(call), Trim(keys)};
        append_record_views(out, items, 2);
    };
    RecordReader reader(text);
    std::vector<std::string> v;
    if (!next_items(reader, v, 2, bak3)) throw AppFault(kErrPastEnd, "empty work file " + path_text(bak3));
    std::string previous = v[0];
    std::string keys = v[1];
    long n = 0;
    while (next_items(reader, v, 2, bak3)) {
        if (v[0] != previous) {
            write_line(previous, keys);
            keys.clear();
        }
        previous = v[0];
        keys += v[1];
        if (++n % kProgressStep == 0) st.ui.progress(n);
    }
    write_line(previous, keys);
    out += "ZZZ/ZZZZZZ,E2\r\n";
    if (out.size() < 10) {
        st.trace.line("エラー発生 ：　ファイル不良" + path_text(master));
        throw AppFault(kErrDeviceIo, "worked-before master too short: " + path_text(master));
    }
    make_folder(master.parent_path());
    write_file_atomic(master, out);
    st.ui.progress(0);
}

WorkedBeforeRebuild rebuild_worked_before(AppState& st, const WorkedBeforeChoice& choice) {
    WorkedBeforeRebuild result;
    result.kind = choice.Option04;
    if (choice.Option04 < 1 || choice.Option04 > 3) return result;  // No-QSL by the logbook is off
    // The masters' folder is made when it is missing; a file in its place stops the Convert
    // as a folder that cannot be made, before the master is read or written through it.
    make_folder(st.temp_path);
    result.master = worked_before_master_path(st.temp_path, choice.Option04);
    if (!choice.Option01) return result;  // the logbook database is not the source

    ini::ini_read_fdt(st);
    const Kind& kind = kind_of(choice.Option04);
    const fs::path db_path = database_path(st);
    // Taken before the database is read, so a database changed while it is read is read
    // again at the next Convert.
    const std::string date_now = file_date_text(db_path);
    const bool due = choice.Check19 || !gfFileExists(result.master) || date_now != st.settings.*kind.stamp ||
                     basis_of(st) != st.settings.*kind.basis;
    if (!due) return result;

    switch (choice.Option04) {
    case 1: read_hl_hdb_1(st); break;
    case 2: read_hl_hdb_2(st); break;
    default: read_hl_hdb_3(st); break;
    }
    sum_bak_2(st);
    sum_bak_3(st, result.master);
    // Only a master written whole gets its stamp.
    st.settings.*kind.stamp = date_now;
    st.settings.*kind.basis = basis_of(st);
    ini::ini_write_fdt(st);
    result.rebuilt = true;
    return result;
}

// ---------------------------------------------------------------- the look-up

namespace {

// One record of a text at `pos` as the quoted-record reader reads it, for the common
// records only: no value holds a doubled quote or a line end within its quotes, and every
// quoted value is closed. Gives the first two values as views into the text (the second
// empty when the record has one) and moves `pos` past the record's line end; false, with
// `pos` unknown, for a record that needs the general reader.
bool next_plain_record(std::string_view t, size_t& pos, std::string_view& first, std::string_view& second) {
    const size_t n = t.size();
    size_t count = 0;
    while (true) {
        std::string_view value;
        size_t p = pos;
        while (p < n && (t[p] == ' ' || t[p] == '\t')) ++p;
        if (p < n && t[p] == '"') {
            const size_t close = t.find('"', p + 1);
            if (close == std::string_view::npos) return false;
            if (close + 1 < n && t[close + 1] == '"') return false;
            value = t.substr(p + 1, close - p - 1);
            if (value.find_first_of("\r\n") != std::string_view::npos) return false;
            // Anything between the closing quote and the next comma or line end is dropped.
            pos = close + 1;
            while (pos < n && t[pos] != ',' && t[pos] != '\r' && t[pos] != '\n') ++pos;
        } else {
            const size_t start = pos;
            while (pos < n && t[pos] != ',' && t[pos] != '\r' && t[pos] != '\n') ++pos;
            size_t b = start, e = pos;
            while (b < e && (t[b] == ' ' || t[b] == '\t')) ++b;
            while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t')) --e;
            value = t.substr(b, e - b);
        }
        if (count == 0) first = value;
        else if (count == 1) second = value;
        ++count;
        if (pos < n && t[pos] == ',') {
            ++pos;
            continue;
        }
        if (count == 1) second = {};
        if (pos < n && t[pos] == '\r') ++pos;
        if (pos < n && t[pos] == '\n') ++pos;
        return true;
    }
}

// The table of a master's text read with the views above; false when some record needs the
// general reader.
bool load_plain(std::string_view text, WorkedBeforeTable& t) {
    size_t pos = 0;
    std::string_view call, keys;
    while (pos < text.size()) {
        if (!next_plain_record(text, pos, call, keys)) return false;
        t.bak_calls.push_back(call);
        t.bak_keys.push_back(keys);
    }
    return true;
}

// The table read with the general reader; the values are kept in `kept`.
void load_general(std::string_view text, WorkedBeforeTable& t, std::deque<std::string>& kept) {
    RecordReader reader(text);
    std::vector<std::string> v;
    while (reader.next(v)) {
        t.bak_calls.push_back(kept.emplace_back(v[0]));
        t.bak_keys.push_back(v.size() > 1 ? std::string_view(kept.emplace_back(v[1])) : std::string_view());
    }
}

struct WorkedBeforeStore {
    std::string text;               // the master's text
    std::deque<std::string> kept;   // the values the general reader gave
};

}  // namespace

WorkedBeforeTable sum_bak_4_bas_p(AppState& st, const fs::path& master) {
    st.trace.line("Public Sub sum_bak_4_bas_p()");
    st.trace.line("     bak_qso_mas_file : " + path_text(master));
    auto store = std::make_shared<WorkedBeforeStore>();
    std::unique_ptr<MappedFile> file;
    try {
        file = std::make_unique<MappedFile>(master);
    } catch (const std::exception&) {
        throw InputError(path_text(master), 0, "No QSL の参照ファイルを読めません。「変換の度に参照ファイルから再読み込みをする」を付けて変換し直して下さい");
    }
    store->text.assign(file->text());
    file.reset();
    const std::string_view text = store->text;
    WorkedBeforeTable t;
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    t.bak_calls.reserve(lines);
    t.bak_keys.reserve(lines);
    if (!load_plain(text, t)) {
        t.bak_calls.clear();
        t.bak_keys.clear();
        load_general(text, t, store->kept);
    }
    t.first_of.build(t.bak_calls.size(), [&](size_t i) { return t.bak_calls[i]; });
    t.store = std::move(store);
    st.trace.line("     bak_calls_kazu_p : " + std::to_string(t.bak_calls_kazu_p()));
    return t;
}

std::size_t match_band_mode(std::string_view key_list, const BandModeKey& contact, bool Check04, bool Check05) {
    // The list is read as the masks leave it: without Check05 every digit reads "0", without
    // Check04 every capital letter; with neither the list reads "00".
    if (!Check04 && !Check05) return 1;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    for (size_t i = 0; i + 1 < key_list.size(); ++i) {
        const char a = key_list[i], b = key_list[i + 1];
        bool hit;
        if (Check04 && Check05)
            hit = a == contact.band && b == contact.mode;
        else if (Check04)
            hit = (digit(a) ? '0' : a) == contact.band && digit(b);
        else
            hit = (letter(a) || a == '0') && (letter(b) ? '0' : b) == contact.mode;
        if (hit) return i + 1;
    }
    return 0;
}

namespace {

// The call a contact is looked up by: blanks trimmed; with two or more "/" the part before
// the last "/".
std::string_view worked_search_call(std::string_view call) {
    std::string_view search = Trim(call);
    if (std::count(search.begin(), search.end(), '/') >= 2) search = search.substr(0, search.rfind('/'));
    return search;
}

}  // namespace

void prefetch_worked_call(const WorkedBeforeTable& table, std::string_view call) {
    table.first_of.prefetch(worked_search_call(call));
}

int find_worked_call(const WorkedBeforeTable& table, std::string_view call, const BandModeKey& contact,
                     bool Check04, bool Check05) {
    const std::string_view search = worked_search_call(call);
    const size_t at = table.first_of.find(search, [&](size_t i) { return table.bak_calls[i]; });
    if (at == CallIndex::npos) return 0;
    return match_band_mode(table.bak_keys[at], contact, Check04, Check05) >= 1 ? 1 : 0;
}

}  // namespace wavecart
