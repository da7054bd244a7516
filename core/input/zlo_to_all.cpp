/*
 * Turns a zLog binary log into an ALL text file in one pass: make_z2a reads the records through
 * ZloFile, zlo_all_record maps each to the column texts, and format_all_line lays out the line. No
 * operator filter applies here. Year, flag and final status are set only after the output is
 * committed.
 */
#include "core/input/zlo_to_all.h"

#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"

namespace wavecart {

AllRecord zlo_all_record(const ZloQso& q, const ZloWhen& when) {
    AllRecord r;
    r.date = when.date;
    r.time = when.time;
    r.call = q.call;
    r.rst_sent = std::to_string(q.rst_sent);
    r.sent = q.sent;
    r.rst_rcvd = std::to_string(q.rst_rcvd);
    r.rcvd = q.rcvd;
    // A multiplier text is shown only when its flag is exactly 1; otherwise the column stays empty
    // even if the record holds a text.
    if (q.mult1_flag == 1) r.mult1 = q.mult1;
    if (q.mult2_flag == 1) r.mult2 = q.mult2;
    if (const char* band = zlo_band_text(q.band)) r.band = band;
    if (const char* mode = zlo_mode_text(q.mode)) r.mode = mode;
    r.points = std::to_string(q.points);
    const std::string_view op = TrimAtNull(q.op);
    // Operator "OP1" with memo "TEST" gives "%%OP1%%TEST"; without an operator the memo stands
    // alone, without marks.
    if (!op.empty()) r.memo = "%%" + std::string(op) + "%%";
    r.memo += TrimAtNull(q.memo);
    return r;
}

Z2aResult make_z2a(AppState& st) {
    st.trace.line("Private sub mnuMake_z2a_Click()");
    st.ui.status("", 0);
    Z2aResult result;
    ZloFile f(st.input.in_name);
    AtomicFile out(st.input.out_name_z2a);
    std::string line(kAllBanner);
    line += "\r\n";
    out.write(line);
    ZloQso q;
    std::string last_year;
    while (f.next(q)) {
        const long number = f.record_number();
        const auto when = ole_date_text(q.when);
        if (!when) throw InputError(path_text(f.path()), number, "日付と時刻が読めません。");
        // Called only for the trace line about an unknown code; the texts returned are not needed,
        // as zlo_all_record looks them up itself.
        zlo_band_or_trace(st, q, number);
        zlo_mode_or_trace(st, q, number);
        last_year.assign(when->date, 0, 4);
        line = format_all_line(zlo_all_record(q, *when));
        line += "\r\n";
        out.write(line);
        ++result.lines;
    }
    if (f.size().partial_bytes > 0) {
        std::string text = zlo_partial_record_text(st.input.in_name, f.size().partial_bytes);
        st.trace.line(text);
        result.warnings.push_back(std::move(text));
    }
    out.commit();
    if (!last_year.empty()) st.settings.YYYY = last_year;
    st.main.z2a_made_flag = st.input.f_type == "zlo" ? 1 : 0;
    st.ui.status("　z2a ﾌｧｲﾙ  作 成 終 了", 9);
    return result;
}

}  // namespace wavecart
