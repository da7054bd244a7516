// The call-sign page parser and the look-up against a local server.
#include "core/web/callbook.h"

#include "core/frame/codepage.h"
#include "tests/support/files.h"
#include "tests/support/http_server.h"

#include <gtest/gtest.h>

namespace wavecart::test {
namespace {

// An empty manager means that the page names none; the parser has no separate result for a missing
// marker and an empty name.
struct PageCase {
    const char* what;
    std::string page;
    std::string manager;
};

TEST(CallbookPage, ManagerOnTheLineAfterTheMarker) {
    // The start of a link up to the call in its address. Each row adds the call, the closing quote
    // and the bracket, so the call appears twice on the line, and the one wanted is the text
    // between the tags.
    const std::string a = "<a href=\"/call?callsign=";
    // The manager is the text after the first closing bracket, up to the next opening one, with
    // blanks trimmed. This is why the BR tag has to go first: in the IK2QPR row the first closing
    // bracket would otherwise belong to BR, and the text after it would be empty. The Shift-JIS
    // row expects its result in the same code page, so the parser returns bytes as they stand.
    const PageCase cases[] = {
        {"found", "<td>QSL Manager:</td>\r\n" + a + "W3HNK\">W3HNK</a><BR>\r\n</table>\r\n", "W3HNK"},
        {"no marker", "<p>QSL via bureau</p>\r\n" + a + "W3HNK\">W3HNK</a><BR>\r\n", ""},
        {"marker is case-sensitive", "qsl manager:\r\n" + a + "W3HNK\">W3HNK</a>\r\n", ""},
        {"later match wins",
         "QSL Manager:\r\n" + a + "EA5XX\">EA5XX</a>\r\nx\r\nQSL Manager:\r\n" + a + "W3HNK\">W3HNK</a>\r\n", "W3HNK"},
        {"a next line without > keeps the earlier match",
         "QSL Manager:\r\n" + a + "EA5XX\">EA5XX</a>\r\nQSL Manager:\r\nvia bureau\r\n", "EA5XX"},
        {"marker on the last line", "QSL Manager:", ""},
        {"blanks around the manager", "QSL Manager:\n" + a + "K1X\">   K1X  </a><BR>\n", "K1X"},
        {"<BR> removed before the split", "QSL Manager:\n<BR><b>IK2QPR</a>\n", "IK2QPR"},
        {"LF and CR line ends", "QSL Manager:\r" + a + "K1X\">K1X</a>\r", "K1X"},
        {"no manager between the tags", "QSL Manager:\n<b></a>\n", ""},
        {"Shift-JIS text around the marker",
         utf8_to_cp932("<p>ＱＳＬ情報</p>\r\nQSL Manager:\r\n<b>ＪＡ１ＸＸＸ</a>\r\n"), utf8_to_cp932("ＪＡ１ＸＸＸ")},
    };
    for (const auto& c : cases) EXPECT_EQ(callbook_page_manager(c.page), c.manager) << c.what;
}

TEST(CallbookRequest, AddressOfTheServiceAndTheQuery) {
    // The call is trimmed and put in upper case before it goes into the query, and a slash at the
    // end of the base address is not doubled. The slash in W1AW/7 stays, but "&" and "=" become
    // %26 and %3D; left alone, the "&" would start a second query parameter.
    EXPECT_EQ(callbook_request("http://cb.test", "ja1abc"), "http://cb.test/call?callsign=JA1ABC");
    EXPECT_EQ(callbook_request("http://cb.test/folder/", " w1aw/7 "), "http://cb.test/folder/call?callsign=W1AW/7");
    EXPECT_EQ(callbook_request("http://cb.test", "JA1&x=1"), "http://cb.test/call?callsign=JA1%26X%3D1");
    EXPECT_EQ(callbook_request("  ", "JA1ABC"), "");
}

// gtest builds a new fixture for each test, so the hit counts and the page file start afresh every
// time.
class CallbookLookupTest : public testing::Test {
protected:
    void SetUp() override {
        page = dir / "Callbook_page.htm";
        server.route("/call?callsign=JA1ABC",
                     TestResponse(200, "<h1>JA1ABC</h1>\r\nQSL Manager:\r\n<a href=\"/call?callsign=JA1QSL\">JA1QSL</a><BR>\r\n"));
        server.route("/call?callsign=W1AW", TestResponse(200, "<h1>W1AW</h1>\r\n<p>no route</p>\r\n"));
        server.route("/call?callsign=DL1XX", TestResponse(404, "<h1>Not Found</h1>\r\nQSL Manager:\r\n<b>DL9ZZ</a>\r\n"));
    }
    CallbookLookup look_up(const std::string& base, const std::string& call) {
        return look_up_callbook(base, page, call, [this] { ++pumps; }, limits);
    }
    TempDir dir;
    TestHttpServer server;
    fs::path page;
    FetchLimits limits{2000, 5000, 1 << 20, 2};
    int pumps = 0;
};

TEST_F(CallbookLookupTest, FoundNoneAndFailures) {
    // The three look-ups share one page file, and their order matters. This one leaves a page
    // behind, so the check after the 404 shows that a failed look-up removes it.
    const auto found = look_up(server.url(), "ja1abc");
    EXPECT_EQ(found.outcome, CallbookLookup::Outcome::Found);
    EXPECT_EQ(found.manager, "JA1QSL");
    EXPECT_TRUE(fs::exists(page));

    const auto none = look_up(server.url(), "W1AW");
    EXPECT_EQ(none.outcome, CallbookLookup::Outcome::None);
    EXPECT_EQ(none.manager, "");

    // A 404 page naming a manager is a failed look-up, not a manager, and leaves no page.
    const auto missing = look_up(server.url(), "DL1XX");
    EXPECT_EQ(missing.outcome, CallbookLookup::Outcome::Failed);
    EXPECT_EQ(missing.manager, "");
    EXPECT_FALSE(missing.reason.empty());
    EXPECT_FALSE(fs::exists(page));

    // One request for each look-up: neither the page without a manager nor the 404 is asked for
    // again.
    EXPECT_EQ(server.hits("/call?callsign=JA1ABC"), 1);
    EXPECT_EQ(server.hits("/call?callsign=W1AW"), 1);
    EXPECT_EQ(server.hits("/call?callsign=DL1XX"), 1);
}

TEST_F(CallbookLookupTest, RefusedPortFailsAndTheOldPageIsGone) {
    // The old page is well formed and would parse to STALE. If a failed fetch left it in place, an
    // answer for some earlier call could be taken for this one.
    write_file(page, "QSL Manager:\r\n<b>STALE</a>\r\n");
    const auto r = look_up("http://127.0.0.1:" + std::to_string(TestHttpServer::refused_port()), "JA1ABC");
    EXPECT_EQ(r.outcome, CallbookLookup::Outcome::Failed);
    EXPECT_EQ(r.manager, "");
    EXPECT_FALSE(fs::exists(page));
}

TEST_F(CallbookLookupTest, NoServiceAddressFetchesNothing) {
    write_file(page, "QSL Manager:\r\n<b>STALE</a>\r\n");
    // NotSet is kept apart from Failed because nothing was tried. The old page is removed all the
    // same, so its removal must not depend on having an address.
    const auto r = look_up("", "JA1ABC");
    EXPECT_EQ(r.outcome, CallbookLookup::Outcome::NotSet);
    EXPECT_EQ(r.manager, "");
    EXPECT_FALSE(fs::exists(page));
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace wavecart::test
