// A whole Convert without windows: a zLog ALL log of six contacts (a JA, a DX station with a
// manager in the master, a station worked before in the logbook, a portable call, a
// maritime mobile, a station worked twice) through every step to output files 1 and 2; the
// work-file lifecycle; a second Convert in the same run; the manager look-up file; and
// the bad-input stops, each followed by a good Convert in the same run.
#include "core/frame/atomic_file.h"
#include "core/frame/commit_record.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/input/input_open.h"
#include "core/input/output_names.h"
#include "core/pipeline/convert.h"
#include "core/pipeline/dup_list.h"
#include "core/pipeline/entity_tables.h"
#include "core/pipeline/masters.h"
#include "core/pipeline/mng_web.h"
#include "core/run/startup.h"
#include "tests/support/convert_folder.h"
#include "tests/support/refused_writes.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace wavecart {
namespace {

using test::ConvertFolder;
using End = ConvertOutcome::End;

struct Bench {
    test::ScriptedUi ui;
    AppState st{ui};
    ConvertFolder folder;
    EntityTables entity;
    MasterTables masters;
    MngWebLookup* web = nullptr;
    bool from_logbook = true;  // the worked-before master is made from the logbook database
    std::chrono::steady_clock::time_point t0{};
    Bench() {
        set_now(DateTime{2024, 3, 10, 8, 30, 15});
        folder.lay(st);
        st.settings.Option04 = "1";  // stations worked before get no card
        // The stored layout on the rows, as the main window's load shows it.
        Settings& s = st.settings;
        RmksStoredLists lists{s.Rmks1_cfg, s.Rmks2_cfg, s.Rmks1_cfg_len, s.Rmks2_cfg_len};
        st.rmks.Disp_Rmks_cfg_bas(lists);
    }
    ~Bench() { set_now(std::nullopt); }
    void open(const std::string& name, const std::string& f_type) { use_log(folder.log(name), f_type); }
    // Makes `log`, of input type `f_type`, the input, as an opener does.
    void use_log(const fs::path& log, const std::string& f_type) {
        st.input.in_name = log;
        st.input.f_type = f_type;
        Disp_in_name(st);
    }
    ConvertOutcome convert() {
        compact_remarks_rows(st);
        MainWindowBoxes boxes;
        boxes.Label37 = count_label_text(st.input.in_rec_count);
        boxes.Option01_0 = from_logbook;
        const ConvertOptions opt = take_convert_options(st, boxes);
        // The pause before each web look-up passes at once.
        auto clock = [this] { return t0 += std::chrono::seconds(20); };
        return cmdStart_Click(st, opt, st.input, RunTables{entity, masters}, web, clock);
    }
    // Opens "cq6.cbr" as the Cabrillo opener does: the zLog copy is asked for.
    void open_cabrillo() {
        open("cq6.cbr", "cbr");
        st.input.cbr_txt_flag = true;
    }
    // Opens "cq6.all" (or the Cabrillo log) with the files of an earlier Convert beside it
    // (outputs 1 and 2, the duplicate list and, in the report folder, a report of the same
    // second), both asked for again; the input as opened.
    InputDescription open_over_earlier_outputs(bool cabrillo = false) {
        if (cabrillo)
            open_cabrillo();
        else
            open("cq6.all", "all");
        st.settings.Check06 = "1";
        st.settings.Check21 = "1";
        test::write_file(st.input.out_name_ham_n, "earlier output 2\r\n");
        test::write_file(st.input.out_name_con_n, "earlier output 1\r\n");
        test::write_file(folder.logs() / "cq6.dup", "earlier list\r\n");
        test::write_file(report_path(), "earlier report\r\n");
        return st.input;
    }
    fs::path report_path() const { return folder.prog() / "Henkan_Result" / "Henkan_240310_083015.txt"; }
    std::string hn() const { return test::read_file(st.input.out_name_ham_n); }
    std::string cn() const { return test::read_file(st.input.out_name_con_n); }
};

// Every file the earlier Convert left is as it was.
void expect_earlier_outputs(const InputDescription& input) {
    EXPECT_EQ(test::read_file(input.out_name_ham_n), "earlier output 2\r\n");
    EXPECT_EQ(test::read_file(input.out_name_con_n), "earlier output 1\r\n");
    EXPECT_EQ(test::read_file(dup_list_path(input.in_name)), "earlier list\r\n");
    EXPECT_EQ(test::read_file(input.in_name.parent_path().parent_path() / "prog" / "Henkan_Result" /
                              "Henkan_240310_083015.txt"),
              "earlier report\r\n");
}

using test::names_in;

TEST(ConvertRun, AllLogGivesTheHandWrittenOutputsCountsAndNoLeftovers) {
    Bench b;
    b.st.settings.Check06 = "1";  // the duplicate-check list too
    b.open("cq6.all", "all");
    const ConvertOutcome out = b.convert();
    ASSERT_EQ(out.end, End::Done);
    EXPECT_TRUE(b.ui.boxes.empty());
    EXPECT_EQ(b.hn(), test::read_file(test::fixture("convert/cq6_hn.csv")));
    EXPECT_EQ(b.cn(), test::read_file(test::fixture("convert/cq6_cn.csv")));
    const ResultCounters& c = out.counters;
    EXPECT_EQ(c.shori_kazu, 6);
    EXPECT_EQ(c.fuku_kazu, 2);
    EXPECT_EQ(c.tan_kazu, 4);
    EXPECT_EQ(c.tan_fuku_kazu, 6);
    EXPECT_EQ(c.no_qsl_kazu, 1);
    EXPECT_EQ(c.mng_kazu, 1);
    EXPECT_EQ(c.name_kazu, 0);
    EXPECT_EQ(b.ui.status_caption, kDoneCaption);
    EXPECT_TRUE(out.zlog1_exists);
    EXPECT_TRUE(out.dup_ready);
    // The work folder keeps the two intermediate logs; the log folder only the outputs.
    for (const std::string& n : names_in(b.folder.prog() / "Work"))
        EXPECT_TRUE(n == "zlog_1.txt" || n == "zlog_2.txt" || n.rfind("cty_", 0) == 0 || n.rfind("ardx_dat", 0) == 0)
            << n;
    EXPECT_EQ(names_in(b.folder.logs()),
              (std::set<std::string>{"cq6.all", "cq6.dup", "cq6_cn.csv", "cq6_hn.csv"}));
}

TEST(ConvertRun, SecondConvertSkipsTheTablesAndReplacesTheOutputs) {
    Bench b;
    b.open("cq6.all", "all");
    ASSERT_EQ(b.convert().end, End::Done);
    ASSERT_EQ(b.entity.cty_tables_ready, 1);
    // A changed country file is not read again in the same run.
    test::write_file(b.folder.prog() / "cty.dat", "broken\r\n");
    b.st.settings.Option04 = "0";  // the station worked before now gets a card
    ASSERT_EQ(b.convert().end, End::Done);
    EXPECT_NE(b.hn().find("\"JA2WKB\",\"24/03/09\",\"09:15U\",\"599\",\"599\",\"14\",\"CW\",\"390\",\"\",\"J* \""),
              std::string::npos);
}

// The manager look-up on the web, faked: no manager for anyone, one block per call.
class FakeWeb : public MngWebLookup {
public:
    MngWebAnswer get_mng_web(const std::string& call, const std::string&) override {
        calls.push_back(call);
        return {"", false, "call : " + call + "\r\n"};
    }
    std::vector<std::string> calls;
};

TEST(ConvertRun, WebLookUpFileStartsWithItsHeaderAndIsOffered) {
    Bench b;
    FakeWeb web;
    b.web = &web;
    b.st.settings.Check18 = "1";
    b.open("cq6.all", "all");
    const ConvertOutcome out = b.convert();
    ASSERT_EQ(out.end, End::Done);
    EXPECT_TRUE(out.mng_result_ready);
    const std::string text = test::read_file(b.st.input.Get_Mng_result_name);
    const std::string header = path_text(b.st.input.in_name) + "\r\n2024/03/10 08:30:15\r\n\r\n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    EXPECT_FALSE(web.calls.empty());
}

TEST(ConvertRun, WithoutWebLookUpTheFileIsOfferedOnlyWhenItIsThisInputs) {
    Bench b;
    b.open("cq6.all", "all");
    EXPECT_FALSE(b.convert().mng_result_ready);
    test::write_file(b.st.input.Get_Mng_result_name, path_text(b.st.input.in_name) + "\r\nx\r\n");
    EXPECT_TRUE(b.convert().mng_result_ready);
    test::write_file(b.st.input.Get_Mng_result_name, "/other/log.all\r\nx\r\n");
    EXPECT_FALSE(b.convert().mng_result_ready);
}

// The trace log of a Convert names its steps in order: the table build of the first Convert,
// the closing and opening of the manager look-up file, the masters loaded before the first
// contact, the IOTA check of each contact. The tables and masters are loaded once a run, so
// a second Convert names them no more.
TEST(ConvertRun, TheTraceNamesTheStepsInOrder) {
    Bench b;
    FakeWeb web;
    b.web = &web;
    const fs::path trace_path = b.folder.prog() / "Error_Log" / "trace.txt";
    ASSERT_TRUE(b.st.trace.open(trace_path));
    b.st.settings.Check18 = "1";  // the manager look-up on the web
    b.st.settings.Check15 = "1";  // the name master
    b.st.settings.Check29 = "1";  // the QTH master
    b.st.rmks.drop(2, 11, "IOTA", std::nullopt);
    const fs::path iota_log = b.folder.logs() / "iota_cq6.all";
    fs::copy_file(test::fixture("convert/cq6.all"), iota_log);
    b.use_log(iota_log, "all");
    ASSERT_EQ(b.convert().end, End::Done);
    ASSERT_EQ(b.convert().end, End::Done);

    std::vector<std::string> lines;
    {
        const std::string text = cp932_to_utf8(test::read_file(trace_path));
        size_t from = 0;
        for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
            lines.push_back(text.substr(from, end - from));
    }
    auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    // Each step's mark stands right before the step's own first line.
    const std::vector<std::string> table_steps = {
        "Private sub cmdStart_Click()",
        "Private sub cmdStart_cty_dat_sep",
        "Public Sub cty_dat_sep()",
        "Private sub cmdStart_make_dx_mas2_new",
        "Public Sub make_dx_mas2_new()",
        "Private sub cmdStart_cty_mas_read",
        "Public Sub cty_mas_read()",
        "Private sub cmdStart_make_dxcc_mas",
        "Public Sub make_dxcc_mas()",
        "Private sub cmdStart_ardx_sep",
        "Private sub ardx_sep()",
    };
    const auto build = std::search(lines.begin(), lines.end(), table_steps.begin(), table_steps.end());
    ASSERT_NE(build, lines.end());
    const std::vector<std::string> mng_file = {
        "Private sub cmdStart_Click()_4",
        "Get_Mng_result_name : " + path_text(b.st.input.Get_Mng_result_name),
        "Private sub cmdStart_Click_4_Close #111()",
        "Private sub cmdStart_Click_4_Close #200()",
        "Open Get_Mng_result_name For Output As #200",
    };
    const auto at = std::search(build, lines.end(), mng_file.begin(), mng_file.end());
    ASSERT_NE(at, lines.end());
    const std::vector<std::string> masters = {
        "Private sub Henkan_txt()",
        "    Private sub Henkan_txt() : read_MNG_z_full_mp",
        "Private sub read_MNG_z_full_mp()",
        "    Private sub Henkan_txt() : read_name_mas_txt",
        "Private sub read_name_mas_txt()",
        "    Private sub Henkan_txt() : read_qth_mas_txt",
        "Private sub read_qth_mas_txt()",
    };
    const auto henkan = std::search(at, lines.end(), masters.begin(), masters.end());
    ASSERT_NE(henkan, lines.end());
    const auto loop = std::find(henkan, lines.end(), "   Private sub Henkan_txt() ___ Do  読み込み");
    ASSERT_NE(loop, lines.end());
    EXPECT_EQ(*(loop + 1), "Private sub iota_chk()");
    // Two Converts of six contacts; the build marks and the masters' marks of the first only.
    EXPECT_EQ(count("Private sub iota_chk()"), 12);
    for (const auto& once : {table_steps[1], table_steps[9], masters[3], masters[5]})
        EXPECT_EQ(count(once), 1) << once;
    EXPECT_EQ(count(mng_file[2]), 2);
    // The mark of the closing passes, once per Convert, right before the step opens its copies.
    const std::string v5 = "Private sub cmdStart_Click()---Ｖ５用に変換";
    EXPECT_EQ(count(v5), 2);
    const auto v5_at = std::find(henkan, lines.end(), v5);
    ASSERT_NE(v5_at, lines.end());
    EXPECT_EQ(*(v5_at + 1), "    Open out_name_ham0 For Input As #f_i : " + path_text(b.st.input.out_name_ham0));
}

TEST(ConvertRun, MissingItemsQuestionNoStopsBeforeAnythingIsWritten) {
    Bench b;
    b.open("cq6.all", "all");
    b.st.rcvd.rcvd_port_count = 2;
    b.st.rcvd.rcvd_has_dx_item = 0;
    b.ui.answer(vbNo);
    EXPECT_EQ(b.convert().end, End::Declined);
    ASSERT_EQ(b.ui.boxes.size(), 1u);
    EXPECT_NE(b.ui.boxes[0].text.find("$DX"), std::string::npos);
    EXPECT_FALSE(fs::exists(b.st.input.out_name_ham_n));
    b.ui.answer(vbYes);
    EXPECT_EQ(b.convert().end, End::Done);
}

// Bad input anywhere stops the Convert with its message, leaves the earlier outputs whole
// and the next Convert on a good log succeeds in the same run.
struct BadCase {
    const char* name;
    std::function<void(Bench&)> spoil;
    std::function<void(Bench&)> mend;
    End end;
};

TEST(ConvertRun, BadInputStopsAndTheNextConvertSucceeds) {
    const BadCase cases[] = {
        {"log truncated mid-record",
         [](Bench& b) {
             test::write_file(b.folder.logs() / "cut.adi", "<EOH>\r\n<CALL:6>JA1ABC<BAND:3>20m<MODE:2>CW<RST_SENT:3>59");
             b.use_log(b.folder.logs() / "cut.adi", "adi");
         },
         [](Bench& b) { b.open("cq6.all", "all"); }, End::Stopped},
        {"operator filter matches nothing",
         [](Bench& b) {
             b.st.settings.Check02 = "1";
             b.st.reader.op_name_filter = "NOBODY";
         },
         [](Bench& b) { b.st.settings.Check02 = "0"; }, End::NoData},
        {"missing cty.dat", [](Bench& b) { fs::remove(b.folder.prog() / "cty.dat"); },
         [](Bench& b) { fs::copy_file(test::fixture("convert/cty.dat"), b.folder.prog() / "cty.dat"); }, End::Stopped},
        {"malformed entity master",
         [](Bench& b) { test::write_file(b.folder.prog() / "dxcc_mas.txt", "head\r\nhead\r\n JA   short\r\n"); },
         [](Bench& b) {
             fs::copy_file(test::fixture("convert/dxcc_mas.txt"), b.folder.prog() / "dxcc_mas.txt",
                           fs::copy_options::overwrite_existing);
         },
         End::Stopped},
        {"unreadable logbook database",
         [](Bench& b) { test::write_file(b.folder.prog() / "Hamlog.hdb", "not a database"); },
         [](Bench& b) { b.st.settings.Option04 = "0"; }, End::Stopped},
        {"a write that fails (full disk)",
         [](Bench&) {
             set_write_fault_hook([](WriteStep step, const fs::path& target) {
                 return step == WriteStep::Write && target.filename() == "zlog_1.txt" ? ENOSPC : 0;
             });
         },
         [](Bench&) { set_write_fault_hook({}); }, End::Stopped},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        const InputDescription good = b.open_over_earlier_outputs();
        c.spoil(b);
        if (c.end == End::Stopped) b.ui.answer(vbOK);
        const ConvertOutcome out = b.convert();
        EXPECT_EQ(out.end, c.end);
        EXPECT_EQ(b.ui.boxes.size(), c.end == End::Stopped ? 1u : 0u);
        if (c.end == End::NoData) {
            EXPECT_EQ(b.ui.status_caption, kNoDataNotice);
        }
        expect_earlier_outputs(good);
        for (const std::string& n : names_in(b.folder.logs()))
            EXPECT_TRUE(n.find("_h0") == std::string::npos && n.find("_c0") == std::string::npos) << n;
        c.mend(b);
        ASSERT_EQ(b.convert().end, End::Done);
        EXPECT_NE(b.hn().find("\"DL1ABC\""), std::string::npos);
    }
}

// A file the Convert cannot write, at any step of its write, stops the Convert with one box
// that names the file, says it cannot be written and why in Japanese; the outputs of the
// earlier Convert stay whole, and the next Convert succeeds.
TEST(ConvertRun, AFileThatCannotBeWrittenIsToldAsSuch) {
    using Dir = fs::path (*)(const Bench&);
    const Dir logs = [](const Bench& b) { return b.folder.logs(); };
    const Dir prog = [](const Bench& b) { return b.folder.prog(); };
    const Dir work = [](const Bench& b) { return b.folder.prog() / "Work"; };
    const Dir temp_files = [](const Bench& b) { return b.folder.prog() / "Temp_Files"; };
    const Dir henkan = [](const Bench& b) { return b.folder.prog() / "Henkan_Result"; };
    const struct {
        Dir dir;
        const char* file;
        WriteStep step;
        int error_number;
        const char* reason;
        const char* named = nullptr;  // the file the box names, when not the refused one
    } rows[] = {
        // The work copies beside the log are told as the output file each becomes.
        {logs, "cq6_h0.csv", WriteStep::Write, ENOSPC, "ディスクの空き容量が足りません", "cq6_hn.csv"},
        {logs, "cq6_h0.csv", WriteStep::Sync, EDQUOT, "ディスクの使用量が割り当て（クォータ）の上限に達しています",
         "cq6_hn.csv"},
        {logs, "cq6_c0.csv", WriteStep::Create, EIO, "ディスクの読み書きに失敗しました（入出力エラー）", "cq6_cn.csv"},
        {logs, "cq6_h.csv", WriteStep::Write, ENOSPC, "ディスクの空き容量が足りません", "cq6_hn.csv"},
        {logs, "cq6_c.csv", WriteStep::Create, EACCES, "書き込みが許可されていません", "cq6_cn.csv"},
        {logs, "cq6_hn.csv", WriteStep::Rename, EROFS, "読み取り専用のドライブです"},
        {prog, "cty_mastL.txt", WriteStep::Create, EACCES, "書き込みが許可されていません"},
        {temp_files, "bak_qso.mas1_p", WriteStep::Sync, EPERM, "書き込みが許可されていません"},
        {work, "ardx_dat.002", WriteStep::Write, ENOSPC, "ディスクの空き容量が足りません"},
        {work, "zlog_2.txt", WriteStep::Create, EIO, "ディスクの読み書きに失敗しました（入出力エラー）"},
        // The files the user keeps change together: any step of any of them refused leaves
        // every earlier one.
        {logs, "cq6_hn.csv", WriteStep::Create, EACCES, "書き込みが許可されていません"},
        {logs, "cq6_cn.csv", WriteStep::Create, EACCES, "書き込みが許可されていません"},
        {logs, "cq6_cn.csv", WriteStep::Write, ENOSPC, "ディスクの空き容量が足りません"},
        {logs, "cq6_cn.csv", WriteStep::Sync, EIO, "ディスクの読み書きに失敗しました（入出力エラー）"},
        {logs, "cq6_cn.csv", WriteStep::Rename, EROFS, "読み取り専用のドライブです"},
        {logs, "cq6.dup", WriteStep::Create, EACCES, "書き込みが許可されていません"},
        {logs, "cq6.dup", WriteStep::Write, ENOSPC, "ディスクの空き容量が足りません"},
        {logs, "cq6.dup", WriteStep::Sync, EIO, "ディスクの読み書きに失敗しました（入出力エラー）"},
        {logs, "cq6.dup", WriteStep::Rename, EROFS, "読み取り専用のドライブです"},
        {henkan, "Henkan_240310_083015.txt", WriteStep::Create, EACCES, "書き込みが許可されていません"},
        {henkan, "Henkan_240310_083015.txt", WriteStep::Write, ENOSPC, "ディスクの空き容量が足りません"},
        {henkan, "Henkan_240310_083015.txt", WriteStep::Sync, EIO, "ディスクの読み書きに失敗しました（入出力エラー）"},
        {henkan, "Henkan_240310_083015.txt", WriteStep::Rename, EROFS, "読み取り専用のドライブです"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        Bench b;
        const InputDescription good = b.open_over_earlier_outputs();
        {
            const test::RefusedWrites refused(row.file, row.step, row.error_number);
            b.ui.answer(vbOK);
            EXPECT_EQ(b.convert().end, End::Stopped);
        }
        ASSERT_EQ(b.ui.boxes.size(), 1u);
        const std::string told = "ファイルに書き込めません。\r\n\r\n" +
                                 path_text(row.dir(b) / (row.named ? row.named : row.file)) + "\r\n\r\n" + row.reason;
        // A refused rename comes inside the commit: what its put-back did follows.
        if (row.step == WriteStep::Rename)
            EXPECT_EQ(b.ui.boxes[0].text.rfind(told + "\r\n\r\nこのため、変換を止めました。\r\n", 0), 0u) << b.ui.boxes[0].text;
        else
            EXPECT_EQ(b.ui.boxes[0].text, told);
        EXPECT_EQ(b.ui.boxes[0].icon, vbExclamation);
        EXPECT_EQ(b.ui.boxes[0].title, kProgramTitle);
        expect_earlier_outputs(good);
        for (const fs::path& dir : {logs(b), prog(b), work(b), temp_files(b), henkan(b)})
            EXPECT_TRUE(test::temporary_files_in(dir).empty()) << dir;
        ASSERT_EQ(b.convert().end, End::Done);
        EXPECT_NE(b.hn().find("\"DL1ABC\""), std::string::npos);
        EXPECT_NE(b.cn().find("\"DL1ABC\""), std::string::npos);
        EXPECT_NE(test::read_file(b.folder.logs() / "cq6.dup").find("DL1ABC"), std::string::npos);
        EXPECT_NE(test::read_file(b.report_path()).find("DL1ABC"), std::string::npos);
    }
}

// The temporaries a killed Convert left (beside the log, in the program folder, its work
// folder, Temp_Files and the report folder) are gone after the next Convert; files of other
// programs with names like them stay.
TEST(ConvertRun, TemporariesOfAKilledRunGoAndOtherFilesStay) {
    Bench b;
    b.open_over_earlier_outputs();
    const fs::path logs = b.folder.logs(), work = b.folder.prog() / "Work", henkan = b.folder.prog() / "Henkan_Result";
    const fs::path prog = b.folder.prog(), temp_files = prog / "Temp_Files";
    const fs::path left[] = {
        logs / "cq6_hn.csv.Ab3dE5gH7jK9.part", logs / "cq6_cn.csv.000000000000.part",
        logs / "cq6.dup.zzzzzzzzzzzz.part",    logs / "cq6_h0.csv.aaaaBBBB1234.part",
        work / "zlog_1.txt.Q1w2E3r4T5y6.part", henkan / "Henkan_240101_000000.txt.abcdefABCDEF.part",
        // the program folder's own files and those of Temp_Files
        prog / "cty_mastL.txt.k9J8h7G6f5D4.part", prog / "Wavecart.ini.aaaaaaaaaaaa.part",
        prog / "Wavecart.rmk1.Zz0Yy1Xx2Ww3.part", temp_files / "bak_qso.mas1_p.Ab3dE5gH7jK9.part",
    };
    const fs::path others[] = {
        logs / "CQ_hn.csv.abc.part",           logs / "cq6_hn.csv.part",
        logs / "cq6_hn.csv.abcdefghijk.part",  logs / "cq6_hn.csv.abcdefghijklm.part",
        logs / "other.csv.Ab3dE5gH7jK9.part",  logs / "cq6_hn.csv.Ab3dE5gH7jK9.part.bak",
        prog / "Wavecart.ini.part",            prog / "notes.txt.abc.part",
        temp_files / "bak_qso.mas1_p.part",    temp_files / "bak_qso.mas1_p.abcdefghijklm.part",
    };
    for (const auto& p : left) test::write_file(p, "half");
    for (const auto& p : others) test::write_file(p, "theirs");
    ASSERT_EQ(b.convert().end, End::Done);
    for (const auto& p : left) EXPECT_FALSE(fs::exists(p)) << p;
    for (const auto& p : others) EXPECT_EQ(test::read_file(p), "theirs") << p;
}

// A file in the place of a folder the Convert writes into (the report folder, or Temp_Files
// where the worked-before master is made from the logbook or read from) is a failure to
// write, told in Japanese as a folder that cannot be made; the files of the earlier Convert
// all stay. With the file gone the next Convert makes the folder and, the master made from
// the logbook, succeeds.
TEST(ConvertRun, AFolderThatCannotBeMadeIsAWriteFailure) {
    const struct {
        const char* what;
        std::function<fs::path(Bench&)> block;  // puts a file in the folder's place, gives its path
    } rows[] = {
        {"the report folder",
         [](Bench& b) {
             b.st.Henkan_Result_path = b.folder.prog() / "Reports" / "";
             return b.folder.prog() / "Reports";
         }},
        {"Temp_Files",
         [](Bench& b) {
             fs::remove_all(b.folder.prog() / "Temp_Files");
             return b.folder.prog() / "Temp_Files";
         }},
        {"Temp_Files, the master only read",
         [](Bench& b) {
             b.from_logbook = false;
             fs::remove_all(b.folder.prog() / "Temp_Files");
             return b.folder.prog() / "Temp_Files";
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Bench b;
        const InputDescription good = b.open_over_earlier_outputs();
        const fs::path folder = row.block(b);
        test::write_file(folder, "a file in the way");
        b.ui.answer(vbOK);
        EXPECT_EQ(b.convert().end, End::Stopped);
        ASSERT_EQ(b.ui.boxes.size(), 1u);
        EXPECT_EQ(b.ui.boxes[0].text, "ファイルに書き込めません。\r\n\r\n" + path_text(folder) +
                                          "\r\n\r\n同じ名前のファイルがあるためフォルダを作れません");
        EXPECT_EQ(b.ui.boxes[0].icon, vbExclamation);
        expect_earlier_outputs(good);
        EXPECT_TRUE(test::temporary_files_in(b.folder.logs()).empty());
        EXPECT_EQ(test::read_file(folder), "a file in the way");
        fs::remove(folder);
        b.from_logbook = true;
        ASSERT_EQ(b.convert().end, End::Done);
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_NE(b.hn().find("\"DL1ABC\""), std::string::npos);
    }
}

// A log whose name is long enough that the whole temporary name would not fit converts,
// as long as its output names fit.
TEST(ConvertRun, ALogWithALongNameConverts) {
    Bench b;
    const std::string stem(240, 'L');
    b.st.input.in_name = b.folder.logs() / (stem + ".all");
    fs::copy_file(test::fixture("convert/cq6.all"), b.st.input.in_name);
    b.st.input.f_type = "all";
    Disp_in_name(b.st);
    b.st.settings.Check06 = "1";
    ASSERT_EQ(b.convert().end, End::Done);
    EXPECT_TRUE(b.ui.boxes.empty());
    EXPECT_EQ(b.hn(), test::read_file(test::fixture("convert/cq6_hn.csv")));
    EXPECT_TRUE(fs::exists(b.folder.logs() / (stem + ".dup")));
    EXPECT_TRUE(test::temporary_files_in(b.folder.logs()).empty());
}

// The copies a Convert keeps beside the log with its outputs (a Cabrillo log's zLog copy, the
// ALL copy of a zLog TXT log and the TXT copy of an ALL log when asked for, the manager
// look-up file) are files of the same group: when one cannot be written (any step) the
// Convert stops with its name, and every earlier file, that copy too, stays; the next Convert
// replaces them all.
TEST(ConvertRun, TheCopiesBesideTheLogChangeWithTheOutputsOrNotAtAll) {
    const struct {
        const char* what;
        const char* copy;
        std::function<void(Bench&)> open;
        const char* holds;  // what the new copy holds
    } copies[] = {
        {"Cabrillo", "cq6_cbr2zlogt.txt", [](Bench& b) { b.open_cabrillo(); }, "DL1ABC"},
        {"TXT to ALL", "cq6_zt2a.all",
         [](Bench& b) {
             b.open("cq6.txt", "txt");
             b.st.settings.YYYY = "2024";
             b.st.settings.Make_t2a = "1";
         },
         "DL1ABC"},
        {"ALL to TXT", "cq6_za2t.txt",
         [](Bench& b) {
             b.open("cq6.all", "all");
             b.st.settings.Make_a2t = "1";
         },
         "DL1ABC"},
        {"manager look-up", "cq6.mng_rslt",
         [](Bench& b) {
             b.open("cq6.all", "all");
             b.st.settings.Check18 = "1";
         },
         "call : DL1ABC"},
    };
    for (const auto& c : copies) {
        for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(static_cast<int>(step)));
            Bench b;
            FakeWeb web;
            b.web = &web;
            c.open(b);
            b.st.settings.Check06 = "1";
            test::write_file(b.st.input.out_name_ham_n, "earlier output 2\r\n");
            test::write_file(b.st.input.out_name_con_n, "earlier output 1\r\n");
            test::write_file(b.folder.logs() / "cq6.dup", "earlier list\r\n");
            const fs::path copy = b.folder.logs() / c.copy;
            test::write_file(copy, "earlier copy\r\n");
            {
                const test::RefusedWrites refused(c.copy, step, EIO);
                b.ui.answer(vbOK);
                EXPECT_EQ(b.convert().end, End::Stopped);
            }
            ASSERT_EQ(b.ui.boxes.size(), 1u);
            const std::string told =
                "ファイルに書き込めません。\r\n\r\n" + path_text(copy) + "\r\n\r\nディスクの読み書きに失敗しました（入出力エラー）";
            if (step == WriteStep::Rename)
                EXPECT_EQ(b.ui.boxes[0].text.rfind(told + "\r\n\r\nこのため、変換を止めました。\r\n", 0), 0u) << b.ui.boxes[0].text;
            else
                EXPECT_EQ(b.ui.boxes[0].text, told);
            EXPECT_EQ(b.hn(), "earlier output 2\r\n");
            EXPECT_EQ(b.cn(), "earlier output 1\r\n");
            EXPECT_EQ(test::read_file(b.folder.logs() / "cq6.dup"), "earlier list\r\n");
            EXPECT_EQ(test::read_file(copy), "earlier copy\r\n");
            EXPECT_TRUE(test::temporary_files_in(b.folder.logs()).empty());
            ASSERT_EQ(b.convert().end, End::Done);
            EXPECT_NE(b.hn().find("\"DL1ABC\""), std::string::npos);
            EXPECT_NE(test::read_file(copy).find(c.holds), std::string::npos);
        }
    }
}

// The work files a Convert writes beside the log (the next Convert removes them).
bool is_run_work_file(const fs::path& p) {
    const std::string n = p.filename().string();
    return n == "cq6_h.csv" || n == "cq6_c.csv" || n == "cq6_h0.csv" || n == "cq6_c0.csv";
}

// Every other file in the log folder and the report folder, with its bytes.
std::map<std::string, std::string> kept_files(const Bench& b) {
    std::map<std::string, std::string> out;
    for (const fs::path& dir : {b.folder.logs(), b.folder.prog() / "Henkan_Result"})
        for (const auto& e : fs::directory_iterator(dir))
            if (!is_run_work_file(e.path())) out[path_text(e.path())] = test::read_file(e.path());
    return out;
}

// Runs a Convert of `b` in a forked child that is killed at the rename of the file `name`;
// true when it was killed there.
bool convert_killed_at_rename(Bench& b, const std::string& name) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        set_write_fault_hook([name](WriteStep step, const fs::path& target) {
            if (step == WriteStep::Rename && target.filename() == name) ::raise(SIGKILL);
            return 0;
        });
        b.convert();
        ::_exit(3);
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A kill inside a Convert's commit (at the rename of each file it keeps, so that a part of
// them is new) is mended by the next start, and separately by the next Convert: every kept
// file is the earlier run's, byte for byte, the second run's report (a new name) is gone,
// and no temporary, kept earlier file or record is left anywhere.
TEST(ConvertRun, AKillInsideTheCommitLeavesTheFilesOfOneRun) {
    const char* const kill_at[] = {"cq6.dup", "cq6_hn.csv", "cq6_cn.csv", "Henkan_240310_083016.txt",
                                   "cq6_cbr2zlogt.txt"};
    for (const char* name : kill_at) {
        for (const bool by_start : {true, false}) {
            SCOPED_TRACE(std::string(name) + (by_start ? " start" : " Convert"));
            Bench b;
            b.open_cabrillo();
            b.st.settings.Check06 = "1";
            b.st.settings.Check21 = "1";
            ASSERT_EQ(b.convert().end, End::Done);
            // The second run: a log of one contact fewer, a second later.
            std::string log = test::read_file(b.st.input.in_name);
            const size_t dl = log.find("QSO: 14000 CW 2024-03-09 0910");
            ASSERT_NE(dl, std::string::npos);
            log.erase(dl, log.find('\n', dl) + 1 - dl);
            test::write_file(b.st.input.in_name, log);
            const std::map<std::string, std::string> earlier = kept_files(b);
            const std::string earlier_hn = b.hn();
            set_now(DateTime{2024, 3, 10, 8, 30, 16});

            ASSERT_TRUE(convert_killed_at_rename(b, name));
            // Killed inside the commit: from the rename of output 2 on, a part is new.
            if (std::string(name) != "cq6.dup" && std::string(name) != "cq6_hn.csv") {
                EXPECT_NE(b.hn(), earlier_hn);
            }

            if (by_start) {
                // The start tells it: the earlier files are back.
                test::ScriptedUi ui;
                AppState st{ui};
                ui.answer(vbOK);
                Main(st, b.folder.prog());
                ASSERT_FALSE(ui.boxes.empty());
                EXPECT_EQ(ui.boxes[0].text.rfind("前回の変換（" + path_text(b.st.input.in_name) +
                                                     "）が途中で止まっていました。\r\n次のファイルは変換前のファイルに戻してあります。",
                                                 0),
                          0u)
                    << ui.boxes[0].text;
            } else {
                // A Convert that is stopped in its own commit puts back what it found (and
                // says so first).
                set_now(DateTime{2024, 3, 10, 8, 30, 17});
                const test::RefusedWrites refused("cq6_cn.csv", WriteStep::Rename, EROFS);
                b.ui.answer(vbOK);
                b.ui.answer(vbOK);
                EXPECT_EQ(b.convert().end, End::Stopped);
                ASSERT_EQ(b.ui.boxes.size(), 2u);
                EXPECT_EQ(b.ui.boxes[0].text.rfind("前回の変換（" + path_text(b.st.input.in_name) + "）が途中で止まっていました。", 0),
                          0u);
                for (const auto& e : fs::directory_iterator(b.folder.logs()))
                    EXPECT_FALSE(is_run_work_file(e.path())) << e.path();
            }
            EXPECT_EQ(kept_files(b), earlier);
            for (const fs::path& dir : {b.folder.prog(), b.folder.prog() / "Work", b.folder.prog() / "Temp_Files"})
                EXPECT_TRUE(test::temporary_files_in(dir).empty()) << dir;
            for (const auto& n : names_in(b.folder.prog() / "Work")) EXPECT_FALSE(is_record_name(n)) << n;
        }
    }
}

// Kills the second Convert of the log `b` has open at the rename of "cq6_cn.csv", inside its
// commit (in a forked child), after a first Convert; the log then holds one contact fewer, so
// the files of the two runs differ. Gives the files of the first run.
std::map<std::string, std::string> convert_then_kill_the_next(Bench& b) {
    b.st.settings.Check06 = "1";
    b.st.settings.Check21 = "1";
    EXPECT_EQ(b.convert().end, End::Done);
    std::string log = test::read_file(b.st.input.in_name);
    const size_t dl = log.find("DL1ABC");
    const size_t line = log.rfind('\n', dl) + 1;
    log.erase(line, log.find('\n', dl) + 1 - line);
    test::write_file(b.st.input.in_name, log);
    const std::map<std::string, std::string> earlier = kept_files(b);
    set_now(DateTime{2024, 3, 10, 8, 30, 16});
    EXPECT_TRUE(convert_killed_at_rename(b, "cq6_cn.csv"));
    EXPECT_NE(b.hn(), earlier.at(path_text(b.st.input.out_name_ham_n)));  // a mixed set now
    return earlier;
}

// A log of the same contacts in a folder of its own.
fs::path other_log(const Bench& b) {
    const fs::path dir = b.folder.logs().parent_path() / "other";
    fs::create_directories(dir);
    const fs::path log = dir / "cq6.all";
    fs::copy_file(test::fixture("convert/cq6.all"), log, fs::copy_options::overwrite_existing);
    return log;
}

// A commit cut short whose log folder is away (a stick pulled) or refuses writes at the next
// Convert: that Convert, of another log in another folder, goes on and says nothing of it; the
// earlier files wait, kept; once the folder is back and takes writes, the next Convert (of the
// other log again) puts back the first log's files, all of the first run, with nothing of the
// writer's beside them and no record left, and says so before it converts.
TEST(ConvertRun, ACommitThatCannotBePutBackYetWaitsForItsFolderAndStopsNoOtherLog) {
    for (const bool away : {true, false}) {
        SCOPED_TRACE(away ? "folder away" : "folder refusing writes");
        Bench b;
        b.open("cq6.all", "all");
        const InputDescription first = b.st.input;
        const std::map<std::string, std::string> earlier = convert_then_kill_the_next(b);
        const fs::path logs = b.folder.logs(), moved = logs.parent_path() / "moved";
        auto refuse = [&] {
            set_write_fault_hook([&](WriteStep step, const fs::path& target) {
                return step == WriteStep::PutBack && target.parent_path() == logs ? EROFS : 0;
            });
        };
        const fs::path other = other_log(b);
        b.st.settings.Check21 = "0";  // the report folder holds only the first log's reports
        set_now(DateTime{2024, 3, 10, 8, 30, 20});
        if (away)
            fs::rename(logs, moved);
        else
            refuse();
        b.use_log(other, "all");
        EXPECT_EQ(b.convert().end, End::Done);
        EXPECT_TRUE(b.ui.boxes.empty());
        EXPECT_TRUE(fs::exists(other.parent_path() / "cq6_hn.csv"));
        if (!away) {
            // The first log itself is not converted meanwhile: the same words as at a start,
            // and nothing of it changes.
            const std::map<std::string, std::string> before = kept_files(b);
            b.st.input = first;
            b.ui.answer(vbOK);
            EXPECT_EQ(b.convert().end, End::Stopped);
            ASSERT_EQ(b.ui.boxes.size(), 1u);
            EXPECT_EQ(b.ui.boxes[0].text.rfind("前回の変換（" + path_text(first.in_name) + "）が途中で止まっていました。", 0), 0u)
                << b.ui.boxes[0].text;
            EXPECT_EQ(kept_files(b), before);
            b.ui.boxes.clear();
        }
        if (away)
            fs::rename(moved, logs);
        else
            set_write_fault_hook({});
        b.use_log(other, "all");
        b.ui.answer(vbOK);
        EXPECT_EQ(b.convert().end, End::Done);
        ASSERT_EQ(b.ui.boxes.size(), 1u);
        EXPECT_EQ(b.ui.boxes[0].text.rfind("前回の変換（" + path_text(first.in_name) + "）が途中で止まっていました。", 0), 0u);
        EXPECT_EQ(kept_files(b), earlier);
        EXPECT_TRUE(test::temporary_files_in(logs).empty());
        for (const auto& n : names_in(b.folder.prog() / "Work")) EXPECT_FALSE(is_record_name(n)) << n;
    }
}

// A start tells a commit it cannot put back yet in one box: the log, each file apart, why,
// where its earlier file is kept, the record and what deleting it does; its trace log says so.
// The next start, with the folder taking writes again, puts the files back, says so in its
// box (the user's results changed), notes each file in its trace log and keeps that log.
TEST(ConvertRun, ACommitThatCannotBePutBackIsToldOnceAtStart) {
    Bench b;
    b.open("cq6.all", "all");
    const std::map<std::string, std::string> earlier = convert_then_kill_the_next(b);
    const fs::path logs = b.folder.logs();
    auto kept_of = [&](const std::string& name) {
        for (const std::string& n : names_in(logs))
            if (is_kept_of(n, logs / name)) return path_text(logs / n);
        ADD_FAILURE() << "no kept file of " << name;
        return std::string();
    };
    fs::path record;
    for (const std::string& n : names_in(b.folder.prog() / "Work"))
        if (is_record_name(n)) record = b.folder.prog() / "Work" / n;
    ASSERT_FALSE(record.empty());
    set_write_fault_hook([&](WriteStep step, const fs::path& target) {
        return step == WriteStep::PutBack && target.parent_path() == logs ? EROFS : 0;
    });
    {
        test::ScriptedUi ui;
        AppState st{ui};
        ui.answer(vbOK);
        Main(st, b.folder.prog());
        ASSERT_FALSE(ui.boxes.empty());
        // The files the cut run had replaced, the duplicate list and output file 2, and output
        // file 1, still the earlier file, whose kept link the drive does not let go either.
        std::string files;
        for (const char* n : {"cq6.dup", "cq6_hn.csv", "cq6_cn.csv"})
            files += "\r\n" + path_text(logs / n) + "\r\n\u3000理由：読み取り専用のドライブです\r\n\u3000変換前のファイル：" +
                     kept_of(n) + "\r\n";
        EXPECT_EQ(ui.boxes[0].text,
                  "前回の変換（" + path_text(logs / "cq6.all") + "）が途中で止まっていました。\r\n" +
                      "次のファイルを変換前の状態に戻そうとしましたが、戻せませんでした。\r\n" + files +
                      "\r\nフォルダが使えるようになれば、次の起動か変換のときに元に戻します。"
                      "それまでは、これらのファイルを書き込む変換はできません。\r\n"
                      "元に戻さなくてよいときは、次の記録ファイルを削除して下さい。削除すると何も元に戻さず、"
                      "変換前のファイルは今ある場所（上の「変換前のファイル」）に残ります。\r\n\r\n" +
                      path_text(record));
        for (size_t i = 1; i < ui.boxes.size(); ++i)
            EXPECT_EQ(ui.boxes[i].text.find("前回の変換"), std::string::npos);
        const std::string trace = cp932_to_utf8(test::read_file(st.trace_log_path));
        for (const char* n : {"cq6.dup", "cq6_hn.csv", "cq6_cn.csv"})
            EXPECT_NE(trace.find("変換前に戻せないファイル ：\u3000" + path_text(logs / n) + " ：\u3000読み取り専用のドライブです"),
                      std::string::npos)
                << n;
    }
    set_write_fault_hook({});
    set_now(DateTime{2024, 3, 10, 8, 31, 0});  // a trace log of its own
    test::ScriptedUi ui;
    AppState st{ui};
    ui.answer(vbOK);
    Main(st, b.folder.prog());
    ASSERT_FALSE(ui.boxes.empty());
    const std::string& box = ui.boxes[0].text;
    EXPECT_EQ(box.rfind("前回の変換（" + path_text(logs / "cq6.all") +
                            "）が途中で止まっていました。\r\n次のファイルは変換前のファイルに戻してあります。"
                            "変換の結果が要るときは、ログをもう一度変換して下さい。\r\n",
                        0),
              0u)
        << box;
    for (const char* n : {"cq6.dup", "cq6_hn.csv", "cq6_cn.csv"})
        EXPECT_NE(box.find("\r\n" + path_text(logs / n)), std::string::npos) << n;
    EXPECT_EQ(kept_files(b), earlier);
    EXPECT_TRUE(test::temporary_files_in(logs).empty());
    EXPECT_TRUE(st.keep_trace_log);
    const std::string trace = cp932_to_utf8(test::read_file(st.trace_log_path));
    EXPECT_NE(trace.find("途中で止まった変換のファイルを変換前に戻しました ：\u3000" + path_text(logs / "cq6_hn.csv")),
              std::string::npos);
}

// The files of a folder, with their bytes.
std::map<std::string, std::string> files_in(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = test::read_file(e.path());
    return out;
}

// The user deleted the kept earlier file of an output of a cut Convert: the next Convert of that
// log puts the other files back, is not stopped by that one, and writes its whole set; no
// record is left.
TEST(ConvertRun, AKeptFileTheUserDeletedStopsNoConvertOfItsLog) {
    Bench b;
    b.open("cq6.all", "all");
    convert_then_kill_the_next(b);
    const fs::path logs = b.folder.logs();
    int deleted = 0;
    for (const std::string& n : names_in(logs))
        if (is_kept_of(n, logs / "cq6_hn.csv")) deleted += fs::remove(logs / n) ? 1 : 0;
    ASSERT_EQ(deleted, 1);
    set_now(DateTime{2024, 3, 10, 8, 30, 20});
    b.ui.answer(vbOK);
    EXPECT_EQ(b.convert().end, End::Done);
    EXPECT_TRUE(test::temporary_files_in(logs).empty());
    for (const auto& n : names_in(b.folder.prog() / "Work")) EXPECT_FALSE(is_record_name(n)) << n;
}

// A commit cut short, then its log folder renamed (a stick mounted under another name) and the
// same log converted there: that Convert puts the cut run's files back where the folder now
// is, says so in its box and its trace log, and writes its own set. With the folder back under
// its first name, the next start finds nothing to put back: that Convert's files stay, byte
// for byte.
TEST(ConvertRun, ACommitCutShortIsPutBackWhereItsFolderNowStandsAndLaterWorkStays) {
    Bench b;
    b.open("cq6.all", "all");
    convert_then_kill_the_next(b);
    const fs::path logs = b.folder.logs(), renamed = logs.parent_path() / "renamed";
    fs::rename(logs, renamed);
    b.use_log(renamed / "cq6.all", "all");
    set_now(DateTime{2024, 3, 10, 8, 30, 20});
    const fs::path trace_path = b.folder.prog() / "Error_Log" / "trace.txt";
    ASSERT_TRUE(b.st.trace.open(trace_path));
    b.ui.answer(vbOK);
    EXPECT_EQ(b.convert().end, End::Done);
    ASSERT_EQ(b.ui.boxes.size(), 1u);
    EXPECT_NE(b.ui.boxes[0].text.find("\r\n" + path_text(renamed / "cq6_hn.csv") + "\r\n"), std::string::npos);
    b.st.trace.close();
    const std::string trace = cp932_to_utf8(test::read_file(trace_path));
    EXPECT_NE(trace.find("途中で止まった変換のファイルを変換前に戻しました ：\u3000" + path_text(renamed / "cq6_hn.csv")),
              std::string::npos);
    const std::map<std::string, std::string> converted = files_in(renamed);
    const std::map<std::string, std::string> reports = files_in(b.folder.prog() / "Henkan_Result");
    for (const auto& [name, bytes] : converted) EXPECT_FALSE(name.ends_with(".kept") || name.ends_with(".part")) << name;

    fs::rename(renamed, logs);
    set_now(DateTime{2024, 3, 10, 8, 31, 0});
    test::ScriptedUi ui;
    AppState st{ui};
    Main(st, b.folder.prog());
    for (const auto& box : ui.boxes) EXPECT_EQ(box.text.find("前回の変換"), std::string::npos) << box.text;
    EXPECT_EQ(files_in(logs), converted);
    EXPECT_EQ(files_in(b.folder.prog() / "Henkan_Result"), reports);
    for (const auto& n : names_in(b.folder.prog() / "Work")) EXPECT_FALSE(is_record_name(n)) << n;
}

// A Convert of another log whose report would take the name of a standing record's report (the
// same second) converts, its report under a fresh name; the work copies of the cut run go
// with its put-back at the next start.
TEST(ConvertRun, AStandingRecordsReportNameStopsNoOtherLogAndAPutBackTakesTheWorkCopies) {
    Bench b;
    b.open("cq6.all", "all");
    convert_then_kill_the_next(b);  // the cut run's report: Henkan_240310_083016.txt
    const fs::path logs = b.folder.logs();
    std::set<std::string> work_copies;
    for (const std::string& n : names_in(logs))
        if (is_run_work_file(logs / n)) work_copies.insert(n);
    EXPECT_EQ(work_copies.size(), 4u);
    set_write_fault_hook([&](WriteStep step, const fs::path& target) {
        return step == WriteStep::PutBack && target.parent_path() == logs ? EROFS : 0;
    });
    const fs::path other = other_log(b);
    b.use_log(other, "all");
    EXPECT_EQ(b.convert().end, End::Done);  // in the same second as the cut run
    EXPECT_TRUE(b.ui.boxes.empty());
    EXPECT_TRUE(fs::exists(b.folder.prog() / "Henkan_Result" / "Henkan_240310_083016_2.txt"));
    set_write_fault_hook({});

    set_now(DateTime{2024, 3, 10, 8, 31, 0});
    test::ScriptedUi ui;
    AppState st{ui};
    ui.answer(vbOK);
    Main(st, b.folder.prog());
    for (const std::string& n : names_in(logs)) EXPECT_FALSE(is_run_work_file(logs / n)) << n;
    EXPECT_TRUE(fs::exists(b.folder.prog() / "Henkan_Result" / "Henkan_240310_083016_2.txt"));
}

// A Convert refused before it goes on leaves every file beside the log as it was, those named
// like its work copies too, which are then the user's own: where a record stands for the log's
// files (the log's folder moved away after a cut Convert and a folder made again at its path,
// with the log and the user's files), and where a name it would keep does not fit (a Cabrillo
// log's zLog copy).
TEST(ConvertRun, AConvertRefusedBeforeItGoesOnLeavesEveryFileBesideTheLog) {
    // Files of the user's own under the names a Convert's work copies take beside the log.
    auto lay_users_files = [](const fs::path& log) {
        for (const char* suffix : {"_h.csv", "_h0.csv", "_c.csv", "_c0.csv"})
            test::write_file(replace_extension_with(log, suffix), std::string("the user's ") + suffix + "\r\n");
        for (const char* name : {"contest_n_1.csv", "hamlog_n_1.csv"})
            test::write_file(log.parent_path() / name, std::string("the user's ") + name + "\r\n");
    };
    {
        SCOPED_TRACE("a record standing");
        Bench b;
        b.open("cq6.all", "all");
        convert_then_kill_the_next(b);
        const fs::path logs = b.folder.logs();
        fs::rename(logs, logs.parent_path() / "away");
        fs::create_directories(logs);
        fs::copy_file(test::fixture("convert/cq6.all"), logs / "cq6.all");
        lay_users_files(logs / "cq6.all");
        b.use_log(logs / "cq6.all", "all");
        const std::map<std::string, std::string> before = files_in(logs);
        b.ui.answer(vbOK);
        EXPECT_EQ(b.convert().end, End::Stopped);
        ASSERT_EQ(b.ui.boxes.size(), 1u);
        EXPECT_EQ(b.ui.boxes[0].text.rfind("前回の変換（" + path_text(logs / "cq6.all") + "）が途中で止まっていました。", 0), 0u)
            << b.ui.boxes[0].text;
        EXPECT_EQ(files_in(logs), before);
    }
    {
        SCOPED_TRACE("a name that does not fit");
        Bench b;
        const fs::path in = b.folder.logs() / (std::string(245, 'L') + ".cbr");
        fs::copy_file(test::fixture("convert/cq6.cbr"), in);
        lay_users_files(in);
        b.use_log(in, "cbr");
        b.st.input.cbr_txt_flag = true;
        const std::map<std::string, std::string> before = files_in(b.folder.logs());
        b.ui.answer(vbOK);
        EXPECT_EQ(b.convert().end, End::Stopped);
        EXPECT_EQ(b.ui.boxes.size(), 1u);
        EXPECT_EQ(files_in(b.folder.logs()), before);
    }
}

// Before anything is written, a Convert checks that every name it keeps fits a file name: a
// Cabrillo log whose stem leaves room for output files 1 and 2 but not for its zLog copy
// ("<stem>_cbr2zlogt.txt") is told by that name at once, nothing is written and no record
// is left, and a Convert of another log goes on; a stem whose names all fit converts.
TEST(ConvertRun, ACabrilloLogWhoseCopyNameCannotBeMadeIsToldBeforeAnythingIsWritten) {
    for (const size_t length : {241u, 242u, 245u, 248u}) {
        SCOPED_TRACE(length);
        Bench b;
        const std::string stem(length, 'L');
        const fs::path in = b.folder.logs() / (stem + ".cbr");
        fs::copy_file(test::fixture("convert/cq6.cbr"), in);
        b.use_log(in, "cbr");
        b.st.input.cbr_txt_flag = true;
        b.st.settings.Check06 = "1";
        if (length == 241) {
            EXPECT_EQ(b.convert().end, End::Done);
            EXPECT_TRUE(b.ui.boxes.empty());
            EXPECT_TRUE(fs::exists(b.folder.logs() / (stem + "_cbr2zlogt.txt")));
            continue;
        }
        b.ui.answer(vbOK);
        EXPECT_EQ(b.convert().end, End::Stopped);
        ASSERT_EQ(b.ui.boxes.size(), 1u);
        EXPECT_EQ(b.ui.boxes[0].text, "ファイルに書き込めません。\r\n\r\n" +
                                          path_text(b.folder.logs() / (stem + "_cbr2zlogt.txt")) +
                                          "\r\n\r\nファイル名が長すぎます");
        EXPECT_EQ(names_in(b.folder.logs()), (std::set<std::string>{in.filename().string()}));
        for (const auto& n : names_in(b.folder.prog() / "Work")) EXPECT_FALSE(is_record_name(n)) << n;
        b.ui.boxes.clear();
        b.st.input.in_name = other_log(b);
        b.st.input.f_type = "all";
        b.st.input.cbr_txt_flag = false;
        Disp_in_name(b.st);
        EXPECT_EQ(b.convert().end, End::Done);
        EXPECT_TRUE(b.ui.boxes.empty());
    }
}

// A log whose own name fits but whose outputs' names would not (a stem of 250 bytes: the
// log is "<stem>.all", output file 2 would be "<stem>_hn.csv", 257 bytes): the Convert
// stops with one box that names the output file the user knows, never a work copy the user
// never sees, and says in Japanese that the name is too long; nothing is left beside the log.
TEST(ConvertRun, ALogNameTooLongForItsOutputsIsToldByTheUsersFile) {
    const struct {
        const char* fixture;
        const char* f_type;
    } logs[] = {{"cq6.all", "all"}, {"cq6.txt", "txt"}, {"cq6.cbr", "cbr"}, {"cq6.adi", "adi"}};
    for (const auto& log : logs) {
        SCOPED_TRACE(log.f_type);
        Bench b;
        const std::string stem(250, 'L');
        const fs::path in = b.folder.logs() / (stem + fs::path(log.fixture).extension().string());
        fs::copy_file(test::fixture(std::string("convert/") + log.fixture), in);
        b.use_log(in, log.f_type);
        b.st.settings.Check06 = "1";
        b.ui.answer(vbOK);
        EXPECT_EQ(b.convert().end, End::Stopped);
        ASSERT_EQ(b.ui.boxes.size(), 1u);
        EXPECT_EQ(b.ui.boxes[0].text, "ファイルに書き込めません。\r\n\r\n" +
                                          path_text(b.folder.logs() / (stem + "_hn.csv")) +
                                          "\r\n\r\nファイル名が長すぎます");
        for (const auto& name : names_in(b.folder.logs())) {
            if (name != in.filename().string()) {
                EXPECT_NE(name.rfind(stem, 0), 0u) << name;
            }
        }
    }
}

TEST(ConvertOptions, PrefixesByTheSelectedMember) {
    struct Row {
        int member;
        const char* text;
        const char* zone;
        const char* prov;
    };
    const Row rows[] = {
        {0, "", "Z", "Province = "},
        {1, "", "CQ = ", "Oblast = "},
        {2, "", "ITU = ", ""},
        {3, "Pref", "Pref", "Pref "},
        {3, "Pref ", "Pref ", "Pref "},
        {3, "   ", "", ""},
        {4, "", "prev", "State = "},
        {-1, "x", "prev", "prev"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.member);
        EXPECT_EQ(zone_prefix_for(r.member, r.text, "prev"), r.zone);
        EXPECT_EQ(prov_prefix_for(r.member, r.text, "prev"), r.prov);
    }
    EXPECT_EQ(qsl_mark_text("  "), " ");
    EXPECT_EQ(qsl_mark_text(" Q "), "Q");
}


// --- what the user is told of a put-back ---

// The words that open the box of a cut-short Convert of `log` whose earlier files are back.
std::string put_back_told(const fs::path& log) {
    return "前回の変換（" + path_text(log) +
           "）が途中で止まっていました。\r\n次のファイルは変換前のファイルに戻してあります。"
           "変換の結果が要るときは、ログをもう一度変換して下さい。\r\n";
}

// A Convert that puts back a cut-short commit says so in a box before it converts (a Convert
// stopped later by a refused write shows it first), and keeps its trace log; the record is
// gone once told.
TEST(ConvertRun, AConvertTellsItsPutBackBeforeItConvertsAndKeepsItsTraceLog) {
    for (const bool stopped_later : {false, true}) {
        SCOPED_TRACE(stopped_later ? "stopped later" : "converted");
        Bench b;
        b.open("cq6.all", "all");
        convert_then_kill_the_next(b);
        set_now(DateTime{2024, 3, 10, 8, 30, 20});
        b.st.keep_trace_log = false;
        b.ui.answer(vbOK);
        if (stopped_later) {
            b.ui.answer(vbOK);
            const test::RefusedWrites refused("zlog_2.txt", WriteStep::Create, EIO);
            EXPECT_EQ(b.convert().end, End::Stopped);
            ASSERT_EQ(b.ui.boxes.size(), 2u);
            EXPECT_EQ(b.ui.boxes[1].text.rfind("ファイルに書き込めません。", 0), 0u);
        } else {
            EXPECT_EQ(b.convert().end, End::Done);
            ASSERT_EQ(b.ui.boxes.size(), 1u);
        }
        const std::string& box = b.ui.boxes[0].text;
        EXPECT_EQ(box.rfind(put_back_told(b.st.input.in_name) + "\r\n" + path_text(b.folder.logs() / "cq6.dup") + "\r\n", 0), 0u)
            << box;
        EXPECT_NE(box.find("\r\n" + path_text(b.st.input.out_name_ham_n) + "\r\n"), std::string::npos);
        EXPECT_EQ(b.ui.boxes[0].icon, vbExclamation);
        EXPECT_TRUE(b.st.keep_trace_log);
        for (const auto& n : names_in(b.folder.prog() / "Work")) EXPECT_FALSE(is_record_name(n)) << n;
    }
}

// A rename refused inside the commit: the box names the output the user knows, why, and that
// the earlier files are back, each of them; never the record in the work folder. The trace
// log is kept.
TEST(ConvertRun, AWriteFailureInsideTheCommitNamesTheOutputAndTheEarlierFilesBack) {
    Bench b;
    const InputDescription good = b.open_over_earlier_outputs();
    {
        const test::RefusedWrites refused("cq6_cn.csv", WriteStep::Rename, EROFS);
        b.ui.answer(vbOK);
        EXPECT_EQ(b.convert().end, End::Stopped);
    }
    ASSERT_EQ(b.ui.boxes.size(), 1u);
    const std::string& box = b.ui.boxes[0].text;
    EXPECT_EQ(box.rfind("ファイルに書き込めません。\r\n\r\n" + path_text(good.out_name_con_n) +
                            "\r\n\r\n読み取り専用のドライブです\r\n\r\nこのため、変換を止めました。\r\n"
                            "次のファイルは変換前のファイルに戻してあります。変換の結果が要るときは、ログをもう一度変換して下さい。\r\n",
                        0),
              0u)
        << box;
    for (const fs::path& p : {good.out_name_ham_n, good.out_name_con_n, dup_list_path(good.in_name), b.report_path()})
        EXPECT_NE(box.find("\r\n" + path_text(p)), std::string::npos) << p;
    EXPECT_EQ(box.find("Wavecart_commit"), std::string::npos);
    EXPECT_EQ(box.find("戻せませんでした"), std::string::npos);
    expect_earlier_outputs(good);
    EXPECT_TRUE(b.st.keep_trace_log);
}

// Answers every box but the recovery's, where the start is killed.
class KilledAtTheRecoveryBox : public test::ScriptedUi {
public:
    int msgbox(const std::string& text, int buttons, int icon, const std::string& title) override {
        if (text.find("前回の変換") != std::string::npos) ::raise(SIGKILL);
        answer(vbOK);
        return ScriptedUi::msgbox(text, buttons, icon, title);
    }
};

// A start killed after its put-back and before its box: the next start tells the put-back, and
// the one after it tells nothing more.
TEST(ConvertRun, AStartKilledBeforeItsBoxTellsThePutBackAtTheNext) {
    Bench b;
    b.open("cq6.all", "all");
    const std::map<std::string, std::string> earlier = convert_then_kill_the_next(b);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        KilledAtTheRecoveryBox ui;
        AppState st{ui};
        Main(st, b.folder.prog());
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(kept_files(b), earlier);

    set_now(DateTime{2024, 3, 10, 8, 31, 0});
    {
        test::ScriptedUi ui;
        AppState st{ui};
        ui.answer(vbOK);
        Main(st, b.folder.prog());
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes[0].text.rfind(put_back_told(b.st.input.in_name), 0), 0u) << ui.boxes[0].text;
        EXPECT_TRUE(st.keep_trace_log);
    }
    set_now(DateTime{2024, 3, 10, 8, 32, 0});
    test::ScriptedUi ui;
    AppState st{ui};
    Main(st, b.folder.prog());
    for (const auto& box : ui.boxes) EXPECT_EQ(box.text.find("前回の変換"), std::string::npos) << box.text;
    for (const auto& n : names_in(b.folder.prog() / "Work")) EXPECT_FALSE(is_record_name(n)) << n;
    EXPECT_EQ(kept_files(b), earlier);
}

}  // namespace
}  // namespace wavecart
