/*
 * Converts contacts into the TXT and ALL line formats of zLog, from RTCL text logs and from the
 * 23-item work files of version 4 logs. Each source has functions that map one item list to a
 * TxtRecord or AllRecord, and driver functions that write a header, format every contact and
 * commit the output at the end. The text drivers read the log itself; the version 4 drivers need a
 * work file written beforehand. Output paths are stored in st.input, and an exception during the
 * conversion skips the commit.
 */
#include "core/input/rtcl_zlog.h"

#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/input/log_file.h"
#include "core/input/output_names.h"
#include "core/input/rcvd_analysis.h"
#include "core/input/rtcl_v4.h"
#include "core/input/zlog_text.h"

#include <functional>
#include <tuple>

namespace wavecart {

namespace {

std::string remove_all(std::string_view s, std::string_view what) { return replace_cp932(s, what, ""); }

// The kHz digits of a frequency as the memo column carries them: a leading "0" dropped,
// in parentheses; nothing when no digit is left.
std::string khz_memo(std::string f) {
    // Drops a single zero: "07025" becomes "(7025)", and "0" leaves nothing, so the memo stays
    // empty instead of showing "()".
    if (!f.empty() && f[0] == '0') f.erase(0, 1);
    return f.empty() ? "" : "(" + f + ")";
}

// The RST and the number of a report "RST-number" for the TXT columns, from its first 8
// characters: the RST before the first "-", the number after it without any "-". A report
// without "-" gives its first 3 characters as the RST and the rest as the number.
std::pair<std::string, std::string> split_report(std::string_view report) {
    // "599-12-3" gives "599" and "123": the first dash divides, later ones vanish.
    const std::string r = left_chars(report, 8);
    const size_t dash = find_cp932(r, "-");
    if (dash == std::string::npos) {
        const std::string rst = left_chars(r, 3);
        // The RST is three characters but may be more than three bytes, so the rest starts at its
        // byte size. "599001" gives "599" and "001".
        return {rst, r.substr(rst.size())};
    }
    return {r.substr(0, dash), remove_all(r.substr(dash + 1), "-")};
}

// The fields of an RTCL text contact, by generation.
struct TextContact {
    std::string date_item;  // the date (old) or date and time (new) item
    std::string time_hhmm;
    std::string time_all;  // "hh:mm"
    std::string call, sent, rcvd, band, mode, points;
};

// Brings both item layouts into one set of fields so that the TXT and ALL builders need not know
// the item positions. The old layout has date and time apart and no mode item read here, so its
// mode is fixed; the new one has both in item 1 and shifts the following items down by one. at()
// throws if a line has too few items.
TextContact text_contact(const std::vector<std::string>& it, RtclGeneration g) {
    TextContact c;
    c.date_item = it.at(1);
    if (g == RtclGeneration::Old) {
        c.time_hhmm = std::string(Trim(remove_all(it.at(2), ":")));
        c.time_all = it.at(2);
        c.call = it.at(3);
        c.sent = it.at(4);
        c.rcvd = it.at(5);
        c.band = it.at(6);
        c.points = it.at(7);
        c.mode = "RTY";
    } else {
        // Positions count from 1: in "2023-03-15 18:00" the five bytes from 12 on are "18:00",
        // which gives the time with and without its colon.
        const std::string t(Trim(MidB_ansi(it.at(1), 12, 5)));
        c.time_hhmm = remove_all(t, ":");
        c.time_all = t;
        c.call = it.at(2);
        c.sent = it.at(3);
        c.rcvd = it.at(4);
        c.band = it.at(5);
        c.points = it.at(6);
        c.mode = rtcl_new_mode(it.at(11));
    }
    return c;
}

// Reads the items of every line of a work file, 23 a line.
void read_work_file(const fs::path& work, const std::function<void(const std::vector<std::string>&)>& each) {
    std::optional<MappedFile> file;
    map_log_file(file, work);
    const std::string_view text = file->text();
    RecordReader reader(text);
    std::vector<std::string> items;
    while (reader.next(items)) {
        // An empty line reads as one empty item; it is passed over without an error.
        if (items.size() == 1 && items[0].empty()) continue;
        // Checked once here, so the functions called for each line can use any index from 0 to 22.
        if (items.size() != 23)
            throw InputError(path_text(work), reader.line_number(),
                             "項目の数が " + std::to_string(items.size()) + " です（23 項目のはずです）。");
        each(items);
    }
}

void write_line(AtomicFile& out, std::string_view line) {
    out.write(line);
    out.write("\r\n");
}

std::string trimmed(std::string_view s) { return std::string(Trim(s)); }

// The first `n` bytes of the trimmed text, never splitting a double-byte character.
std::string cut(std::string_view s, long n) { return MidB_ansi(Trim(s), 1, n); }

// The points of a work-file line: 0 for a duplicate.
std::string v4_points(const std::vector<std::string>& it) { return it.at(20) == "-DUPE- " ? "0" : trimmed(it.at(16)); }

}  // namespace

// ---- RTCL text logs ----

std::string rtcl_text_zlog_memo(const std::vector<std::string>& it, RtclGeneration g) {
    if (g == RtclGeneration::Old) {
        const std::string& memo = it.at(11);
        if (!contains_cp932(memo, "[FRQ")) return "";
        // From "[FRQ07025]" the first 10 characters lose the tag, leaving "07025]"; the first 5 of
        // these are "07025", and the memo becomes "(7025)".
        return khz_memo(left_chars(Trim(remove_all(left_chars(memo, 10), "[FRQ")), 5));
    }
    const std::string& freq = it.at(12);
    if (Trim(freq).empty()) return "";
    // Five characters keep the whole kilohertz: "14085.5" gives "(14085)".
    return khz_memo(std::string(Trim(left_chars(freq, 5))));
}

TxtRecord rtcl_text_txt_record(const std::vector<std::string>& it, RtclGeneration g) {
    const TextContact c = text_contact(it, g);
    TxtRecord r;
    // In a date such as "2023-03-15" the month is at position 6 and the day at 9. Both layouts are
    // read this way, as the new one merely has the time after the date.
    r.month = trimmed(MidB_ansi(c.date_item, 6, 2));
    r.day = trimmed(MidB_ansi(c.date_item, 9, 2));
    r.time = c.time_hhmm;
    r.call = c.call;
    std::tie(r.rst_sent, r.sent) = split_report(c.sent);
    std::tie(r.rst_rcvd, r.rcvd) = split_report(c.rcvd);
    r.band = c.band;
    r.mode = c.mode;
    r.points = c.points;
    r.memo = rtcl_text_zlog_memo(it, g);
    return r;
}

AllRecord rtcl_text_all_record(const std::vector<std::string>& it, RtclGeneration g) {
    const TextContact c = text_contact(it, g);
    AllRecord r;
    // The new layout's item also holds the time, so it is cut to 10 characters first; "2023-03-15
    // 18:00" becomes "2023/03/15".
    r.date = replace_cp932(g == RtclGeneration::Old ? c.date_item : left_chars(c.date_item, 10), "-", "/");
    r.time = c.time_all;
    r.call = c.call;
    // Both reports are written as 599 whatever the log holds, unlike the TXT record, which takes
    // the RST from split_report.
    r.rst_sent = "599";
    r.sent = rtcl_exchange(c.sent);
    r.rst_rcvd = "599";
    r.rcvd = rtcl_exchange(c.rcvd);
    r.band = c.band;
    r.mode = c.mode;
    r.points = c.points;
    r.memo = rtcl_text_zlog_memo(it, g);
    return r;
}

// Runs a whole text log through the builders in one pass, for either output kind. The returned
// count is of contacts and leaves out the header line.
long rtcl_text_to_zlog(AppState& st, RtclGeneration g, ZlogFileKind kind) {
    const bool txt = kind == ZlogFileKind::Txt;
    const fs::path& in = st.input.in_name;
    // A reference into st.input, so the assignment below also publishes the output path. It is set
    // before the conversion and remains set if that fails.
    fs::path& out_name = txt ? st.input.out_name_l2z_txt : st.input.out_name_l2z_all;
    out_name = replace_extension_with(in, txt ? "_l2z.txt" : "_l2z.all");
    st.ui.status(txt ? "  zLog の txt 形式に変換中" : "  zLog の all 形式に変換中", 2);

    std::optional<MappedFile> file;
    map_log_file(file, in);
    const std::string_view text = file->text();
    AtomicFile out(out_name);
    write_line(out, txt ? kTxtHeader : kAllBannerRtcl);
    long lines = 0;
    read_rtcl_items(text, g, path_text(in), [&](const std::vector<std::string>& items, long) {
        write_line(out, txt ? format_txt_line(rtcl_text_txt_record(items, g))
                            : format_all_line(rtcl_text_all_record(items, g)));
        ++lines;
    });
    // Comes after the last contact; an error raised while reading or formatting leaves the
    // function before this point.
    out.commit();
    st.ui.status(txt ? "  zLog の txt 形式に変換終了" : "  zLog の all 形式に変換終了", 9);
    return lines;
}

// ---- RTCL version 4 work files ----

std::string rtcl_v4_mode_text(std::string_view mode_item) {
    const std::string_view m = Trim(mode_item);
    if (m == "RTTY" || m == "RTY") return "RTTY";
    if (m == "PSK3" || m == "PSK31") return "PSK31";
    if (m == "PSK6" || m == "PSK63") return "PSK63";
    if (m == "USB" || m == "LSB" || m == "PH") return "SSB";
    if (m == "CW") return "CW";
    if (m == "FM") return "FM";
    return std::string(m);
}

// Builds operator, duplicate mark, kilohertz and comment in that order: "%%OP1%% -DUPE- (7025)
// test". The blank after the mark is part of the item. Blank items are left out, but the operator
// and comment go in untrimmed, and an unknown frequency leaves out its parentheses.
std::string rtcl_v4_memo(const std::vector<std::string>& it) {
    const std::string& khz = it.at(6);
    const std::string& dupe = it.at(20);
    const std::string& op = it.at(21);
    const std::string& comment = it.at(22);
    std::string memo = Trim(khz).empty() ? dupe : dupe + "(" + khz + ")";
    if (!Trim(op).empty()) memo = "%%" + op + "%% " + memo;
    if (!Trim(comment).empty()) memo += " " + comment;
    return memo;
}

TxtRecord rtcl_v4_txt_record(const std::vector<std::string>& it) {
    TxtRecord r;
    std::string month = MidB_ansi(it.at(2), 6, 2);
    // The month loses its leading zero while the day below keeps it: 2023/03/05 gives "3" and
    // "05".
    if (!month.empty() && month[0] == '0') month.erase(0, 1);
    r.month = month;
    r.day = MidB_ansi(it.at(2), 9, 2);
    // The work file has "hhmmss"; the seconds are dropped.
    r.time = MidB_ansi(it.at(3), 1, 4);
    r.call = it.at(9);
    r.rst_sent = it.at(10);
    r.sent = it.at(11);
    r.rst_rcvd = it.at(13);
    r.rcvd = it.at(14);
    r.mult = cut(it.at(17), 8);
    r.band = it.at(1);
    r.mode = rtcl_v4_mode_text(it.at(7));
    r.points = v4_points(it);
    r.memo = rtcl_v4_memo(it);
    return r;
}

AllRecord rtcl_v4_window_all_record(const std::vector<std::string>& it) {
    AllRecord r;
    r.date = it.at(2);
    // "180000" becomes "18:00".
    r.time = MidB_ansi(it.at(3), 1, 2) + ":" + MidB_ansi(it.at(3), 3, 2);
    r.call = it.at(9);
    r.rst_sent = it.at(10);
    r.sent = it.at(11);
    r.rst_rcvd = it.at(13);
    r.rcvd = cut(it.at(14), 7);  // a blank before the multiplier
    r.mult1 = cut(it.at(17), 5);
    r.mult2 = cut(it.at(18), 5);
    r.band = it.at(1);
    r.mode = rtcl_v4_mode_text(it.at(7));
    r.points = v4_points(it);
    r.memo = rtcl_v4_memo(it);
    return r;
}

// Starts from the window form and replaces the two exchange fields, adding the extra parts. The
// received one is joined before it is cut to 7 bytes, so "001" and "TOKYO" give "001TOKY"; cutting
// the parts singly could exceed the column.
AllRecord rtcl_v4_convert_all_record(const std::vector<std::string>& it) {
    AllRecord r = rtcl_v4_window_all_record(it);
    r.sent = trimmed(it.at(11)) + trimmed(it.at(12));
    r.rcvd = cut(trimmed(it.at(14)) + trimmed(it.at(15)), 7);
    return r;
}

// `work` must be a finished work file of the log `in_name`, which serves here only to form the
// output name.
std::filesystem::path make_rtcl_log_to_zlog_txt(AppState& st, const std::filesystem::path& in_name,
                                                const std::filesystem::path& work) {
    st.trace.line("Private sub make_rtcl_log_to_zlog_txt()");
    st.input.out_name_log2z_txt = replace_extension_with(in_name, "_log2z.txt");
    AtomicFile out(st.input.out_name_log2z_txt);
    write_line(out, kTxtHeader);
    read_work_file(work, [&](const std::vector<std::string>& it) { write_line(out, format_txt_line(rtcl_v4_txt_record(it))); });
    out.commit();
    return st.input.out_name_log2z_txt;
}

std::filesystem::path make_rtcl_log_to_zlog_all_window(AppState& st, const std::filesystem::path& in_name,
                                                       const std::filesystem::path& work) {
    st.trace.line("Private sub make_rtcl_log_to_zlog_all()");
    st.input.out_name_log2z_all = replace_extension_with(in_name, "_log2z.all");
    AtomicFile out(st.input.out_name_log2z_all);
    write_line(out, kAllBannerRtcl);
    read_work_file(work, [&](const std::vector<std::string>& it) {
        write_line(out, format_all_line(rtcl_v4_window_all_record(it)));
    });
    out.commit();
    return st.input.out_name_log2z_all;
}

// Writes the same lines to a working copy and to the user's ALL file. st.input.rtcl_tmp_name must
// name the work file made from the present in_name, and f_type must still match it, because a
// faulty line is traced back through the log itself.
long make_rtcl_log_to_zlog_all(AppState& st, CommitGroup* keep) {
    st.trace.line("Private sub make_rtcl_log_to_zlog_all()");
    st.input.out_name_log2a_all = replace_extension_with(st.input.in_name, "_log2a.all");
    AtomicFile work(st.drive_path / "zlog_01.txt");
    AtomicFile all(st.input.out_name_log2a_all);
    auto both = [&](std::string_view line) {
        write_line(work, line);
        write_line(all, line);
    };
    both(kAllBannerRtcl);
    long lines = 0;
    read_work_file(st.input.rtcl_tmp_name, [&](const std::vector<std::string>& it) {
        const std::string line = format_all_line(rtcl_v4_convert_all_record(it));
        // Counted before the test, so the number is already the 1-based line that
        // rtcl_v4_record_of_line expects.
        ++lines;
        // A line the ALL reader would refuse is refused here, where the record of the
        // user's log it came from is known, not later as a line of the work file.
        if (const std::string fault = zlog_line_fault(line, true); !fault.empty()) {
            const long record = rtcl_v4_record_of_line(st.input.in_name, rtcl_v4_form_of(st.input.f_type), lines);
            throw InputError(path_text(st.input.in_name), 0, std::to_string(record) + " 件目のレコード: " + fault);
        }
        both(line);
    });
    work.commit();
    // With a group given, the finished ALL file is moved into it instead of being committed here,
    // so its commit is left to the group; the working copy is committed in either case.
    if (keep)
        keep->add(std::move(all));
    else
        all.commit();
    return lines;
}

}  // namespace wavecart
