/*
 * Checks the reading of one Cabrillo line at a time, with no file and no AppState.
 * parse_cabrillo_line sorts a line into contact, not a contact or broken, fills a CabrilloQso for
 * the first and gives a reason for the last; is_cabrillo_qso_line has to agree with it on what a
 * contact line is. The band, frequency and mode conversions take one text and return another, so
 * they are tried on their own.
 */
#include "core/frame/codepage.h"
#include "core/input/cabrillo_line.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace std::string_literals;

namespace {

// EXPECT does not stop the test, so on a refused line the caller still gets q and its field checks
// may fail as well; the reason printed here is the one to read first.
CabrilloQso parse_ok(const std::string& line) {
    CabrilloQso q;
    std::string reason;
    EXPECT_EQ(parse_cabrillo_line(line, q, reason), CabrilloLine::Contact) << line << ": " << reason;
    return q;
}

}  // namespace

TEST(CabrilloLine, ReadsEveryFieldOfAContactLine) {
    const auto q = parse_ok("QSO: 14025 CW 2020-11-28 0000 JA1ZZZ        599 25     W1AW          599 05     0");
    EXPECT_FALSE(q.x_qso);
    EXPECT_EQ(q.freq, "14025");
    EXPECT_EQ(q.mode, "CW");
    EXPECT_EQ(q.date, "2020-11-28");
    EXPECT_EQ(q.year, "2020");
    EXPECT_EQ(q.month, "11");
    EXPECT_EQ(q.day, "28");
    EXPECT_EQ(q.time, "0000");
    EXPECT_EQ(q.sent_call, "JA1ZZZ");
    EXPECT_EQ(q.sent_rst, "599");
    EXPECT_EQ(q.sent_exch, "25");
    EXPECT_EQ(q.rcvd_call, "W1AW");
    EXPECT_EQ(q.rcvd_rst, "599");
    EXPECT_EQ(q.rcvd_exch, "05");
    EXPECT_EQ(q.rest, std::vector<std::string>{"0"});
    EXPECT_EQ(q.band, "14");
}

// Blanks at either end of the line make no empty field: with two of them after 10H, rest stays
// empty.
TEST(CabrilloLine, AnyRunOfBlanksTabsAndIdeographicSpacesSeparatesFields) {
    // 65 blanks and 33 tabs are still one separator; so is the ideographic space.
    const std::string line = "  \tX-QSO:\t 7012\tPH 2021-1-2" + std::string(65, ' ') + "2359 JA1ZZZ/1" +
                             std::string(33, '\t') + "59 13M" + SJ("\u3000") + "JH1XYZ/P 59  10H  ";
    const auto q = parse_ok(line);
    EXPECT_TRUE(q.x_qso);
    EXPECT_EQ(q.freq, "7012");
    EXPECT_EQ(q.mode, "PH");
    EXPECT_EQ(q.month, "1");  // as written, not zero-filled
    EXPECT_EQ(q.day, "2");
    EXPECT_EQ(q.time, "2359");
    EXPECT_EQ(q.sent_call, "JA1ZZZ/1");
    EXPECT_EQ(q.sent_exch, "13M");
    EXPECT_EQ(q.rcvd_call, "JH1XYZ/P");
    EXPECT_EQ(q.rcvd_exch, "10H");
    EXPECT_TRUE(q.rest.empty());
}

TEST(CabrilloLine, ALineHoldsAtMostTheMostFieldsAllowed) {
    std::string line = "QSO: 14025 CW 2020-11-28 0000 JA1ZZZ 599 25 W1AW 599 05";
    // The line holds ten fields already, the tag not counted, so the loop adds 54 to reach 64, and
    // all 54 land in rest.
    for (size_t n = 10; n < kCabrilloMaxFields; ++n) line += " 0";
    const auto q = parse_ok(line);
    EXPECT_EQ(q.rest.size(), kCabrilloMaxFields - 10);

    line += " 0";  // one field more
    CabrilloQso tail;
    std::string reason;
    EXPECT_EQ(parse_cabrillo_line(line, tail, reason), CabrilloLine::Broken);
    EXPECT_EQ(reason, "QSO: 行の項目が多すぎます（64 項目までです）");
}

// 0x96 and 0x81 open a double-byte character in Shift-JIS, but a blank cannot be its second byte.
// Joining the two would run JA1ZZZ and 599 into one field and shift all that follow.
TEST(CabrilloLine, AStrayLeadByteDoesNotSwallowTheBlankAfterIt) {
    const auto q = parse_ok("QSO: 14025 CW 2020-11-28 0000 JA1ZZZ\x96 599 25 W1AW\x81 599 05");
    EXPECT_EQ(q.sent_call, "JA1ZZZ\x96");
    EXPECT_EQ(q.sent_rst, "599");
    EXPECT_EQ(q.rcvd_call, "W1AW\x81");
    EXPECT_EQ(q.rcvd_exch, "05");
    // a whole double-byte character stays one character, whatever its trail byte
    EXPECT_EQ(parse_ok("QSO: 14025 CW 2020-11-28 0000 A 599 1 " + SJ("ソ表") + " 599 2").rcvd_call, SJ("ソ表"));
}

// The tag must be the first text on the line, in capitals. Both functions are asked, because
// counting a log and reading it have to agree on each line.
TEST(CabrilloLine, OnlyLinesThatBeginWithTheTagAreContacts) {
    struct Case {
        const char* line;
        bool contact;
    } cases[] = {
        {"QSO: 14025 CW 2020-11-28 0000 A 599 1 B 599 2", true},
        {"   QSO: 14025 CW 2020-11-28 0000 A 599 1 B 599 2", true},
        {"X-QSO: 14025 CW 2020-11-28 0000 A 599 1 B 599 2", true},
        {"SOAPBOX: QSO: 14025 CW 2020-11-28 0000 A 599 1 B 599 2", false},
        {"SOAPBOX: 1234 QSO: lines this year", false},
        {"CATEGORY-OPERATOR: SINGLE-OP  QSO:", false},
        {"qso: 14025 CW 2020-11-28 0000 A 599 1 B 599 2", false},
        {"END-OF-LOG:", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_cabrillo_qso_line(c.line), c.contact) << c.line;
        CabrilloQso q;
        std::string reason;
        EXPECT_EQ(parse_cabrillo_line(c.line, q, reason), c.contact ? CabrilloLine::Contact : CabrilloLine::NotContact)
            << c.line;
    }
}

// The s suffix keeps a NUL inside or at the end as part of the line. A date needs exactly three
// parts: 2020-11 has two, 2020-11-28-1 four.
TEST(CabrilloLine, AShortLineOrADateWithoutDashesIsBroken) {
    for (const std::string& line : {
             "QSO: 14025 CW 2020-11-28 0000 JA1ZZZ 599 25 W1AW 599"s,  // no received exchange
             "QSO: 14025 CW 2020-11-28 0000 JA1ZZZ 599 25 JA1\0BC 599 05"s,  // a NUL inside the call
             "QSO: 14025 CW 2020-11-28 0000 JA1ZZZ 599 25 W1AW 599 05\0"s,
             "QSO:"s,
             "QSO: 14025 CW 20201128 0000 JA1ZZZ 599 25 W1AW 599 05"s,
             "QSO: 14025 CW 2020-11 0000 JA1ZZZ 599 25 W1AW 599 05"s,
             "QSO: 14025 CW 2020-11-28-1 0000 JA1ZZZ 599 25 W1AW 599 05"s,
         }) {
        CabrilloQso q;
        std::string reason;
        EXPECT_EQ(parse_cabrillo_line(line, q, reason), CabrilloLine::Broken) << line;
        EXPECT_FALSE(reason.empty());
    }
}

// Long numbers are kilohertz and fall into ranges, 2000 still giving 1.9 and 2001 nothing, while
// short forms such as 50, 432 or 1.2G name the band itself. 14.025 is neither and gives an empty
// band.
TEST(CabrilloLine, BandFromKilohertzAndFromBandDesignators) {
    struct Case {
        const char* freq;
        const char* band;
    } cases[] = {
        {"1000", "1.9"},    {"1810", "1.9"},       {"2000", "1.9"},     {"2001", ""},       {"3525", "3.5"},
        {"7012", "7"},      {"10110", "10"},       {"14025", "14"},     {"18068", "18"},    {"21025", "21"},
        {"24890", "24"},    {"28025", "28"},       {"50150", "50"},     {"144050", "144"},  {"433000", "430"},
        {"1119000", "1200"}, {"1294000", "1200"},  {"2400100", "2400"}, {"5760000", "5600"}, {"50", "50"},
        {"144", "144"},     {"432", "430"},        {"430", "430"},      {"1.2G", "1200"},   {"1.2g", "1200"},
        {"2.3G", "2400"},   {"5.7G", "5600"},      {"10G", "10G"},      {"222", ""},        {"LIGHT", ""},
        {"14.025", ""},     {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cabrillo_band(c.freq), c.band) << c.freq;
}

TEST(CabrilloLine, FrequencyOptionWritesMegahertz) {
    struct Case {
        const char* freq;
        const char* band;
    } cases[] = {
        {"7012", " 7.012"}, {"14025", "14.025"}, {"144050", "144.050"}, {"1294000", "1294.000"},
        {"144", "144"},     {"1.2G", "1200"},    {"3.5", ""},           {"50", "50"},
    };
    for (const auto& c : cases) EXPECT_EQ(cabrillo_freq_band(c.freq), c.band) << c.freq;
}

// The match is on exact capitals: ph is left as it is, like CW, DG and FM.
TEST(CabrilloLine, ModesPhoneAndTeletypeAreRenamed) {
    EXPECT_EQ(cabrillo_mode("PH"), "SSB");
    EXPECT_EQ(cabrillo_mode("RY"), "RTY");
    EXPECT_EQ(cabrillo_mode("ph"), "ph");
    EXPECT_EQ(cabrillo_mode("CW"), "CW");
    EXPECT_EQ(cabrillo_mode("DG"), "DG");
    EXPECT_EQ(cabrillo_mode("FM"), "FM");
}
