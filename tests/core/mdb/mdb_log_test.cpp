// The contest-logger database: the table export, the opener's checks and counts, and the
// reader that turns the export into the sorted intermediate log.
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/records.h"
#include "core/input/mdb_log.h"
#include "core/input/zlog1.h"
#include "core/platform/mdb_export.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// The work folder sits below the program folder, so a test can tell a file written to the one from
// a file written to the other. `st` is built from `ui`, so `ui` must stay declared before it:
// members are constructed in the order of their declaration.
struct Folders {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    explicit Folders(const std::string& program_folder = "prog") {
        st.strPath = tmp / program_folder;
        st.drive_path = tmp / program_folder / "Work";
        fs::create_directories(st.drive_path);
        // Both switches start at "0", so a test names just the one it needs. With Check17 at "1"
        // the tests expect the frequency itself in the band field, and with Check02 at "1" no row
        // gets through.
        st.settings.Check17 = "0";
        st.settings.Check02 = "0";
    }
};

// The DXLOG table of this database has three rows, one of which the reader leaves out, and
// CurrentContest has one. The counts "3 件" and "1 件" expected further down depend on that.
const fs::path kSmall = fixture("mdb/contest-logger-small.mdb");
const fs::path kBig = fixture("mdb/contest-logger-20k.mdb");

// The header line of both tables as the export writes it.
const std::string kHeader =
    "\"TS\",\"Call\",\"Freq\",\"Band\",\"Mode\",\"Operator\",\"Snt\",\"Rcv\",\"X8\",\"X9\",\"X10\",\"X11\",\"X12\","
    "\"X13\",\"X14\",\"X15\",\"X16\",\"X17\",\"X18\",\"X19\",\"Exchange1\",\"Y21\",\"Y22\",\"Y23\",\"Y24\",\"Y25\","
    "\"Y26\",\"Dupe\",\"Memo\"\r\n";

// One data line of an export with the columns the reader uses; the others stay empty.
std::string row(const std::string& ts, const std::string& call, const std::string& freq, const std::string& mode,
                const std::string& snt, const std::string& rcv, const std::string& exch, const std::string& dupe = "0") {
    // Only `ts` gets its quotes here. The other values go in as they stand, so a caller passes
    // "\"CW\"" for a quoted field and 7012 for a bare one, and doubles any quote inside a value.
    // Band and Operator stay empty. The two loops fill columns 8 to 19 and 21 to 26, which puts
    // `exch` at column 20 and `dupe` at 27, in step with kHeader.
    std::string line = "\"" + ts + "\"," + call + "," + freq + ",\"\"," + mode + ",," + snt + "," + rcv;
    for (int c = 8; c <= 19; ++c) line += ",";
    line += "," + exch;
    for (int c = 21; c <= 26; ++c) line += ",";
    line += "," + dupe + ",\r\n";
    return line;
}

// Puts a hand-made export in place as the current input's export.
void use_export(Folders& f, const std::string& body) {
    f.st.input.mdb_csv_path = f.st.drive_path / "dxlog.csv";
    write_file(f.st.input.mdb_csv_path, kHeader + body);
}

// Splits at CR LF and drops the line ends. The text has to end with one, as the intermediate log
// does; an empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t e = text.find("\r\n", pos);
        out.push_back(text.substr(pos, e - pos));
        pos = e + 2;
    }
    return out;
}

}  // namespace

// ---- Export -------------------------------------------------------------------------

TEST(MdbExport, BothTablesOfTheSmallDatabaseGiveTheExpectedFiles) {
    TempDir tmp;
    // The return value counts data rows and leaves the header line out. The files are then
    // compared byte by byte, so quoting and line ends have to agree as well.
    EXPECT_EQ(mdb_export_table(kSmall, "DXLOG", tmp / "dxlog.csv"), 3);
    EXPECT_EQ(read_file(tmp / "dxlog.csv"), read_file(fixture("mdb/dxlog.csv")));
    EXPECT_EQ(mdb_export_table(kSmall, "CurrentContest", tmp / "CurrentContest.csv"), 1);
    EXPECT_EQ(read_file(tmp / "CurrentContest.csv"), read_file(fixture("mdb/CurrentContest.csv")));
}

// The five cases fail at different depths: no file, a file that is no database, one cut after
// 12288 bytes, one cut in the middle of its rows, and a sound database without the table asked
// for.
TEST(MdbExport, AnUnreadableDatabaseOrAMissingTableIsReportedAndWritesNothing) {
    TempDir tmp;
    write_file(tmp / "not.mdb", std::string(8192, 'x'));
    write_file(tmp / "half.mdb", read_file(kSmall).substr(0, 4096 * 3));
    // The catalog and the table's definition are there, half of its rows are not.
    const std::string big = read_file(kBig);
    write_file(tmp / "cut.mdb", big.substr(0, big.size() / 2));
    struct Case {
        fs::path db;
        std::string table;
    } cases[] = {{tmp / "missing.mdb", "DXLOG"},
                 {tmp / "not.mdb", "DXLOG"},
                 {tmp / "half.mdb", "DXLOG"},
                 {tmp / "cut.mdb", "DXLOG"},
                 {kSmall, "NoSuchTable"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db.string() + " " + c.table);
        // The target already holds text before each call. An export that emptied or began the file
        // before it met the error would show up in the last check of the loop.
        write_file(tmp / "out.csv", "earlier");
        try {
            mdb_export_table(c.db, c.table, tmp / "out.csv");
            ADD_FAILURE() << "no error";
        } catch (const InputError& e) {
            // The error names the database that was read, not the CSV file that was to be written.
            EXPECT_EQ(e.file(), c.db.string());
            EXPECT_FALSE(e.reason().empty());
        }
        EXPECT_EQ(read_file(tmp / "out.csv"), "earlier");
    }
}

// A true flag puts quotes round the value. A false flag leaves it bare unless it holds a comma, a
// quote or a line end: 14025.5 and -1 stay bare, 1,5 becomes "1,5", and a"b becomes "a""b" with
// its quote doubled. Reading the line back must give the same eight values and then no further
// record, so the CR LF inside quotes does not end the record.
TEST(MdbExport, ABareValueThatCouldMoveAFieldIsQuotedAllTheSame) {
    const std::vector<std::string> values = {"2020/11/28 09:05:33", "14025.5", "1,5", "a\"b", "x\r\ny", "", "-1", "JA1ABC"};
    const std::vector<bool> quoted = {true, false, false, false, false, false, false, true};
    std::string line;
    append_record(line, values, quoted);
    EXPECT_EQ(line, "\"2020/11/28 09:05:33\",14025.5,\"1,5\",\"a\"\"b\",\"x\r\ny\",,-1,\"JA1ABC\"\r\n");
    RecordReader reader(line);
    std::vector<std::string> back;
    ASSERT_TRUE(reader.next(back));
    EXPECT_EQ(back, values);
    EXPECT_FALSE(reader.next(back));
}

// ---- Opener -------------------------------------------------------------------------

TEST(MdbOpener, TakesEachTableAndCountsItsRowsIntoTheWorkFolder) {
    struct Case {
        MdbTable table;
        const char* file;
        const char* count;
    } cases[] = {{MdbTable::DXLOG, "dxlog.csv", "3 件"}, {MdbTable::CurrentContest, "CurrentContest.csv", "1 件"}};
    for (const Case& c : cases) {
        Folders f;
        // These three values are leftovers of an earlier input of another type. After the prepare
        // call and the open none may remain, or the conversion would treat the database as that
        // other type.
        f.st.input.f_type = "all";
        f.st.input.cbr_txt_flag = true;
        f.st.input.cont_name_h = "CQWW";
        mnuOpen_MDB_prepare(f.st);
        LoggerOpenResult r = FileOpen_mdb(f.st, c.table, kSmall);
        EXPECT_EQ(r.outcome, LoggerOpenResult::Outcome::Opened);
        EXPECT_EQ(r.Label39, std::optional<std::string>(c.count));
        EXPECT_TRUE(r.convert_allowed);
        EXPECT_EQ(f.st.input.f_type, "mdb");
        EXPECT_EQ(f.st.input.in_name, kSmall);
        EXPECT_FALSE(f.st.input.cbr_txt_flag);
        EXPECT_EQ(f.st.input.cont_name_h, "");
        EXPECT_EQ(f.st.input.mdb_csv_path, f.st.drive_path / c.file);
        EXPECT_EQ(read_file(f.st.input.mdb_csv_path), read_file(fixture(std::string("mdb/") + c.file)));
        // The export belongs in the work folder; nothing may be left in the program folder above
        // it.
        EXPECT_FALSE(fs::exists(f.st.strPath / c.file));
    }
}

// An empty optional for the path stands for the cancelled dialog. Display and state part ways
// here: the label goes back to the input request in colour 12, while the earlier file and its type
// stay in place, so converting is still allowed.
TEST(MdbOpener, ACancelledDialogKeepsThePreviousInput) {
    Folders f;
    f.st.input.in_name = f.tmp / "cq.all";
    f.st.input.f_type = "all";
    LoggerOpenResult r = FileOpen_mdb(f.st, MdbTable::DXLOG, std::nullopt);
    EXPECT_EQ(r.outcome, LoggerOpenResult::Outcome::Cancelled);
    EXPECT_EQ(r.lblIn_name, std::optional<std::string>(kInputRequest));
    EXPECT_EQ(r.lblIn_name_colour, 12);
    EXPECT_TRUE(r.Label37_emptied);
    EXPECT_EQ(f.st.input.in_name, f.tmp / "cq.all");
    EXPECT_EQ(f.st.input.f_type, "all");
    EXPECT_TRUE(r.convert_allowed);
}

// Both opens export to the same dxlog.csv. If the first export survived the failed second open,
// the conversion would turn the rows of the small database into a log for broken.mdb. So the file
// must be gone, the input must count as not ready, and a conversion tried anyway must throw.
TEST(MdbOpener, ADatabaseThatCannotBeExportedLeavesNoInputToConvert) {
    Folders f;
    // The earlier input was this table of another database, of another type before that.
    ASSERT_EQ(FileOpen_mdb(f.st, MdbTable::DXLOG, kSmall).outcome, LoggerOpenResult::Outcome::Opened);
    write_file(f.tmp / "broken.mdb", std::string(8192, '\0'));
    LoggerOpenResult r = FileOpen_mdb(f.st, MdbTable::DXLOG, f.tmp / "broken.mdb");
    EXPECT_EQ(r.outcome, LoggerOpenResult::Outcome::Failed);
    EXPECT_FALSE(r.convert_allowed);
    EXPECT_NE(r.message.find("broken.mdb"), std::string::npos);
    EXPECT_EQ(r.lblIn_name, std::optional<std::string>(kInputRequest));
    EXPECT_TRUE(r.Label37_emptied);
    EXPECT_FALSE(input_ready(f.st));
    EXPECT_FALSE(fs::exists(f.st.drive_path / "dxlog.csv"));  // the earlier export is not read as this one's
    EXPECT_THROW(henkan_mdb_2_t(f.st), InputError);
}

// Columns count from 0, so TS is column 0. The names are compared whole and without regard to
// case: "cAlL" passes, "Calls" and "Frequency" do not. A header with three or more columns but the
// wrong names is Refused; one with fewer than three columns, the empty line included, is Failed.
TEST(MdbOpener, TheHeaderNeedsCallAndFreqInColumnsOneAndTwo) {
    struct Case {
        const char* header;
        LoggerOpenResult::Outcome outcome;
    } cases[] = {
        {"\"TS\",\"Call\",\"Freq\",\"Band\"", LoggerOpenResult::Outcome::Opened},
        {"TS,CALL,freq", LoggerOpenResult::Outcome::Opened},
        {"\"TS\",\"cAlL\",\"FrEq\"", LoggerOpenResult::Outcome::Opened},
        {"\"TS\",\"Call\",\"Frequency\"", LoggerOpenResult::Outcome::Refused},
        {"\"TS\",\"Calls\",\"Freq\"", LoggerOpenResult::Outcome::Refused},
        {"\"Call\",\"Freq\",\"TS\"", LoggerOpenResult::Outcome::Refused},
        {"\"TS\",\"Call\"", LoggerOpenResult::Outcome::Failed},
        {"", LoggerOpenResult::Outcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Folders f;
        f.st.input.in_name = f.tmp / "log.mdb";
        f.st.input.f_type = "cbr";
        f.st.input.mdb_csv_path = f.st.drive_path / "dxlog.csv";
        // Two data rows follow the header, hence "2 件" for the headers that pass. The rows are
        // plain letters because the opener only counts them.
        write_file(f.st.input.mdb_csv_path, std::string(c.header) + "\r\n" + "a,b,c\r\n" + "d,e,f\r\n");
        LoggerOpenResult r = FileOpen_mdb_sub(f.st);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == LoggerOpenResult::Outcome::Opened) {
            EXPECT_EQ(f.st.input.f_type, "mdb");
            EXPECT_EQ(r.Label39, std::optional<std::string>("2 件"));
            EXPECT_TRUE(r.convert_allowed);
        } else if (c.outcome == LoggerOpenResult::Outcome::Refused) {
            EXPECT_EQ(r.lblIn_name, std::optional<std::string>(kNotMdbText));
            EXPECT_EQ(r.lblIn_name_colour, 12);
            // On a refusal the notice text itself becomes the input name, while the type stays
            // "cbr" as it was before the call.
            EXPECT_EQ(f.st.input.in_name, fs::path(kNotMdbText));
            EXPECT_EQ(f.st.input.f_type, "cbr");
            EXPECT_FALSE(r.convert_allowed);
        } else {
            EXPECT_EQ(r.lblIn_name, std::optional<std::string>(kInputRequest));
            EXPECT_FALSE(r.convert_allowed);
            EXPECT_FALSE(input_ready(f.st));
        }
    }
}

// The second row has a line end inside its quoted Exchange1 value, so the export holds three line
// ends after the header but only two records. Counting lines would give 3.
TEST(MdbOpener, AMemoHoldingALineEndIsStillOneRow) {
    Folders f;
    use_export(f, row("2020/11/28 09:05:33", "\"JA1ABC\"", "14025", "\"CW\"", "\"599\"", "\"599\"", "\"13M\"") +
                      row("2020/11/28 09:06:00", "\"JA2ABC\"", "14025", "\"CW\"", "\"599\"", "\"599\"",
                          "\"line one\r\nline two\""));
    LoggerOpenResult r = FileOpen_mdb_sub(f.st);
    EXPECT_EQ(r.Label39, std::optional<std::string>("2 件"));
}

// ---- Reader -------------------------------------------------------------------------

TEST(MdbReader, TheSmallDatabaseGivesTheExpectedSortedIntermediateLog) {
    struct Case {
        MdbTable table;
        const char* check17;
        const char* expected;
    } cases[] = {
        {MdbTable::DXLOG, "0", "mdb/zlog_1_dxlog.txt"},
        {MdbTable::DXLOG, "1", "mdb/zlog_1_dxlog_freq.txt"},
        {MdbTable::CurrentContest, "0", "mdb/zlog_1_CurrentContest.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Folders f;
        f.st.settings.Check17 = c.check17;
        ASSERT_EQ(FileOpen_mdb(f.st, c.table, kSmall).outcome, LoggerOpenResult::Outcome::Opened);
        // Starting the counter at 0 makes it comparable with the return value: both must give the
        // number of contacts written in this run.
        f.st.counters.zlog1_rec_count = 0;
        const long written = henkan_mdb_2_t(f.st);
        EXPECT_EQ(read_file(f.st.drive_path / "zlog_1.txt"), read_file(fixture(c.expected)));
        EXPECT_EQ(written, f.st.counters.zlog1_rec_count);
        // Neither of the bak files may remain in the work folder once zlog_1.txt is complete.
        EXPECT_FALSE(fs::exists(f.st.drive_path / "bak_1.txt"));
        EXPECT_FALSE(fs::exists(f.st.drive_path / "bak_0.txt"));
    }
}

// The sort between the reading and "zlog_1.txt" gets its paths apart from its options, so a
// program folder with a quote, blanks or Japanese in its name reads as any other.
TEST(MdbReader, AProgramFolderWithAQuoteBlanksOrJapaneseReadsAlike) {
    // The third name contains something that looks like a sort option, and its slash makes it two
    // nested folders, which create_directories builds in one call.
    for (const char* folder : {"O'B w", "ハム〜ホーム", "it's 'here' /k(9:9)"}) {
        SCOPED_TRACE(folder);
        Folders f(folder);
        ASSERT_EQ(FileOpen_mdb(f.st, MdbTable::DXLOG, kSmall).outcome, LoggerOpenResult::Outcome::Opened);
        henkan_mdb_2_t(f.st);
        EXPECT_EQ(read_file(f.st.drive_path / "zlog_1.txt"), read_file(fixture("mdb/zlog_1_dxlog.txt")));
    }
}

// rec_cnt counts the rows read, so it reaches 3 although the DL1ABC row is not written. The
// progress value is back at 0 when the conversion returns.
TEST(MdbReader, TheYesNoRowIsSkippedButMovesTheProgressBar) {
    Folders f;
    ASSERT_EQ(FileOpen_mdb(f.st, MdbTable::DXLOG, kSmall).outcome, LoggerOpenResult::Outcome::Opened);
    henkan_mdb_2_t(f.st);
    EXPECT_EQ(f.st.counters.rec_cnt, 3);
    EXPECT_EQ(f.ui.progress_value, 0);
    EXPECT_EQ(read_file(f.st.drive_path / "zlog_1.txt").find("DL1ABC"), std::string::npos);
}

// Rows are dropped even though a filter name is set. This is no error: zlog_1.txt exists and is
// empty, unlike after a broken export, where the file must be absent.
TEST(MdbReader, WithTheOperatorFilterOnNoRowPasses) {
    Folders f;
    f.st.settings.Check02 = "1";
    f.st.reader.op_name_filter = "JH1XYZ";
    ASSERT_EQ(FileOpen_mdb(f.st, MdbTable::DXLOG, kSmall).outcome, LoggerOpenResult::Outcome::Opened);
    EXPECT_EQ(henkan_mdb_2_t(f.st), 0);
    EXPECT_EQ(read_file(f.st.drive_path / "zlog_1.txt"), "");
    EXPECT_EQ(f.st.counters.zlog1_rec_count, 0);
}

// With Check17 at "0" the frequency in kHz is mapped to a band name: 14025.5 gives 14, and 4000
// still gives 3.5 while 4000.5 gives an empty band. With "1" the frequency is rewritten in MHz
// without its decimals, so 14025.5 gives 14.025. Short values are pinned as they come out: 50
// becomes "  . 50", 4 becomes empty. USB, LSB and PH turn into SSB, RTYY loses its blanks and
// becomes RTY, and "cw" keeps its case. The hour is padded, so 9:05:33 gives 0905.
TEST(MdbReader, BandModeAndTimeOfEachRow) {
    struct Case {
        const char* check17;
        const char* ts;
        const char* freq;
        const char* mode;
        const char* time;
        const char* band;
        const char* out_mode;
    } cases[] = {
        {"0", "2020/11/28 9:05:33", "14025.5", "USB", "0905", "14", "SSB"},
        {"0", "2020/11/28 23:59:59", "1119000", "LSB", "2359", "1200", "SSB"},
        {"0", "2020/11/28 0:00:00", "50", "PH", "0000", "", "SSB"},
        {"0", "2020/11/28 0:00:00", "4000", "RTTY", "0000", "3.5", "RTTY"},
        {"0", "2020/11/28 0:00:00", "4000.5", " RTYY ", "0000", "", "RTY"},
        {"1", "2020/11/28 0:00:00", "14025.5", "CW", "0000", "14.025", "CW"},
        {"1", "2020/11/28 0:00:00", "14025", "CW", "0000", "14.025", "CW"},
        {"1", "2020/11/28 0:00:00", "144050", "FM", "0000", "144.050", "FM"},
        {"1", "2020/11/28 0:00:00", "3.5", "cw", "0000", "3.5", "cw"},
        {"1", "2020/11/28 0:00:00", "4", "CW", "0000", "", "CW"},
        {"1", "2020/11/28 0:00:00", "4.0", "CW", "0000", "", "CW"},
        {"1", "2020/11/28 0:00:00", "50", "CW", "0000", "  . 50", "CW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.check17) + " " + c.freq + " " + c.mode);
        Folders f;
        f.st.settings.Check17 = c.check17;
        // A first row with a band of its own: the row under test never takes it over.
        use_export(f, row("2020/11/28 0:00:00", "\"JA1AAA\"", "7012", "\"CW\"", "\"599\"", "\"599\"", "\"13\"") +
                          row(c.ts, "\"JA1ABC\"", c.freq, std::string("\"") + c.mode + "\"", "\"599\"", "\"579\"",
                              "\"13M\""));
        henkan_mdb_2_t(f.st);
        auto contacts = read_zlog1(f.st.drive_path / "zlog_1.txt");
        ASSERT_EQ(contacts.size(), 2u);
        // The log is sorted, so the row under test is picked by its call and not by its position.
        const Contact& k = contacts[0].qso_call == "JA1ABC" ? contacts[0] : contacts[1];
        EXPECT_EQ(k.YYYY, "2020");
        EXPECT_EQ(k.qso_month, "11");
        EXPECT_EQ(k.qso_day, "28");
        EXPECT_EQ(k.qso_time, c.time);
        EXPECT_EQ(k.qso_band, c.band);
        EXPECT_EQ(k.qso_mode, c.out_mode);
        // The two reports differ on purpose, so a swap would show: Snt (599) lands in qso_his and
        // Rcv (579) in qso_my.
        EXPECT_EQ(k.qso_his, "599");
        EXPECT_EQ(k.qso_my, "579");
        EXPECT_EQ(k.qso_rcvd, "13M");
        EXPECT_EQ(k.qso_op, "");
        // Even with Check17 at "1" the frequency goes into the band field, and qso_freq stays
        // empty.
        EXPECT_EQ(k.qso_freq, "");
        EXPECT_EQ(k.qso_memo, "");
    }
}

TEST(MdbReader, CommasQuotesAndLongValuesMoveNoField) {
    Folders f;
    // The value must come back at its full 300 characters, so no fixed field width may cut it.
    const std::string long_exch(300, 'X');
    const std::string kanji = SJ("東京都 ソ");  // ソ ends in 0x5C, a backslash byte
    use_export(f, row("2020/11/28 10:00:00", "\"JA1,ABC\"", "7012", "\"CW\"", "\"5\"\"99\"", "\"599\"",
                      "\"" + long_exch + "\"") +
                      row("2020/11/28 09:00:00", "\"W1AW\"", "7012", "\"CW\"", "\"599\"", "\"599\"",
                          "\"" + kanji + ",13\"\"M\""));
    EXPECT_EQ(henkan_mdb_2_t(f.st), 2);
    auto contacts = read_zlog1(f.st.drive_path / "zlog_1.txt");
    ASSERT_EQ(contacts.size(), 2u);
    // W1AW is the second row of the export but an hour earlier, so the sort puts it first. Its
    // doubled quote comes back as a single one, and the comma before 13 does not start a new
    // field.
    EXPECT_EQ(contacts[0].qso_call, "W1AW");
    EXPECT_EQ(contacts[0].qso_rcvd, kanji + ",13\"M");
    EXPECT_EQ(contacts[1].qso_call, "JA1,ABC");
    EXPECT_EQ(contacts[1].qso_his, "5\"99");
    EXPECT_EQ(contacts[1].qso_my, "599");
    EXPECT_EQ(contacts[1].qso_band, "7");
    EXPECT_EQ(contacts[1].qso_rcvd, long_exch);
}

// The log keeps hours and minutes only, so 09:00:59 and 09:00:01 are both 0900. B stays ahead of A
// because it came first in the export, which requires a sort that is stable and compares nothing
// beyond the time. C, from the day before, moves to the front.
TEST(MdbReader, ContactsOfTheSameMinuteKeepTheirOrderAndLineEndsStayOutOfTheLog) {
    Folders f;
    use_export(f, row("2020/11/28 09:00:59", "\"B\"", "7012", "\"CW\"", "\"599\"", "\"599\"", "\"a\r\nb\"") +
                      row("2020/11/28 09:00:01", "\"A\"", "7012", "\"CW\"", "\"599\"", "\"599\"", "\"c\"") +
                      row("2020/11/27 23:59:00", "\"C\"", "7012", "\"CW\"", "\"599\"", "\"599\"", "\"d\""));
    henkan_mdb_2_t(f.st);
    auto contacts = read_zlog1(f.st.drive_path / "zlog_1.txt");
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_EQ(contacts[0].qso_call, "C");
    EXPECT_EQ(contacts[1].qso_call, "B");
    // CR and LF are each replaced by a blank, hence two blanks between a and b.
    EXPECT_EQ(contacts[1].qso_rcvd, "a  b");
    EXPECT_EQ(contacts[2].qso_call, "A");
}

TEST(MdbReader, ALineEndInTheTimeStampOrTheFrequencyStaysOutOfTheLog) {
    // The line sort takes the intermediate log line by line: a line end in any value it is
    // made from would split a record in two.
    Folders f;
    f.st.settings.Check17 = "1";
    // The line ends lie inside quoted fields, so the export still reads as three records; the
    // third has a lone LF. The hours run backwards from 09 to 07, so the order checked below also
    // shows that A's broken time stamp still sorts by its hour.
    use_export(f, row("2020/11/28 09:0\r\n0:00", "\"A\"", "7012", "\"CW\"", "\"599\"", "\"599\"", "\"1\"") +
                      row("2020/11/28 08:00:00", "\"B\"", "\"14025\r\n.5\"", "\"CW\"", "\"599\"", "\"599\"", "\"2\"") +
                      row("2020/11/28 07:00:00", "\"C\"", "\"21\n025\"", "\"CW\"", "\"599\"", "\"599\"", "\"3\""));
    EXPECT_EQ(henkan_mdb_2_t(f.st), 3);
    const auto contacts = read_zlog1(f.st.drive_path / "zlog_1.txt");
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_EQ(contacts[0].qso_call, "C");
    EXPECT_EQ(contacts[1].qso_call, "B");
    EXPECT_EQ(contacts[2].qso_call, "A");
    for (const Contact& c : contacts)
        for (const std::string& v : c.values()) EXPECT_EQ(v.find_first_of("\r\n"), std::string::npos) << c.qso_call;
}

TEST(MdbReader, ABrokenExportIsReportedAndLeavesNoIntermediateLog) {
    struct Case {
        const char* what;
        std::string body;
        long line;
    } cases[] = {
        {"short row", row("2020/11/28 09:00:00", "\"A\"", "7012", "\"CW\"", "1", "2", "3") + "\"2020/11/28 09:00:00\",\"B\",7012\r\n", 3},
        {"no time", row("2020/11/28", "\"A\"", "7012", "\"CW\"", "1", "2", "3"), 2},
        {"no day", row("2020/11 09:00:00", "\"A\"", "7012", "\"CW\"", "1", "2", "3"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        use_export(f, c.body);
        // A log from an earlier run is put in place first. It must be gone after the failure, or a
        // later step could take it for the result of this input.
        write_file(f.st.drive_path / "zlog_1.txt", "\"earlier\"\r\n");
        try {
            henkan_mdb_2_t(f.st);
            ADD_FAILURE() << "no error";
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.file().find("dxlog.csv"), std::string::npos);
        }
        EXPECT_FALSE(fs::exists(f.st.drive_path / "zlog_1.txt"));
    }
}

// The export is missing in two ways: first the path was never set, then it names a file that does
// not exist. Both must throw, and the earlier log must not outlast them.
TEST(MdbReader, AMissingExportIsReported) {
    Folders f;
    write_file(f.st.drive_path / "zlog_1.txt", "\"earlier\"\r\n");
    EXPECT_THROW(henkan_mdb_2_t(f.st), InputError);
    f.st.input.mdb_csv_path = f.st.drive_path / "dxlog.csv";
    EXPECT_THROW(henkan_mdb_2_t(f.st), InputError);
    EXPECT_FALSE(fs::exists(f.st.drive_path / "zlog_1.txt"));
}

TEST(MdbReader, TheBigDatabaseConvertsEveryRow) {
    Folders f;
    LoggerOpenResult r = FileOpen_mdb(f.st, MdbTable::DXLOG, kBig);
    ASSERT_EQ(r.outcome, LoggerOpenResult::Outcome::Opened);
    EXPECT_EQ(r.Label39, std::optional<std::string>("20003 件"));
    EXPECT_EQ(henkan_mdb_2_t(f.st), 20002);  // the yes/no row is skipped
    const auto lines = lines_of(read_file(f.st.drive_path / "zlog_1.txt"));
    ASSERT_EQ(lines.size(), 20002u);
    // The first 23 characters are the quoted year, month, day and time with their commas. Their
    // widths are fixed, so comparing them as text compares them in time. The rest of the line is
    // left out of the comparison, since contacts of the same minute keep the order of the export
    // and not that of their calls.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(),
                               [](const std::string& a, const std::string& b) { return a.substr(0, 23) < b.substr(0, 23); }));
    EXPECT_EQ(lines.front().substr(0, 23), "\"2020\",\"11\",\"28\",\"0000\"");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "\"2020\",\"11\",\"28\",\"0905\",\"JA1ABC\",\"599\",\"599\",\"14\",\"CW\",\"\",\"\",\"\",\"13M\""),
              lines.end());
}
