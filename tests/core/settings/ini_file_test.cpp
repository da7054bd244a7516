#include "core/frame/errors.h"
#include "core/settings/ini_file.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

TEST(CIniFile, ValueTests) {
    struct Case {
        const char* text;
        bool is_bool, is_int, is_lng, is_sng;
    } cases[] = {
        {"32767", true, true, true, true},
        {"32768", true, false, false, false},
        {"-32768", true, true, true, true},
        {"-32769", true, false, false, false},
        {"12.6", true, true, true, true},
        {"32767.4", true, true, true, true},
        {"32767.6", true, false, false, false},
        {"32767.5", true, false, false, false},  // half goes to the even 32768
        {" 15 ", true, true, true, true},
        {"", false, false, false, false},
        {"abc", false, false, false, false},
        {"12abc", false, false, false, false},
        {"true", true, false, false, false},
        {"FALSE", true, false, false, false},
        {"3000000000", true, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CIniFile::IsBool(c.text), c.is_bool) << c.text;
        EXPECT_EQ(CIniFile::IsInt(c.text), c.is_int) << c.text;
        EXPECT_EQ(CIniFile::IsLng(c.text), c.is_lng) << c.text;
        EXPECT_EQ(CIniFile::IsSng(c.text), c.is_sng) << c.text;
    }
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
    EXPECT_EQ(ini.Keys(), (std::vector<std::string>{"k", "left"}));
    EXPECT_EQ(ini.data("LEFT"), "2");
    EXPECT_EQ(ini.data("k"), "b=c");
    EXPECT_EQ(ini.data("noequals"), "noequals");
    EXPECT_EQ(ini.data("missing"), "");
}

TEST(CIniFile, WritingAKeyMovesItToTheEndAndDeletingIsQuiet) {
    CIniFile ini;
    ini.Load("/nonexistent/folder/x.ini");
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
    ini.Clear();
    EXPECT_TRUE(ini.Keys().empty());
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
    CIniFile empty;
    EXPECT_TRUE(empty.Load(path));
    EXPECT_FALSE(empty.Save(""));
    EXPECT_FALSE(std::filesystem::exists(path));

    write_file(path, "[Config]\r\nversion=5.44\r\n\r\n[Position_frmDisp]\r\nnote\r\nTop=2\r\n");
    CIniFile ini;
    ini.Load(path);
    ini.NowSection("Position_frmDate");
    ini.data("Left", "15");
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
    EXPECT_EQ(read_file(tmp / "p.ini"), "[Position_frmDate]\r\nLeft=30\r\n[Position_frmDisp]\r\nTop=5\r\n");
}

TEST(CIniFile, InitDataTypes) {
    CIniFile ini;
    ini.NowSection("S");
    ini.data("n", "12.6");
    ini.data("big", "40000");
    ini.data("t", "True");
    ini.data("blank", "  ");
    ini.data("s", "1.5");
    EXPECT_EQ(std::get<std::string>(ini.InitData("blank", 0, std::string("d"))), "d");
    EXPECT_EQ(std::get<std::string>(ini.InitData("n", 0, std::string("d"))), "12.6");
    EXPECT_EQ(std::get<long>(ini.InitData("n", 1, 0L)), 13);
    EXPECT_EQ(std::get<long>(ini.InitData("big", 1, -1L)), -1);
    EXPECT_FLOAT_EQ(std::get<float>(ini.InitData("s", 2, 0.0f)), 1.5f);
    EXPECT_TRUE(std::get<bool>(ini.InitData("t", 3, false)));
    EXPECT_TRUE(std::get<bool>(ini.InitData("n", 3, false)));
    EXPECT_EQ(std::get<std::string>(ini.InitData("t", 9, 0L)), "True");
}

}  // namespace
