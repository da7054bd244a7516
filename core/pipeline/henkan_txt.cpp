#include "core/pipeline/henkan_txt.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/frame/text_lines.h"
#include "core/input/rtcl_text.h"
#include "core/pipeline/country_split.h"
#include "core/pipeline/henkan_rules.h"
#include "core/pipeline/time_zone.h"
#include "core/pipeline/work_records.h"
#include "core/pipeline/worked_before.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>

namespace wavecart {

namespace fs = std::filesystem;
using namespace henkan;

namespace {

// The last 4 characters of four blanks followed by the number.
std::string right4(long n) {
    const std::string s = "    " + std::to_string(n);
    return s.substr(s.size() - 4);
}

// The number of lines the line reader gives for a text: its line ends (CR LF, LF or CR
// each count once) and a last line without one.
long line_count(std::string_view text) {
    if (text.empty()) return 0;
    const auto lf = std::count(text.begin(), text.end(), '\n');
    auto ends = lf + std::count(text.begin(), text.end(), '\r');
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1))
        if (cr + 1 < text.size() && text[cr + 1] == '\n') --ends;  // CR LF is one line end
    const char last = text.back();
    return static_cast<long>(ends) + (last == '\n' || last == '\r' ? 0 : 1);
}

// Everything the conversion derives for one contact; a fresh one for every contact, so
// no value of a contact can reach the next.
struct ContactValues {
    std::string qso_call, mode, rcvd, rcvd_wk, memo, base_full, base6;
    std::string mng_file_text, mng_via, qso_route, qso_qsl;
    std::string name, code, qth, gl, date, time, zone, ardx_name, iota_no, calls, rst_r;
    ContactRemarks rmks;
    FinalRemarks fin;
};

}  // namespace

int mng_interval_seconds(const std::string& GetMng_Interval) {
    const double v = Val(GetMng_Interval);
    if (!(v >= 1)) return 1;
    if (v >= 10) return 10;
    return static_cast<int>(v);
}

void wait_with_events(Ui& ui, int seconds, const std::function<std::chrono::steady_clock::time_point()>& clock) {
    const auto until = clock() + std::chrono::seconds(seconds);
    do {
        ui.do_events();
        if (clock() >= until) break;
        // A short slice between two yields keeps the processor free; the window still
        // answers within it.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (clock() < until);
}

void Henkan_txt(AppState& st, const ConvertOptions& opt, HenkanTables& tables, HenkanIo& io) {
    st.trace.line("Private sub Henkan_txt()");
    const Settings& s = opt.settings;
    Ui& ui = st.ui;
    const InputDescription& in = st.input;
    const bool zlo = in.f_type == "zlo";
    int rcvd_zone_flag = opt.rcvd_zone_flag;
    if (opt.on(&Settings::Check6)) rcvd_zone_flag = 1;

    const std::string caption = path_text(in.out_name_ham_n) + "  に変換中";
    ui.do_events();
    ui.status(caption, 2);

    const fs::path zlog2 = opt.drive_path / "zlog_2.txt";
    const fs::path sort_in = opt.drive_path / "Sort-in.csv";
    const fs::path ham0 = in.out_name_ham0;
    const std::string zlog2_name = path_text(zlog2);

    MappedFile file(zlog2);
    const long lines_count = line_count(file.text());
    const long nj_rec = lines_count + 1;  // the line counter's count
    ui.progress_range(nj_rec + 2);

    // The masters; a missing name or QTH master while its option is on has shown its
    // message: the Convert stops, and the previous outputs stay as they were.
    if (!load_masters_for_convert(st, tables.masters)) throw ConvertStopped("name or QTH master missing");
    st.mng_mas_loaded = tables.masters.mng_mas_loaded;
    const bool use_name = opt.on(&Settings::Check15) && s.name_mas_use_flag == 1 && tables.masters.name_mas_loaded;
    const bool use_qth = opt.on(&Settings::Check29) && s.qth_mas_use_flag == 1 && tables.masters.qth_mas_loaded;
    ui.status(caption, 2);

    const int Option04 = opt.member(&Settings::Option04);
    const bool worked_test = Option04 > 0;
    WorkedBeforeTable worked;
    if (worked_test) worked = sum_bak_4_bas_p(st, worked_before_master_path(opt.temp_path, Option04));
    st.trace.line("   Private sub Henkan_txt() ___ Do  読み込み");

    const bool Check04 = opt.on(&Settings::Check04), Check05 = opt.on(&Settings::Check05);
    const bool Check10 = opt.on(&Settings::Check10), Check09 = opt.on(&Settings::Check09);
    const bool Check18 = opt.on(&Settings::Check18), Check22 = opt.on(&Settings::Check22);
    const bool Check25 = opt.on(&Settings::Check25), Check26 = opt.on(&Settings::Check26);
    const bool Check27 = opt.on(&Settings::Check27), Check28 = opt.on(&Settings::Check28);
    const bool Check6 = opt.on(&Settings::Check6), Check12 = opt.on(&Settings::Check12);
    const bool Check5 = opt.on(&Settings::Check5);
    const int Option10 = opt.member(&Settings::Option10);
    const int Option7 = opt.member(&Settings::Option7);
    const std::string letter = opt.member(&Settings::Option2) == 1 ? "J" : "U";
    const int interval = mng_interval_seconds(s.GetMng_Interval);
    const std::string& QSL_Q = opt.QSL_Q;
    const std::string& QSL_S = opt.QSL_S;
    const RemarksLayout& rl = opt.rmks;
    const bool zone_placed = rl.placed("Zone");
    const bool state_placed = rl.placed(SJ("州名"));
    const bool iota_placed = rl.placed("IOTA");
    const std::string file_name = in.in_name.filename().string();
    const std::string cont_name_h = zlo ? in.cont_name_h : std::string();
    const bool zone_cleared = !Check12 && zone_cleared_for(file_name, zlo, cont_name_h);
    const bool iota_input = upper_cp932(file_name).find("IOTA") != std::string::npos || cont_name_h == "IOTA Contest";

    const std::string Option05 = s.Option05;
    const MasterTables& masters = tables.masters;
    const RemarksBuilder builder(rl, opt.on(&Settings::Check1));
    const int Option3 = opt.member(&Settings::Option3);
    const ProvLookupOptions prov_options{opt.Check13, Option3 == 0 ? 1 : Option3 == 1 ? 2 : 0, opt.prov_prefix};

    // The web look-up step runs only when a look-up can fetch. Without the service's address
    // it is skipped: the screen says so once, here, not once per contact.
    const bool web_fetches = Check18 && io.web && io.web->fetches();
    if (Check18 && io.web && !web_fetches) io.web->look_ups_unavailable();

    // One contact, in the order of the steps: later steps read what earlier ones set.
    auto convert_contact = [&](const Zlog2Record& r, ContactValues& c, const ContactPlace& where) {
        c.qso_call = std::string(Trim(r.qso_call2));
        // The user's mode table first, then the aliases; the final pass sees the result.
        c.mode = normalise_mode(apply_mode_table(r.qso_mode, s.mode));
        c.rcvd = r.qso_rcvd;
        c.rcvd_wk = c.rcvd;
        c.memo = cut_qtc(r.qso_memo);
        c.base_full = r.qso_base_call;
        c.base6 = base_call6(c.base_full);

        bool hit = false;
        if (worked_test)
            hit = find_worked_call(worked, c.qso_call, make_band_mode_key(r.qso_band_freq, c.mode), Check04,
                                   Check05) == 1;
        c.qso_route = hit ? "N" : "";
        if (Check10 && ja_club_chk(c.base6, c.base_full)) c.qso_route = "N";
        if (Check09 && no_qsl_cty_1(st.trace, tables.no_qsl, r.qso_dxcc)) c.qso_route = "N";

        // The manager: from the master, from the web, or both.
        const std::string_view mng_master = masters.mng.find(c.qso_call);
        c.mng_file_text = mng_master.find('@') == std::string_view::npos ? std::string(mng_master)
                                                                         : replace_cp932(mng_master, "@", "");
        if (!Check18) {
            c.mng_via = "@" + c.mng_file_text;
        } else if (!Check22 && c.qso_route == "N") {
            c.mng_via.clear();
        } else {
            std::string mng_web;
            if (io.web) {
                MngWebAnswer a;
                if (web_fetches) {
                    ui.do_events();
                    // The pause spares the service.
                    wait_with_events(ui, interval, io.clock);
                    a = io.web->get_mng_web(c.qso_call, c.mng_file_text);
                } else {
                    // No look-up can be made: the contact counts as not looked up, and
                    // nothing is shown or yielded for it.
                    a = io.web->not_looked_up(c.qso_call, c.mng_file_text);
                }
                if (a.failed)
                    ++io.mng_web_failed;
                else
                    mng_web = std::move(a.manager);
                if (io.mng_rslt) *io.mng_rslt += a.result_block;
            }
            if (Option10 == 1)
                c.mng_via = "@" + (Trim(c.mng_file_text).empty() ? mng_web : c.mng_file_text);
            else if (Option10 == 2)
                c.mng_via = "@" + (Trim(mng_web).empty() ? c.mng_file_text : mng_web);
            else
                c.mng_via = "@" + mng_web;
        }
        apply_manager_text_rules(c.mng_via, c.qso_route, c.base6);
        decide_route(hit, opt.Check9, QSL_Q, c.mng_via, c.qso_route);
        c.base6 = std::string(Trim(c.base6));
        c.qso_qsl = qsl_field(c.qso_route, QSL_Q, QSL_S);

        // Name and QTH from the masters.
        if (use_name)
            if (const PersonEntry* e = masters.name.find_base_call(c.base6)) c.name = e->name;
        c.code = r.code;
        c.qth = r.qth;
        if (use_qth) {
            // A call without "/" keeps none when "/QRPP" and "/QRP" are taken out.
            const bool portable =
                c.qso_call.find('/') != std::string::npos &&
                replace_cp932(replace_cp932(upper_cp932(c.qso_call), "/QRPP", ""), "/QRP", "").find('/') !=
                    std::string::npos;
            if (!portable) {
                if (const PersonEntry* h = masters.qth.find_base_call(c.base6)) {
                    if (Check25) c.code = h->code;
                    if (Check27) c.name = h->name;
                    if (Check26) c.gl = h->fifth;
                    if (Check28) c.qth = h->qth;
                }
            }
        }
        // Time zone.
        c.date = r.qso_date6;
        c.time = r.qso_time + letter;
        time_zone_convert(Option05, c.qso_call, c.date, c.time, where);
        // Zone.
        if (zone_placed && Check6 && (!zlo || rcvd_zone_flag == 1) && !zone_cleared)
            c.zone = zone_value(c.rcvd, zlo, Option7, opt.zone_prefix);
        // State name of an ARRL DX exchange.
        c.ardx_name = r.state_name;
        if (state_placed && (c.code == "784A" || c.code == "758A" || c.code == "667A"))
            c.ardx_name = ardx_lookup(tables.entity.ardx, c.rcvd);
        // IOTA.
        if (iota_input && iota_placed && (!zlo || opt.rcvd_iota_flag == 1))
            c.iota_no = iota_chk(st.trace, c.rcvd, c.rcvd_wk);
        // "Calls" and the calls in the manager text.
        c.calls = calls_value(c.qso_call);
        if (!Trim(c.calls).empty() && c.mng_via.find(c.calls) != std::string::npos) {
            c.mng_via = replace_cp932(c.mng_via, c.calls, "");
            c.qso_route = QSL_Q;
            c.qso_qsl = qsl_field(c.qso_route, QSL_Q, QSL_S);  // route and QSL field agree
        }
        // Remarks columns and the MNG text.
        {
            // The contact's own values are not read again after this.
            const RmksItemValues v{std::move(c.mng_via), r.dx_item,        std::move(c.calls),
                                   cont_name_h,          std::move(c.memo), r.qso_op,
                                   std::move(c.iota_no), std::move(c.zone), std::move(c.ardx_name),
                                   Check5,               std::move(c.rcvd_wk), opt.Rmks1_comment,
                                   opt.Rmks2_comment};
            c.rmks = builder.build(v);
        }
        c.mng_via.clear();
        c.rst_r = std::string(Trim(left_chars(r.qso_my, 3)));
        // Maritime mobile.
        const std::string port2 = left_chars(r.qso_port, 2);
        if (port2 == "M " || port2 == "MM") {
            c.code.clear();
            c.qth = port2;
        }
        // Province.
        if (Check5 && !Trim(c.rcvd).empty()) get_prov_mas(tables.provinces, c.rcvd, prov_options, c.rmks);
        c.fin = builder.finish(c.rmks, c.qso_qsl[0] == 'N' || c.qso_route == "N", r.dx_item);
    };

    SortRecordWriter sort_w(sort_in);
    WorkRecordWriter ham_w(ham0, WorkLayout::WithVariants);
    long counter = 0;
    TextLines lines(file.text());
    std::string_view line;
    std::vector<std::string> items;  // one line's values, their storage kept from line to line
    // The line after the contact being converted is read ahead, and what its look-ups will
    // read is fetched while the contact is converted. A broken line stops the Convert only
    // when its turn comes, after every contact before it.
    Zlog2Record next;
    long next_number = 0;
    size_t next_items = 0;
    auto read_next = [&] {
        if (!lines.next(line)) return false;
        parse_record(line, items);
        next_number = lines.number();
        next_items = items.size();
        if (next_items == Zlog2Record::kItems) {
            next = Zlog2Record::from_values(items);
            const std::string_view call = Trim(next.qso_call2);
            if (worked_test) prefetch_worked_call(worked, call);
            masters.mng.prefetch(call);
            if (use_name) masters.name.prefetch_base_call(next.qso_base_call);
            if (use_qth) masters.qth.prefetch_base_call(next.qso_base_call);
        }
        return true;
    };
    try {
        for (bool more = read_next(); more;) {
            // A line with another number of items is broken: the Convert stops.
            if (next_items != Zlog2Record::kItems)
                throw InputError(zlog2_name, next_number,
                                 "項目の数が " + std::to_string(next_items) + " です (19 のはず)");
            Zlog2Record r = std::move(next);
            const long number = next_number;
            more = read_next();
            ContactValues c;
            convert_contact(r, c, {zlog2_name, number});
            // The work record first, from copies; the sort record then takes the values.
            WorkRecord wr{r.qso_base_call, r.qso_port, date_form(c.date), time_form(c.time), r.qso_his, c.rst_r,
                          r.qso_band_freq, c.mode, c.code, c.gl, std::move(c.qso_qsl), c.name, c.qth, c.fin.rmks1,
                          c.fin.rmks2, c.fin.variant1, c.fin.variant2, c.fin.variant3, c.fin.variant4, c.qso_call};
            ham_w.write(wr);
            SortRecord sr{std::move(r.qso_base_call), std::move(r.qso_port), std::move(c.code),
                          std::move(r.qso_band_freq), std::move(c.mode), std::move(c.name), std::move(c.qso_route),
                          std::move(c.gl), std::move(c.date), std::move(c.time), std::move(r.qso_his),
                          std::move(c.rst_r), std::move(c.qth), std::move(c.fin.rmks1), std::move(c.fin.rmks2),
                          std::move(c.rmks.mng_text), std::move(c.fin.variant1), std::move(c.fin.variant2),
                          std::move(c.fin.variant3), std::move(c.fin.variant4), std::move(c.qso_call)};
            sort_w.write(sr);

            ui.progress(counter);
            ++counter;
            if (io.show_count) io.show_count(right4(counter) + " / " + right4(nj_rec - 1));
        }
    } catch (const InputError&) {
        // No sort or work record of this run, nor one of an earlier run, is left for the
        // later passes.
        std::error_code ec;
        fs::remove(sort_in, ec);
        fs::remove(ham0, ec);
        throw;
    }
    sort_w.commit();
    ham_w.commit();
    ui.progress(0);
}

}  // namespace wavecart
