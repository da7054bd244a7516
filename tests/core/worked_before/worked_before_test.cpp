/*
 * Checks the path from a contact database to the answer whether a call was worked before. A
 * contact's frequency and mode become a two-character key; rebuild_worked_before gathers the keys
 * of each call within the set period into a master text file, one per kind; sum_bak_4_bas_p loads
 * that file into parallel lists, and find_worked_call searches them. A rebuild is skipped while a
 * stamp, kept in an ini file for each kind, still matches the database's date, path and period.
 * Most rebuild tests share Env, which fixes that date before the test writes its database.
 */
#include "core/frame/clock.h"
#include "core/frame/errors.h"
#include "core/frame/file_date.h"
#include "core/pipeline/worked_before.h"
#include "core/settings/ini.h"
#include "tests/support/files.h"
#include "tests/support/hdb_writer.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::fixture;
using wavecart::test::HdbContact;
using wavecart::test::HdbWriter;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

// ---- band/mode key ----

struct KeyCase {
    // Both inputs are the text as it stands in a contact, so they may be empty or hold blanks; key
    // is the expected band letter followed by the mode digit.
    const char* freq;
    const char* mode;
    const char* key;
};

class BandModeKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(BandModeKeys, LetterAndDigit) {
    const KeyCase& c = GetParam();
    // The quotes in the message make leading and inner blanks visible.
    EXPECT_EQ(make_band_mode_key(c.freq, c.mode).key(), c.key) << "'" << c.freq << "' '" << c.mode << "'";
}

// Letters A to O follow the bands upwards and Z takes what fits none, such as 5.3, 148.5 or an
// empty frequency. The values 2 and 30 still belong to A and I, and "10G" shares D with 10.1.
// Blanks are dropped even inside a number, so " 1 4" is 14. Modes are compared by case: "SSB"
// gives 1, but "ssb", like other unlisted modes and an empty one, gives 9.
INSTANTIATE_TEST_SUITE_P(
    Edges, BandModeKeys,
    testing::Values(KeyCase{"1.9", "SSB", "A1"}, KeyCase{"1.8", "SSB", "A1"}, KeyCase{"3.5", "SSB", "B1"},
                    KeyCase{"7", "SSB", "C1"}, KeyCase{"10.1", "SSB", "D1"}, KeyCase{"10G", "SSB", "D1"},
                    KeyCase{"14", "SSB", "E1"}, KeyCase{"18", "SSB", "F1"}, KeyCase{"21", "SSB", "G1"},
                    KeyCase{"24", "SSB", "H1"}, KeyCase{"28", "SSB", "I1"}, KeyCase{"50", "SSB", "J1"},
                    KeyCase{"144", "SSB", "K1"}, KeyCase{"430", "SSB", "L1"}, KeyCase{"1200", "SSB", "M1"},
                    KeyCase{"2400", "SSB", "N1"}, KeyCase{"5600", "SSB", "O1"}, KeyCase{"5.3", "SSB", "Z1"},
                    KeyCase{"0.475", "SSB", "Z1"}, KeyCase{"148.5", "SSB", "Z1"}, KeyCase{"", "SSB", "Z1"},
                    KeyCase{"2", "SSB", "A1"}, KeyCase{"30", "SSB", "I1"}, KeyCase{" 1 4", "SSB", "E1"},
                    KeyCase{"14", "  CW  ", "E2"}, KeyCase{"14", "ssb", "E9"}, KeyCase{"14", "RTTY", "E6"},
                    KeyCase{"14", "RTY", "E6"}, KeyCase{"14", "STV", "E5"}, KeyCase{"14", "PSK", "E7"},
                    KeyCase{"14", "FT8", "E9"}, KeyCase{"14", "A3J", "E1"}, KeyCase{"14", "A1", "E2"},
                    KeyCase{"14", "AM", "E3"}, KeyCase{"14", "F3", "E4"}, KeyCase{"14", "", "E9"}));

// ---- the masters ----

struct Env {
    // The order of these members matters. st is built on ui and so has to follow it, and tmp comes
    // first so that it is destroyed last, after st, whose trace file lies in that folder.
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    std::filesystem::path db;
    // No database is written here; a test writes its own to db, or leaves it out to see the
    // failure.
    Env() {
        st.strPath = tmp.path();
        st.temp_path = tmp / "Temp_Files";
        st.drive_path = tmp / "Work";
        std::filesystem::create_directories(st.temp_path);
        std::filesystem::create_directories(st.drive_path);
        st.trace.open(tmp / "trace.txt");
        db = tmp / "Hamlog.hdb";
        st.settings.hamlog_hdb_dir = db.string();
        st.settings.Start_date = "20200101";
        st.settings.End_date = "20241231";
        // The date is set for the path before a file exists there, so a rebuild sees 2024/05/06
        // 07:08:09 whenever the test writes the database.
        set_file_date(db, DateTime{2024, 5, 6, 7, 8, 9});
    }
    // The date set for the path is held outside this object, so it has to be taken back here.
    ~Env() { set_file_date(db, std::nullopt); }
    std::string master(int kind) { return read_file(worked_before_master_path(st.temp_path, kind)); }
    // The parameters come as check19, option01, but WorkedBeforeChoice takes option01 before
    // check19. Both are bool, so a swap would compile unnoticed.
    WorkedBeforeRebuild rebuild(int kind, bool check19 = false, bool option01 = true) {
        return rebuild_worked_before(st, WorkedBeforeChoice{kind, option01, check19});
    }
};

// The year is given with four digits, though the rebuild has just two to go by, as the 1951 test
// shows. The QSL text is passed on as it is, without padding to three characters.
HdbContact contact(std::string call, int y, int m, int d, std::string freq, std::string mode, std::string qsl) {
    HdbContact c;
    c.call = std::move(call);
    c.year = y;
    c.month = m;
    c.day = d;
    c.freq = std::move(freq);
    c.mode = std::move(mode);
    c.qsl = std::move(qsl);
    return c;
}

// Period 2020-01-01 .. 2024-12-31.
HdbWriter mixed_database() {
    // Thirteen records, the deleted one included; the cut-short test looks for that number in its
    // error text. The second and third characters of the QSL field run through all four
    // combinations of star and blank.
    HdbWriter w;
    w.add(contact("JA1ABC", 2023, 5, 1, "14", "CW", "J* "));
    w.add(contact("JA1ABC", 2023, 6, 1, "14", "CW", "J  "));
    // "14.025" and " CW" have to give the same key, E2, as the plain "14" and "CW" above, so this
    // contact adds no key of its own.
    w.add(contact("JA1ABC", 2023, 7, 1, "14.025", " CW", "J *"));
    w.add(contact("JA1ABC", 2023, 8, 1, "7", "SSB", "J  "));
    w.add(contact("W1AW", 2024, 1, 1, "21", "FT8", "J**"));
    w.add(contact("VP2V/JA1ABCDEFG", 2024, 2, 2, "50", "FM", "J* "));
    w.add(contact("JA2XYZ", 2019, 12, 31, "144", "SSB", "J**"));  // a day before the period
    w.add(contact("JA3AAA", 2020, 1, 1, "430", "FM", "J *"));     // its first day
    w.add(contact("JA4BBB", 2024, 12, 31, "1200", "CW", "J* "));  // its last day
    w.add(contact("JA5CCC", 2025, 1, 1, "3.5", "CW", "J**"));     // a day after it
    HdbContact gone = contact("JA6DDD", 2022, 2, 2, "14", "CW", "J**");
    gone.deleted = true;
    w.add(gone);
    w.add(contact("JA7EEE", 2022, 3, 3, "10.1", "RTTY", "J"));  // a QSL field of one character
    w.add(contact("JA8FFF", 2022, 4, 4, "1.9", "SSB", "J *"));
    return w;
}

TEST(WorkedBeforeMasters, EachKindFromTheMixedDatabase) {
    for (int kind = 1; kind <= 3; ++kind) {
        // A new Env for each kind, so no stamp or master of the kind before can affect the
        // rebuild.
        Env e;
        mixed_database().write(e.db);
        const auto r = e.rebuild(kind);
        EXPECT_TRUE(r.rebuilt);
        EXPECT_EQ(r.master, e.st.temp_path / ("bak_qso.mas" + std::to_string(kind) + "_p"));
        EXPECT_EQ(e.master(kind), read_file(fixture("worked_before/mixed.mas" + std::to_string(kind) + "_p")))
            << "kind " << kind;
        // Kind 1 also leaves two work files in the drive folder, and their bytes are held to
        // fixtures as well.
        if (kind == 1) {
            EXPECT_EQ(read_file(e.st.drive_path / "bak_1.txt"), read_file(fixture("worked_before/mixed_bak_1.txt")));
            EXPECT_EQ(read_file(e.st.drive_path / "bak_3.txt"), read_file(fixture("worked_before/mixed_bak_3.txt")));
        }
    }
}

// With no contact to write, the master is still made and holds its closing lines alone. Both ways
// there, and kinds 1 and 2, are held to the same fixture.
TEST(WorkedBeforeMasters, EmptyDatabaseAndNoneInThePeriodGiveTheSentinels) {
    {
        Env e;
        HdbWriter().write(e.db);
        e.rebuild(1);
        EXPECT_EQ(e.master(1), read_file(fixture("worked_before/empty.mas_p")));
    }
    {
        Env e;
        e.st.settings.Start_date = "20300101";
        e.st.settings.End_date = "20301231";
        mixed_database().write(e.db);
        e.rebuild(2);
        EXPECT_EQ(e.master(2), read_file(fixture("worked_before/empty.mas_p")));
    }
}

TEST(WorkedBeforeMasters, TwoDigitYearsAboveFiftyAreOfThe1900s) {
    Env e;
    // The period covers 1951 alone, so K1OLD has to be read as a contact of 1951 to appear, and
    // K1NEW stays out.
    e.st.settings.Start_date = "19510101";
    e.st.settings.End_date = "19511231";
    HdbWriter w;
    w.add(contact("K1OLD", 1951, 6, 1, "14", "CW", "J  "));   // 51 -> 1951
    w.add(contact("K1NEW", 2050, 6, 1, "14", "CW", "J  "));   // 50 -> 2050
    w.write(e.db);
    e.rebuild(1);
    // One contact line, then the three closing lines that end a master; the last of them is
    // written without quotes.
    EXPECT_EQ(e.master(1), "\"K1OLD\",\"E2\"\r\n\"YYYYYY\",\"E2\"\r\n\"ZZZZZZ\",\"E2\"\r\nZZZ/ZZZZZZ,E2\r\n");
}

TEST(WorkedBeforeMasters, AnEmptyPeriodEndIsToday) {
    Env e;
    e.st.settings.End_date = "";
    e.st.main.ref_end_date = "20230601";
    mixed_database().write(e.db);
    e.rebuild(1);
    // The date put in for the empty end is also stored in the settings, so it is there for
    // whatever reads them after the rebuild.
    EXPECT_EQ(e.st.settings.End_date, "20230601");
    // JA1ABC of 2023-05-01 stays; that of 2023-08-01 and W1AW of 2024 go.
    EXPECT_EQ(e.master(1).substr(0, 16), "\"JA1ABC\",\"E2\"\r\n\"");
}

// ---- when the rebuild happens ----

struct RebuildCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing; what they change
    // they reach through the Env.
    void (*change)(Env&);  // after a first build
    int kind;
    bool check19;
    bool option01;
    bool rebuilt;
};

void nothing(Env&) {}

class RebuildConditions : public testing::TestWithParam<RebuildCase> {};

// Builds once, makes a single change and asks again. The second answer is checked three ways: by
// the returned flag, by the marked master and by the saved stamp.
TEST_P(RebuildConditions, RebuildsExactlyWhenDue) {
    const RebuildCase& c = GetParam();
    Env e;
    mixed_database().write(e.db);
    ASSERT_TRUE(e.rebuild(1).rebuilt);
    // Mark the master so a rebuild shows.
    const auto master = worked_before_master_path(e.st.temp_path, 1);
    // The file still exists and its content takes no part in the decision, so the mark alone
    // causes no rebuild; the nothing_changed row relies on this.
    write_file(master, "old\r\n");
    // Reads the saved stamp into the settings, so that the value noted is the one on disk. It has
    // to come before the change.
    ini::ini_read_fdt(e.st);
    const std::string stamp_before = e.st.settings.hamlog_hdb_dir_FileDateTime_QSO;
    c.change(e);
    const auto r = rebuild_worked_before(e.st, WorkedBeforeChoice{c.kind, c.option01, c.check19});
    EXPECT_EQ(r.rebuilt, c.rebuilt);
    // The mark is in the master of kind 1, so it says nothing about a rebuild of another kind.
    if (c.kind == 1 && std::filesystem::exists(master)) {
        EXPECT_EQ(read_file(master) == "old\r\n", !c.rebuilt);
    }
    ini::ini_read_fdt(e.st);
    if (!c.rebuilt) {
        EXPECT_EQ(e.st.settings.hamlog_hdb_dir_FileDateTime_QSO, stamp_before);
    }
}

// Kind 0 or option01 off prevents a rebuild even with a new date and check19 set. With both on,
// check19 forces one; otherwise a missing master or a changed date, path or period end is needed.
// A date one second later is enough. The names become parts of test names, so they may hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RebuildConditions,
    testing::Values(
        RebuildCase{"nothing_changed", nothing, 1, false, true, false},
        RebuildCase{"option04_off", [](Env& e) { set_file_date(e.db, DateTime{2025, 1, 1, 0, 0, 0}); }, 0, true,
                    true, false},
        RebuildCase{"option01_not_first", [](Env& e) { set_file_date(e.db, DateTime{2025, 1, 1, 0, 0, 0}); }, 1,
                    true, false, false},
        RebuildCase{"check19", nothing, 1, true, true, true},
        RebuildCase{"master_missing",
                    [](Env& e) { std::filesystem::remove(worked_before_master_path(e.st.temp_path, 1)); }, 1, false,
                    true, true},
        RebuildCase{"database_date_changed", [](Env& e) { set_file_date(e.db, DateTime{2024, 5, 6, 7, 8, 10}); },
                    1, false, true, true},
        RebuildCase{"period_start_changed", [](Env& e) { e.st.settings.Start_date = "20200102"; }, 1, false, true,
                    true},
        RebuildCase{"period_end_changed", [](Env& e) { e.st.settings.End_date = "20241230"; }, 1, false, true, true},
        RebuildCase{"database_path_changed",
                    [](Env& e) {
                        const auto other = e.tmp / "Other.hdb";
                        std::filesystem::copy_file(e.db, other);
                        // The copy gets the date of the first database, so the path is the one
                        // thing that differs.
                        set_file_date(other, DateTime{2024, 5, 6, 7, 8, 9});
                        e.st.settings.hamlog_hdb_dir = other.string();
                    },
                    1, false, true, true},
        RebuildCase{"other_kind_first_time", nothing, 2, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RebuildConditions, TheStampIsTheDatabasesDateAndPeriodInTheTimeStampFile) {
    Env e;
    mixed_database().write(e.db);
    e.rebuild(3);
    const std::string fdt = read_file(e.tmp / "Wavecart_fdt.ini");
    // The stamp has two parts: the database's date, and a basis that joins path, start and end
    // with "|". Each kind has its own keys, so building kind 3 leaves the QSO date empty, as
    // checked below.
    EXPECT_NE(fdt.find("[Sansyou_files QSL_rcvd]\r\nhamlog_hdb_dir_FileDateTime_QSL_rcvd=2024/05/06 07:08:09\r\n"
                       "hamlog_hdb_dir_FileBasis_QSL_rcvd=" + e.db.string() + "|20200101|20241231\r\n"),
              std::string::npos)
        << fdt;
    EXPECT_NE(fdt.find("hamlog_hdb_dir_FileDateTime_QSO=\r\n"), std::string::npos);
}

TEST(RebuildFailure, ABadDatabaseLeavesTheOldMasterAndStampAndIsBadInput) {
    Env e;
    mixed_database().write(e.db);
    e.rebuild(1);
    const std::string master_before = e.master(1);
    const std::string fdt_before = read_file(e.tmp / "Wavecart_fdt.ini");
    // The database is cut short and has a new date.
    const std::string whole = read_file(e.db);
    // The last 300 bytes go, so the file no longer holds all the records it should.
    write_file(e.db, whole.substr(0, whole.size() - 300));
    // Without a new date the stamp would still match, and the rebuild would be skipped before the
    // damage was seen.
    set_file_date(e.db, DateTime{2024, 6, 1, 0, 0, 0});
    try {
        e.rebuild(1);
        FAIL() << "rebuilt";
    } catch (const InputError& err) {
        EXPECT_EQ(err.file(), e.db.string());
        EXPECT_NE(err.reason().find("レコード数 13"), std::string::npos) << err.reason();
    }
    // A failed rebuild has to leave the old master and the old stamp together. A new stamp beside
    // the old master would make the next run take it as up to date.
    EXPECT_EQ(e.master(1), master_before);
    EXPECT_EQ(read_file(e.tmp / "Wavecart_fdt.ini"), fdt_before);
    EXPECT_TRUE(test::temporary_files_in(e.st.temp_path).empty());
    // Mended, the next Convert rebuilds.
    write_file(e.db, whole);
    // The database still has its June date and the stamp still the May one, so this rebuild is due
    // without check19.
    EXPECT_TRUE(e.rebuild(1).rebuilt);
}

// Env has set a date for the path, so the date alone does not show that the file is missing; the
// rebuild still has to fail, and leave no master.
TEST(RebuildFailure, AMissingDatabaseIsBadInput) {
    Env e;
    EXPECT_THROW(e.rebuild(1), InputError);
    EXPECT_FALSE(std::filesystem::exists(worked_before_master_path(e.st.temp_path, 1)));
}

// ---- the look-up ----

WorkedBeforeTable table_of(const std::string& master_text) {
    // The folder and the state are gone when this returns, so the table has to own its texts.
    TempDir tmp;
    ScriptedUi ui;
    AppState st(ui);
    write_file(tmp / "m", master_text);
    return sum_bak_4_bas_p(st, tmp / "m");
}

TEST(WorkedBeforeTable, LoadsEveryLineWithTheClosingLine) {
    const auto t = table_of(read_file(fixture("worked_before/mixed.mas1_p")));
    // Of the 13 contacts two lie outside the period and one is deleted, which leaves 10. Four of
    // those are of JA1ABC and share one line, so there are 7 calls, and the three closing lines
    // make 10 entries.
    ASSERT_EQ(t.bak_calls_kazu_p(), 10u);
    EXPECT_EQ(t.bak_calls[0], "JA1ABC");
    // The contacts came as E2 three times and then C1: repeated keys are written once, and the
    // list is in key order, not in contact order.
    EXPECT_EQ(t.bak_keys[0], "C1E2");
    EXPECT_EQ(t.bak_calls[9], "ZZZ/ZZZZZZ");
    EXPECT_EQ(t.bak_keys[9], "E2");
}

// Lines of other shapes than the rebuild writes read as the quoted-record reader reads
// them: blanks around bare values dropped, a line with one value, a doubled quote, a value
// holding a line end, and the first entry of a call kept.
TEST(WorkedBeforeTable, ReadsEveryRecordShapeAsTheRecordReader) {
    // In the first text the empty line counts as an entry with two empty values, so the lists have
    // five entries. In the second, the x after the closing quote and the third value are dropped.
    // The last record of the third has no line end and is still read.
    struct {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* hit_call;  // worked on 7 MHz CW
    } cases[] = {
        {"plain", "\"QA1AAA\",\"C2\"\r\n QA1BBB , E1 \n\"QA1AAA\",\"E1\"\r\nQA1CCC\r\n\r\n",
         {{"QA1AAA", "C2"}, {"QA1BBB", "E1"}, {"QA1AAA", "E1"}, {"QA1CCC", ""}, {"", ""}}, "QA1AAA"},
        {"doubled quote", "\"QA1AAA\",\"E1\"\r\n\"QA\"\"1\",\"C2\"x,\"Z9\"\r\n",
         {{"QA1AAA", "E1"}, {"QA\"1", "C2"}}, "QA\"1"},
        {"line end in quotes", "\"QA1\r\nAAA\",\"C2\"\r\n\"QA1BBB\",\"C2\"",
         {{"QA1\r\nAAA", "C2"}, {"QA1BBB", "C2"}}, "QA1BBB"},
    };
    for (const auto& c : cases) {
        const auto t = table_of(c.text);
        ASSERT_EQ(t.bak_calls_kazu_p(), c.entries.size()) << c.name;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(t.bak_calls[i], c.entries[i].first) << c.name << " " << i;
            EXPECT_EQ(t.bak_keys[i], c.entries[i].second) << c.name << " " << i;
        }
        // Both checks are on, so the exact key C2 is needed. QA1AAA has it in its first entry and
        // E1 in a later one, so taking the later entry would give 0.
        EXPECT_EQ(find_worked_call(t, c.hit_call, make_band_mode_key("7", "CW"), true, true), 1) << c.name;
    }
}

TEST(WorkedBeforeTable, AMissingMasterIsBadInput) {
    TempDir tmp;
    ScriptedUi ui;
    AppState st(ui);
    EXPECT_THROW(sum_bak_4_bas_p(st, tmp / "bak_qso.mas1_p"), InputError);
}

struct HitCase {
    const char* call;
    const char* freq;
    const char* mode;
    int hits[4];  // Check04/Check05: 00, 10 (same band), 01 (same mode), 11
};

class LookUp : public testing::TestWithParam<HitCase> {};

TEST_P(LookUp, HitsByCheck04AndCheck05) {
    // Built once and shared by all the cases, which is possible because it is const. The second
    // JA1ABC line is there to stay unseen.
    static const auto t = table_of(
        "\"JA1ABC\",\"C1E2\"\r\n\"JA1ABC\",\"K4\"\r\n\"JA2XX/1\",\"G6\"\r\n\"W1AW\",\"A9\"\r\n"
        "\"YYYYYY\",\"E2\"\r\n\"ZZZZZZ\",\"E2\"\r\nZZZ/ZZZZZZ,E2\r\n");
    const HitCase& c = GetParam();
    const BandModeKey key = make_band_mode_key(c.freq, c.mode);
    // The order has to match the four columns of HitCase::hits.
    const bool b[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(find_worked_call(t, c.call, key, b[i][0], b[i][1]), c.hits[i])
            << c.call << " " << c.freq << " " << c.mode << " Check04=" << b[i][0] << " Check05=" << b[i][1];
    }
}

// With neither check on, a worked call is a hit. JA1ABC on 14 SSB asks for E1 against C1E2: band E
// is found in E2 and mode 1 in C1, but the pair E1 is not there, so both checks together give 0.
// With two slashes the part after the last is cut off: "JA2XX/1/QRP" finds JA2XX/1 with G6, which
// matches band G but not mode 1.
INSTANTIATE_TEST_SUITE_P(
    Table, LookUp,
    testing::Values(HitCase{"JA1ABC", "14", "CW", {1, 1, 1, 1}},    // the exact key E2
                    HitCase{"JA1ABC", "14", "SSB", {1, 1, 1, 0}},   // band E, mode 1 (from C1)
                    HitCase{"JA1ABC", "7", "CW", {1, 1, 1, 0}},     // band C, mode 2 (from E2)
                    HitCase{"JA1ABC", "21", "FM", {1, 0, 0, 0}},    // neither; K4 of the second line unseen
                    HitCase{"JA1ABC", "144", "FM", {1, 0, 0, 0}},   // the first entry wins
                    HitCase{"W1AW", "1.9", "FT8", {1, 1, 1, 1}},
                    HitCase{"JA1XYZ", "14", "CW", {0, 0, 0, 0}},    // not worked
                    HitCase{"ja1abc", "14", "CW", {0, 0, 0, 0}},    // calls compared exactly
                    HitCase{"  JA1ABC ", "14", "CW", {1, 1, 1, 1}}, // blanks around ignored
                    HitCase{"JA1ABC/P", "14", "CW", {0, 0, 0, 0}},  // one "/": searched whole
                    HitCase{"JA1ABC/1/P", "14", "CW", {0, 0, 0, 0}}, // two: "JA1ABC/1" is searched
                    HitCase{"JA2XX/1", "21", "RTTY", {1, 1, 1, 1}},
                    HitCase{"JA2XX/1/QRP", "21", "SSB", {1, 1, 0, 0}}));

// The result is a position counted from 1, with 0 for no match. The part that is not checked is
// masked in both the list and the key, so each key keeps its two characters and the position stays
// that of the key.
TEST(MatchBandMode, PositionInTheMaskedList) {
    const BandModeKey e2{'E', '2'};
    EXPECT_EQ(match_band_mode("A1C2E2", e2, true, true), 5u);
    EXPECT_EQ(match_band_mode("A1C2E2", e2, false, true), 3u);  // "0102.." : C2 first
    // With the mode masked, the first E is that of the third pair, at position 5.
    EXPECT_EQ(match_band_mode("A1C2E2", e2, true, false), 5u);
    // With nothing to check, even an empty list counts as a match, which is why a call worked
    // without a key is still a hit.
    EXPECT_EQ(match_band_mode("", e2, false, false), 1u);
    EXPECT_EQ(match_band_mode("A1C1", e2, true, false), 0u);
}

}  // namespace
