/*
 * Turns a small text log into an XML document of contacts and judges the result twice, by byte
 * comparison with a stored document and by a parse with libxml2. The time and mode helpers are
 * then tried alone on tables of cases, without files. The file tests work in a TempDir of their
 * own, so no output carries over between them.
 */
#include "core/input/qsobank.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

TEST(QsoBank, WritesTheDocumentOfEveryContact) {
    TempDir tmp;
    EXPECT_EQ(write_qsobank_xml(fixture("qsobank/zlog_1.txt"), tmp / "QSOBank.xml", false), 4);
    EXPECT_EQ(read_file(tmp / "QSOBank.xml"), read_file(fixture("qsobank/QSOBank_utc.xml")));
}

TEST(QsoBank, TheDocumentIsWellFormedWhateverTheLogHolds) {
    TempDir tmp;
    write_qsobank_xml(fixture("qsobank/zlog_1.txt"), tmp / "QSOBank.xml", true);
    const std::string doc = read_file(tmp / "QSOBank.xml");
    // XML_PARSE_RECOVER is not among the flags, so malformed markup gives a null document instead
    // of a repaired one.
    xmlDocPtr x = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "QSOBank.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(x, nullptr);
    int records = 0;
    // Text between the elements shows up as sibling nodes too, hence the type check before
    // counting.
    for (xmlNodePtr n = xmlDocGetRootElement(x)->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "qso_record")) ++records;
    EXPECT_EQ(records, 4);
    xmlFreeDoc(x);
}

TEST(QsoBank, AnEmptyLogGivesADocumentWithoutContacts) {
    TempDir tmp;
    write_file(tmp / "zlog_1.txt", "");
    EXPECT_EQ(write_qsobank_xml(tmp / "zlog_1.txt", tmp / "QSOBank.xml", false), 0);
    EXPECT_EQ(read_file(tmp / "QSOBank.xml"),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<putqsodata_body>\r\n</putqsodata_body>\r\n");
}

// The shift has to carry through day, month and year: 2021/1/1 05:00 becomes 2020/12/31 20:00, and
// 1 March goes back to 29 February in 2020 but to the 28th in 2019.
TEST(QsoBank, DayTimeIsUtcWithJstLogsMovedBackNineHours) {
    struct Case {
        const char *y, *m, *d, *t;
        bool jst;
        const char* expected;
    } cases[] = {
        {"2020", "3", "7", "0905", false, "2020/03/07 09:05"},
        {"2020", "03", "07", "09:05", false, "2020/03/07 09:05"},
        {"2020", "3", "7", "0905", true, "2020/03/07 00:05"},
        {"2021", "1", "1", "0500", true, "2020/12/31 20:00"},
        {"2020", "3", "1", "08:00", true, "2020/02/29 23:00"},
        {"2019", "3", "1", "0859", true, "2019/02/28 23:59"},
        {"2020", "11", "28", "0900", true, "2020/11/28 00:00"},
    };
    for (const auto& c : cases) {
        Contact k;
        k.YYYY = c.y;
        k.qso_month = c.m;
        k.qso_day = c.d;
        k.qso_time = c.t;
        EXPECT_EQ(qsobank_daytime(k, c.jst), c.expected) << c.y << "/" << c.m << "/" << c.d << " " << c.t;
    }
}

// Case matters, so "psk" passes through unchanged, as do CW and the already complete PSK31.
TEST(QsoBank, ModesAreMappedExactly) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"RTY", "RTTY"}, {"TTY", "RTTY"}, {"STV", "SSTV"},  {"SST", "SSTV"},  {"PSK", "PSK31"},
                 {"PS3", "PSK31"}, {"PS31", "PSK31"}, {"PSK3", "PSK31"}, {"PS6", "PSK63"}, {"PS63", "PSK63"},
                 {"PSK6", "PSK63"}, {"psk", "psk"},  {"CW", "CW"},     {"PSK31", "PSK31"}};
    for (const auto& c : cases) EXPECT_EQ(qsobank_mode(c.in), c.out) << c.in;
}

}  // namespace
