/*
 * Pins down the number rules by tables of text or value against result. Val reads as much of a
 * text as makes a number and gives 0 when there is none, while IsNumeric demands that the whole
 * text be one. round_half_even must give a defined result for whatever double it gets, and
 * number_text turns a number back into text.
 */
#include "core/frame/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

using namespace wavecart;

namespace {

// Blanks inside a number are skipped, so "1 2" gives 12, and an exponent without digits is
// dropped, so "1e" gives 1. Twenty hex F digits are 2^80 - 1, whose nearest double is the 2^80 in
// the table.
TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {" 12ab", 12}, {"", 0}, {"abc", 0}, {"-7.5x", -7.5}, {"+3", 3}, {"1 2", 12}, {"14.025", 14.025},
        {".5", 0.5}, {"1e3", 1000}, {"1e", 1}, {"&H1F", 31}, {"599", 599}, {"0010", 10}, {"\t 42\r\n", 42},
        {"&hff", 255}, {"&H7FFFFFFFFFFFFFFF", 9223372036854775807.0},
        {"&HFFFFFFFFFFFFFFFFFFFF", 1208925819614629174706176.0},  // 20 digits: more than 64 bits
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, IgnoresTheLocaleDecimalSign) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the returned text.
    std::string saved = old ? old : "C";
    // Without this locale on the machine setlocale returns null and changes nothing, so the check
    // is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_DOUBLE_EQ(Val("7.012"), 7.012);
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
    EXPECT_DOUBLE_EQ(Val("7,012"), 7);
}

TEST(RoundHalfEven, GoesToTheEvenNeighbour) {
    EXPECT_EQ(round_half_even(2.5), 2);
    EXPECT_EQ(round_half_even(3.5), 4);
    EXPECT_EQ(round_half_even(-2.5), -2);
    EXPECT_EQ(round_half_even(2.4999), 2);
    EXPECT_EQ(round_half_even(2.5001), 3);
    EXPECT_EQ(round_half_even(10.0), 10);
}

TEST(RoundHalfEven, ANumberBeyondTheRangeGivesItsNearerEnd) {
    // kMax is 2^63 - 1, which no double holds; it becomes 2^63 when converted. So 2^63 itself must
    // already be caught as out of range, since casting it to long long is undefined.
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    struct Case {
        double value;
        long long rounded;
    } cases[] = {
        {5.11111e90, kMax},
        {-5.11111e90, kMin},
        {9223372036854775808.0, kMax},   // 2^63
        {-9223372036854775808.0, kMin},  // -2^63, the lowest whole number there is
        {9223372036854774784.0, 9223372036854774784LL},  // the largest double below 2^63
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(round_half_even(c.value), c.rounded) << c.value;
    // A version number of a hand-edited settings file times 100, as the start-up's gates take it.
    EXPECT_EQ(round_half_even(Val("5.11111e88") * 100), kMax);
}

TEST(IsNumeric, AcceptsSignedDecimalsAndExponentsWithBlanksAround) {
    struct Case {
        const char* text;
        bool numeric;
    } cases[] = {
        {"599", true},  {" 25 ", true}, {"-1", true},   {"+1.5", true}, {"1.", true},   {".5", true},
        {"1e5", true},  {"1E-3", true}, {"00", true},   {"", false},    {"   ", false}, {"13M", false},
        {"AS007", false}, {"1e", false}, {".", false},  {"-", false},   {"1 2", false}, {"0x10", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

TEST(NumberText, UsesAPointAndNoTrailingZeros) {
    EXPECT_EQ(number_text(7), "7");
    EXPECT_EQ(number_text(14.025), "14.025");
    EXPECT_EQ(number_text(-3), "-3");
    EXPECT_EQ(number_text(0.5), "0.5");
}

}  // namespace
