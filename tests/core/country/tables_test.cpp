/*
 * Checks build_country_tables, which turns cty.dat, cty_conv.txt and dxcc_mas.txt into table files
 * and into the CountryTables held in memory. The entity list passes through cty_dat0.txt and
 * cty_dat1.txt in the work folder and ends in cty_mastS.txt for short prefixes and cty_mastL.txt
 * for full calls. Look-ups are answered from memory, so the tests compare both the files and the
 * answers. A failed build has to leave the previous files and tables in force.
 */
#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/frame/text_lines.h"
#include "tests/core/country/country_fixture.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// Only a whole CR LF pair is exchanged, and the extra step of the index skips its LF. A lone CR or
// LF is copied as it is.
std::string with_line_ends(const std::string& crlf, const std::string& end) {
    std::string out;
    for (size_t i = 0; i < crlf.size(); ++i) {
        if (crlf.compare(i, 2, "\r\n") == 0) {
            out += end;
            ++i;
        } else {
            out += crlf[i];
        }
    }
    return out;
}

TEST(CountryTables, BuildWritesTheTablesByteForByteWhateverTheLineEnds) {
    const std::string crlf = read_file(fixture("country/cty.dat"));
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // Printed in escaped form, as a bare CR or LF would not be readable in the failure
        // message.
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        CountryFolder f;
        write_file(f.program("cty.dat"), with_line_ends(crlf, end));
        build_country_tables(f.st, f.t);
        // The first work file has CR LF whatever the input had, which is why the later tables can
        // be the same for all three line ends.
        EXPECT_EQ(read_file(f.work("cty_dat0.txt")), crlf);
        EXPECT_EQ(read_file(f.work("cty_dat1.txt")), read_file(fixture("country/expected_cty_dat1.txt")));
        EXPECT_EQ(read_file(f.program("cty_mastS.txt")), read_file(fixture("country/expected_cty_mastS.txt")));
        EXPECT_EQ(read_file(f.program("cty_mastL.txt")), read_file(fixture("country/expected_cty_mastL.txt")));

        // The tables in memory: short prefixes in file order, the conversion pairs as read,
        // the logbook entities in file order.
        const std::vector<std::string> prefixes{"QE", "QBZ", "QB7", "QB", "QAA", "QA", "3D2"};
        // Runs in step with the prefixes: QBZ, QB7 and QB all lead to QB. In this order a longer
        // prefix comes before the shorter one it starts with, QB7 before QB and QAA before QA.
        const std::vector<std::string> primaries{"QE", "QB", "QB", "QB", "QA", "QA", "3D2"};
        EXPECT_EQ(f.t.cty_prefix, prefixes);
        EXPECT_EQ(f.t.cty_primary, primaries);
        ASSERT_EQ(f.t.cty_conv_tbl.size(), 2u);
        EXPECT_EQ(f.t.cty_conv_tbl[0].from, "QE");
        EXPECT_EQ(f.t.cty_conv_tbl[0].to, "CE9");
        // The trailing blank is part of the pair and must not be trimmed, or the pair would also
        // apply to the plain prefix QB.
        EXPECT_EQ(f.t.cty_conv_tbl[1].from, "QB ");
        ASSERT_EQ(f.t.dxcc.size(), 5u);
        // The columns keep their padding in memory, 7 characters for the prefix and 6 for the
        // code, so a caller has to trim before comparing.
        EXPECT_EQ(f.t.dxcc[0].prefix, "QA     ");
        EXPECT_EQ(f.t.dxcc[0].code, "101   ");
        EXPECT_EQ(Trim(f.t.dxcc[0].name), utf8_to_cp932("アルファ国"));
        EXPECT_EQ(f.t.dxcc[1].col55, "X");
        EXPECT_EQ(f.t.full_call_index.size(), 5u);  // the five records of cty_mastL.txt
    }
}

// The full-call table answered from memory gives what a scan of "cty_mastL.txt" from its
// top gives: the first record whose alias, without "=" and trimmed, equals the key.
std::string scan_mast_l(const fs::path& path, std::string_view lookup_call) {
    // The blanks around the first slash are dropped from the key, so "QB1ABC / P" is searched as
    // "QB1ABC/P". A call without a slash is taken exactly as given.
    std::string key(lookup_call);
    const size_t slash = lookup_call.find('/');
    if (slash != std::string_view::npos)
        key = std::string(Trim(lookup_call.substr(0, slash))) + "/" + std::string(Trim(lookup_call.substr(slash + 1)));
    const std::string text = read_file(path);
    RecordReader r(text);
    std::vector<std::string> v;
    while (r.next(v)) {
        std::string alias;
        for (char c : v[0])
            if (c != '=') alias += c;
        // Returning at the first match is what makes the earlier record win when two entities list
        // the same call. The third column is the primary prefix, padded in the file and so trimmed
        // here.
        if (Trim(alias) == key) return std::string(Trim(v[2]));
    }
    return "(none)";
}

TEST(CountryTables, FullCallIndexAnswersAsTheFileScan) {
    CountryFolder f;
    // Two records of one key in different entities: the first in the file wins.
    std::string cty = read_file(fixture("country/cty.dat"));
    // The added entity repeats QA5BETA, which the fixture already lists under QB, and brings in an
    // alias of 11 characters and one with blanks around its slash.
    cty += "Zeta Land:                14:  27:  EU:   50.00:   -10.00:    -1.0:  QZ:\r\n"
           "    QZ,=QA5BETA,=QZ1LONGCALL,=QZ2 / P;\r\n";
    write_file(f.program("cty.dat"), cty);
    build_country_tables(f.st, f.t);
    // The list mixes calls that are in the table with near misses: a long call cut to nine
    // characters, an empty text and a call ending in a slash. For a miss both sides must say
    // "(none)".
    for (const char* call : {"QA5BETA", "QA9ZZZ", "QB1ABC/P", "QB1ABC / P", "QBLONGPFX", "QE1AAAAAAA", "QZ1LONGCA",
                             "QZ1LONGCALL", "QZ2/P", "QZ2 / P", "QA1QQQ", "", "QB1ABC/"}) {
        SCOPED_TRACE(call);
        bool found = false;
        const std::string got = entity_by_full_call(f.t, call, found);
        EXPECT_EQ(found ? got : "(none)", scan_mast_l(f.program("cty_mastL.txt"), call));
    }
    bool found = false;
    EXPECT_EQ(entity_by_full_call(f.t, "QA5BETA", found), "QB");

    // A full call longer than 10 characters is written whole, and matches only whole.
    EXPECT_NE(read_file(f.work("cty_dat1.txt")).find("\"=QZ1LONGCALL\",\"Zeta Land\",\"QZ\",\"EU 3\"\r\n"),
              std::string::npos);
    // In this file the name is padded to 26 characters, 9 of "Zeta Land" and 17 blanks, and the
    // prefix to 7, while the alias has no padding to cut it short.
    EXPECT_NE(read_file(f.program("cty_mastL.txt"))
                  .find("\"=QZ1LONGCALL\",\"Zeta Land" + std::string(17, ' ') + "\",\"QZ     \",\"EU 3\"\r\n"),
              std::string::npos);
    EXPECT_EQ(entity_by_full_call(f.t, "QZ1LONGCALL", found), "QZ");
    EXPECT_TRUE(found);
    // The flag is still true from the call before, so this also shows that a miss sets it back to
    // false.
    entity_by_full_call(f.t, "QZ1LONGCA", found);
    EXPECT_FALSE(found);
}

TEST(CountryTables, EveryAliasOfALongEntityIsRead) {
    // 900 prefix lines of 60 aliases (more than the 801 lines and 500 characters a line
    // the first program took) are all read.
    CountryFolder f;
    std::string cty = "Big Land:                 14:  27:  EU:   50.00:   -10.00:    -1.0:  QY:\r\n";
    std::string line;
    long n = 0;
    for (int l = 0; l < 900; ++l) {
        line = "    ";
        // Counting from 100000 gives every alias six digits and makes each one different; the last
        // of the 54000 is QY153999, which is looked up at the end.
        for (int a = 0; a < 60; ++a) line += "QY" + std::to_string(100000 + n++) + ",";
        // The semicolon takes the place of the last comma and closes the entity. Without it the
        // file would count as truncated and the build would stop.
        if (l == 899) line.back() = ';';
        cty += line + "\r\n";
    }
    write_file(f.program("cty.dat"), cty);
    build_country_tables(f.st, f.t);
    const std::string text = read_file(f.work("cty_dat1.txt"));
    TextLines lines(text);
    std::string_view l;
    long count = 0;
    while (lines.next(l)) ++count;
    // The work file has one line for each alias, so its line count shows whether one was dropped.
    EXPECT_EQ(count, 900 * 60);
    EXPECT_EQ(get_entity(f.t, "QY153999"), "QY");
}

TEST(CountryTables, BadReferenceFilesStopTheBuildWithTheFileAndLine) {
    struct Case {
        const char* name;
        const char* file;
        // A std::string, since the binary case holds zero bytes: it is built with its length of
        // 13, where a plain literal would end after the first four.
        std::string content;
        long line;
    } cases[] = {
        {"empty", "cty.dat", "", 0},
        {"only blanks", "cty.dat", "\r\n   \r\n", 0},
        {"truncated inside an entity", "cty.dat",
         "Alpha Land:               14:  27:  EU:   50.00:   -10.00:    -1.0:  QA:\r\n    QA,QAA,\r\n", 1},
        {"binary", "cty.dat", std::string("\x7f" "ELF\0\0\0\x01:::::", 13) + "\r\n", 1},
        {"100 kB line", "cty.dat", std::string(100000, 'x') + "\r\n", 1},
        {"header without a colon in 30 characters", "cty.dat",
         "    QA,QAA;\r\n", 1},
        {"conversion pair without a comma", "cty_conv.txt", "; c\r\nQE CE9\r\n", 2},
        {"short dxcc_mas.txt line", "dxcc_mas.txt", "h1\r\nh2\r\n QA                101\r\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountryFolder f;
        // What an earlier build wrote stays whole when a later build fails.
        build_country_tables(f.st, f.t);
        const std::string mast_s = read_file(f.program("cty_mastS.txt"));
        // Only one of the three reference files is spoiled, so the error must come from that file
        // while the other two still read well.
        write_file(f.program(c.file), c.content);
        try {
            build_country_tables(f.st, f.t);
            ADD_FAILURE() << "no error";
        } catch (const InputError& e) {
            EXPECT_NE(e.file().find(c.file), std::string::npos) << e.file();
            EXPECT_EQ(e.line(), c.line);
        }
        // cty_mastS.txt must be unchanged even when the fault lies in cty_conv.txt or
        // dxcc_mas.txt, so no table file may be replaced before all three inputs have been
        // accepted.
        EXPECT_EQ(read_file(f.program("cty_mastS.txt")), mast_s);
        // The tables of the last good build stay in use.
        EXPECT_EQ(get_entity(f.t, "QA1QQQ"), "QA");
        EXPECT_EQ(f.t.dxcc.size(), 5u);
    }
}

TEST(CountryTables, MissingFilesKeepTheirMessages) {
    for (const char* name : {"cty.dat", "cty_conv.txt"}) {
        CountryFolder f;
        fs::remove(f.program(name));
        try {
            build_country_tables(f.st, f.t);
            ADD_FAILURE() << "no error";
        } catch (const InputError& e) {
            // The whole message is compared, with the folder in front of the name and a full-width
            // blank behind it.
            EXPECT_EQ(e.reason(), dir_text(f.dir.path()) + name + "\u3000がありません。");
        }
    }
}

// An entity table with its two heading lines and no data is accepted, unlike one with a short data
// line. The look-up then returns a null pointer, which callers must test, and still trims the
// prefix in the caller's own string.
TEST(CountryTables, HeaderOnlyEntityTableGivesEmptyData) {
    CountryFolder f;
    write_file(f.program("dxcc_mas.txt"), "h1\r\nh2\r\n");
    build_country_tables(f.st, f.t);
    std::string pfx = " QA ";
    EXPECT_EQ(get_dxcc_mas(f.t, pfx), nullptr);
    EXPECT_EQ(pfx, "QA");
}

}  // namespace
