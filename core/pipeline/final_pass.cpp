#include "core/pipeline/final_pass.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/pipeline/logbook_record.h"
#include "core/pipeline/work_stream.h"

namespace wavecart {

namespace fs = std::filesystem;

namespace {

const std::string& mode_alias(const std::string& mode) {
    static const std::string kRtty = "RTTY", kSstv = "SSTV", kPsk31 = "PSK31", kPsk63 = "PSK63";
    if (mode == "RTY" || mode == "TTY" || mode == "RTT") return kRtty;
    if (mode == "STV" || mode == "SST") return kSstv;
    if (mode == "PSK" || mode == "PS3" || mode == "PS31" || mode == "PSK3") return kPsk31;
    if (mode == "PS6" || mode == "PS63" || mode == "PSK6") return kPsk63;
    return mode;
}

// "_h.csv"/"_c.csv": items 1 to 15 of the reduced record, in the work files' quoted form.
void append_intermediate(std::string& out, const WorkRecord& r) {
    const std::string_view v[] = {r.base_call, r.portable, r.date, r.time, r.rst_sent, r.rst_rcvd, r.band, r.mode,
                                  r.code,      r.gl,       r.qsl,  r.name, r.qth,      r.rmks1,    r.rmks2};
    append_record_views(out, v, std::size(v));
}

struct Pass {
    const FinalPassOptions& opt;
    std::string no_qsl_sent;  // No_QSL_moji followed by the sent mark
    std::string no_qsl_bare;  // No_QSL_moji followed by a blank

    explicit Pass(const FinalPassOptions& o)
        : opt(o), no_qsl_sent(o.No_QSL_moji + o.QSL_S), no_qsl_bare(o.No_QSL_moji + " ") {}

    // Applies the record rules to `r`; appends the intermediate record and the logbook record.
    void record(WorkRecord& r, std::string& inter, std::string& out) const {
        r.mode = mode_alias(r.mode);
        const bool utc = r.time.find('U') != std::string::npos;
        if (!opt.No_QSL_moji.empty() && no_qsl_sent != no_qsl_bare)
            r.qsl = replace_cp932(r.qsl, no_qsl_sent, no_qsl_bare);
        if (opt.DXCC_mas_txt_55_use == "Yes" && opt.get_dxcc_buro) {
            const std::string flag = opt.get_dxcc_buro(r.code);
            if ((r.qsl.empty() || r.qsl[0] != 'M') && (flag == "-" || flag == "X")) {
                r.qsl = opt.buro_QSL_moji;
                r.rmks1 += "no_Buro";
            }
        }
        if (opt.Check16 && Trim(r.band) == "1.9") r.band = "1.8";
        append_intermediate(inter, r);

        const std::string own = "@" + r.call + " ";
        if (!opt.calls_in_row1) r.rmks1 = replace_cp932(r.rmks1, own, " ");
        if (!opt.calls_in_row2) r.rmks2 = replace_cp932(r.rmks2, own, " ");
        r.rmks1 = replace_cp932(r.rmks1, "$DX", "");

        LogbookRecord l;
        l.Call = std::move(r.call);
        l.Date = std::move(r.date);
        l.Time = std::move(r.time);
        l.His = std::move(r.rst_sent);
        l.My = std::move(r.rst_rcvd);
        l.Freq = std::move(r.band);
        l.Mode = std::move(r.mode);
        l.Code = std::move(r.code);
        l.GL = std::move(r.gl);
        l.QSL = std::move(r.qsl);
        l.Name = std::move(r.name);
        l.QTH = std::move(r.qth);
        l.Rmks1 = std::move(r.rmks1);
        l.Rmks2 = std::move(r.rmks2);
        l.Flag = utc ? "8" : "0";
        append_logbook_record(out, l);
    }
};

}  // namespace

int64_t final_logbook_pass(ProgramContext& io, const FinalPassFiles& f, const FinalPassOptions& opt) {
    const Pass pass(opt);

    io.trace.line("    Open out_name_ham0 For Input As #f_i : " + path_text(f.out_name_ham0));
    std::string ham_inter, ham_out;
    std::error_code ec;
    const auto ham_size = fs::file_size(f.out_name_ham0, ec);
    if (!ec) {
        ham_inter.reserve(static_cast<size_t>(ham_size));
        ham_out.reserve(static_cast<size_t>(ham_size));
    }
    each_work_record(f.out_name_ham0, WorkLayout::Chosen, [&](WorkRecord& r) { pass.record(r, ham_inter, ham_out); });

    io.trace.line("    Open out_name_con0 For Input As #f_i : " + path_text(f.out_name_con0));
    int64_t named = 0;
    std::string con_inter, con_out;
    const auto con_size = fs::file_size(f.out_name_con0, ec);
    if (!ec) {
        con_inter.reserve(static_cast<size_t>(con_size));
        con_out.reserve(static_cast<size_t>(con_size));
    }
    each_work_record(f.out_name_con0, WorkLayout::Chosen, [&](WorkRecord& r) {
        if (!Trim(r.name).empty()) ++named;
        pass.record(r, con_inter, con_out);
    });

    // Both outputs are complete before either replaces the earlier file.
    AtomicFile ham_n(f.out_name_ham_n), con_n(f.out_name_con_n);
    ham_n.write(ham_out);
    con_n.write(con_out);
    write_file_atomic(f.out_name_ham, ham_inter);
    write_file_atomic(f.out_name_con, con_inter);
    ham_n.commit();
    con_n.commit();
    return named;
}

ResultCounts result_counts(const StationCounts& s, const NoQslCounts& m, int64_t name_rec_kazu) {
    ResultCounts c;
    c.shori_kazu = s.sort_rec_kazu;
    c.fuku_kazu = s.fuku_rec_kazu;
    c.tan_kazu = s.tan_rec_kazu;
    c.tan_fuku_kazu = c.fuku_kazu + c.tan_kazu;
    c.no_qsl_kazu = m.no_qsl_kazu;
    c.mng_kazu = m.mng_kazu;
    c.name_kazu = name_rec_kazu;
    return c;
}

ResultCounts closing_passes(ProgramContext& io, const FinalPassFiles& files, const fs::path& drive_path,
                            const ClosingOptions& opt, const StationCounts& stations) {
    const WorkCopies copies{files.out_name_con0, files.out_name_ham0, drive_path};
    if (opt.Check3) all_NJ_Chikan_full(io, copies, opt.QSL_Q, opt.final_pass.QSL_S);
    else if (opt.Check4) all_JN_Chikan_full(io, copies);
    const NoQslCounts marks = count_No_QSL_MNG(io, copies, opt.post);
    if (opt.final_pass.No_QSL_moji != "N") No_QSL_moji_ReWrite(io, copies, opt.final_pass.No_QSL_moji);
    io.trace.line("Private sub cmdStart_Click()---Ｖ５用に変換");
    const int64_t named = final_logbook_pass(io, files, opt.final_pass);
    return result_counts(stations, marks, named);
}

}  // namespace wavecart
