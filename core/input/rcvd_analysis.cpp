/*
 * Scans a chosen log once and records in st.rcvd what its call signs and received exchanges look
 * like. The text scans share one path: reset, feed each contact to count_call and an
 * ExchangeTable, turn the table into flags, then compare the flags with the remarks layout. That
 * order matters, because the missing-item message reads the flags just stored. The binary scan
 * counts call signs and layout items but builds no table. Separately, check_rcvd_log looks at the
 * first line alone to tell the two RTCL layouts apart.
 */
#include "core/input/rcvd_analysis.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/frame/text_lines.h"
#include "core/input/log_file.h"
#include "core/input/zlo.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace wavecart {

namespace {

// The first `n` characters.
std::string_view first_chars(std::string_view s, long n) {
    // Advances by whole characters, so the cut never falls inside a double-byte one; a shorter
    // text comes back whole.
    size_t i = 0;
    for (long k = 0; k < n && i < s.size(); ++k) i += char_len_at(s, i);
    return s.substr(0, i);
}

// The whole log; one that cannot be read is an InputError.
std::unique_ptr<MappedFile> open_log(const AppState& st) {
    // Callers hold the returned mapping for the whole scan, because the lines and records they
    // walk are read from its text.
    try {
        return std::make_unique<MappedFile>(st.input.in_name);
    } catch (const std::filesystem::filesystem_error& e) {
        throw unreadable_log(st.input.in_name, e.code().value());
    }
}

// count_call adds to these totals, so a scan that did not start here would carry on from the
// previous log's numbers.
void reset_counts(AppState& st) {
    st.rcvd.rcvd_port_count = 0;
    st.rcvd.rcvd_long_call_count = 0;
}

void count_call(AppState& st, std::string_view call) {
    const CallCounts c = call_counts(call);
    st.rcvd.rcvd_port_count += c.portable;
    st.rcvd.rcvd_long_call_count += c.long_hits;
}

// The layout positions that show "$DX" and "Calls".
void count_layout_items(AppState& st) {
    // These are counts rather than yes/no values: an item placed in both rows counts twice.
    st.rcvd.rcvd_has_dx_item = 0;
    st.rcvd.rcvd_has_calls_item = 0;
    for (const std::string* cfg : {&st.settings.Rmks1_cfg, &st.settings.Rmks2_cfg}) {
        for (const std::string& item : rmks_row_items(*cfg)) {
            if (item == "$DX") ++st.rcvd.rcvd_has_dx_item;
            if (item == "Calls") ++st.rcvd.rcvd_has_calls_item;
        }
    }
}

// The flags of a finished table into st.rcvd and lblCon_No.
void apply_flags(AppState& st, const ExchangeFlags& f, ExchangeLabels& labels) {
    // The label changes for an age exchange alone; otherwise it keeps what the caller put there.
    st.rcvd.rcvd_zone_flag = f.zone;
    st.rcvd.rcvd_state_flag = f.state;
    st.rcvd.rcvd_iota_flag = f.iota;
    if (f.age) labels.lblCon_No = "RST + 年齢";
}

// The placed items that the exchange cannot fill.
void missing_items(AppState& st, ExchangeLabels& labels) {
    // Must run after apply_flags. An age exchange has all three flags at 0, so any of the three
    // items that is placed is reported as missing.
    std::string& missing = st.rcvd.rcvd_missing_items;
    missing.clear();
    labels.lblMsg1 = LabelText{"", -1};
    labels.lblMsg2 = LabelText{"", -1};
    if (st.rcvd.rcvd_zone_flag == 0 && rmks_rows_contain(st, "Zone")) missing += " zone 番号 , ";
    if (st.rcvd.rcvd_state_flag == 0 && rmks_rows_contain(st, SJ("州名"))) missing += " 州名 , ";
    if (st.rcvd.rcvd_iota_flag == 0 && rmks_rows_contain(st, "IOTA")) missing += " IOTA 番号 , ";
    set_missing_message(labels, missing);
}

// The start of every text scan: counts and flags to 0. A text log's exchange fills no item
// by contest name, so no remarks label stays highlighted from an earlier input.
void start_text_scan(AppState& st, ExchangeLabels& labels) {
    labels.clear_lblDX = true;
    labels.reset_rmks_colours = true;
    st.rcvd.exch_item_name.clear();
    reset_counts(st);
    st.rcvd.rcvd_zone_flag = 0;
    st.rcvd.rcvd_state_flag = 0;
    st.rcvd.rcvd_iota_flag = 0;
}

// The zLog text columns the scans read: call and received exchange (byte columns).
struct ScanColumns {
    long call_at, call_len, rcvd_at, rcvd_len;
};

// Reads fixed byte columns, so the caller's ScanColumns must match the format. The first line is
// consumed before the loop and adds nothing to the counts.
ExchangeLabels check_rcvd_text(AppState& st, const ScanColumns& cols) {
    ExchangeLabels labels;
    labels.lblCon_No = "";
    start_text_scan(st, labels);
    const auto file = open_log(st);
    TextLines lines(file->text());
    ExchangeTable table;
    std::string_view line;
    lines.next(line);  // the banner or the header
    while (lines.next(line)) {
        count_call(st, Trim(MidB_ansi(line, cols.call_at, cols.call_len)));
        table.add(Trim(MidB_ansi(line, cols.rcvd_at, cols.rcvd_len)));
    }
    // The path text is searched, not just the contest data, so a file named "iaru.all" forces the
    // zone flag.
    const std::string path = upper_cp932(utf8_to_cp932(path_text(st.input.in_name)));
    const bool zone_forced = contains_cp932(path, "IARU") || st.settings.Check6 == "1";
    apply_flags(st, exchange_flags(table, zone_forced), labels);
    count_layout_items(st);
    missing_items(st, labels);
    return labels;
}

// The field arguments are 0-based item positions. Unlike the fixed-column scan, neither the path
// nor Check6 can force the zone flag here.
ExchangeLabels check_rcvd_rtcl(AppState& st, size_t call_field, size_t rcvd_field) {
    ExchangeLabels labels;
    start_text_scan(st, labels);
    const auto file = open_log(st);
    RecordReader reader(file->text());
    // Only the items up to the two read are kept: a line of any length costs no more.
    std::vector<std::string> values(std::max(call_field, rcvd_field) + 1);
    std::vector<std::string*> targets;
    // The reader fills the strings through these pointers, so `values` must not be resized after
    // this.
    for (std::string& v : values) targets.push_back(&v);
    size_t count = 0;
    ExchangeTable table;
    static const std::string empty;
    while (reader.next(targets.data(), targets.size(), count)) {
        if (count == 1 && values[0].empty()) continue;  // a blank line
        // Checked against the record's own item count, so a short line yields an empty text
        // instead of whatever its slot holds.
        const std::string& call = call_field < count ? values[call_field] : empty;
        const std::string& rcvd = rcvd_field < count ? values[rcvd_field] : empty;
        count_call(st, Trim(call));
        table.add(rtcl_exchange(rcvd));
    }
    apply_flags(st, exchange_flags(table, false), labels);
    count_layout_items(st);
    missing_items(st, labels);
    return labels;
}

}  // namespace

// Example: "JA1ABC/KH0/P" splits at the first slash into "JA1ABC" and "KH0/P". The left part sorts
// first, so portable is 1; the second slash gives one long hit, and neither part exceeds 6
// characters.
CallCounts call_counts(std::string_view call) {
    CallCounts c;
    const size_t slash = call.find('/');
    if (slash == std::string_view::npos) {
        if (char_count_cp932(call) > 6) c.long_hits = 1;
        return c;
    }
    const std::string_view left = call.substr(0, slash);
    const std::string_view right = call.substr(slash + 1);
    if (left < right) c.portable = 1;  // ordinal comparison of the byte codes
    if (right.find('/') != std::string_view::npos) ++c.long_hits;
    if (char_count_cp932(left) > 6) ++c.long_hits;
    if (char_count_cp932(right) > 6) ++c.long_hits;
    return c;
}

// One exchange can raise several slots: "00" raises 2, 10, 14 and 15. Lengths of 10 or more have
// no length slot but still count in `lines` and slot 13.
void ExchangeTable::add(std::string_view exchange) {
    ++lines;
    const long len = char_count_cp932(exchange);
    if (len < 10) ++slot[static_cast<size_t>(len)];
    const bool numeric = IsNumeric(exchange);
    if (numeric) {
        ++slot[10];
        if (len == 2 && exchange == "00") ++slot[15];
    } else {
        ++slot[11];
    }
    // The empty test comes first because there is no first character to measure; an empty exchange
    // therefore counts as not beginning with a digit.
    if (exchange.empty() || !IsNumeric(exchange.substr(0, char_len_at(exchange, 0)))) ++slot[12];
    if (len > 7) ++slot[13];
    if (numeric && len == 2) ++slot[14];
}

// Zone needs an all-numeric table without a single three-character exchange, whereas one
// non-numeric exchange is enough for state. The long and the non-numeric exchange behind the IOTA
// flag need not be the same one.
ExchangeFlags exchange_flags(const ExchangeTable& t, bool zone_forced) {
    ExchangeFlags f;
    if (t.lines > 0) {
        if (t.slot[11] > 0) f.state = 1;
        if (t.slot[10] == t.lines && t.slot[3] == 0) f.zone = 1;
    }
    if (zone_forced) f.zone = 1;
    if (t.lines > 0) {
        if (t.slot[13] > 0 && t.slot[11] > 0) f.iota = 1;
        // Exactly one "00" in an all-numeric table means ages. This comes last so that it also
        // cancels a forced zone; with two "00" entries the flags above stand.
        if (t.slot[15] == 1 && t.slot[11] == 0) {
            f.zone = f.state = f.iota = 0;
            f.age = true;
        }
    }
    return f;
}

// The cut to 8 comes before the removals: "599-JA-12" is cut to "599-JA-1" and ends as "JA1".
// "599-" must go before "-", or "599-001" would end as "599001".
std::string rtcl_exchange(std::string_view received) {
    std::string s(first_chars(received, 8));
    s = replace_cp932(s, "599-", "");
    s = replace_cp932(s, "-", "");
    return std::string(Trim(s));
}

void reset_rcvd_analysis(AppState& st) { st.rcvd = ReceivedAnalysis{}; }

// Sets no exchange flags and no missing-item text; those stay as reset_rcvd_analysis or an earlier
// scan left them.
ExchangeLabels check_rcvd_zlo(AppState& st) {
    st.trace.line("Private sub check_rcvd_zlo()");
    ExchangeLabels labels;
    labels.clear_lblDX = true;
    reset_counts(st);
    ZloFile f(st.input.in_name);
    ZloQso q;
    while (f.next(q)) count_call(st, q.call);
    count_layout_items(st);
    return labels;
}

// Columns are 1-based bytes: the call in 18 to 28, the exchange in 47 to 54.
ExchangeLabels check_rcvd_all(AppState& st) {
    st.trace.line("Private sub check_rcvd_all()");
    return check_rcvd_text(st, ScanColumns{18, 11, 47, 8});
}

ExchangeLabels check_rcvd_txt(AppState& st) {
    st.trace.line("Private sub check_rcvd_txt()");
    return check_rcvd_text(st, ScanColumns{13, 11, 41, 9});
}

void check_rcvd_log(AppState& st) {
    st.trace.line("Private sub check_rcvd_log()");
    const auto file = open_log(st);
    TextLines lines(file->text());
    std::string_view first;
    lines.next(first);
    // Cleared before the test, since disp_msg_logtype only ever sets it to 1.
    st.input.rtcl_layout_mismatch = 0;
    long k = 0;
    for (char ch : first)
        if (ch == ',') ++k;
    // 11 commas mean 12 items, the older layout, and 12 commas mean 13. Any other count raises no
    // box here, so a file that is no RTCL log at all passes this test.
    if (k == 11 && st.input.rtcl_layout_choice == "new") disp_msg_logtype(st, "旧");
    else if (k == 12 && st.input.rtcl_layout_choice == "old") disp_msg_logtype(st, "新");
}

void disp_msg_logtype(AppState& st, const std::string& version_word) {
    st.trace.line("Private sub disp_msg_logtype()");
    const std::string text = "[　" + path_text(st.input.in_name) + " ] は\r\n\r\n" + version_word +
                             "　バージョンのｌｏｇ形式ファイルです。\r\n\r\nファイルを選択し直して下さい。\r\n\r\n\r\n";
    st.ui.msgbox(text, vbOKOnly, vbCritical, "　　ＲＴＣＬのバージョン違いの　＊．ｌｏｇ　です！");
    st.input.rtcl_layout_mismatch = 1;
}

// Items 3 and 5 are the call and the received report; the newer layout has them at 2 and 4,
// because its time shares the date item.
ExchangeLabels check_rcvd_log_old(AppState& st) {
    st.trace.line("Private sub check_rcvd_log_old()");
    return check_rcvd_rtcl(st, 3, 5);
}

ExchangeLabels check_rcvd_log_new(AppState& st) {
    st.trace.line("Private sub check_rcvd_log_new()");
    return check_rcvd_rtcl(st, 2, 4);
}

}  // namespace wavecart
