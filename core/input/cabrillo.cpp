/*
 * Checks, counts and converts Cabrillo logs. FileOpen_cbr_check accepts a file by its first line
 * and records it in st.input; henkan_cbr_2_t reads the file named there afresh and passes each
 * parsed contact to a Zlog1Writer. Both count through count_in_name_cbr, which answers 0 unless
 * f_type is "cbr", so the opener sets that field before it counts.
 */
#include "core/input/cabrillo.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/input/cabrillo_line.h"
#include "core/input/log_file.h"
#include "core/frame/text_lines.h"
#include "core/input/zlog1.h"

namespace wavecart {

namespace {

constexpr std::string_view kStartOfLog = "START-OF-LOG:";

// The whole log; an InputError when it cannot be read.
std::string read_log(const std::filesystem::path& path) {
    try {
        return read_whole_file(path);
    } catch (const std::filesystem::filesystem_error& e) {
        throw unreadable_log(path, e.code().value());
    }
}

}  // namespace

std::string count_caption(long count) { return std::to_string(count) + " 件"; }

long count_in_name_cbr(AppState& st, std::string_view text) {
    st.trace.line("Private sub count_in_name_cbr()");
    if (st.input.f_type != "cbr") return 0;
    TextLines lines(text);
    std::string_view line;
    long n = 0;
    if (!lines.next(line)) return 0;  // line 1 is the START-OF-LOG: line
    // Only the tag is tested here, so an X-QSO: line counts, and so does a line that
    // parse_cabrillo_line later reports as Broken.
    while (lines.next(line))
        if (is_cabrillo_qso_line(line)) ++n;
    return n;
}

OpenCheck FileOpen_cbr_check(AppState& st, const std::filesystem::path& chosen) {
    OpenCheck r;
    std::string text;
    try {
        text = read_whole_file(chosen);
    } catch (const std::filesystem::filesystem_error&) {
        r.message = kAskForInputFile;
        return r;
    }
    TextLines lines(text);
    std::string_view first;
    lines.next(first);
    if (first.find(kStartOfLog) == std::string_view::npos) {
        r.outcome = OpenCheck::WrongFormat;
        r.message = kNotCabrilloText;
        st.input.in_name = std::filesystem::path(r.message);
        return r;
    }
    st.input.in_name = chosen;
    st.input.in_name_save = chosen;
    st.input.f_type = "cbr";
    st.input.cbr_txt_flag = true;
    r.outcome = OpenCheck::Passed;
    r.count = count_in_name_cbr(st, text);
    r.count_caption = count_caption(r.count);
    return r;
}

ReadResult henkan_cbr_2_t(AppState& st) {
    st.trace.line("Private sub henkan_cbr_2_t()");
    const std::filesystem::path path = st.input.in_name;
    const std::string text = read_log(path);
    const long nj_rec = count_in_name_cbr(st, text);

    Zlog1Writer out(st, operator_filter(st));
    // Anything but "0" turns the option on, an empty setting included.
    const bool freq_option = st.settings.Check17 != "0";
    ReadResult result;
    st.counters.rec_cnt = 0;
    st.ui.progress_range(nj_rec + 1);

    TextLines lines(text);
    std::string_view line;
    lines.next(line);  // line 1, START-OF-LOG:
    // q and c are reused for every contact, so each field set in the loop must be set or cleared
    // each time, or the previous contact's value would stay.
    CabrilloQso q;
    std::string reason;
    Contact c;
    while (lines.next(line)) {
        switch (parse_cabrillo_line(line, q, reason)) {
        case CabrilloLine::NotContact:
            continue;
        case CabrilloLine::Broken:
            // The throw leaves before out.commit(), so one broken contact line gives up the whole
            // conversion.
            throw InputError(path_text(path), lines.number(), reason);
        case CabrilloLine::Contact:
            break;
        }
        c.YYYY = q.year;
        c.qso_month = q.month;
        c.qso_day = q.day;
        c.qso_time = q.time;
        c.qso_call = q.rcvd_call;
        c.qso_his = q.sent_rst;
        c.qso_my = q.rcvd_rst;
        // For the frequency field "7012" the option gives " 7.012"; without it the band is "7".
        c.qso_band = freq_option ? cabrillo_freq_band(q.freq) : q.band;
        c.qso_mode = cabrillo_mode(q.mode);
        c.qso_op.clear();  // a Cabrillo line names no operator
        c.qso_memo.clear();
        c.qso_freq.clear();
        c.qso_rcvd = q.rcvd_exch;
        ++result.contacts;
        // A contact the writer turns down still counts in contacts and still moves the progress
        // on.
        if (out.write(c)) ++result.written;
        st.ui.progress(st.counters.rec_cnt);
        ++st.counters.rec_cnt;
    }
    out.commit();
    // c holds the last contact parsed, even one the writer turned down. Without contacts the
    // setting keeps its value.
    if (result.contacts > 0) st.settings.YYYY = c.YYYY;  // the contest year of the last contact
    st.ui.progress(0);
    return result;
}

}  // namespace wavecart
