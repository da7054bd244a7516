/*
 * Opens RTCL text logs and converts them into the intermediate log. Opening goes through
 * rtcl_text_open, which tests the layout, looks for at least one plausible contact and puts the
 * input description back if the file is refused. Converting goes through read_rtcl_to_zlog1, where
 * read_rtcl_items validates each record, rtcl_contact maps its items to fields and the writer
 * collects the lines until commit. The opening test is looser than the conversion, so an accepted
 * file can still fail on a broken line later. Both paths work on st.input.in_name.
 */
#include "core/input/rtcl_text.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/input/log_file.h"
#include "core/input/rcvd_analysis.h"

namespace wavecart {

const char* rtcl_generation_text(RtclGeneration g) { return g == RtclGeneration::Old ? "old" : "new"; }

namespace {

// Reads a log's records into `want` strings, so a line of any number of items costs no
// more memory than a contact: items past them are counted, not kept.
class RtclRecords {
public:
    // The pointers refer to the strings inside items_, so that vector must keep its size, and a
    // copied object would still write into the original's strings.
    RtclRecords(std::string_view text, size_t want) : reader_(text), items_(want) {
        for (std::string& item : items_) targets_.push_back(&item);
    }
    // The next record; false at the end of the text. `count` is its number of items.
    bool next(size_t& count) { return reader_.next(targets_.data(), targets_.size(), count); }
    // The same strings are refilled by next, so a caller that needs a record longer must copy it.
    const std::vector<std::string>& items() const { return items_; }
    long line_number() const { return reader_.line_number(); }

private:
    RecordReader reader_;
    std::vector<std::string> items_;
    std::vector<std::string*> targets_;
};

}  // namespace

// Records go to `each` as they are read, so earlier contacts have already been delivered when a
// later line throws. Callers must hold back their output until this returns.
void read_rtcl_items(std::string_view text, RtclGeneration g, const std::string& file,
                     const std::function<void(const std::vector<std::string>& items, long line)>& each) {
    const size_t want = static_cast<size_t>(rtcl_item_count(g));
    RtclRecords records(text, want);
    const std::vector<std::string>& items = records.items();
    size_t count = 0;
    while (records.next(count)) {
        // Must precede the count test, which would otherwise reject an empty line as a one-item
        // record.
        if (count == 1 && items[0].empty()) continue;  // an empty line
        // The count includes items past `want`, so a line that is too long is caught as well as
        // one that is too short.
        if (count != want)
            throw InputError(file, records.line_number(),
                             "項目の数が " + std::to_string(count) + " です。RTCL " +
                                 (g == RtclGeneration::Old ? "旧" : "新") + " の ＬＯＧ は 1 件 " +
                                 std::to_string(want) + " 項目です。");
        for (const std::string& item : items)
            if (item.find('\0') != std::string::npos)
                throw InputError(file, records.line_number(), "NUL 文字を含む項目があります。");
        each(items, records.line_number());
    }
}

// Lines that do not fit are passed over rather than reported, and the search ends at the first
// match, so a heading line does no harm.
bool rtcl_has_contact_record(std::string_view text, RtclGeneration g) {
    const size_t want = static_cast<size_t>(rtcl_item_count(g));
    RtclRecords records(text, want);
    const std::vector<std::string>& items = records.items();
    size_t count = 0;
    while (records.next(count)) {
        // The length test protects the four character reads below; items[1] exists because `want`
        // is at least 12.
        if (count != want || items[1].size() < 4) continue;
        bool year = true;
        for (size_t i = 0; i < 4; ++i) year = year && items[1][i] >= '0' && items[1][i] <= '9';
        if (year) return true;
    }
    return false;
}

void disp_msg_not_rtcl(AppState& st, RtclGeneration g) {
    const std::string text = "[　" + path_text(st.input.in_name) + " ] は\r\n\r\nＲＴＣＬ " +
                             (g == RtclGeneration::Old ? "旧" : "新") +
                             "　バージョンのｌｏｇ形式ファイルではありません。\r\n\r\nファイルを選択し直して下さい。\r\n\r\n\r\n";
    st.ui.msgbox(text, vbOKOnly, vbCritical, "　　ＲＴＣＬの　＊．ｌｏｇ　ではありません！");
    st.input.rtcl_layout_mismatch = 1;
}

namespace {

// Byte offsets of the character starts of a CP932 text.
std::vector<size_t> char_starts(std::string_view s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); i += char_len_at(s, i)) starts.push_back(i);
    return starts;
}

// The `n` characters from the 1-based character `start`.
std::string mid_chars(std::string_view s, size_t start, size_t n) {
    // Works on character numbers and converts them to byte offsets. For "07025" with start 2 and n
    // 1, b is 1 and e is 2, giving "7"; a range past the end stops at the end.
    const auto starts = char_starts(s);
    if (start < 1 || start > starts.size()) return "";
    const size_t b = starts[start - 1];
    const size_t last = start - 1 + n;
    const size_t e = last < starts.size() ? starts[last] : s.size();
    return std::string(s.substr(b, e - b));
}

std::string remove_all(std::string_view s, std::string_view what) { return replace_cp932(s, what, ""); }

// A five-digit kHz text as MHz: "07025" gives " 7.025". `lead_blank` puts a blank before a
// two-digit MHz part as well.
std::string khz_digits_as_mhz(const std::string& f, bool lead_blank) {
    // Expects five digits: the MHz part is taken from the front and the last three characters from
    // the back, so a shorter text would use some digits twice.
    std::string out;
    if (f.empty()) return out;
    if (f[0] == '0') {
        out += ' ';
        out += mid_chars(f, 2, 1);
    } else {
        if (lead_blank) out += ' ';
        out += left_chars(f, 2);
    }
    out += '.';
    out += right_chars(f, 3);
    return out;
}

// The received exchange of "zlog_1.txt" from a report "RST-exchange": every "599-" removed,
// then every "-".
std::string zlog1_exchange(std::string_view report) { return remove_all(remove_all(report, "599-"), "-"); }

}  // namespace

std::string left_chars(std::string_view text, size_t n) {
    size_t i = 0;
    for (size_t k = 0; i < text.size() && k < n; ++k) i += char_len_at(text, i);
    return std::string(text.substr(0, i));
}

std::string right_chars(std::string_view text, size_t n) {
    const auto starts = char_starts(text);
    // Also covers an empty text, which has no character starts to index.
    if (n >= starts.size()) return std::string(text);
    return std::string(text.substr(starts[starts.size() - n]));
}

// "[FRQ07025]" fills the 10 characters, leaves "07025]" without the tag, then "07025", and gives "
// 7.025". Trimming before the second cut lets "[FRQ 14025]" work too, giving "14.025".
std::string rtcl_old_frequency(std::string_view memo) {
    if (!contains_cp932(memo, "[FRQ")) return "";
    const std::string f0(Trim(remove_all(left_chars(memo, 10), "[FRQ")));
    // Only the five kHz digits: a closing bracket or anything else after them is no digit.
    const std::string f(Trim(left_chars(f0, 5)));
    return khz_digits_as_mhz(f, false);
}

// Differs from the old generation in the extra blank: "14025" gives " 14.025" here. A blank item
// gives an empty field.
std::string rtcl_new_frequency(std::string_view freq_item) {
    if (Trim(freq_item).empty()) return "";
    const std::string f(Trim(left_chars(freq_item, 5)));
    return khz_digits_as_mhz(f, true);
}

std::string rtcl_new_mode(std::string_view mode_item) {
    if (mode_item == "RTTY") return "RTY";
    return std::string(mode_item);
}

// The date item is read by position, as in "2024/01/05": year from 1, month from 6, day from 9.
// Items are fetched with at(), so a vector that is too short throws instead of being read past its
// end.
Contact rtcl_contact(const std::vector<std::string>& it, RtclGeneration g, bool with_freq) {
    Contact c;
    const std::string& date = it.at(1);
    c.YYYY = MidB_ansi(date, 1, 4);
    c.qso_month = std::string(Trim(MidB_ansi(date, 6, 2)));
    c.qso_day = std::string(Trim(MidB_ansi(date, 9, 2)));
    if (g == RtclGeneration::Old) {
        c.qso_time = std::string(Trim(remove_all(it.at(2), ":")));
        c.qso_call = it.at(3);
        // Drops the hyphen that a two-digit report leaves in the cut: "59-001" is cut to "59-" and
        // gives "59".
        c.qso_his = remove_all(left_chars(it.at(4), 3), "-");
        c.qso_my = left_chars(it.at(5), 3);
        c.qso_band = it.at(6);
        c.qso_mode = "RTY";
        c.qso_freq = with_freq ? rtcl_old_frequency(it.at(11)) : "";
        // Unlike rtcl_exchange in the analysis, this does not cut to 8 characters first, so
        // "599-JA-12" gives "JA12" in full.
        c.qso_rcvd = zlog1_exchange(it.at(5));
    } else {
        // The time follows the date in the same item: "2024/01/05 12:34" has "12:34" from position
        // 12, which gives "1234".
        c.qso_time = remove_all(Trim(MidB_ansi(date, 12, 5)), ":");
        // Padding before the cut makes the call exactly 12 characters, with blanks after a short
        // one.
        c.qso_call = left_chars(it.at(2) + std::string(12, ' '), 12);
        c.qso_his = remove_all(left_chars(it.at(3), 3), "-");
        c.qso_my = left_chars(it.at(4), 3);
        c.qso_band = it.at(5);
        c.qso_mode = rtcl_new_mode(it.at(11));
        c.qso_freq = with_freq ? rtcl_new_frequency(it.at(12)) : "";
        c.qso_rcvd = zlog1_exchange(it.at(4));
    }
    return c;
}

namespace {

RtclReadResult read_rtcl_to_zlog1(AppState& st, RtclGeneration g) {
    st.ui.status("  入力ファイル読み込み中", 2);
    const fs::path& in = st.input.in_name;
    std::optional<MappedFile> file;
    map_log_file(file, in);
    const std::string_view text = file->text();
    long lines = 1;  // the line count: line ends (CR LF, LF or CR) + 1
    // A CR directly before an LF is not counted, so CR LF adds one line, not two. The total only
    // sizes the progress bar.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    st.ui.progress_range(lines + 2);
    const bool with_freq = st.settings.Check17 == "1";

    RtclReadResult r;
    Zlog1Writer out(st, operator_filter(st));
    read_rtcl_items(text, g, path_text(in), [&](const std::vector<std::string>& items, long) {
        ++r.contacts;
        // QTC records are included in this count, as it is raised before they are skipped.
        st.counters.rec_cnt = r.contacts;
        st.ui.progress(r.contacts);
        if (rtcl_is_qtc(items)) {
            ++r.qtc;
            return;
        }
        // `written` can be lower than contacts minus QTC records, since a contact the operator
        // filter rejects is not counted.
        if (out.write(rtcl_contact(items, g, with_freq))) ++r.written;
    });
    // Reached only when the whole log was read without an exception; a broken line leaves the
    // function before any commit.
    out.commit();
    st.ui.progress(0);
    return r;
}

}  // namespace

RtclReadResult henkan_log_2_t_old(AppState& st) {
    st.trace.line("Private sub henkan_log_2_t_old()");
    return read_rtcl_to_zlog1(st, RtclGeneration::Old);
}

RtclReadResult henkan_log_2_t_new(AppState& st) {
    st.trace.line("Private sub henkan_log_2_t_new()");
    return read_rtcl_to_zlog1(st, RtclGeneration::New);
}

const char* rtcl_text_dialog_title_tail(RtclGeneration g) {
    return g == RtclGeneration::Old ? "　のＲＴＣＬ 旧 ＊．ｌｏｇ ファイルを  開く ...."
                                    : "　のＲＴＣＬ 新 ＊．ｌｏｇ ファイルを  開く ....";
}

// The choice and in_name are set first because check_rcvd_log reads both from st.input. `taken`
// turns true only after the display and the analysis have succeeded.
RtclTextOpen rtcl_text_open(AppState& st, const std::filesystem::path& chosen, RtclGeneration g) {
    InputDescription& in = st.input;
    const InputDescription before = in;
    // The input as it was, keeping what the generation test recorded.
    auto restore = [&] {
        // Saved before the assignment below overwrites them. After a refusal the caller can
        // therefore still see the mismatch flag and the chosen generation.
        const std::string choice = in.rtcl_layout_choice;
        const int mismatch = in.rtcl_layout_mismatch;
        in = before;
        in.rtcl_layout_choice = choice;
        in.rtcl_layout_mismatch = mismatch;
    };

    RtclTextOpen r;
    in.rtcl_layout_choice = rtcl_generation_text(g);
    in.in_name = chosen;
    in.in_name_save = chosen;
    st.trace.line("入力ファイル ：" + path_text(chosen));
    try {
        check_rcvd_log(st);
        // Skipped when the first test already showed its box, so the user gets one message for one
        // file.
        if (in.rtcl_layout_mismatch != 1) {
            // A file without one contact record of the chosen generation (an empty file,
            // another kind of file) is refused like a log of the other generation.
            std::optional<MappedFile> file;
            map_log_file(file, chosen);
            if (!rtcl_has_contact_record(file->text(), g)) disp_msg_not_rtcl(st, g);
        }
        if (in.rtcl_layout_mismatch == 1) {
            restore();
            return r;
        }
        // Set before Disp_in_name, because the derived output names depend on the file type.
        in.f_type = "log";
        r.shown = Disp_in_name(st);
        r.labels = g == RtclGeneration::Old ? check_rcvd_log_old(st) : check_rcvd_log_new(st);
    } catch (...) {
        // An unreadable file or a failed analysis puts the previous input back before the error
        // travels on.
        restore();
        throw;
    }
    r.taken = true;
    return r;
}

}  // namespace wavecart
