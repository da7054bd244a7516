/*
 * Checks INI text handling twice over: on a Profile in memory, and through the functions that read
 * and write a file by its path. The in-memory tests parse or build a text and compare either
 * looked-up values or the whole resulting bytes, so line ends, blank lines and key order count
 * too. The file tests work in a temporary folder and look at the file again after each successful
 * write.
 */
#include "core/frame/codepage.h"
#include "core/settings/profile.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

TEST(Profile, ReadsNamesWithoutRegardToCaseAndValuesWhole) {
    const std::string long_value(300, 'x');
    // Blanks around JA1 are dropped. "empty=" is a present key with an empty value, while "bare"
    // has no "=" and reads as missing. "k=b=c" is cut at the first "=", which leaves "b=c" as the
    // value.
    Profile p = Profile::from_text("[Wavecart.ini]\r\nZone_moji= JA1 \r\nempty=\r\nbare\nlong=" + long_value +
                                   "\r\nk=b=c\r\n[Other]\r\nZone_moji=other\r\n");
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> want;
    } cases[] = {
        {"Wavecart.ini", "Zone_moji", "JA1"},
        {"WAVECART.INI", "zone_moji", "JA1"},
        {"Wavecart.ini", "empty", ""},
        {"Wavecart.ini", "missing", std::nullopt},
        {"Wavecart.ini", "bare", std::nullopt},
        {"Wavecart.ini", "long", long_value},
        {"Wavecart.ini", "k", "b=c"},
        {"other", "ZONE_MOJI", "other"},
        {"Nowhere", "Zone_moji", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(p.get(c.section, c.key), c.want) << c.section << "/" << c.key;
}

TEST(Profile, DoubleByteNamesCompareTheirSecondByteExactly) {
    // ア is 83 41 and ャ is 83 61: the second bytes look like "A" and "a".
    EXPECT_FALSE(names_equal_nocase(SJ("ア"), SJ("ャ")));
    // The x follows a double-byte character but is a single byte itself, so its case is ignored
    // again; the comparison has to step over both bytes of ア to get this right.
    EXPECT_TRUE(names_equal_nocase(SJ("ア") + "x", SJ("ア") + "X"));
    // ゾ is 83 5D: its second byte looks like "]".
    Profile p;
    p.set(SJ("ゾーン"), "k", "v");
    EXPECT_EQ(p.text(), "[" + SJ("ゾーン") + "]\r\nk=v\r\n");
    EXPECT_EQ(p.get(SJ("ゾーン"), "k"), "v");
}

TEST(Profile, WritesFollowTheWindowsRules) {
    // The last line ends with LF alone, yet each expected text ends it with CR LF, so writing
    // makes the line ends alike. The blank line before [Main] stays where it is, and QSL_S goes in
    // above it.
    const std::string before =
        "; comment\r\n[Wavecart.ini]\r\nversion=5.30\r\nQSL_Q=J\r\n\r\n[Main]\r\nexe_rec=3\n";
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"value replaced in place, key keeps its spelling", "WAVECART.INI", "VERSION", "5.44",
         "; comment\r\n[Wavecart.ini]\r\nversion=5.44\r\nQSL_Q=J\r\n\r\n[Main]\r\nexe_rec=3\r\n"},
        {"missing key at the end of its section", "Wavecart.ini", "QSL_S", "*",
         "; comment\r\n[Wavecart.ini]\r\nversion=5.30\r\nQSL_Q=J\r\nQSL_S=*\r\n\r\n[Main]\r\nexe_rec=3\r\n"},
        {"missing section at the end of the file", "sSetKnName", "mng_search_url", "x",
         "; comment\r\n[Wavecart.ini]\r\nversion=5.30\r\nQSL_Q=J\r\n\r\n[Main]\r\nexe_rec=3\r\n[sSetKnName]\r\n"
         "mng_search_url=x\r\n"},
        {"a line break in a value cannot add a key", "Main", "exe_rec", "4\r\nrestart=restart",
         "; comment\r\n[Wavecart.ini]\r\nversion=5.30\r\nQSL_Q=J\r\n\r\n[Main]\r\nexe_rec=4  restart=restart\r\n"},
    };
    for (const auto& c : cases) {
        Profile p = Profile::from_text(before);
        p.set(c.section, c.key, c.value);
        EXPECT_EQ(p.text(), c.after) << c.name;
    }
}

TEST(Profile, FileIsCreatedAtTheFirstWriteAndAFailedWriteIsReported) {
    TempDir tmp;
    const auto path = tmp / "Wavecart_fdt.ini";
    EXPECT_EQ(GetPrivateProfileString("a", "b", "dflt", path), "dflt");
    ASSERT_TRUE(WritePrivateProfileString("Wavecart_fdt.ini", "version", "5.44", path));
    EXPECT_EQ(read_file(path), "[Wavecart_fdt.ini]\r\nversion=5.44\r\n");
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename(), "Wavecart_fdt.ini");  // no temporary file left

    // Two ways for a write to fail: the folder is missing, or a directory stands under the file's
    // name. Both must come back as false.
    EXPECT_FALSE(WritePrivateProfileString("a", "b", "c", tmp / "no-such-folder" / "x.ini"));
    std::filesystem::create_directory(tmp / "dir.ini");
    EXPECT_FALSE(WritePrivateProfileString("a", "b", "c", tmp / "dir.ini"));
}

TEST(Profile, SectionFunctions) {
    TempDir tmp;
    const auto path = tmp / "Wavecart_posi.ini";
    write_file(path,
               "[Config]\r\nversion=5.44\r\n\r\n[Position_frmDate]\r\nLeft=1\r\nnoequals\r\n\r\n"
               "[position_FRMDATE]\r\nLeft=9\r\n[Position_frmDisp]\r\nTop=2\r\n");
    const auto loaded = Profile::load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->section_names(),
              (std::vector<std::string>{"Config", "Position_frmDate", "position_FRMDATE", "Position_frmDisp"}));
    // The first of two sections with the same name is the one read, so Left=9 is absent. A line
    // without "=" is kept, the blank line after it is not.
    EXPECT_EQ(loaded->section_lines("position_frmdate"), (std::vector<std::string>{"Left=1", "noequals"}));

    // Replacing a section keeps the blank lines after it and drops its later duplicates.
    ASSERT_TRUE(WritePrivateProfileSection("Position_frmDate", {"WindowState=0", "Left=15"}, path));
    EXPECT_EQ(read_file(path),
              "[Config]\r\nversion=5.44\r\n\r\n[Position_frmDate]\r\nWindowState=0\r\nLeft=15\r\n\r\n"
              "[Position_frmDisp]\r\nTop=2\r\n");
    // A section that the file does not have yet is added after the last one.
    ASSERT_TRUE(WritePrivateProfileSection("Position_frmKetasu", {"Left=3"}, path));
    EXPECT_EQ(Profile::load(path)->section_names().back(), "Position_frmKetasu");
}

}  // namespace
