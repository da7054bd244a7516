#include "core/pipeline/convert.h"

#include "core/frame/atomic_file.h"
#include "core/frame/commit_record.h"
#include "core/frame/commit_group.h"
#include "core/frame/bytes.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/run/program_end.h"
#include "core/run/recovery_box.h"
#include "core/run/startup.h"
#include "core/frame/text_lines.h"
#include "core/input/adif.h"
#include "core/input/cabrillo.h"
#include "core/input/ctestwin.h"
#include "core/input/mdb_log.h"
#include "core/input/rtcl_text.h"
#include "core/input/rtcl_v4.h"
#include "core/input/rtcl_zlog.h"
#include "core/input/zlo.h"
#include "core/input/zlog1.h"
#include "core/input/zlog_convert.h"
#include "core/input/zlog_text.h"
#include "core/pipeline/convert_report.h"
#include "core/pipeline/country.h"
#include "core/pipeline/country_split.h"
#include "core/pipeline/entity_tables.h"
#include "core/pipeline/final_pass.h"
#include "core/pipeline/henkan_txt.h"
#include "core/pipeline/masters.h"
#include "core/pipeline/no_qsl.h"
#include "core/pipeline/pass_io.h"
#include "core/pipeline/post_pass.h"
#include "core/pipeline/provinces.h"
#include "core/pipeline/remarks_builder.h"
#include "core/pipeline/sort_merge.h"
#include "core/pipeline/worked_before.h"
#include "core/input/output_names.h"
#include "core/pipeline/dup_list.h"
#include "core/settings/ini.h"
#include "core/settings/remarks_history.h"

#include <algorithm>
#include <fstream>

namespace wavecart {

namespace {

// Status colours (QBColor indexes).
constexpr int kGreen = 2;
constexpr int kLightBlue = 9;
constexpr int kLightRed = 12;

// The files of the work folder a run makes (besides "zlog_1.txt" and "zlog_2.txt").
constexpr const char* kWorkFiles[] = {
    "sort-in.csv", "sort-out.csv", "temp_s.csv", "temp_d.csv", "semp_s.csv", "semp_d.csv",
    "uemp_s.csv",  "uemp_d.csv",   "zlog_01.txt", "zlog_0.txt",
    // the worked-before rebuild's work files
    "bak_1.txt",   "bak_2.txt",    "bak_3.txt",
};

void delete_named(const std::filesystem::path& dir, std::string_view name) {
    if (dir.empty()) return;
    if (auto p = find_nocase(dir, name)) {
        std::error_code ec;
        std::filesystem::remove(*p, ec);
    }
}

void delete_file(const std::filesystem::path& p) {
    if (p.empty() || !p.has_filename()) return;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) std::filesystem::remove(p, ec);
}

// The zLog text dispatch: the kind letter from the input's type, else from the first
// letter of its extension.
std::string zlog_text_kind(const InputDescription& in) {
    if (in.f_type == "all") return "A";
    if (in.f_type == "txt") return "T";
    const std::string ext = in.in_name.extension().string();
    if (ext.size() > 1) {
        const char c = ext[1];
        if (c == 't' || c == 'T') return "T";
        if (c == 'a' || c == 'A') return "A";
    }
    return "";
}

bool is_rtcl_v4_type(std::string_view t) {
    return t == "log_v4" || t == "log_430mae" || t == "log_v430" || t == "log_430ato";
}

// The zLog copies of the log the Convert keeps with the results (zLog TXT to ALL, ALL to TXT).
bool makes_all_copy(const InputDescription& in, const ConvertOptions& opt) {
    return in.f_type == "txt" && ticked(opt.settings.Make_t2a);
}
bool makes_txt_copy(const InputDescription& in, const ConvertOptions& opt) {
    return in.f_type == "all" && ticked(opt.settings.Make_a2t);
}

// The files a Convert keeps beside the log (the report goes to its own folder), in the order a
// failure names them: output files 2 and 1, the duplicate list, the manager look-up file, the
// zLog copies of the log and the ALL copy of an RTCL version 4 log.
std::vector<fs::path> convert_outputs(const InputDescription& in, const ConvertOptions& opt) {
    const DerivedNames d = derive_output_names(in.in_name, in.f_type);
    std::vector<fs::path> out{d.out_name_ham_n, d.out_name_con_n};
    if (opt.on(&Settings::Check06)) out.push_back(d.dup_name);
    if (opt.on(&Settings::Check18)) out.push_back(d.Get_Mng_result_name);
    if (makes_all_copy(in, opt)) out.push_back(d.out_name_zt2a);
    if (makes_txt_copy(in, opt)) out.push_back(d.out_name_za2t);
    if (in.cbr_txt_flag) out.push_back(d.out_name_cbr2zlogt);
    if (is_rtcl_v4_type(in.f_type)) out.push_back(d.out_name_log2a_all);
    return out;
}

// The work copies of output files 1 and 2 beside the log, which the run removes at its end.
std::vector<fs::path> run_work_copies(const InputDescription& in) {
    return {in.out_name_ham0, in.out_name_con0, in.out_name_con, in.out_name_ham};
}

// Each folder of `files` once.
std::vector<fs::path> folders_of(const std::vector<fs::path>& files) {
    std::vector<fs::path> out;
    for (const fs::path& f : files) {
        const fs::path dir = fs::absolute(f).parent_path().lexically_normal();
        if (std::find(out.begin(), out.end(), dir) == out.end()) out.push_back(dir);
    }
    return out;
}

// The files standing commits still name (where they are now), which no new file may take.
std::vector<fs::path> standing_targets(const Recovery& r) {
    std::vector<fs::path> out;
    for (const CommitOutcome& c : r.standing())
        for (const fs::path& t : c.targets) out.push_back(t.lexically_normal());
    return out;
}

// The ALL route of an RTCL version 4 log: its zLog ALL work file is read by the ALL reader; its
// ALL copy beside the log is kept with the results.
void read_rtcl_v4(AppState& st, CommitGroup& keep) {
    if (rtcl_v4_form_of(st.input.f_type) == RtclV4Form::From430)
        rtcl_to_tmp_430ato(st);
    else
        rtcl_to_tmp_430mae(st);
    make_rtcl_log_to_zlog_all(st, &keep);
    st.input.in_name_save = st.input.in_name;
    st.input.in_name = st.drive_path / "zlog_01.txt";
    st.input.kind = "A";
    a_2_t(st);
}

// Step B11: the reader of the input type writes "zlog_1.txt".
void read_input(AppState& st, CommitGroup& keep) {
    const std::string& t = st.input.f_type;
    st.trace.line("Private sub cmd_henkan()_read " + t);
    if (t == "zlo") {
        read_zlo(st);
    } else if (t == "cbr") {
        henkan_cbr_2_t(st);
    } else if (t == "adi") {
        henkan_adi_2_t(st);
    } else if (t == "mdb") {
        henkan_mdb_2_t(st);
    } else if (is_rtcl_v4_type(t)) {
        read_rtcl_v4(st, keep);
    } else if (t == "lg8") {
        use_ctestwin_output(st);
        st.input.kind = "A";
        a_2_t(st);
    } else if (const std::string kind = zlog_text_kind(st.input); !kind.empty()) {
        st.trace.line("Private sub henkan_at_2_t()");
        st.input.kind = kind;
        read_zlog_text(st);
    } else if (t == "log") {
        if (st.input.rtcl_layout_choice == "old")
            henkan_log_2_t_old(st);
        else
            henkan_log_2_t_new(st);
    } else {
        throw InputError(path_text(st.input.in_name), 0, "この入力ファイルの種類は変換できません。");
    }
}

// The log-to-log conversions kept with the results (step A20).
void log_to_log(AppState& st, const ConvertOptions& opt, CommitGroup& keep) {
    if (makes_all_copy(st.input, opt)) zlog_txt_2_zlog_all(st, &keep);
    if (makes_txt_copy(st.input, opt)) zlog_all_2_zlog_txt(st, &keep);
}

}  // namespace

void compact_remarks_rows(AppState& st) {
    Settings& s = st.settings;
    RmksStoredLists lists{s.Rmks1_cfg, s.Rmks2_cfg, s.Rmks1_cfg_len, s.Rmks2_cfg_len};
    st.rmks.compact(1, lists);
    st.rmks.compact(2, lists);
    s.Rmks1_cfg = lists.Rmks1_cfg;
    s.Rmks2_cfg = lists.Rmks2_cfg;
    s.Rmks1_cfg_len = lists.Rmks1_cfg_len;
    s.Rmks2_cfg_len = lists.Rmks2_cfg_len;
}

ConvertOptions take_convert_options(const AppState& st, const MainWindowBoxes& boxes,
                                    const std::string& previous_zone_prefix, const std::string& previous_prov_prefix) {
    ConvertOptions o;
    const Settings& s = st.settings;
    o.settings = s;
    o.Option01_0 = boxes.Option01_0;
    o.Check9 = boxes.Check9;
    o.Check13 = boxes.Check13;
    o.Label37 = boxes.Label37;
    o.zone_prefix = zone_prefix_for(option_index(s.Option6), s.Zone_moji, previous_zone_prefix);
    o.prov_prefix = prov_prefix_for(option_index(s.Option4), s.Prov_moji, previous_prov_prefix);
    o.QSL_Q = qsl_mark_text(s.QSL_Q);
    o.QSL_S = qsl_mark_text(s.QSL_S);
    o.Rmks1_comment = st.Rmks1_comment;
    o.Rmks2_comment = st.Rmks2_comment;
    o.op_name_filter = st.reader.op_name_filter;
    o.No_qsl_cty = s.No_qsl_cty;
    // The sort choice sort_set_ took from the window's sort options; when it has not run,
    // split and key order 1.
    const bool sort_set = boxes.sort.sort_set_flag != 0;
    o.wakeru_flag = sort_set ? boxes.sort.wakeru_flag : 1;
    o.sort_key_type = sort_set ? boxes.sort.sort_key_type : 1;
    o.rmks = st.rmks;
    o.mas_dat_name = st.prov.mas_dat_name;
    o.mas_dat_ng_flag = st.prov.mas_dat_ng_flag;
    o.cont_name_auto_flag = st.prov.cont_name_auto_flag;
    o.prov_same_dir_flag = st.prov.prov_same_dir_flag;
    o.rcvd_zone_flag = st.rcvd.rcvd_zone_flag;
    o.rcvd_state_flag = st.rcvd.rcvd_state_flag;
    o.rcvd_iota_flag = st.rcvd.rcvd_iota_flag;
    o.strPath = st.strPath;
    o.drive_path = st.drive_path;
    o.temp_path = st.temp_path;
    o.Henkan_Result_path = st.Henkan_Result_path;
    o.prov_mas_path = st.prov_mas_path;
    o.dxcc_mas_file = st.dxcc_mas_file;
    return o;
}

std::string missing_items_question(const ReceivedAnalysis& rcvd) {
    std::string items;
    if (rcvd.rcvd_port_count > 0 && rcvd.rcvd_has_dx_item == 0)
        items += "「 $DX 」　：　/ の付いたコール（" + std::to_string(rcvd.rcvd_port_count) + " 件）\r\n";
    if (rcvd.rcvd_long_call_count > 0 && rcvd.rcvd_has_calls_item == 0)
        items += "「 Calls 」　：　長いコール（" + std::to_string(rcvd.rcvd_long_call_count) + " 件）\r\n";
    if (items.empty()) return "";
    return "Ｒｍｋｓ１　か　Ｒｍｋｓ２　に下記の項目のセットが必要です。\r\n\r\n" + items +
           "\r\n「 変換 」 処理を継続しますか？\r\n\r\n"
           "[ は　い ]　：　「 変換 」 処理を継続します。\r\n\r\n"
           "[ いいえ ]　：　「 変換 」 処理を中止します。";
}

void delete_run_work_files(AppState& st, const InputDescription& input) {
    for (const char* name : kWorkFiles) delete_named(st.drive_path, name);
    for (const auto& p : {input.out_name_ham0, input.out_name_con0, input.out_name_con, input.out_name_ham}) delete_file(p);
    if (!input.out_dir.empty()) {
        delete_named(input.out_dir, "contest_n_1.csv");
        delete_named(input.out_dir, "hamlog_n_1.csv");
    }
}

std::string mng_result_head(AppState& st, const std::filesystem::path& path, const std::filesystem::path& in_name) {
    st.trace.line("Get_Mng_result_name : " + path_text(path));
    st.trace.line("Private sub cmdStart_Click_4_Close #111()");
    st.trace.line("Private sub cmdStart_Click_4_Close #200()");
    st.trace.line("Open Get_Mng_result_name For Output As #200");
    std::string text;
    text += utf8_to_cp932(path_text(in_name)) + "\r\n";
    text += format_datetime(now()) + "\r\n";
    text += "\r\n";
    return text;
}

bool mng_result_is_for(const std::filesystem::path& path, const std::filesystem::path& in_name) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0) return false;
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    if (!first.empty() && first.back() == '\r') first.pop_back();
    return first == utf8_to_cp932(path_text(in_name));
}

namespace {

// True when the caption stands in the row.
bool row_holds(const RemarksLayout& l, int row, std::string_view caption) {
    for (const std::string& c : l.rows[row])
        if (Trim(c) == caption) return true;
    return false;
}

// Step B14: the duplicate-check list from the country-split log, into the files the run keeps.
bool write_dup_list(AppState& st, CommitGroup& keep) {
    std::vector<DupEntry> entries;
    for (const Zlog2Record& r : read_zlog2(zlog2_path(st)))
        entries.push_back({r.qso_call, r.qso_base_call, r.qso_band_freq});
    return wpx_dupe_chk(st, entries, dup_list_path(st.input.in_name), keep);
}

// The temporaries a stopped or killed run left: those of every file a Convert writes beside
// the log, and any in the program folder and its work, Temp_Files and report folders.
void remove_left_temporaries(const AppState& st, const ConvertOptions& opt) {
    const InputDescription& in = st.input;
    for (const fs::path* p : {&in.out_name_con, &in.out_name_ham, &in.out_name_ham0, &in.out_name_con0,
                              &in.out_name_ham_n, &in.out_name_con_n, &in.out_name_z2a, &in.Get_Mng_result_name,
                              &in.out_name_zt2a, &in.out_name_za2t, &in.out_name_l2z_txt, &in.out_name_l2z_all,
                              &in.out_name_log2z_txt, &in.out_name_log2z_all, &in.out_name_log2a_all})
        if (p->has_filename()) remove_temporaries_of(*p);
    if (!in.in_name.empty()) {
        remove_temporaries_of(dup_list_path(in.in_name));
        remove_temporaries_of(replace_extension_with(in.in_name, "_hn.csv"));
        remove_temporaries_of(replace_extension_with(in.in_name, "_cn.csv"));
    }
    for (const fs::path* folder : {&opt.strPath, &st.drive_path, &opt.temp_path, &opt.Henkan_Result_path})
        if (!folder->empty()) remove_temporaries_in(*folder);
}

// The file a write failure of the run names. The work copies beside the log ("_h0.csv",
// "_h.csv", "_c0.csv", "_c.csv") are never seen by the user: a failure to write one is told
// as a failure of the output file it becomes (output file 2 or 1), which the user knows and
// looks for, and which would fail the same way (the same folder, a name at least as long).
WriteError as_users_file(const InputDescription& in, const WriteError& e) {
    const struct {
        const fs::path* work;
        const fs::path* output;
    } copies[] = {{&in.out_name_ham0, &in.out_name_ham_n},
                  {&in.out_name_ham, &in.out_name_ham_n},
                  {&in.out_name_con0, &in.out_name_con_n},
                  {&in.out_name_con, &in.out_name_con_n}};
    for (const auto& c : copies)
        if (!c.work->empty() && !c.output->empty() && path_text(*c.work) == e.file())
            return WriteError(*c.output, e.error_number(), e.action());
    return e;
}

}  // namespace

SortMergeOptions sort_merge_options(const ConvertOptions& opt) {
    SortMergeOptions so;
    so.wakeru_flag = opt.wakeru_flag;
    so.sort_key_type = opt.sort_key_type;
    so.Check17 = opt.on(&Settings::Check17);
    so.QSL_Q = opt.QSL_Q;
    so.QSL_S = opt.QSL_S;
    return so;
}

ClosingOptions closing_options(const ConvertOptions& opt, const CountryTables& country) {
    ClosingOptions co;
    co.Check3 = opt.on(&Settings::Check3);
    co.Check4 = opt.on(&Settings::Check4);
    co.QSL_Q = opt.QSL_Q;
    co.post.Check23 = opt.on(&Settings::Check23);
    co.post.rmks_width_total = RemarksBuilder(opt.rmks, opt.on(&Settings::Check1)).rmks_width_total();
    co.final_pass.No_QSL_moji = opt.settings.No_QSL_moji;
    co.final_pass.QSL_S = opt.QSL_S;
    co.final_pass.DXCC_mas_txt_55_use = opt.settings.DXCC_mas_txt_55_use;
    co.final_pass.buro_QSL_moji = opt.settings.buro_QSL_moji;
    co.final_pass.Check16 = opt.on(&Settings::Check16);
    co.final_pass.calls_in_row1 = row_holds(opt.rmks, 0, "Calls");
    co.final_pass.calls_in_row2 = row_holds(opt.rmks, 1, "Calls");
    co.final_pass.get_dxcc_buro = [&country](const std::string& code) { return get_dxcc_buro(country, code); };
    return co;
}

ConvertOutcome cmdStart_Click(AppState& st, const ConvertOptions& opt, const InputDescription& input,
                              RunTables tables, MngWebLookup* web,
                              std::function<std::chrono::steady_clock::time_point()> web_clock) {
    ConvertOutcome out;
    st.trace.line("Private sub cmdStart_Click()");
    st.input = input;
    ProgramContext& io = st;

    // The question about remarks items the exchange needs (before anything is deleted).
    if (const std::string q = missing_items_question(st.rcvd); !q.empty()) {
        if (st.ui.msgbox(q, vbYesNo, vbQuestion, kProgramTitle) != vbYes) {
            st.trace.line("Private sub cmdStart_Click()  中止");
            out.end = ConvertOutcome::End::Declined;
            return out;
        }
    }

    // A Convert refused before it goes on (a record standing for its files, a name that does
    // not fit) leaves every file beside the log as it was: the files there named like its work
    // copies are then the user's own, not this run's.
    bool goes_on = false;
    try {
        // An earlier Convert's commit that a kill cut short: its earlier files back first, also
        // where its folder now stands under this log's folder's path, and told before anything
        // is converted. One that cannot be put back yet stops only a Convert that would write
        // one of its files.
        const std::vector<fs::path> outputs = convert_outputs(st.input, opt);
        const Recovery recovery = recover_commits(commit_record_folder(st), folders_of(outputs));
        if (!tell_convert_recovery(st, recovery, outputs)) throw ConvertStopped("a standing commit names its files");
        // Every name the Convert keeps must fit its folder, before anything is written.
        for (const fs::path& p : outputs)
            if (!name_fits(p)) throw WriteError(p, ENAMETOOLONG);
        goes_on = true;
        // The files the user keeps from the run (the duplicate list, output files 1 and 2,
        // the report, the manager look-up file, the zLog copies of the log): each is complete
        // and flushed before the first replaces its earlier file, then they replace them
        // together.
        CommitGroup keep(commit_record_folder(st), path_text(st.input.in_name));
        keep.work_copies(run_work_copies(st.input));

        // A2: the tables, once per run.
        if (tables.entity.cty_tables_ready == 0) {
            build_entity_tables(st, tables.entity, "Private sub cmdStart_");
            tables.entity.cty_tables_ready = 1;
        }

        // A4, A5: leftovers of an earlier run.
        remove_left_temporaries(st, opt);
        tmp_file_Del(st);
        delete_file(st.input.out_name_con);
        delete_file(st.input.out_name_ham);

        // A6: the settings as used, into the trace log.
        st.trace.line(std::string(46, '*'));
        st.trace.line("Private sub cmdStart_Click()_0");
        st.trace.line("=========  Wavecart_cfg.ini  ==== 変換時 =======");
        write_Wavecart_cfg_ini(st);
        st.trace.line("=========  Wavecart_new.ini  ==== 変換時 =======");
        write_Wavecart_new_ini(st);
        st.trace.line("=========  Wavecart.ini  ==== 変換時 =======");
        write_Wavecart_ini(st);
        st.trace.line("-----------------------");
        st.trace.line("入力ファイル ：" + path_text(st.input.in_name));
        st.trace.line("入 力 件 数　：" + opt.Label37);

        // A9: the index file no writer makes.
        st.trace.line("Private sub cmdStart_Click()_1");
        st.trace.line("Private sub cmdStart_Click()_2");
        delete_named(opt.temp_path, "bak_qso.HDX");
        st.trace.line("Private sub cmdStart_Click()_3");
        st.trace.line("Private sub cmdStart_Click()_4");

        // A10: the manager look-up file.
        const bool web_on = opt.on(&Settings::Check18);
        const std::string mng_head = web_on ? mng_result_head(st, st.input.Get_Mng_result_name, st.input.in_name) : "";
        st.trace.line("Private sub cmdStart_Click()_5");
        st.ui.status("", 0);
        st.trace.line("Private sub cmdStart_Click()_6");
        st.trace.line("Private sub cmdStart_Click()_7");
        st.trace.line("Private sub cmdStart_Click()_8");
        st.trace.line("Private sub cmdStart_Click()_9");
        st.ui.status(kStartCaption, kGreen);

        // ---- B: the pipeline ----
        st.trace.line("Private sub cmd_henkan()");
        st.counters.zlog1_rec_count = 0;
        st.ui.status("", 0);

        // B6: the No-QSL entity list.
        NoQslList no_qsl;
        if (opt.on(&Settings::Check09))
            no_qsl = no_qsl_cty_0(st.trace, opt.No_qsl_cty, [&](std::string_view e, long& count) {
                return check_dxcc_prefix(tables.entity.country, e, count);
            });

        // B8: the worked-before master, rebuilt when due.
        WorkedBeforeChoice wb;
        wb.Option04 = std::max(0, opt.member(&Settings::Option04));
        wb.Option01 = opt.Option01_0;
        wb.Check19 = opt.on(&Settings::Check19);
        rebuild_worked_before(st, wb);

        // B11: the reader.
        read_input(st, keep);
        const std::int64_t zlog1_records = st.counters.zlog1_rec_count;
        const bool filter_on = opt.on(&Settings::Check02) && !Trim(opt.op_name_filter).empty();
        if (filter_on && zlog1_records == 0) {
            delete_run_work_files(st, st.input);
            st.ui.status(kNoDataNotice, kLightRed);
            out.end = ConvertOutcome::End::NoData;
            return out;
        }

        // B12: calls split and countries looked up.
        bak_sep1(st, tables.entity.country, opt.on(&Settings::Check17));
        // B13: the state table, when the state item is placed and the table is empty.
        if (opt.rmks.placed(SJ("州名")) && tables.entity.ardx.count() == 0) ardx_sep(st, tables.entity.ardx);

        // C: the per-contact conversion and the sort. The output names follow in_name now.
        st.input.out_name_ham_n = replace_extension_with(st.input.in_name, "_hn.csv");
        st.input.out_name_con_n = replace_extension_with(st.input.in_name, "_cn.csv");
        ProvinceTable provinces;
        if (opt.on(&Settings::Check5) && !opt.mas_dat_name.empty())
            provinces = read_prov_master(st.trace, opt.mas_dat_name);
        std::string mng_blocks;
        HenkanIo hio;
        hio.web = web_on ? web : nullptr;
        hio.mng_rslt = &mng_blocks;
        if (web_clock) hio.clock = web_clock;
        HenkanTables ht{tables.entity, tables.masters, no_qsl, provinces};
        Henkan_txt(st, opt, ht, hio);
        out.mng_web_failed = hio.mng_web_failed;
        if (hio.mng_web_failed > 0)
            st.trace.line("Web MNG 取得失敗 : " + std::to_string(hio.mng_web_failed) + " 件");
        if (web_on) {
            AtomicFile mng(st.input.Get_Mng_result_name);
            mng.write(mng_head);
            mng.write(mng_blocks);
            keep.add(std::move(mng));
        }
        st.trace.line("Private sub ztoh_conv()_sort");
        const StationCounts stations =
            ztoh_sort(io, st.drive_path, st.input.out_name_con0, sort_merge_options(opt));

        // B14: the duplicate-check list.
        if (opt.on(&Settings::Check06)) write_dup_list(st, keep);

        // B15: the work files of the pipeline.
        for (const char* name : kWorkFiles) delete_named(st.drive_path, name);
        st.counters.zlog1_rec_count = 0;

        // B17.
        save_rmks2(st, opt.Rmks1_comment, opt.Rmks2_comment);

        // A20.
        log_to_log(st, opt, keep);

        // A22 to A26: swaps, post-pass, No-QSL character, final pass.
        FinalPassFiles files;
        files.out_name_ham0 = st.input.out_name_ham0;
        files.out_name_con0 = st.input.out_name_con0;
        files.out_name_ham = st.input.out_name_ham;
        files.out_name_con = st.input.out_name_con;
        files.out_name_ham_n = st.input.out_name_ham_n;
        files.out_name_con_n = st.input.out_name_con_n;
        const ClosingOptions co = closing_options(opt, tables.entity.country);
        const ResultCounts rc = closing_passes(io, files, st.drive_path, co, stations, keep);
        out.counters = {rc.shori_kazu, rc.fuku_kazu, rc.tan_kazu, rc.tan_fuku_kazu,
                        rc.no_qsl_kazu, rc.mng_kazu,  rc.name_kazu};
        out.out_name_ham_n = files.out_name_ham_n;
        out.out_name_con_n = files.out_name_con_n;
        st.counters.shori_kazu = rc.shori_kazu;
        st.counters.fuku_kazu = rc.fuku_kazu;
        st.counters.tan_kazu = rc.tan_kazu;
        st.counters.tan_fuku_kazu = rc.tan_fuku_kazu;
        st.counters.no_qsl_kazu = rc.no_qsl_kazu;
        st.counters.mng_kazu = rc.mng_kazu;
        st.counters.name_kazu = rc.name_kazu;

        // A27: the report.
        if (opt.on(&Settings::Check21)) {
            ReportFacts f;
            f.in_name = st.input.in_name;
            f.Label37 = opt.Label37;
            f.in_rec_count = st.input.in_rec_count;
            f.fuku_kazu = rc.fuku_kazu;
            f.tan_kazu = rc.tan_kazu;
            f.tan_fuku_kazu = rc.tan_fuku_kazu;
            f.no_qsl_kazu = rc.no_qsl_kazu;
            f.mng_kazu = rc.mng_kazu;
            f.name_kazu = rc.name_kazu;
            f.out_name_ham_n = files.out_name_ham_n;
            out.report = Out_Henkan_Result(st, opt, f, keep, standing_targets(recovery));
        }
        // A32: the zLog copy of a Cabrillo log, kept with the outputs.
        if (st.input.cbr_txt_flag) cabrillo_2_zlog_txt(st, keep);
        keep.commit();

        // A19: the manager look-up file.
        out.mng_result_path = st.input.Get_Mng_result_name;
        out.mng_result_ready = mng_result_is_for(st.input.Get_Mng_result_name, st.input.in_name);

        // A28.
        st.ui.status(kDoneCaption, kLightBlue);

        // A29, A30.
        out.dup_ready = gfFileExists(dup_list_path(st.input.in_name));
        out.zlog1_exists = gfFileExists(zlog1_path(st));

        // A31.
        for (const fs::path& p : run_work_copies(st.input)) delete_file(p);

        st.trace.line("正常終了");
        out.end = ConvertOutcome::End::Done;
        return out;
    } catch (const ConvertStopped&) {
        // Its message has been shown.
    } catch (const CommitFailed& e) {
        report_commit_failed(st, as_users_file(st.input, e), e.put_back());
    } catch (const WriteError& e) {
        report_input_error(st, as_users_file(st.input, e));
    } catch (const InputError& e) {
        report_input_error(st, e);
    } catch (const std::filesystem::filesystem_error& e) {
        report_input_error(st, InputError(path_text(e.path1()), 0, file_failure_reason(e.code().value())));
    }
    if (goes_on) {
        delete_run_work_files(st, st.input);
        delete_named(st.drive_path, "zlog_1.txt");
        delete_named(st.drive_path, "zlog_2.txt");
    }
    st.ui.status("", 0);
    out.end = ConvertOutcome::End::Stopped;
    return out;
}

}  // namespace wavecart
