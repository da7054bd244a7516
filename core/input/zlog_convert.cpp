/*
 * Rewrites contact logs line by line into another text format, through three converters that share
 * one driver. Each converter stores its output name in the application state, then gives the
 * driver a first line and a callback that reads one input line into a record and appends the
 * formatted record to the driver's buffer. A refused line throws out of the callback before the
 * new file is committed or handed to a group, so a half-converted log never replaces an earlier
 * one.
 */
#include "core/input/zlog_convert.h"

#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/paths.h"
#include "core/input/cabrillo_line.h"
#include "core/input/log_file.h"
#include "core/input/output_names.h"
#include "core/frame/text_lines.h"
#include "core/input/zlog_text.h"

#include <optional>

namespace wavecart {

namespace {

// `start` is a 1-based byte column. Blanks go only after the cut, since trimming the line first
// would shift its columns.
std::string cut(std::string_view line, long start, long len) { return std::string(Trim(MidB_ansi(line, start, len))); }

std::string rest(std::string_view line, long start) { return std::string(Trim(MidB_ansi(line, start))); }

// Writes `out`: `first_line`, then each line of `in` that `convert` turns into a line
// (convert(line, line number, out) appends the line and returns true, or returns false for a
// line that holds no contact). With `skip_first` the input's own first line is dropped. The
// file replaces its earlier file at once, or with the group `keep` when one is given.
template <class Convert>
ConvertResult convert_file(AppState& st, const fs::path& in, const fs::path& out, std::string_view first_line,
                           bool skip_first, CommitGroup* keep, Convert convert) {
    ConvertResult r;
    r.output = out;
    std::optional<MappedFile> mapped;
    map_log_file(mapped, in);
    TextLines lines(mapped->text());
    AtomicFile file(out);
    std::string buf;
    buf.append(first_line);
    buf += "\r\n";
    std::string_view line;
    if (skip_first) lines.next(line);  // the input's own banner or header
    while (lines.next(line)) {
        // The blank test comes first, so no converter sees a blank line. A converter that returns
        // false must leave buf untouched, or its text would run into the next contact's line.
        if (is_blank_line(line) || !convert(line, lines.number(), buf)) continue;
        buf += "\r\n";
        ++r.contacts;
        if (buf.size() > (1 << 16)) {
            file.write(buf);
            buf.clear();
        }
    }
    // For a log without contacts this is the first line alone, so an output file is still made.
    file.write(buf);
    // The group takes ownership of the file, so r.output is not yet in place when the result is
    // returned.
    if (keep)
        keep->add(std::move(file));
    else
        file.commit();
    r.status = kConvertDone;
    st.ui.status(r.status, 9);
    return r;
}

}  // namespace

AllRecord txt_line_to_all(std::string_view line, std::string_view year) {
    // The normalised line: each column is the layout's column less one.
    const std::string wk = normalise_txt_line(line);
    AllRecord a;
    a.date = all_date(year, cut(wk, 1, 2), cut(wk, 5, 2));
    // The cut is already trimmed, so "0930" becomes "09:30", while a text under three characters
    // stays as it is.
    const std::string time = cut(wk, 8, 4);
    a.time = time.size() >= 3 ? time.substr(0, 2) + ":" + time.substr(time.size() - 2) : time;
    a.call = cut(wk, 13, 11);
    a.rst_sent = cut(wk, 24, 3);
    // This column is ten bytes wide in TXT but eight in ALL; format_all_line cuts the excess, so
    // "1234567890" ends as "12345678".
    a.sent = cut(wk, 27, 10);
    a.rst_rcvd = cut(wk, 37, 3);
    a.rcvd = cut(wk, 40, 8);
    a.mult1 = cut(wk, 48, 8);
    a.mult2 = "";
    a.band = cut(wk, 56, 6);
    a.mode = cut(wk, 64, 4);
    a.points = cut(wk, 68, 4);
    a.memo = rest(wk, 72);
    return a;
}

TxtRecord all_line_to_txt(std::string_view line) {
    TxtRecord t;
    const std::string date = cut(line, 1, 10);
    // Month and day are taken by position inside the date: "2024/05/03" gives "05" from byte 6 and
    // "03" from byte 9.
    t.month = MidB_ansi(date, 6, 2);
    t.day = MidB_ansi(date, 9, 2);
    t.time = replace_cp932(cut(line, 12, 5), ":", "");
    t.call = cut(line, 18, 13);
    t.rst_sent = cut(line, 31, 4);
    t.sent = cut(line, 35, 8);
    t.rst_rcvd = cut(line, 43, 4);
    t.rcvd = cut(line, 47, 8);
    // The second multiplier, in columns 61 to 66, is dropped because TXT has room for one. A "-"
    // passes through here and format_txt_line blanks it.
    t.mult = cut(line, 55, 6);
    t.band = cut(line, 67, 5);
    t.mode = cut(line, 72, 5);
    t.points = cut(line, 77, 3);
    t.memo = rest(line, 80);
    return t;
}

ConvertResult zlog_txt_2_zlog_all(AppState& st, CommitGroup* keep) {
    st.trace.line("Private sub zlog_txt_2_zlog_all()");
    const fs::path in = st.input.in_name;
    st.input.out_name_zt2a = replace_extension_with(in, "_zt2a.all");
    const std::string year(Trim(st.settings.YYYY));
    return convert_file(st, in, st.input.out_name_zt2a, kAllBanner, true, keep,
                        [&](std::string_view line, long number, std::string& out) {
                            // Must run before the conversion, which cuts columns without checking
                            // that the line reaches them.
                            check_zlog_line(line, false, in, number);
                            out += format_all_line(txt_line_to_all(line, year));
                            return true;
                        });
}

ConvertResult zlog_all_2_zlog_txt(AppState& st, CommitGroup* keep) {
    st.trace.line("Private sub zlog_all_2_zlog_txt()");
    const fs::path in = st.input.in_name;
    st.input.out_name_za2t = replace_extension_with(in, "_za2t.txt");
    return convert_file(st, in, st.input.out_name_za2t, kTxtHeader, true, keep,
                        [&](std::string_view line, long number, std::string& out) {
                            check_zlog_line(line, true, in, number);
                            out += format_txt_line(all_line_to_txt(line));
                            return true;
                        });
}

TxtRecord cabrillo_to_txt(const CabrilloQso& q) {
    TxtRecord t;
    // Trimmed first, because two_digits would turn " 5" into " 5" again instead of "05".
    t.month = two_digits(Trim(q.month));
    t.day = two_digits(Trim(q.day));
    t.time = q.time;
    t.call = q.rcvd_call;
    t.rst_sent = q.sent_rst;
    t.sent = q.sent_exch;
    t.rst_rcvd = q.rcvd_rst;
    t.rcvd = q.rcvd_exch;
    t.mult = q.rcvd_exch;  // the multiplier column holds the received exchange
    t.band = q.band;
    t.mode = cabrillo_mode(q.mode);
    return t;
}

ConvertResult cabrillo_2_zlog_txt(AppState& st, CommitGroup& keep) {
    st.trace.line("Private sub cabrillo_2_zlog_txt()");
    const fs::path in = st.input.in_name;
    st.input.out_name_za2t = replace_extension_with(in, "_cbr2zlogt.txt");
    CabrilloQso q;
    std::string reason;
    // No first line is dropped here: the parser sees every line that is not blank, so a contact on
    // the very first line is kept.
    return convert_file(st, in, st.input.out_name_za2t, kTxtHeader, false, &keep,
                        [&](std::string_view line, long number, std::string& out) {
                            switch (parse_cabrillo_line(line, q, reason)) {
                                case CabrilloLine::NotContact: return false;
                                case CabrilloLine::Broken: throw InputError(path_text(in), number, reason);
                                case CabrilloLine::Contact: break;
                            }
                            out += format_txt_line(cabrillo_to_txt(q));
                            return true;
                        });
}

}  // namespace wavecart
