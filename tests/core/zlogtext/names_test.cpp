// Names derived from the chosen input: in its folder, named after its base name, never the
// input itself.
#include "core/input/output_names.h"

#include <gtest/gtest.h>

using namespace wavecart;

// The folder /logs is not created: the names are worked out from the text of the path, so this
// test needs nothing on disk.
TEST(OutputNames, ReplaceTheLastExtensionInTheInputsFolder) {
    const DerivedNames d = derive_output_names("/logs/cq2020.all", "all");
    EXPECT_EQ(d.out_dir, fs::path("/logs"));
    EXPECT_EQ(d.file_name, "cq2020.all");
    EXPECT_EQ(d.file_ext, "all");
    // The last extension goes, and a suffix with its own extension is joined to what is left:
    // cq2020.all becomes cq2020, then cq2020_c0.csv.
    EXPECT_EQ(d.out_name_con0, fs::path("/logs/cq2020_c0.csv"));
    EXPECT_EQ(d.out_name_ham0, fs::path("/logs/cq2020_h0.csv"));
    EXPECT_EQ(d.out_name_con, fs::path("/logs/cq2020_c.csv"));
    EXPECT_EQ(d.out_name_ham, fs::path("/logs/cq2020_h.csv"));
    EXPECT_EQ(d.out_name_con_n, fs::path("/logs/cq2020_cn.csv"));
    EXPECT_EQ(d.out_name_ham_n, fs::path("/logs/cq2020_hn.csv"));
    // These two names differ from the input in their extension alone, with no suffix after the
    // base name. An input that itself ends in .dup therefore needs the special case in the table
    // of the next test.
    EXPECT_EQ(d.dup_name, fs::path("/logs/cq2020.dup"));
    EXPECT_EQ(d.Get_Mng_result_name, fs::path("/logs/cq2020.mng_rslt"));
    // Names that end in .all or .txt carry a suffix because a bare cq2020.all would be the input
    // itself.
    EXPECT_EQ(d.out_name_z2a, fs::path("/logs/cq2020_z2a.all"));
    EXPECT_EQ(d.out_name_zt2a, fs::path("/logs/cq2020_zt2a.all"));
    EXPECT_EQ(d.out_name_za2t, fs::path("/logs/cq2020_za2t.txt"));
    EXPECT_EQ(d.out_name_cbr2zlogt, fs::path("/logs/cq2020_cbr2zlogt.txt"));
    EXPECT_EQ(d.out_name_l2z_txt, fs::path("/logs/cq2020_l2z.txt"));
    EXPECT_EQ(d.out_name_l2z_all, fs::path("/logs/cq2020_l2z.all"));
    EXPECT_EQ(d.out_name_log2a_all, fs::path("/logs/cq2020_log2a.all"));
    EXPECT_EQ(d.out_name_log2z_txt, fs::path("/logs/cq2020_log2z.txt"));
    EXPECT_EQ(d.out_name_log2z_all, fs::path("/logs/cq2020_log2z.all"));
    EXPECT_EQ(d.ctestwin_out_name, fs::path("/logs/cq2020_ctestwin2zlog.all"));
}

TEST(OutputNames, CasesOfTheInputName) {
    // Some rows have a dot in the folder name (/d/log.d/cq): the extension has to be looked for
    // after the last slash, or the folder would be cut to /d/log.
    struct Case {
        const char* input;
        const char* type;
        const char* ham_n;
        // An input ending in .dup, in either case, has .dup added instead of exchanged: cq.dup
        // gives cq.dup.dup.
        const char* dup;
        // With type cbr this name takes the suffix _cbr2zlogt; the rows of the other types expect
        // _za2t.
        const char* za2t;
    } cases[] = {
        {"/d/log.all/cq.all", "all", "/d/log.all/cq_hn.csv", "/d/log.all/cq.dup", "/d/log.all/cq_za2t.txt"},
        {"/d/CQ.ALL", "all", "/d/CQ_hn.csv", "/d/CQ.dup", "/d/CQ_za2t.txt"},
        {"/d/log.d/cq", "txt", "/d/log.d/cq_hn.csv", "/d/log.d/cq.dup", "/d/log.d/cq_za2t.txt"},
        {"/d/cq.2020.txt", "txt", "/d/cq.2020_hn.csv", "/d/cq.2020.dup", "/d/cq.2020_za2t.txt"},
        {"/d/cq.dup", "txt", "/d/cq_hn.csv", "/d/cq.dup.dup", "/d/cq_za2t.txt"},
        {"/d/cq.DUP", "txt", "/d/cq_hn.csv", "/d/cq.DUP.dup", "/d/cq_za2t.txt"},
        {"/d/cq_hn.csv", "cbr", "/d/cq_hn_hn.csv", "/d/cq_hn.dup", "/d/cq_hn_cbr2zlogt.txt"},
        {"/d/cq.log", "cbr", "/d/cq_hn.csv", "/d/cq.dup", "/d/cq_cbr2zlogt.txt"},
        {"/d/contest.lg8", "lg8", "/d/contest_hn.csv", "/d/contest.dup", "/d/contest_za2t.txt"},
    };
    for (const auto& c : cases) {
        const DerivedNames d = derive_output_names(c.input, c.type);
        EXPECT_EQ(d.out_name_ham_n, fs::path(c.ham_n)) << c.input;
        EXPECT_EQ(d.dup_name, fs::path(c.dup)) << c.input;
        EXPECT_EQ(d.out_name_za2t, fs::path(c.za2t)) << c.input;
        // Every derived name lies in the input's folder and is not the input.
        const fs::path in(c.input);
        for (const fs::path& p :
             {d.out_name_con0, d.out_name_ham0, d.out_name_con, d.out_name_ham, d.out_name_con_n, d.out_name_ham_n,
              d.dup_name, d.Get_Mng_result_name, d.out_name_z2a, d.out_name_zt2a, d.out_name_za2t,
              d.out_name_cbr2zlogt, d.out_name_l2z_txt, d.out_name_l2z_all, d.out_name_log2a_all,
              d.out_name_log2z_txt, d.out_name_log2z_all, d.ctestwin_out_name}) {
            EXPECT_EQ(p.parent_path(), in.parent_path()) << c.input << " -> " << p;
            EXPECT_NE(p.filename().string().size(), 0u);
            // Paths compare by exact letters, so cq.dup would pass here for the input cq.DUP. The
            // dup column is what holds that row to cq.DUP.dup.
            EXPECT_NE(p, in) << c.input;
        }
    }
}

// The folder is 192 characters long (1 + 150 + 1 + 40), so a short fixed limit on the path would
// show as a cut out_dir or file name.
TEST(OutputNames, TheFolderIsKeptWholeHoweverLong) {
    const std::string folder = "/" + std::string(150, 'f') + "/" + std::string(40, 'g');
    const DerivedNames d = derive_output_names(folder + "/cq.all", "all");
    EXPECT_EQ(d.out_dir, fs::path(folder));
    EXPECT_EQ(d.out_name_con_n, fs::path(folder + "/cq_cn.csv"));
}

// A sample of the fields is compared, so a name newly added to the copy needs its own line here to
// be covered.
TEST(OutputNames, AreCopiedIntoTheInputDescription) {
    InputDescription in;
    apply_derived_names(in, derive_output_names("/d/cq.all", "all"));
    EXPECT_EQ(in.out_dir, fs::path("/d"));
    EXPECT_EQ(in.out_name_con_n, fs::path("/d/cq_cn.csv"));
    EXPECT_EQ(in.Get_Mng_result_name, fs::path("/d/cq.mng_rslt"));
    EXPECT_EQ(in.out_name_zt2a, fs::path("/d/cq_zt2a.all"));
    // Convert's ALL copy of an RTCL version 4 log and the converter window's are two names.
    EXPECT_EQ(in.out_name_log2a_all, fs::path("/d/cq_log2a.all"));
    EXPECT_EQ(in.out_name_log2z_all, fs::path("/d/cq_log2z.all"));
    EXPECT_EQ(in.ctestwin_out_name, fs::path("/d/cq_ctestwin2zlog.all"));
}
