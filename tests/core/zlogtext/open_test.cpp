// The zLog text format check, the input description it leaves and the record count.
#include "core/input/zlog_text.h"
#include "core/input/zlog_layout.h"
#include "core/input/zlog_text_open.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// One contact in the ALL layout without a line end, so that each test picks its own: \r\n, \n or
// none.
const std::string kAllLine =
    "2020/11/28 09:05 JA1ABC       599 13M     599 25H     -     -     7    CW   1  QRP";
// The report and the number stand without a blank between them (59913M is 599 and 13M), so only
// the column tells them apart.
const std::string kTxtLine = " 11  28 0905 JA1ABC     59913M       59925H                  7  CW  1   QRP";

// The state is built from ui, so ui has to be declared before st.
struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Fixture() {
        // The readers write zlog_1.txt into Work under drive_path, so the folder has to exist
        // before a test reads a log.
        st.drive_path = tmp / "Work";
        fs::create_directories(st.drive_path);
    }
    fs::path log(const std::string& name, const std::string& text) {
        write_file(tmp / name, text);
        return tmp / name;
    }
};

}  // namespace

TEST(ZlogTextOpen, TheExtensionTellsWhichFirstLineToCheck) {
    // The extension matches in either case, but the first line must match letter for letter: "zLog
    // for windows" is refused. Text after the expected start, such as a version, is accepted.
    struct Case {
        const char* name;
        std::string first;
        const char* type;
    } cases[] = {
        {"cq.all", "zLog for Windows Version 2.8", "all"},
        {"CQ.ALL", "zLog for Windows", "all"},
        {"cq.txt", "mon day time  callsign      sent", "txt"},
        {"CQ.TXT", "mon day time  callsign", "txt"},
        {"cq.all", "mon day time  callsign", ""},  // a TXT header under an ALL name
        {"cq.txt", "zLog for Windows", ""},
        {"cq.all", "zLog for windows", ""},
        {"cq.log", "zLog for Windows", ""},        // neither extension
        {"cq", "zLog for Windows", ""},
        {"cq.all", "", ""},                        // empty file
    };
    for (const auto& c : cases) {
        Fixture f;
        // An empty first line gives a file of 0 bytes, not a file with one blank line.
        const fs::path p = f.log(c.name, c.first.empty() ? "" : c.first + "\r\n");
        EXPECT_EQ(check_zlog_text(p), c.type) << c.name << " / " << c.first;
    }
}

TEST(ZlogTextOpen, APassedCheckMakesTheFileTheInput) {
    Fixture f;
    // These two values stand for what an earlier input left behind; opening a zLog text has to
    // clear both.
    f.st.input.cbr_txt_flag = true;
    f.st.input.cont_name_h = "CQWW";
    const fs::path p = f.log("cq.all", "zLog for Windows\r\n" + kAllLine + "\r\n" + kAllLine + "\r\n\r\n" + kAllLine);
    const ZlogTextOpenResult r = open_zlog_text(f.st, p);
    ASSERT_EQ(r.outcome, OpenOutcome::Opened);
    EXPECT_EQ(r.label, "");
    EXPECT_EQ(r.message, "");
    // ALL lines carry their year (2020/11/28), so there is none to ask for. TXT lines hold only
    // month and day, and there the box is enabled.
    EXPECT_FALSE(r.year_box_enabled);
    EXPECT_EQ(f.st.input.in_name, p);
    EXPECT_EQ(f.st.input.in_name_save, p);
    EXPECT_EQ(f.st.input.f_type, "all");
    EXPECT_EQ(f.st.input.in_name_set_flag, 1);
    EXPECT_FALSE(f.st.input.cbr_txt_flag);
    EXPECT_EQ(f.st.input.cont_name_h, "");
    EXPECT_EQ(f.st.input.out_dir, f.tmp.path());
    EXPECT_EQ(f.st.input.out_name_ham_n, f.tmp / "cq_hn.csv");
    EXPECT_EQ(f.st.input.dup_name, f.tmp / "cq.dup");
    // Three contacts: a blank line is none, a last line without its line end is one.
    EXPECT_EQ(f.st.input.in_rec_count, 3);
    // The number is padded with blanks to four places, then come a full-width space and the
    // counter word.
    EXPECT_EQ(r.shown.count_label, "   3\u3000件");
    EXPECT_EQ(r.shown.progress_label, "   3");
}

TEST(ZlogTextOpen, AFailedCheckLeavesThePreviousInputWhole) {
    Fixture f;
    // A first log has to open well, or there would be no earlier input whose loss the refusals
    // below could show.
    const fs::path good = f.log("good.txt", std::string(kTxtHeader) + "\r\n" + kTxtLine + "\r\n");
    ASSERT_EQ(open_zlog_text(f.st, good).outcome, OpenOutcome::Opened);
    const InputDescription before = f.st.input;
    const auto same = [&](const InputDescription& a) {
        return a.in_name == before.in_name && a.in_name_save == before.in_name_save && a.f_type == before.f_type &&
               a.out_name_ham_n == before.out_name_ham_n && a.dup_name == before.dup_name &&
               a.in_rec_count == before.in_rec_count && a.out_dir == before.out_dir;
    };

    // The refusals run one after another on the same state: a right extension with a wrong first
    // line, a right first line under a wrong extension, and a file that does not exist. After each
    // one the state must still equal the copy taken at the start.
    const ZlogTextOpenResult wrong = open_zlog_text(f.st, f.log("bad.all", "not a zLog file\r\n"));
    EXPECT_EQ(wrong.outcome, OpenOutcome::WrongFormat);
    EXPECT_EQ(wrong.label, "zlogのﾃｷｽﾄﾌｧｲﾙではありません！");
    EXPECT_TRUE(same(f.st.input));

    const ZlogTextOpenResult other = open_zlog_text(f.st, f.log("cq.log", "zLog for Windows\r\n"));
    EXPECT_EQ(other.outcome, OpenOutcome::WrongFormat);
    EXPECT_TRUE(same(f.st.input));

    // A file that cannot be read is told apart from one of the wrong format, by its outcome and by
    // its label.
    const ZlogTextOpenResult missing = open_zlog_text(f.st, f.tmp / "gone.all");
    EXPECT_EQ(missing.outcome, OpenOutcome::Unreadable);
    EXPECT_EQ(missing.label, "入力ファイルを指定して下さい");
    EXPECT_TRUE(same(f.st.input));
}

TEST(ZlogTextOpen, ALogWithOnlyItsFirstLineOpensAndReadsEmpty) {
    for (const auto& [name, first, type] :
         {std::tuple{"cq.all", std::string("zLog for Windows"), "all"}, std::tuple{"cq.txt", std::string(kTxtHeader), "txt"}}) {
        // Both layouts run with and without a line end after the first line, because a file that
        // stops right after its header must count 0 contacts and not 1.
        for (const char* end : {"", "\r\n"}) {
            Fixture f;
            const fs::path p = f.log(name, first + end);
            const ZlogTextOpenResult r = open_zlog_text(f.st, p);
            ASSERT_EQ(r.outcome, OpenOutcome::Opened) << name;
            EXPECT_EQ(r.message, "入力ファイルに交信データがありません。");
            EXPECT_EQ(f.st.input.in_rec_count, 0);
            EXPECT_EQ(r.year_box_enabled, std::string(type) == "txt");

            // The old zlog_1.txt must come out empty. If the reader left it alone when there is
            // nothing to write, the next step would take the stale contacts for this log's.
            write_file(f.st.drive_path / "zlog_1.txt", "stale\r\n");
            // The reader is called directly here, so the test sets the kind itself: A for ALL, T
            // for TXT.
            f.st.input.kind = std::string(type) == "all" ? "A" : "T";
            const ZlogReadResult read = read_zlog_text(f.st);
            EXPECT_EQ(read.message, "入力ファイルに交信データがありません。");
            EXPECT_EQ(read.written, 0);
            EXPECT_EQ(read_file(f.st.drive_path / "zlog_1.txt"), "");
            // The empty log is reported through the result's message, not through a message box.
            EXPECT_TRUE(f.ui.boxes.empty());
        }
    }
}

TEST(ZlogTextOpen, AReadOnlyLogOpensAndReads) {
    Fixture f;
    const fs::path p = f.log("cq.all", "zLog for Windows\r\n" + kAllLine + "\r\n");
    // With no write permission left, a reader that opened the log for reading and writing would
    // fail for an ordinary user.
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(open_zlog_text(f.st, p).outcome, OpenOutcome::Opened);
    f.st.input.kind = "A";
    EXPECT_EQ(read_zlog_text(f.st).written, 1);
    EXPECT_EQ(read_file(p), "zLog for Windows\r\n" + kAllLine + "\r\n");
}

TEST(ZlogTextOpen, TheCountIsTheWholeCount) {
    Fixture f;
    std::string text = "zLog for Windows\n";
    // Five digits go past the four padded places, so the label has to widen and not cut the
    // number. The lines end in a bare \n, which has to count like \r\n.
    for (int i = 0; i < 12345; ++i) text += kAllLine + "\n";
    const fs::path p = f.log("big.all", text);
    const ZlogTextOpenResult r = open_zlog_text(f.st, p);
    EXPECT_EQ(f.st.input.in_rec_count, 12345);
    EXPECT_EQ(r.shown.count_label, "12345\u3000件");
    EXPECT_EQ(count_label_text(7), "   7\u3000件");
}

TEST(DispInName, CountsByTypeAndReportsWhatExists) {
    Fixture f;
    // Binary types are counted by size: 1024 bytes of zlo are 4 blocks of 256, less one that is no
    // contact, so 3; log_v4 has 203 bytes a record and log_v430 has 209. Type log counts the lines
    // that are not blank. For the two binary log types the progress text is one below the count.
    struct Case {
        const char* name;
        const char* type;
        std::string bytes;
        long count;
        const char* progress;
    } cases[] = {
        {"cq.zlo", "zlo", std::string(256 * 4, '\0'), 3, "   3"},
        {"cq.log", "log_v4", std::string(203 * 5, '0'), 5, "   4"},
        {"cq2.log", "log_v430", std::string(209 * 2, '0'), 2, "   1"},
        {"cq3.log", "log", "a\r\nb\r\n\r\nc", 3, "   3"},
    };
    for (const auto& c : cases) {
        // Disp_in_name works from in_name and f_type in the state, so the rows set these directly
        // and do without an opener.
        f.st.input.in_name = f.log(c.name, c.bytes);
        f.st.input.f_type = c.type;
        const InputShown s = Disp_in_name(f.st);
        EXPECT_TRUE(s.count_set) << c.name;
        EXPECT_EQ(f.st.input.in_rec_count, c.count) << c.name;
        EXPECT_EQ(s.progress_label, c.progress) << c.name;
    }
    f.st.input.in_name = f.log("cq.cbr", "START-OF-LOG: 3.0\r\n");
    f.st.input.f_type = "cbr";
    // 99 is a marker: a type that is not counted here must leave the number as it was.
    f.st.input.in_rec_count = 99;
    EXPECT_FALSE(Disp_in_name(f.st).count_set);
    EXPECT_EQ(f.st.input.in_rec_count, 99);  // the Cabrillo opener shows its own count

    f.st.input.in_name = f.log("REFtest.all", "zLog for Windows\r\n");
    f.st.input.f_type = "all";
    // The test sets no output name in the state, so the result files looked for have to follow
    // from in_name. The _cn.csv file answers for output1; no _hn.csv is written, so output2 stays
    // false.
    write_file(f.tmp / "REFtest_cn.csv", "x");
    write_file(f.tmp / "REFtest.mng_rslt", "");
    InputShown s = Disp_in_name(f.st);
    EXPECT_TRUE(s.output1_exists);
    EXPECT_FALSE(s.output2_exists);
    EXPECT_FALSE(s.mng_result_exists);  // 0 bytes: not searched
    EXPECT_TRUE(s.ref_contest);
    // The same file with one line in it is now reported, so its size decides and not its mere
    // presence.
    write_file(f.tmp / "REFtest.mng_rslt", "JA1ABC\r\n");
    EXPECT_TRUE(Disp_in_name(f.st).mng_result_exists);
}
