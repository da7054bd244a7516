#include "core/frame/bytes.h"
#include "core/frame/codepage.h"

#include <gtest/gtest.h>

#include <optional>

using namespace wavecart;

namespace {

// AあB: A at byte 1, あ at bytes 2-3, B at byte 4.
const std::string& AaB() { return SJ("AあB"); }

struct MidCase {
    long start;
    std::optional<long> length;
    const char* expected_utf8;
};

class MidBAnsi : public testing::TestWithParam<MidCase> {};

TEST_P(MidBAnsi, TakesWholeCharactersWithinTheByteRange) {
    const auto& c = GetParam();
    EXPECT_EQ(cp932_to_utf8(MidB_ansi(AaB(), c.start, c.length)), c.expected_utf8)
        << "start " << c.start << " length " << (c.length ? std::to_string(*c.length) : "none");
}

INSTANTIATE_TEST_SUITE_P(AaB, MidBAnsi,
                         testing::Values(MidCase{1, 2, "A"},         // あ would end at byte 3
                                         MidCase{2, 2, "あ"},        //
                                         MidCase{2, 1, ""},          // half of あ
                                         MidCase{3, 2, "B"},         // byte 3 is あ's second byte
                                         MidCase{2, std::nullopt, "あB"},  //
                                         MidCase{3, std::nullopt, "B"},    //
                                         MidCase{5, 3, ""},          // beyond the end
                                         MidCase{1, 0, ""},          //
                                         MidCase{1, -1, ""},         //
                                         MidCase{1, 10, "AあB"}));

TEST(LenBAnsi, CountsBytesOfTheShiftJisForm) {
    EXPECT_EQ(LenB_ansi(AaB()), 4);
    EXPECT_EQ(LenB_ansi(""), 0);
    EXPECT_EQ(LenB_ansi(SJ("ｱｲｳ")), 3);  // half-width katakana are single bytes
    EXPECT_EQ(LenB_ansi(SJ("①～")), 4);
}

TEST(MidBAnsi, HalfWidthKatakanaAreSingleBytes) {
    const std::string& s = SJ("ｱｲｳえｵ");
    EXPECT_EQ(cp932_to_utf8(MidB_ansi(s, 2, 2)), "ｲｳ");
    EXPECT_EQ(cp932_to_utf8(MidB_ansi(s, 3, 3)), "ｳえ");
    EXPECT_EQ(cp932_to_utf8(MidB_ansi(s, 4, 1)), "");   // え does not fit into one byte
    EXPECT_EQ(cp932_to_utf8(MidB_ansi(s, 5, 1)), "ｵ");  // byte 5 is the second byte of え
    EXPECT_EQ(cp932_to_utf8(MidB_ansi(s, 6, 1)), "ｵ");
}

TEST(MidBAnsi, SingleByteTextIsAPlainSubstring) {
    EXPECT_EQ(MidB_ansi("JA1ABC 599", 3, 4), "1ABC");
    EXPECT_EQ(MidB_ansi("JA1ABC", 4), "ABC");
    EXPECT_EQ(MidB_ansi("JA1ABC", 1, 100), "JA1ABC");
}

TEST(MidBAnsi, RawModeCutsBytes) {
    EXPECT_EQ(MidB_ansi(AaB(), 3, 2, true), AaB().substr(2, 2));
    EXPECT_EQ(MidB_ansi(AaB(), 9, 2, true), "");
}

TEST(MidBVar, CutsBytesWithoutRegardToCharacters) {
    EXPECT_EQ(MidB_var(AaB(), 3, 2), AaB().substr(2, 2));  // second byte of あ, then B
    EXPECT_EQ(MidB_var(AaB(), 1, 10), AaB());
    EXPECT_EQ(MidB_var(AaB(), 5, 1), "");
    EXPECT_EQ(MidB_var(AaB(), 1, 0), "");
}

// ー is 81 5B: its trail byte is "[". ソ is 83 5C: its trail byte is "\".
TEST(LeadByteAware, SearchNeverMatchesInsideADoubleByteCharacter) {
    const std::string& text = SJ("ソー[x]");
    EXPECT_EQ(find_cp932(text, "["), 4u);
    EXPECT_EQ(find_cp932(text, "\\"), std::string::npos);
    EXPECT_TRUE(contains_cp932(text, "x]"));
    EXPECT_EQ(find_cp932("abcabc", "bc", 2), 4u);
    EXPECT_EQ(cp932_to_utf8(replace_cp932(text, "[", "(")), "ソー(x]");
    EXPECT_EQ(replace_cp932("a,b,,c", ",", ";;"), "a;;b;;;;c");
}

TEST(LeadByteAware, UpperCaseLeavesDoubleByteCharactersAlone) {
    // ｍ (82 8D) has no ASCII trail; ぁ is 82 9F; "c" inside 83 63 (ツ) must stay.
    const std::string& text = SJ("jaツabc");
    EXPECT_EQ(cp932_to_utf8(upper_cp932(text)), "JAツABC");
    EXPECT_EQ(upper_cp932(SJ("ツ")), SJ("ツ"));
}

TEST(Trim, RemovesBlanksOnly) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(Trim("   "), "");
}

TEST(CodePage, RoundTripsAndMarksWhatCp932CannotHold) {
    const std::string text = "東京都 メモ ①～ \\ ｱ";
    EXPECT_EQ(cp932_to_utf8(utf8_to_cp932(text)), text);
    EXPECT_EQ(utf8_to_cp932("\\"), "\\");  // a backslash stays a backslash
    EXPECT_EQ(utf8_to_cp932("a😀b"), "a?b");
    EXPECT_EQ(SJ("あ"), std::string("\x82\xA0"));
    EXPECT_EQ(cp932_to_utf8(std::string("A\x82")), "A?");  // a lone lead byte at the end
}

}  // namespace
