/*
 * Checks how CIniFile judges numbers, finds keys and sections without regard to case, and changes
 * a file on saving. Load fills the sections in memory, NowSection selects one, and data reads or
 * writes a key in it, so a section has to be selected before a key is written. Save puts one named
 * section into the file, or everything held in memory when the name is empty.
 */
#include "core/frame/errors.h"
#include "core/settings/ini_file.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

TEST(CIniFile, IsLngTakesWholeNumbersOfSixteenBits) {
    // The number is rounded before the range is tested, so 32767.4 passes as 32767 and 32767.6
    // fails. Spaces around it are allowed, letters after it are not.
    struct Case {
        const char* text;
        bool is_lng;
    } cases[] = {
        {"32767", true},  {"32768", false}, {"-32768", true}, {"-32769", false},
        {"12.6", true},   {"32767.4", true}, {"32767.6", false},
        {"32767.5", false},  // half goes to the even 32768
        {" 15 ", true},   {"", false},      {"abc", false},   {"12abc", false},
        {"true", false},  {"FALSE", false}, {"3000000000", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CIniFile::IsLng(c.text), c.is_lng) << c.text;
}

TEST(CIniFile, LoadKeepsTheLastOfTwoKeysAndOnlyTheFirstEqualsSeparates) {
    TempDir tmp;
    write_file(tmp / "a.ini", "[Position_frmDate]\r\nLeft=1\r\nk=b=c\r\nnoequals\r\nleft=2\r\n\r\n[Config]\r\nversion=5.44\r\n");
    CIniFile ini;
    EXPECT_TRUE(ini.Load(tmp / "a.ini"));
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Position_frmDate", "Config"}));
    EXPECT_FALSE(ini.IsExist());
    ini.NowSection("position_frmdate");
    EXPECT_TRUE(ini.IsExist());
    EXPECT_EQ(ini.NowSection(), "Position_frmDate");
    // left=2 replaces Left=1 and stands after k, with the later spelling. A line without an equals
    // sign is not listed here, though data finds it.
    EXPECT_EQ(ini.Keys(), (std::vector<std::string>{"k", "left"}));
    EXPECT_EQ(ini.data("LEFT"), "2");
    EXPECT_EQ(ini.data("k"), "b=c");
    EXPECT_EQ(ini.data("noequals"), "noequals");
    EXPECT_EQ(ini.data("missing"), "");
}

TEST(CIniFile, WritingAKeyMovesItToTheEndAndDeletingIsQuiet) {
    CIniFile ini;
    ini.Load("/nonexistent/folder/x.ini");
    // No section is selected yet, so there is nowhere to put the key.
    EXPECT_THROW(ini.data("a", "1"), AppFault);
    ini.NowSection("S");
    EXPECT_FALSE(ini.IsExist());
    ini.data("a", "1");
    ini.data("b", "2");
    ini.data("A", "3");
    EXPECT_EQ(ini.Keys(), (std::vector<std::string>{"b", "A"}));
    EXPECT_EQ(ini.data("a"), "3");
    ini.DeleteData("missing");
    ini.DeleteData("B");
    EXPECT_EQ(ini.Keys(), (std::vector<std::string>{"A"}));
    // The same name in another case keeps the section as first written.
    ini.data("x", "1");
    ini.NowSection("s");
    EXPECT_EQ(ini.NowSection(), "S");
    EXPECT_EQ(ini.data("x"), "1");
    EXPECT_EQ(ini.Sections().size(), 1u);
}

TEST(CIniFile, SaveWritesOneSectionOrAllAndDropsLinesWithoutEquals) {
    TempDir tmp;
    const auto path = tmp / "Wavecart_posi.ini";
    // A missing file loads as empty. Saving with nothing held returns false and creates no file.
    CIniFile empty;
    EXPECT_TRUE(empty.Load(path));
    EXPECT_FALSE(empty.Save(""));
    EXPECT_FALSE(std::filesystem::exists(path));

    write_file(path, "[Config]\r\nversion=5.44\r\n\r\n[Position_frmDisp]\r\nnote\r\nTop=2\r\n");
    CIniFile ini;
    ini.Load(path);
    ini.NowSection("Position_frmDate");
    ini.data("Left", "15");
    // Saving one section leaves the text of the others on disk as it is, including the line
    // "note"; Save("") writes from the parsed keys and loses it.
    EXPECT_TRUE(ini.Save("Position_frmDate"));
    EXPECT_TRUE(ini.IsExist());
    EXPECT_EQ(read_file(path),
              "[Config]\r\nversion=5.44\r\n\r\n[Position_frmDisp]\r\nnote\r\nTop=2\r\n[Position_frmDate]\r\nLeft=15\r\n");
    EXPECT_TRUE(ini.Save(""));
    EXPECT_EQ(read_file(path),
              "[Config]\r\nversion=5.44\r\n\r\n[Position_frmDisp]\r\nTop=2\r\n[Position_frmDate]\r\nLeft=15\r\n");
}

TEST(CIniFile, ASectionTwiceIsLeftOutAndTheOthersLoad) {
    TempDir tmp;
    write_file(tmp / "p.ini",
               "[Position_frmDate]\r\nLeft=1\r\n[Position_frmDisp]\r\nTop=5\r\n[POSITION_FRMDATE]\r\nLeft=2\r\n");
    CIniFile ini;
    EXPECT_FALSE(ini.Load(tmp / "p.ini"));
    EXPECT_EQ(ini.DroppedSections(), std::vector<std::string>{"Position_frmDate"});
    EXPECT_EQ(ini.Sections(), std::vector<std::string>{"Position_frmDisp"});
    ini.NowSection("Position_frmDate");
    EXPECT_FALSE(ini.IsExist());
    EXPECT_EQ(ini.data("Left"), "");
    ini.data("Left", "30");
    ini.Save("Position_frmDate");
    // The save puts one section at the place of the first and removes its twin; Position_frmDisp
    // stays.
    EXPECT_EQ(read_file(tmp / "p.ini"), "[Position_frmDate]\r\nLeft=30\r\n[Position_frmDisp]\r\nTop=5\r\n");
}

}  // namespace
