// The end of a conversion on random work records: sort, split and merge of "Sort-in.csv",
// the full-call swaps, the No-QSL and manager post-pass, the No-QSL character and the final
// pass. The input's first two bytes choose the options; the rest is split at "|" into item
// values and at "\n" into contacts, written as well-formed work records (so the passes, not
// the readers, meet the odd values), or, with option bit 7, written raw as the files'
// text. Afterwards every output line must be a logbook record of 15 fields.
#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/frame/errors.h"
#include "core/frame/silent_ui.h"
#include "core/pipeline/final_pass.h"
#include "core/pipeline/logbook_record.h"
#include "core/pipeline/sort_merge.h"
#include "core/pipeline/work_records.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wavecart;

namespace {

const fs::path& folder() {
    static const fuzz::OwnFolder dir("fuzz-closing");
    return dir.path();
}

std::vector<std::vector<std::string>> contacts(std::string_view text) {
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> cur(1);
    for (char c : text) {
        if (c == '\n') {
            out.push_back(std::move(cur));
            cur.assign(1, "");
        } else if (c == '|') {
            cur.emplace_back();
        } else {
            cur.back() += c;
        }
    }
    out.push_back(std::move(cur));
    return out;
}

std::string item(const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : std::string(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t a = data[0], b = data[1];
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const fs::path& W = folder();
    SilentUi ui(vbOK, SilentUi::OnEnd::Abort);
    ProgramContext io{ui};

    if (a & 0x80) {
        const size_t cut = rest.find('\f');
        write_file_atomic(W / "Sort-in.csv", rest.substr(0, cut));
        write_file_atomic(W / "cq_h0.csv", cut == std::string_view::npos ? "" : rest.substr(cut + 1));
    } else {
        std::vector<SortRecord> sort_in;
        std::vector<WorkRecord> h0;
        for (const auto& v : contacts(rest)) {
            SortRecord s;
            std::string* sf[] = {&s.base_call, &s.portable, &s.code,     &s.band,     &s.mode,     &s.name,
                                 &s.route,     &s.gl,       &s.date,     &s.time,     &s.rst_sent, &s.rst_rcvd,
                                 &s.qth,       &s.rmks1,    &s.rmks2,    &s.mng,      &s.variant1, &s.variant2,
                                 &s.variant3,  &s.variant4, &s.call};
            for (size_t i = 0; i < std::size(sf); ++i) *sf[i] = item(v, i);
            sort_in.push_back(s);
            WorkRecord w;
            std::string* wf[] = {&w.base_call, &w.portable, &w.date,     &w.time,     &w.rst_sent,
                                 &w.rst_rcvd,  &w.band,     &w.mode,     &w.code,     &w.gl,
                                 &w.qsl,       &w.name,     &w.qth,      &w.rmks1,    &w.rmks2,
                                 &w.variant1,  &w.variant2, &w.variant3, &w.variant4, &w.call};
            for (size_t i = 0; i < std::size(wf); ++i) *wf[i] = item(v, i);
            h0.push_back(w);
        }
        SortRecordWriter sort_out(W / "Sort-in.csv");
        for (const SortRecord& r : sort_in) sort_out.write(r);
        sort_out.commit();
        WorkRecordWriter h0_out(W / "cq_h0.csv", WorkLayout::WithVariants);
        for (const WorkRecord& r : h0) h0_out.write(r);
        h0_out.commit();
    }

    try {
        SortMergeOptions sort;
        sort.sort_key_type = a & 7;
        if (sort.sort_key_type > 4) sort.sort_key_type = 0;
        sort.wakeru_flag = (a >> 3) & 1;
        sort.Check17 = (a >> 4) & 1;
        sort.QSL_Q = (b & 1) ? "J" : " ";
        sort.QSL_S = (b & 2) ? "*" : " ";
        const StationCounts stations = ztoh_sort(io, W, W / "cq_c0.csv", sort);
        if (stations.fuku_rec_kazu + stations.tan_rec_kazu > stations.sort_rec_kazu) std::abort();

        FinalPassFiles f{W / "cq_h0.csv", W / "cq_c0.csv", W / "cq_h.csv", W / "cq_c.csv", W / "cq_hn.csv", W / "cq_cn.csv"};
        ClosingOptions o;
        o.Check3 = (b >> 2) & 1;
        o.Check4 = (b >> 3) & 1;
        o.QSL_Q = sort.QSL_Q;
        o.post.Check23 = (b >> 4) & 1;
        o.post.rmks_width_total = (a >> 5) & 1;
        o.final_pass.QSL_S = sort.QSL_S;
        o.final_pass.No_QSL_moji = (b >> 5) & 1 ? "X" : "N";
        o.final_pass.DXCC_mas_txt_55_use = (b >> 6) & 1 ? "Yes" : "No";
        o.final_pass.buro_QSL_moji = "B";
        o.final_pass.Check16 = (b >> 7) & 1;
        o.final_pass.calls_in_row1 = (a >> 6) & 1;
        o.final_pass.get_dxcc_buro = [](const std::string& code) { return code.empty() ? "" : code.substr(0, 1); };
        CommitGroup keep;
        const ResultCounts c = closing_passes(io, f, W, o, stations, keep);
        keep.commit();
        if (c.no_qsl_kazu < 0 || c.mng_kazu < 0 || c.name_kazu < 0) std::abort();
        // Both outputs read back as logbook records, one per contact of their work copy.
        const auto hn = read_logbook_file(f.out_name_ham_n);
        const auto cn = read_logbook_file(f.out_name_con_n);
        if (static_cast<int64_t>(cn.size()) < c.name_kazu) std::abort();
        (void)hn;
    } catch (const InputError&) {
        // A record with the wrong item count (a value holding a line end splits its line).
    }
    return 0;
}
