// CTESTWIN logs: the .lg8 parser and its ALL file, the child-process runner, the hand-over
// settings file, the converter program and the opener that drives it.
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/input/ctestwin.h"
#include "core/input/lg8.h"
#include "core/platform/child_process.h"
#include "core/settings/profile.h"
#include "tests/core/mdb/lg8_writer.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

using namespace wavecart;
using namespace wavecart::test;
using namespace std::chrono_literals;

namespace {

// Lays out a program folder with its Work folder inside, and a separate folder for logs, so a test
// can tell files written beside the converter from those written beside the log.
struct ProgramFolder {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    ProgramFolder() {
        st.strPath = tmp / "prog";
        st.drive_path = tmp / "prog" / "Work";
        fs::create_directories(st.drive_path);
        fs::create_directories(tmp / "logs");
    }
    // The built converter, put into the program folder.
    void install_converter() {
        // The program is copied because it looks for its settings file in its own folder; run from
        // the build tree it would not see the one a test writes.
        fs::copy_file(build_dir() / "tools" / "ctestwin2zlog" / "ctestwin2zlog", st.strPath / "ctestwin2zlog",
                      fs::copy_options::overwrite_existing);
    }
    // A stand-in converter made of a shell script.
    void install_script(const std::string& body) {
        write_file(st.strPath / "ctestwin2zlog", "#!/bin/sh\n" + body + "\n");
        // The script needs the execute permission, or the child process could not be started at
        // all.
        fs::permissions(st.strPath / "ctestwin2zlog", fs::perms::owner_all);
    }
};

}  // namespace

// ---- Parser and ALL file --------------------------------------------------------------

TEST(Lg8, AContestLogGivesTheExpectedAllFile) {
    auto contacts = parse_lg8(lg8(contest_rows()), "contest.lg8");
    ASSERT_EQ(contacts.size(), 6u);
    // The converter program is later held to this same fixture, which ties its output to that of
    // the functions called here directly.
    EXPECT_EQ(lg8_all_text(contacts), read_file(fixture("mdb/contest_ctestwin2zlog.all")));
}

// Without a blank, the report is the first three digits for CW, RTTY, FT8 and D-STAR and the first
// two for SSB, FM and AM, provided something is left over as the exchange: "59926" in CW gives 599
// and 26, but "599" alone stays an exchange. With a blank, the first word has to be a report by
// itself. What does not qualify goes whole into the exchange with an empty report. Just the form
// counts, so "1311" in SSB splits into 13 and 11.
TEST(Lg8, TheReportComesOffTheNumberByTheContactsMode) {
    struct Case {
        const char *mode, *number, *rst, *rest;
    } cases[] = {
        {"CW", "599100110", "599", "100110"},  // nine characters, none lost
        {"CW", "59926", "599", "26"},
        {"RTTY", "59913M", "599", "13M"},
        {"FT8", "59905", "599", "05"},
        {"D-STAR", "599100H", "599", "100H"},
        {"SSB", "59100112", "59", "100112"},
        {"FM", "5913M", "59", "13M"},
        {"AM", "5707", "57", "07"},
        {"CW", "599 13M", "599", "13M"},  // a blank: the first word is the report
        {"SSB", "59 13M", "59", "13M"},
        {"CW", "13M 599", "", "13M 599"},
        {"CW", "599", "", "599"},  // too short for a report and an exchange
        {"SSB", "59", "", "59"},
        {"CW", "5M9", "", "5M9"},  // not led by digits
        {"SSB", "1311", "13", "11"},
        {"CW", "13M", "", "13M"},
        {"CW", "699100", "", "699100"},  // no report starts with 6
        {"CW", "699 13M", "", "699 13M"},
        {"CW", "1311 H", "", "1311 H"},  // a first word of four digits is no report
        {"CW", " 579  05 ", "579", "05"},
        {"CW", "", "", ""},
    };
    for (const auto& c : cases) {
        Lg8Contact contact;
        contact.mode = c.mode;
        // The same number goes in on both sides, so a row checks that sent and received are split
        // by the same rule.
        contact.sent = c.number;
        contact.rcvd = c.number;
        const AllRecord r = lg8_all_record(contact);
        EXPECT_EQ(r.rst_sent, c.rst) << c.mode << " " << c.number;
        EXPECT_EQ(r.sent, c.rest) << c.mode << " " << c.number;
        EXPECT_EQ(r.rst_rcvd, c.rst) << c.mode << " " << c.number;
        EXPECT_EQ(r.rcvd, c.rest) << c.mode << " " << c.number;
    }
}

TEST(Lg8, EachContactHasItsOwnBandAndModeWhateverCameBefore) {
    std::vector<Lg8Row> rows;
    // The position in this list is the band index stored in the log, so the order must not change.
    const char* bands[] = {"1.9", "3.5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "430",
                           "1200", "2400", "5600", "10G", "24G", "47G", "75G", "77G", "135G", "248G", "0.136"};
    // The mode index runs down from 23 to 1 while the band index runs up from 0 to 22. A value
    // carried over from the preceding contact, or the two indexes swapped, would therefore show.
    for (uint8_t b = 0; b < 23; ++b) rows.push_back({"JA1ABC", "599 1", "599 2", static_cast<uint8_t>(23 - b), b, 0, "", ""});
    auto contacts = parse_lg8(lg8(rows), "all-bands.lg8");
    ASSERT_EQ(contacts.size(), 23u);
    for (size_t i = 0; i < contacts.size(); ++i) {
        EXPECT_EQ(contacts[i].band, bands[i]);
        EXPECT_EQ(lg8_all_record(contacts[i]).band, bands[i]);
    }
    EXPECT_EQ(contacts[0].mode, "FT4");
    EXPECT_EQ(contacts[22].mode, "RTTY");
    // A time of 0 is valid and means the first day of 1970; the next lower value, -1, is rejected
    // in the layout test.
    EXPECT_EQ(lg8_all_record(contacts[0]).date, "1970/01/01");
}

TEST(Lg8, AnEmptyLogGivesOnlyTheBanner) {
    EXPECT_EQ(lg8_all_text(parse_lg8(lg8({}), "empty.lg8")), "zLog for Windows       by Wavecart 5.44\r\n");
}

// InputError carries a contact number in line(), counted from 1, or 0 when the trouble lies with
// the file as a whole. A file cut inside its fourth contact counts as the latter, so it reports 0
// and not 4.
TEST(Lg8, ALogTheLayoutDoesNotAllowIsReported) {
    const std::string good = lg8(contest_rows());
    std::string bad_magic = good;
    bad_magic[9] = 'X';
    std::string bad_separator = good;
    // The header takes 16 bytes and a contact slot 170, so this is offset 354, byte 168 in the
    // slot of the second contact. The error is therefore expected for contact 2.
    bad_separator[16 + 170 + 168] = 0;  // between the second and the third contact
    std::vector<Lg8Row> bad_mode = contest_rows();
    // One past the highest mode index, 23, which the band and mode test accepts; band 23 below is
    // likewise one past the last band. Index 3 in the rows is contact 4 in the error.
    bad_mode[3].mode = 24;
    std::vector<Lg8Row> bad_band = contest_rows();
    bad_band[4].band = 23;
    std::vector<Lg8Row> bad_time = contest_rows();
    bad_time[1].time = -1;
    std::vector<Lg8Row> far_time = contest_rows();
    // This is the first second of the year 10000, which no longer fits a date with a four-digit
    // year.
    far_time[1].time = 253402300800;  // the year 10000
    struct Case {
        const char* what;
        std::string bytes;
        long contact;
    } cases[] = {
        {"empty file", "", 0},
        {"header only half there", good.substr(0, 10), 0},
        {"not a CTESTWIN log", bad_magic, 0},
        {"ends inside a contact", good.substr(0, 16 + 3 * 170 + 100), 0},
        {"more contacts counted than held", lg8(contest_rows(), 7, ""), 0},
        {"separator", bad_separator, 2},
        {"mode index", lg8(bad_mode), 4},
        {"band index", lg8(bad_band), 5},
        {"time before 1970", lg8(bad_time), 2},
        {"time past 9999", lg8(far_time), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parse_lg8(c.bytes, "x.lg8");
            // Reached only when parse_lg8 returns normally; an exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const InputError& e) {
            EXPECT_EQ(e.file(), "x.lg8");
            EXPECT_EQ(e.line(), c.contact);
        }
    }
}

// ---- Child processes ---------------------------------------------------------------------

TEST(ChildProcess, ExitCodeOutputFolderAndTimeOut) {
    TempDir tmp;
    long idles = 0;
    // One run covers three things: pwd shows that the child starts in the given folder, the echo
    // that standard error is collected along with standard output, and exit 3 that a non-zero code
    // comes back without counting as success.
    ChildResult ok = run_child("/bin/sh", {"-c", "pwd; echo oops >&2; exit 3"}, tmp.path(), 5s, [&] { ++idles; });
    EXPECT_TRUE(ok.started);
    EXPECT_FALSE(ok.timed_out);
    EXPECT_EQ(ok.exit_code, 3);
    EXPECT_FALSE(ok.succeeded());
    // The temporary path may contain a symbolic link, which pwd in the child prints resolved, so
    // the expected path is resolved as well.
    EXPECT_EQ(ok.output, fs::canonical(tmp.path()).string() + "\noops\n");

    const auto t0 = std::chrono::steady_clock::now();
    // With exec, sleep takes the place of the shell, so the process stopped at the limit is the
    // sleep itself. Otherwise, stopping the shell could leave sleep running behind it.
    ChildResult slow = run_child("/bin/sh", {"-c", "exec sleep 30"}, tmp.path(), 300ms, [&] { ++idles; });
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_TRUE(slow.timed_out);
    EXPECT_FALSE(slow.succeeded());
    // Far below the 30 seconds of the sleep, so passing means the child was stopped and not waited
    // for, with room for a slow machine.
    EXPECT_LT(took, 5s);
    EXPECT_GT(idles, 3);  // the event loop had its turns while waiting

    // A program that cannot be started is reported in the result, with the reason in start_error,
    // and not by an exception.
    ChildResult missing = run_child(tmp / "no-such-program", {}, tmp.path(), 5s);
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.start_error, "ファイルが見つかりません");

    ChildResult fine = run_child("/bin/true", {}, tmp.path(), 5s);
    EXPECT_TRUE(fine.succeeded());
}

// ---- Hand-over settings file --------------------------------------------------------------

TEST(CtestwinIni, AFirstWriteCreatesTheSectionWithBothKeysTrimmed) {
    ProgramFolder f;
    f.st.input.ctestwin2zlog_in_name = "  /logs/contest.lg8 ";
    f.st.input.qso_su_str = "";
    ASSERT_TRUE(ini_write_ctestwin2zlog(f.st));
    EXPECT_EQ(read_file(f.st.strPath / "ctestwin2zlog.ini"),
              "[ctestwin2zlog.ini]\r\nctestwin2zlog_in_name=/logs/contest.lg8\r\nqso_su_str=\r\n");
    // Both fields are changed before reading, so the values checked next must come from the file.
    // The "x" also shows that a stored empty value replaces what was there.
    f.st.input.ctestwin2zlog_in_name.clear();
    f.st.input.qso_su_str = "x";
    ini_read_ctestwin2zlog(f.st);
    EXPECT_EQ(f.st.input.ctestwin2zlog_in_name, "/logs/contest.lg8");
    EXPECT_EQ(f.st.input.qso_su_str, "");
}

TEST(CtestwinIni, ALongPathIsReadBackWholeAndAMissingFileReadsEmpty) {
    ProgramFolder f;
    ini_read_ctestwin2zlog(f.st);
    EXPECT_EQ(f.st.input.ctestwin2zlog_in_name, "");
    EXPECT_EQ(f.st.input.qso_su_str, "");
    // In Shift_JIS this path is 216 bytes long, with double-byte characters near its end. Reading
    // through a short buffer would lose the tail or split a character.
    const std::string path = "/" + std::string(200, 'a') + "/" + SJ("コンテスト") + ".lg8";
    f.st.input.ctestwin2zlog_in_name = path;
    f.st.input.qso_su_str = "12345";
    ASSERT_TRUE(ini_write_ctestwin2zlog(f.st));
    ini_read_ctestwin2zlog(f.st);
    EXPECT_EQ(f.st.input.ctestwin2zlog_in_name, path);
    EXPECT_EQ(f.st.input.qso_su_str, "12345");
}

TEST(CtestwinIni, AFileThatCannotBeWrittenIsReported) {
    ProgramFolder f;
    // Opening a folder for writing fails even for root, whereas a read-only file would not stop
    // root.
    fs::create_directories(f.st.strPath / "ctestwin2zlog.ini");  // a folder in the file's place
    f.st.input.ctestwin2zlog_in_name = "/logs/contest.lg8";
    EXPECT_FALSE(ini_write_ctestwin2zlog(f.st));
}

// ---- The converter and the opener ---------------------------------------------------------

TEST(CtestwinOpener, TheConverterTurnsTheLogIntoTheExpectedAllFileAndItsCount) {
    ProgramFolder f;
    f.install_converter();
    // The extension is in capitals on purpose: the opener has to accept it and still set f_type to
    // "lg8".
    const fs::path log = f.tmp / "logs" / "contest.LG8";
    write_file(log, lg8(contest_rows()));
    // Both values are leftovers of an earlier input that the opener has to replace: the flag is
    // cleared and "99" becomes the new count.
    f.st.input.cbr_txt_flag = true;
    f.st.input.qso_su_str = "99";
    LoggerOpenResult r = mnuOpen_Ctestwin(f.st, log);
    ASSERT_EQ(r.outcome, LoggerOpenResult::Outcome::Opened) << r.message;
    EXPECT_TRUE(r.convert_allowed);
    EXPECT_EQ(r.Label39, std::optional<std::string>("6 件"));
    EXPECT_EQ(f.st.input.qso_su_str, "6");
    EXPECT_EQ(f.st.input.f_type, "lg8");
    // Opening leaves the .lg8 log as the input and just notes the converted file in
    // ctestwin_out_name. The switch is a separate step, use_ctestwin_output below, which has to
    // come after a successful opening.
    EXPECT_EQ(f.st.input.in_name, log);
    EXPECT_FALSE(f.st.input.cbr_txt_flag);
    EXPECT_EQ(f.st.input.ctestwin_out_name, f.tmp / "logs" / "contest_ctestwin2zlog.all");
    EXPECT_EQ(read_file(f.st.input.ctestwin_out_name), read_file(fixture("mdb/contest_ctestwin2zlog.all")));
    EXPECT_EQ(GetPrivateProfileString("ctestwin2zlog.ini", "qso_su_str", "", f.st.strPath / "ctestwin2zlog.ini"), "6");

    use_ctestwin_output(f.st);
    EXPECT_EQ(f.st.input.in_name, f.st.input.ctestwin_out_name);
    EXPECT_EQ(f.st.input.in_name_save, f.st.input.ctestwin_out_name);
    EXPECT_EQ(f.st.input.kind, "A");
}

TEST(CtestwinOpener, TheConverterFindsItsSettingsBesideItselfFromAnyFolder) {
    ProgramFolder f;
    f.install_converter();
    const fs::path log = f.tmp / "logs" / "cq.lg8";
    write_file(log, lg8(contest_rows()));
    f.st.input.ctestwin2zlog_in_name = path_text(log);
    ASSERT_TRUE(ini_write_ctestwin2zlog(f.st));
    // The child runs in the logs folder while its settings lie in the program folder, so it
    // succeeds only if it searches beside its own executable and not in the current folder.
    ChildResult run = run_child(f.st.strPath / "ctestwin2zlog", {}, f.tmp / "logs", 10s);
    EXPECT_TRUE(run.succeeded()) << run.output;
    EXPECT_TRUE(fs::exists(f.tmp / "logs" / "cq_ctestwin2zlog.all"));
}

TEST(CtestwinOpener, ALogNamedWithTheWaveDashTypedOnLinuxIsConverted) {
    ProgramFolder f;
    f.install_converter();
    // The names hold U+301C, but code page 932 pairs the Shift_JIS wave dash with U+FF5E. A plain
    // trip through the settings file would turn one into the other, and the converter would look
    // for a log that does not exist. The output must also appear under the name as typed.
    const fs::path log = f.tmp / "logs" / "ハム〜ログ" / "a〜b.lg8";
    write_file(log, lg8(contest_rows()));
    LoggerOpenResult r = mnuOpen_Ctestwin(f.st, log);
    ASSERT_EQ(r.outcome, LoggerOpenResult::Outcome::Opened) << r.message;
    EXPECT_EQ(r.Label39, std::optional<std::string>("6 件"));
    EXPECT_EQ(read_file(f.tmp / "logs" / "ハム〜ログ" / "a〜b_ctestwin2zlog.all"),
              read_file(fixture("mdb/contest_ctestwin2zlog.all")));
}

TEST(CtestwinOpener, ALogWhosePathShiftJisCannotHoldIsRefusedNamingTheCharacter) {
    ProgramFolder f;
    // The script leaves ran.txt behind if it is started. Together with the absent settings file,
    // this shows that the refusal comes before anything is written or run.
    f.install_script("echo ran > ran.txt");
    const fs::path log = f.tmp / "logs" / "café" / "cq.lg8";
    write_file(log, lg8(contest_rows()));
    LoggerOpenResult r = mnuOpen_Ctestwin(f.st, log);
    EXPECT_EQ(r.outcome, LoggerOpenResult::Outcome::Failed);
    EXPECT_NE(r.message.find("「é」"), std::string::npos) << r.message;
    EXPECT_FALSE(fs::exists(f.st.strPath / "ctestwin2zlog.ini"));
    EXPECT_FALSE(fs::exists(f.st.strPath / "ran.txt"));
}

TEST(CtestwinOpener, ANameWithoutTheExtensionIsRefusedAndTheDialogCancelChangesNothing) {
    ProgramFolder f;
    f.st.input.in_name = f.tmp / "cq.all";
    f.st.input.f_type = "all";
    // A refused name differs from a failed conversion: the input chosen before stays in force,
    // Convert stays allowed, and an empty lblIn_name tells the caller to leave the label alone.
    LoggerOpenResult refused = mnuOpen_Ctestwin(f.st, f.tmp / "logs" / "contest.lg");
    EXPECT_EQ(refused.outcome, LoggerOpenResult::Outcome::Refused);
    EXPECT_EQ(refused.message, kCtestwinWrongName);
    EXPECT_FALSE(refused.lblIn_name.has_value());
    EXPECT_TRUE(refused.convert_allowed);
    EXPECT_EQ(f.st.input.in_name, f.tmp / "cq.all");
    EXPECT_FALSE(fs::exists(f.st.strPath / "ctestwin2zlog.ini"));

    // No path stands for a cancelled dialog.
    LoggerOpenResult cancelled = mnuOpen_Ctestwin(f.st, std::nullopt);
    EXPECT_EQ(cancelled.outcome, LoggerOpenResult::Outcome::Cancelled);
    EXPECT_FALSE(cancelled.lblIn_name.has_value());
    EXPECT_EQ(f.st.input.f_type, "all");
}

TEST(CtestwinOpener, AConverterThatFailsTimesOutOrWritesNothingLeavesNoInput) {
    struct Case {
        const char* what;
        std::string script;  // empty: the real converter on a broken log; "-": none installed
        const char* says;
        std::chrono::milliseconds limit;  // generous, except where the time-out is the point
    } cases[] = {
        {"broken log", "", "CTESTWIN", 30s},
        {"no converter", "-", "起動できません", 30s},
        {"hangs", "exec sleep 30", "止めました", 500ms},
        {"writes nothing", "exit 0", "変換結果がありません", 30s},
        {"crashes", "kill -9 $$", "シグナル 9", 30s},
    };
    // A fresh folder is made for each case, since a failure empties the input and removes files.
    // The broken log matters to the real converter alone; the scripts do not read it, and they
    // fail by hanging, by exiting with 0 without output, or by killing their own shell.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder f;
        if (c.script.empty()) f.install_converter();
        else if (c.script != "-") f.install_script(c.script);
        const fs::path log = f.tmp / "logs" / "contest.lg8";
        write_file(log, "not a CTESTWIN log");
        // An output of an earlier run is there, and a count.
        write_file(f.tmp / "logs" / "contest_ctestwin2zlog.all", "zLog for Windows earlier\r\n");
        f.st.input.qso_su_str = "5";
        f.st.input.in_name = f.tmp / "cq.all";
        f.st.input.f_type = "all";
        LoggerOpenResult r = mnuOpen_Ctestwin(f.st, log, c.limit);
        EXPECT_EQ(r.outcome, LoggerOpenResult::Outcome::Failed);
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_FALSE(r.convert_allowed);
        EXPECT_EQ(r.lblIn_name, std::optional<std::string>(kInputRequest));
        EXPECT_TRUE(r.Label37_emptied);
        // Unlike a refusal, a failure drops the earlier input: cq.all was set above, yet no input
        // is ready now.
        EXPECT_FALSE(input_ready(f.st));
        EXPECT_FALSE(fs::exists(f.tmp / "logs" / "contest_ctestwin2zlog.all"));
        // The name is put back by hand to show that use_ctestwin_output checks for the file itself
        // and throws when it is absent, instead of switching to a name with nothing behind it.
        f.st.input.ctestwin_out_name = f.tmp / "logs" / "contest_ctestwin2zlog.all";
        EXPECT_THROW(use_ctestwin_output(f.st), InputError);
    }
}
