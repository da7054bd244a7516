// The conversion report: its name from the clock, its lines, the fixed-width table of
// output file 2 (a comma inside a value shifts the fields after it; double-byte text is
// padded by characters) and the verbatim copy.
#include "core/pipeline/convert_report.h"

#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace wavecart {
namespace {

// The search resumes behind the inserted text, so a path that happens to contain the mark is not
// replaced again. The mark must not be empty: an empty text is found at every position and the
// loop would never end.
std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}

TEST(ConversionReport, EveryLineAsWrittenByHand) {
    // The report's name comes from this fixed clock: 2024-03-10 08:30:15 gives
    // Henkan_240310_083015.txt. The last line of the test releases the clock, so that later tests
    // do not run on this time.
    set_now(DateTime{2024, 3, 10, 8, 30, 15});
    test::TempDir dir;
    test::ScriptedUi ui;
    AppState st(ui);
    test::write_file(dir.path() / "Wavecart_cfg.ini", "[Wavecart_cfg.ini]\r\nNo_QSL_moji=N\r\n");
    test::write_file(dir.path() / "Wavecart_new.ini", "[Wavecart_new.ini]\r\nCheck21=1\n");
    const auto hn = dir.path() / "cq_hn.csv";
    std::filesystem::copy_file(test::fixture("report/cq_hn.csv"), hn);

    ConvertOptions opt;
    opt.strPath = dir.path();
    opt.Henkan_Result_path = dir.path() / "Henkan_Result";
    Settings& s = opt.settings;
    s.Option04 = "1";
    s.hamlog_hdb_dir = "/data/Hamlog.hdb";
    s.Check04 = "1";
    s.Check05 = "0";
    s.Check14 = "1";
    s.Check3 = "0";
    s.Check4 = "1";
    s.Check10 = "0";
    s.Check09 = "1";
    s.Check18 = "0";
    s.Option10 = "2";
    opt.No_qsl_cty = "KH6,KL7";
    opt.Option01_0 = true;
    opt.Check9 = false;

    ReportFacts f;
    f.in_name = dir.path() / "cq.all";
    f.Label37 = "   6　件";
    f.in_rec_count = 6;
    f.fuku_kazu = 2;
    f.tan_kazu = 4;
    f.tan_fuku_kazu = 6;
    f.no_qsl_kazu = 1;
    f.mng_kazu = 1;
    f.name_kazu = 1;
    f.out_name_ham_n = hn;

    // The report is read back only after the commit, as the files written under a CommitGroup are
    // put in place by it.
    CommitGroup keep;
    const auto path = Out_Henkan_Result(st, opt, f, keep);
    keep.commit();
    EXPECT_EQ(path, dir.path() / "Henkan_Result" / "Henkan_240310_083015.txt");
    // The temporary folder differs from run to run, so the fixture holds the marks {LOG} and {HN}
    // where the report shows full paths. They are filled in as CP932 because the comparison is
    // byte for byte.
    std::string expected = test::read_file(test::fixture("report/Henkan_240310_083015.txt"));
    expected = replace_all(expected, "{LOG}", utf8_to_cp932(path_text(f.in_name)));
    expected = replace_all(expected, "{HN}", utf8_to_cp932(path_text(hn)));
    EXPECT_EQ(test::read_file(path), expected);
    set_now(std::nullopt);
}

TEST(ConversionReport, TableLineOfAShortRecordPadsMissingColumns) {
    // The widths add up to 58 blanks behind the four characters of the call, so even a record of
    // one item gives a full line of 62.
    EXPECT_EQ(report_table_line("\"K1AB\""), "K1AB" + std::string(10 + 7 + 6 + 7 + 4 + 4 + 19 + 1, ' '));
}

}  // namespace
}  // namespace wavecart
