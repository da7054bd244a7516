/*
 * Checks the reading and writing of the work files that pass contacts between steps. Sort records
 * have 23 quoted items; work records have 20 with the four remarks variants or 16 without them.
 * Samples are written, compared byte for byte and read back, so a change of item order shows on
 * both sides. The remaining tests cover line ends, the error for a wrong item count and a writer
 * that is dropped before it commits.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/pipeline/work_records.h"
#include "tests/support/files.h"
#include "tests/support/work_files.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// The values hold what is easily lost on the way: trailing blanks in the remarks, a comma and
// quotes inside qth, two-byte characters and empty items.
SortRecord sort_sample() {
    SortRecord r;
    r.base_call = "JA1ABC";
    r.portable = "/1";
    r.code = "100110";
    r.band = "14";
    r.mode = "CW";
    r.name = SJ("山田");
    r.route = "M";
    r.gl = "PM95";
    r.date = "201128";
    r.time = "0905J";
    r.rst_sent = "599";
    r.rst_rcvd = "";
    r.qth = SJ("東京都, \"港区\"");
    r.rmks1 = "@W1AW  13M   ";
    r.rmks2 = "";
    r.mng = "@W1AW  ";
    r.variant1 = "W1AW  13M   ";
    r.variant2 = "";
    r.variant3 = "       13M   ";
    r.variant4 = "";
    r.call = "JA1ABC/1";
    return r;
}

WorkRecord work_sample() {
    WorkRecord r;
    r.base_call = "JA1ABC";
    r.portable = "/1";
    r.date = "20/11/28";
    r.time = "09:05J";
    r.rst_sent = "599";
    r.rst_rcvd = "599";
    r.band = "14";
    r.mode = "CW";
    r.code = "100110";
    r.gl = "";
    r.qsl = "MQ ";
    r.name = SJ("ソ連\"一郎\"");  // 0x83 0x5C: a trail byte that is a backslash
    r.qth = "A,B";
    r.rmks1 = "R1";
    r.rmks2 = "R2";
    r.variant1 = "V1";
    r.variant2 = "V2";
    r.variant3 = "V3";
    r.variant4 = "V4";
    r.call = "JA1ABC/1";
    return r;
}

TEST(WorkRecords, SortRecordWritesTwentyThreeQuotedItemsAndReadsThemBack) {
    TempDir tmp;
    const auto path = tmp / "Sort-in.csv";
    SortRecord blank;  // every item empty
    write_sort_file(path, {sort_sample(), blank});
    // Items 4 and 10 belong to no field and are written empty, which is why 21 fields make 23
    // items. Quotes inside an item are doubled, while the comma in qth needs nothing more than the
    // quotes around the item.
    const std::string want =
        "\"JA1ABC\",\"/1\",\"100110\",\"\",\"14\",\"CW\",\"" + SJ("山田") +
        "\",\"M\",\"PM95\",\"\",\"201128\",\"0905J\",\"599\",\"\",\"" + SJ("東京都, \"\"港区\"\"") +
        "\",\"@W1AW  13M   \",\"\",\"@W1AW  \",\"W1AW  13M   \",\"\",\"       13M   \",\"\",\"JA1ABC/1\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    EXPECT_EQ(read_file(path), want);
    const auto back = sort_records(path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], sort_sample());
    EXPECT_EQ(back[1], blank);
}

TEST(WorkRecords, SortRecordReservedItemsAreIgnoredWhenRead) {
    // X and Y stand in items 4 and 10. Their neighbours band and gl must stay empty; a reader that
    // forgot to skip one of the two would shift the fields after it.
    const std::string line =
        "\"A\",\"\",\"\",\"X\",\"\",\"\",\"\",\"\",\"\",\"Y\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"A\"\r\n";
    const auto back = sort_records(line, "Sort-in.csv");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].base_call, "A");
    EXPECT_EQ(back[0].band, "");
    EXPECT_EQ(back[0].gl, "");
    EXPECT_EQ(back[0].call, "A");
}

TEST(WorkRecords, WorkRecordRoundTripsInBothForms) {
    TempDir tmp;
    const auto path = tmp / "log_h0.csv";
    write_work_file(path, {work_sample()}, WorkLayout::WithVariants);
    // The 0x5C byte inside ソ has to pass unchanged: it is half of a character and not an escape.
    // The quotes are the one thing doubled in this item.
    EXPECT_EQ(read_file(path), "\"JA1ABC\",\"/1\",\"20/11/28\",\"09:05J\",\"599\",\"599\",\"14\",\"CW\",\"100110\",\"\",\"MQ \",\"" +
                                   SJ("ソ連\"\"一郎\"\"") +
                                   "\",\"A,B\",\"R1\",\"R2\",\"V1\",\"V2\",\"V3\",\"V4\",\"JA1ABC/1\"\r\n");
    EXPECT_EQ(work_records(path, WorkLayout::WithVariants), std::vector<WorkRecord>{work_sample()});

    // The post-pass rewrites the same file in place in the 16-item form.
    auto chosen = work_records(path, WorkLayout::WithVariants);
    // All records are in memory before the file is opened for writing, so reading and rewriting
    // under one path do not get in each other's way.
    write_work_file(path, chosen, WorkLayout::Chosen);
    EXPECT_EQ(read_file(path), "\"JA1ABC\",\"/1\",\"20/11/28\",\"09:05J\",\"599\",\"599\",\"14\",\"CW\",\"100110\",\"\",\"MQ \",\"" +
                                   SJ("ソ連\"\"一郎\"\"") + "\",\"A,B\",\"R1\",\"R2\",\"JA1ABC/1\"\r\n");
    WorkRecord want = work_sample();
    // The 16-item form has no place for the variants, so they read back empty while the other
    // fields keep their values.
    want.variant1 = want.variant2 = want.variant3 = want.variant4 = "";
    EXPECT_EQ(work_records(path, WorkLayout::Chosen), std::vector<WorkRecord>{want});
}

TEST(WorkRecords, ReaderAcceptsAnyLineEndAndSkipsBlankLines) {
    // Three line ends in one text: a lone LF, a CR LF that forms a blank line, and a lone CR at
    // the very end. The blank line must not count as a record with too few items.
    const std::string text =
        "\"a\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"b\"\n\r\n"
        "\"c\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"d\"\r";
    const auto back = work_records(text, WorkLayout::Chosen, "x_c0.csv");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].call, "b");
    EXPECT_EQ(back[1].base_call, "c");
}

TEST(WorkRecords, AWrongItemCountIsAnInputErrorNamingFileAndLine) {
    std::string good16;
    append_work_record(good16, work_sample(), WorkLayout::Chosen);
    std::string good20;
    append_work_record(good20, work_sample(), WorkLayout::WithVariants);
    std::string good23;
    append_sort_record(good23, sort_sample());
    struct Case {
        std::string text;
        int kind;  // 0 sort, 1 work 20, 2 work 16
        long line;
    } cases[] = {
        {good23 + "\"a\",\"b\"\r\n", 0, 2},                     // too few
        {good23 + good23.substr(0, good23.size() - 2) + ",\"x\"\r\n", 0, 2},  // one too many
        {good16, 1, 1},                                         // a 16-item line read as 20
        {good20, 2, 1},                                         // a 20-item line read as 16
        {good20 + good20 + "\"unclosed\r\n", 1, 3},
    };
    for (const auto& c : cases) {
        try {
            // The records returned do not matter, only the exception. ADD_FAILURE lets the
            // remaining cases run, where FAIL would leave the test.
            if (c.kind == 0) sort_records(c.text, "Sort-in.csv");
            else work_records(c.text, c.kind == 1 ? WorkLayout::WithVariants : WorkLayout::Chosen, "log_h0.csv");
            ADD_FAILURE() << "no error for case with line " << c.line << " kind " << c.kind;
        } catch (const InputError& e) {
            EXPECT_EQ(e.file(), c.kind == 0 ? "Sort-in.csv" : "log_h0.csv");
            EXPECT_EQ(e.line(), c.line);
        }
    }
}

TEST(WorkRecords, AWriterThatIsNotCommittedLeavesTheOldFileWhole) {
    TempDir tmp;
    const auto path = tmp / "Sort-in.csv";
    write_file(path, "old\r\n");
    {
        // The inner block ends the writer's life without a commit. The record written to it must
        // then vanish and must not reach the file under its final name.
        SortRecordWriter w(path);
        w.write(sort_sample());
    }
    EXPECT_EQ(read_file(path), "old\r\n");
}

}  // namespace
