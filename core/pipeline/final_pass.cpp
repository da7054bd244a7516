#include "core/pipeline/final_pass.h"

#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/frame/bytes.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/pipeline/logbook_record.h"
#include "core/pipeline/work_stream.h"

#include <optional>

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

namespace {

// The passes after the sort run over each work copy in one go: a copy is read once, each
// record goes through the swap, the post-pass, the No-QSL character and the final pass, and
// the copy, its intermediate file and its output file are written as the records come. The
// records, files, trace lines and screen calls are those of the passes run one after the
// other over the files, including when a copy cannot be read.
class ClosingRun {
public:
    ClosingRun(ProgramContext& io, const FinalPassFiles& files, const fs::path& drive_path, const ClosingOptions& opt)
        : io_(io), files_(files), drive_path_(drive_path), opt_(opt), pass_(opt.final_pass),
          moji_(opt.final_pass.No_QSL_moji != "N") {
        if (opt.Check3) swap_.emplace(false, opt.QSL_Q, opt.final_pass.QSL_S);
        else if (opt.Check4) swap_.emplace(true, "", "");
    }

    ResultCounts run(const StationCounts& stations, CommitGroup& keep) {
        if (opt_.Check3) {
            io_.trace.line("Private sub all_NJ_Chikan_full()_b_1  'No QSL はフルコールで行うに　レ点有りの時");
            io_.trace.line("     Private sub all_NJ_Chikan_full()_b_2");
            first(ham_);
            io_.trace.line("     Private sub all_NJ_Chikan_full()_b_3");
            io_.trace.line("Private sub all_NJ_Chikan_full()_b_4");
            second(con_, ham_);
        } else if (opt_.Check4) {
            io_.trace.line("Private sub all_JN_Chikan_full()_a_1  'No QSL はフルコールで行うに　レ点有りの時");
            io_.trace.line("Private sub all_JN_Chikan_full()_a_2");
            first(con_);
            io_.trace.line("Private sub all_JN_Chikan_full()_a_3");
            io_.trace.line("Private sub all_JN_Chikan_full()_a_4");
            io_.trace.line("Private sub all_JN_Chikan_full()_2");
            second(ham_, con_);
        } else {
            io_.trace.line("Private sub count_No_QSL_MNG()");
            first(con_);
            second(ham_, con_);
        }
        if (swap_) io_.trace.line("Private sub count_No_QSL_MNG()");
        io_.trace.line("Private sub count_No_QSL_MNG_2()");
        io_.ui.status("  No QSL and MNG 件数カウント中", kStatusGreen);
        io_.ui.do_events();
        if (moji_) {
            io_.trace.line("Private sub No_QSL_moji_ReWrite()");
            for (const Copy* c : {&ham_, &con_}) {
                io_.ui.progress_range(c->lines + 1);
                io_.trace.line(std::string("    Open ") + c->label + " For Input As #f_i :" + path_text(c->path));
                for (long n = 0; n < c->records; ++n) io_.ui.progress(n);
                io_.ui.progress(0);
            }
        }
        io_.trace.line("Private sub cmdStart_Click()---Ｖ５用に変換");
        io_.trace.line("    Open out_name_ham0 For Input As #f_i : " + path_text(files_.out_name_ham0));
        io_.trace.line("    Open out_name_con0 For Input As #f_i : " + path_text(files_.out_name_con0));
        // The copies as the last pass over them leaves them, then the final pass's files:
        // both outputs are complete before either replaces the earlier file.
        if (moji_) {
            ham_.sinks->copy.commit();
            con_.sinks->copy.commit();
        } else {
            con_.sinks->copy.commit();
            ham_.sinks->copy.commit();
        }
        ham_.sinks->inter.commit();
        con_.sinks->inter.commit();
        keep.add(ham_.sinks->out);
        keep.add(con_.sinks->out);
        return result_counts(stations, marks_, named_);
    }

private:
    // How far a copy's records go: the whole way, or (for a copy written before the other
    // copy failed to read) to the end of the swap or of the post-pass.
    enum class Upto { Swap, Reduce, All };

    struct Sinks {
        // The outputs last; the copy and the intermediate file are work files of the run.
        Sinks(const fs::path& c, const fs::path& i, const fs::path& o)
            : copy(c, Flush::RunWork), inter(i, Flush::RunWork), out(o) {}
        BufferedAtomicFile copy, inter, out;
    };

    struct Copy {
        Copy(const fs::path& p, const char* l, bool con, const fs::path& i, const fs::path& o, fs::path w)
            : path(p), label(l), is_con(con), inter(i), out(o), work_file(std::move(w)) {}
        const fs::path& path;
        const char* label;
        bool is_con;
        const fs::path& inter;
        const fs::path& out;
        const fs::path work_file;  // the swap's work file
        std::optional<MappedFile> text;
        std::optional<Sinks> sinks;
        long records = 0;
        long lines = 1;  // of the reduced copy
    };

    // The copy read first: where the swap takes its stations from, or "_c0.csv".
    void first(Copy& c) {
        read(c);
        if (swap_)
            each_work_record(c.text->text(), path_text(c.path), WorkLayout::WithVariants,
                             [&](WorkRecord& r) { swap_->collect(r); });
        records(c, Upto::All);
        if (swap_) gfDeleteFile(c.work_file);
    }

    // The other copy; when it cannot be read, `done` is written as the earlier passes
    // would have left it.
    void second(Copy& c, Copy& done) {
        try {
            read(c);
            records(c, Upto::All);
        } catch (...) {
            c.sinks.reset();
            done.sinks.reset();
            done.sinks.emplace(done.path, done.inter, done.out);
            records(done, swap_ ? Upto::Swap : Upto::Reduce);
            done.sinks->copy.commit();
            throw;
        }
        if (swap_) gfDeleteFile(c.work_file);
    }

    void read(Copy& c) {
        c.text.emplace(c.path);
        c.sinks.emplace(c.path, c.inter, c.out);
    }

    void records(Copy& c, Upto upto) {
        Sinks& s = *c.sinks;
        const bool collects = swap_ && swap_->collects_from_con() == c.is_con;
        each_work_record(c.text->text(), path_text(c.path), WorkLayout::WithVariants, [&](WorkRecord& r) {
            if (swap_) {
                if (collects) swap_->collect(r);
                swap_->apply(r, c.is_con);
            }
            if (upto == Upto::Swap) return add(s.copy, r, WorkLayout::WithVariants);
            reduce_record(r, c.is_con, opt_.post);
            if (upto == Upto::Reduce) return add(s.copy, r, WorkLayout::Chosen);
            if (!c.is_con) count_marks(marks_, r);
            ++c.records;
            if (moji_) {
                c.lines += lines_in(r);
                no_qsl_moji_record(r, opt_.final_pass.No_QSL_moji);
            }
            add(s.copy, r, WorkLayout::Chosen);
            if (c.is_con && !Trim(r.name).empty()) ++named_;
            pass_.record(r, s.inter.buffer(), s.out.buffer());
            s.inter.flush_if_full();
            s.out.flush_if_full();
        });
    }

    static void add(BufferedAtomicFile& f, const WorkRecord& r, WorkLayout layout) {
        append_work_record(f.buffer(), r, layout);
        f.flush_if_full();
    }

    // The lines a reduced record takes in its file: one, and one for each line end in a value.
    static long lines_in(const WorkRecord& r) {
        long n = 1;
        for (const std::string* v : {&r.base_call, &r.portable, &r.date, &r.time, &r.rst_sent, &r.rst_rcvd, &r.band,
                                     &r.mode, &r.code, &r.gl, &r.qsl, &r.name, &r.qth, &r.rmks1, &r.rmks2, &r.call})
            if (v->find_first_of("\r\n") != std::string::npos) n += count_text_lines(*v) - 1;
        return n;
    }

    ProgramContext& io_;
    const FinalPassFiles& files_;
    const fs::path& drive_path_;
    const ClosingOptions& opt_;
    const Pass pass_;
    const bool moji_;  // the No-QSL character is not "N"
    std::optional<FullCallSwap> swap_;
    Copy con_{files_.out_name_con0, "out_name_con0", true, files_.out_name_con, files_.out_name_con_n,
              drive_path_ / kSwapContestName};
    Copy ham_{files_.out_name_ham0, "out_name_ham0", false, files_.out_name_ham, files_.out_name_ham_n,
              drive_path_ / kSwapHamlogName};
    NoQslCounts marks_;
    int64_t named_ = 0;
};

}  // namespace

ResultCounts closing_passes(ProgramContext& io, const FinalPassFiles& files, const fs::path& drive_path,
                            const ClosingOptions& opt, const StationCounts& stations, CommitGroup& keep) {
    return ClosingRun(io, files, drive_path, opt).run(stations, keep);
}

}  // namespace wavecart
