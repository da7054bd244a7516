/*
 * Sends contacts through Zlog1Writer into zlog_1.txt and reads them back with read_zlog1, then
 * tries the quoted-record functions on bare strings. The file lands in the drive_path of the
 * AppState, and a commit also puts the number of contacts into its shared counters. Writes have to
 * be followed by commit before the file or the count may be looked at.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/records.h"
#include "core/input/zlog1.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// The padded call sign, and the comma and quotes in the memo, are values that a trim or a plain
// split at commas would damage.
Contact sample(const std::string& op) {
    return Contact{"2020", "11", "28", "0905", "JA1ABC    ", "599", "599", "14", "CW", op,
                   SJ("メモ, \"引用\""), "14.025", "13M"};
}

// The state is built on ui, so ui has to be declared ahead of it.
struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Fixture() { st.drive_path = tmp.path(); }
};

TEST(Zlog1, WritesThirteenQuotedValuesPerLineAndReadsThemBackWhole) {
    Fixture f;
    // No filter value means that contacts of any operator are kept.
    Zlog1Writer w(f.st, std::nullopt);
    w.write(sample("JH1XYZ"));
    w.write(Contact{"2020", "1", "2", "12:34", "W1AW", "59", "57", "7", "SSB", "", "", "", ""});
    w.commit();
    EXPECT_EQ(read_file(f.tmp / "zlog_1.txt"),
              "\"2020\",\"11\",\"28\",\"0905\",\"JA1ABC    \",\"599\",\"599\",\"14\",\"CW\",\"JH1XYZ\",\"" +
                  SJ("メモ, \"\"引用\"\"") + "\",\"14.025\",\"13M\"\r\n" +
                  "\"2020\",\"1\",\"2\",\"12:34\",\"W1AW\",\"59\",\"57\",\"7\",\"SSB\",\"\",\"\",\"\",\"\"\r\n");
    auto back = read_zlog1(f.tmp / "zlog_1.txt");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], sample("JH1XYZ"));  // the comma and the quotes stay inside the memo
    EXPECT_EQ(f.st.counters.zlog1_rec_count, 2);
}

TEST(Zlog1, AnEmptyLogGivesAnEmptyFile) {
    Fixture f;
    Zlog1Writer w(f.st, std::nullopt);
    w.commit();
    EXPECT_EQ(read_file(f.tmp / "zlog_1.txt"), "");
    EXPECT_EQ(f.st.counters.zlog1_rec_count, 0);
}

// The box text is trimmed but compared with regard to case. An empty box lets everything through
// even with Check02 at "1", while "0" switches the filter off whatever the box holds. write
// returns whether the contact was kept, and dropped ones are not counted.
TEST(Zlog1, TheOperatorFilterKeepsOnlyThatOperatorsContacts) {
    struct Case {
        const char* check02;
        const char* box;
        const char* op;
        bool written;
    } cases[] = {
        {"1", "JH1XYZ", "JH1XYZ", true},  {"1", " JH1XYZ ", "JH1XYZ", true}, {"1", "JH1XYZ", "jh1xyz", false},
        {"1", "JH1XYZ", "", false},       {"1", "", "", true},               {"0", "JH1XYZ", "OTHER", true},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.st.settings.Check02 = c.check02;
        f.st.reader.op_name_filter = c.box;
        Zlog1Writer w(f.st, operator_filter(f.st));
        EXPECT_EQ(w.write(sample(c.op)), c.written) << c.check02 << " [" << c.box << "] " << c.op;
        w.commit();
        EXPECT_EQ(f.st.counters.zlog1_rec_count, c.written ? 1 : 0);
    }
}

TEST(Zlog1, AnUncommittedWriteLeavesTheEarlierFileAlone) {
    Fixture f;
    write_file(f.tmp / "zlog_1.txt", "earlier\r\n");
    {
        // The inner block ends the writer's life without a commit; its destructor must then remove
        // the temporary file too.
        Zlog1Writer w(f.st, std::nullopt);
        w.write(sample(""));
    }  // a reader that failed does not commit
    EXPECT_EQ(read_file(f.tmp / "zlog_1.txt"), "earlier\r\n");
    EXPECT_TRUE(test::temporary_files_in(f.tmp.path()).empty());
}

TEST(Zlog1, AShortLineIsBadInput) {
    Fixture f;
    write_file(f.tmp / "zlog_1.txt", "\"2020\",\"11\"\r\n");
    EXPECT_THROW(read_zlog1(f.tmp / "zlog_1.txt"), InputError);
}

// Blanks around a value are dropped outside the quotes and kept inside them. An empty line is one
// empty value, not zero values.
TEST(Records, ParseQuotedAndPlainValues) {
    struct Case {
        const char* line;
        std::vector<std::string> values;
    } cases[] = {
        {R"("a","b,c","")", {"a", "b,c", ""}},
        {R"("say ""hi""",2)", {"say \"hi\"", "2"}},
        {R"( 12 , "x" ,-1)", {"12", "x", "-1"}},
        {R"("  kept  ")", {"  kept  "}},
        {"", {""}},
        {"a,,b", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_record(c.line), c.values) << c.line;
}

TEST(Records, WriteDoublesOrTurnsQuotesAndReadsRecordsAcrossLines) {
    std::string doubled, turned;
    append_record(doubled, {"a\"b", ""});
    append_record(turned, {"a\"b", "c"}, QuoteRule::Apostrophe);
    EXPECT_EQ(doubled, "\"a\"\"b\",\"\"\r\n");
    EXPECT_EQ(turned, "\"a'b\",\"c\"\r\n");
    RecordReader r("\"1\",\"two\r\nlines\"\r\n\"2\",\"x\"\n\"3\"\r");
    std::vector<std::string> v;
    ASSERT_TRUE(r.next(v));
    EXPECT_EQ(v, (std::vector<std::string>{"1", "two\r\nlines"}));
    EXPECT_EQ(r.line_number(), 1);
    ASSERT_TRUE(r.next(v));
    EXPECT_EQ(v, (std::vector<std::string>{"2", "x"}));
    EXPECT_EQ(r.line_number(), 3);
    ASSERT_TRUE(r.next(v));
    EXPECT_EQ(v, (std::vector<std::string>{"3"}));
    // The terminator after the last record does not open another, empty one.
    EXPECT_FALSE(r.next(v));
}

}  // namespace
