// The ALL and TXT readers and the two zLog converters on hand-written logs, compared byte
// for byte with hand-written expected files.
#include "core/frame/errors.h"
#include "core/input/zlog_convert.h"
#include "core/input/zlog_text.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// Sets up one run on a copied log. The ui member has to stay declared before st, because members
// are constructed in declaration order and st is built from ui.
struct LogRun {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    // The fixture log copied into a folder of its own, so outputs are written beside it.
    explicit LogRun(const std::string& log, const std::string& type) {
        // The work folder is separate from the log's folder: zlog_1.txt goes into the former, the
        // converters' outputs beside the log.
        st.drive_path = tmp / "Work";
        fs::create_directories(st.drive_path);
        const fs::path in = tmp / log;
        fs::copy_file(fixture("zlogtext/" + log), in);
        st.input.in_name = st.input.in_name_save = in;
        st.input.f_type = type;
        // Any type other than "all" gets "T", the Cabrillo log included.
        st.input.kind = type == "all" ? "A" : "T";
        st.settings.YYYY = "2020";
    }
    std::string zlog1() const { return read_file(st.drive_path / "zlog_1.txt"); }
};

// One combination of reader settings. The name also picks the expected file, so renaming a set
// means renaming its fixtures.
struct OptionSet {
    const char* name;
    const char* check17;
    const char* check02;
    const char* op_filter;
    // Captions to place. A std::set iterates in sorted order, upper case before lower, so "OP"
    // takes the first cell and "memo" the second however they are listed.
    std::set<std::string> placed;
};

const OptionSet kPlain{"plain", "0", "0", "", {}};
const OptionSet kFull{"full", "1", "0", "", {"OP", "memo"}};
const OptionSet kFilter{"filter", "0", "1", "OP1", {}};
const OptionSet kIota{"iota", "0", "0", "", {"IOTA", "memo="}};

// Has to run before the reader. The captions fill row 0 from the left, and compact is called after
// the last one is in place; the lists it takes are local and dropped on return.
void apply(AppState& st, const OptionSet& o) {
    st.settings.Check17 = o.check17;
    st.settings.Check02 = o.check02;
    st.reader.op_name_filter = o.op_filter;
    int k = 0;
    for (const auto& caption : o.placed) st.rmks.rows[0][k++] = caption;
    RmksStoredLists lists;
    st.rmks.compact(1, lists);
}

}  // namespace

// Contacts read and contacts written are counted separately. The filter set still reports 16
// contacts but writes 2, and the record counter follows the written number.
TEST(ZlogTextGolden, AllReaderUnderEachOptionSet) {
    struct Case {
        OptionSet opt;
        long written;
    } cases[] = {{kPlain, 16}, {kFull, 16}, {kFilter, 2}};
    for (const auto& c : cases) {
        LogRun r("cq.all", "all");
        apply(r.st, c.opt);
        const ZlogReadResult res = read_zlog_text(r.st);
        EXPECT_EQ(r.zlog1(), read_file(fixture(std::string("zlogtext/cq_all.") + c.opt.name + ".zlog_1.txt")))
            << c.opt.name;
        EXPECT_EQ(res.contacts, 16) << c.opt.name;
        EXPECT_EQ(res.written, c.written) << c.opt.name;
        EXPECT_EQ(r.st.counters.zlog1_rec_count, c.written) << c.opt.name;
        // Leaving out 14 of 16 contacts under the filter set is a normal result and produces no
        // message.
        EXPECT_EQ(res.message, "");
    }
}

// The IOTA set is run here and not in the ALL test.
TEST(ZlogTextGolden, TxtReaderUnderEachOptionSet) {
    struct Case {
        OptionSet opt;
        long written;
    } cases[] = {{kPlain, 16}, {kFull, 16}, {kFilter, 2}, {kIota, 16}};
    for (const auto& c : cases) {
        LogRun r("cq.txt", "txt");
        apply(r.st, c.opt);
        const ZlogReadResult res = read_zlog_text(r.st);
        EXPECT_EQ(r.zlog1(), read_file(fixture(std::string("zlogtext/cq_txt.") + c.opt.name + ".zlog_1.txt")))
            << c.opt.name;
        EXPECT_EQ(res.written, c.written) << c.opt.name;
        // The reader must leave the year in the settings as it was.
        EXPECT_EQ(r.st.settings.YYYY, "2020");
    }
}

// The output path is returned and also recorded in the state, and both must name the same file
// beside the input. The status line has to show the finished caption in colour 9.
TEST(ZlogTextGolden, TxtToAllConverter) {
    LogRun r("cq.txt", "txt");
    const ConvertResult res = zlog_txt_2_zlog_all(r.st);
    EXPECT_EQ(res.output, r.tmp / "cq_zt2a.all");
    EXPECT_EQ(r.st.input.out_name_zt2a, r.tmp / "cq_zt2a.all");
    EXPECT_EQ(read_file(res.output), read_file(fixture("zlogtext/cq_txt.expected_zt2a.all")));
    EXPECT_EQ(res.contacts, 16);
    EXPECT_EQ(r.ui.status_caption, "　変換終了");
    EXPECT_EQ(r.ui.status_colour, 9);
}

TEST(ZlogTextGolden, AllToTxtConverter) {
    LogRun r("cq.all", "all");
    const ConvertResult res = zlog_all_2_zlog_txt(r.st);
    EXPECT_EQ(res.output, r.tmp / "cq_za2t.txt");
    EXPECT_EQ(read_file(res.output), read_file(fixture("zlogtext/cq_all.expected_za2t.txt")));
    EXPECT_EQ(res.contacts, 16);
}

// This converter does not put its file in place itself. It hands the output to the caller's group,
// and the file appears under its final name when that group is committed, so reading it has to
// come after the commit.
TEST(ZlogTextGolden, CabrilloToTxtConverter) {
    LogRun r("cq.cbr", "cbr");
    CommitGroup keep;
    const ConvertResult res = cabrillo_2_zlog_txt(r.st, keep);
    EXPECT_FALSE(fs::exists(res.output));  // it waits for the group
    keep.commit();
    EXPECT_EQ(res.output, r.tmp / "cq_cbr2zlogt.txt");
    // The path is recorded in the same field name as a za2t output, although the file name ends in
    // "_cbr2zlogt".
    EXPECT_EQ(r.st.input.out_name_za2t, res.output);
    EXPECT_EQ(read_file(res.output), read_file(fixture("zlogtext/cq_cbr.expected_cbr2zlogt.txt")));
    EXPECT_EQ(res.contacts, 9);
    EXPECT_EQ(r.ui.status_caption, "　変換終了");
}

TEST(ZlogTextGolden, ABrokenCabrilloContactLineWritesNoFile) {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    write_file(tmp / "bad.log",
               "START-OF-LOG: 3.0\r\nQSO:  7012 CW 2020-11-28 0905 JA1ABC 599 13M JH1XYZ 599 25H 0\r\n"
               "QSO:  7012 CW 2020-11-28 0906 JA1ABC 599 13M\r\n");
    st.input.in_name = st.input.in_name_save = tmp / "bad.log";
    st.input.f_type = "cbr";
    try {
        // The group lives inside the try block, so it is already destroyed when the folder is
        // checked below.
        CommitGroup keep;
        cabrillo_2_zlog_txt(st, keep);
        ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
        EXPECT_EQ(e.line(), 3);
    }
    EXPECT_FALSE(fs::exists(tmp / "bad_cbr2zlogt.txt"));
}
