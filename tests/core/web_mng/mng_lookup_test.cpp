// The manager look-up on the QSL-route search page: the page's reading (a table of pages),
// the eight-line result block against blocks written by hand, and the look-up against a
// local server (found, none, failures, a stale page).
#include "core/web/mng_lookup.h"

#include "core/frame/codepage.h"
#include "tests/support/files.h"
#include "tests/support/http_server.h"

#include <gtest/gtest.h>

#include <chrono>

namespace wavecart {
namespace {

using test::TestHttpServer;
using test::TestResponse;

// One page and the call looked up in it. The page is kept as raw bytes, and an empty manager
// stands for a page that names none for this call.
struct PageRow {
    const char* what;
    std::string page;  // CP932
    const char* call;
    const char* manager;
};

// A matching line is cut at each upper-case BR tag, and the manager is the first word of the third
// piece: "   JA1MGR   via  bureau  " gives JA1MGR. The call has to stand whole. In these rows a
// letter, a digit or a "/" beside it makes it part of another call, while a tag or a blank does
// not. A later matching line replaces the result, but one with too few pieces leaves it as it was.
TEST(RoutePage, ManagerOfTheLastLineThatHoldsTheCallAndTheMarker) {
    const PageRow rows[] = {
        {"two matching lines: the later wins",
         "Search Results: VK9XY<BR>x<BR>W1FIRST<BR>\r\n<P>Search Results: VK9XY<BR>x<BR>W2LATER <BR></P>\r\n",
         "VK9XY", "W2LATER"},
        {"leading, trailing and repeated blanks: the first word", "Search Results: VK9XY<BR>x<BR>   JA1MGR   via  bureau  ",
         "VK9XY", "JA1MGR"},
        {"no blank: the whole piece", "Search Results: VK9XY<BR>x<BR>JA1MGR", "VK9XY", "JA1MGR"},
        {"a blank third piece gives nothing", "Search Results: VK9XY<BR>x<BR>   <BR>y", "VK9XY", ""},
        {"a short line leaves the earlier manager",
         "Search Results: VK9XY<BR>x<BR>JA1MGR\nSearch Results: VK9XY<BR>only two\n", "VK9XY", "JA1MGR"},
        {"a line without the marker", "Results: VK9XY<BR>x<BR>JA1MGR", "VK9XY", ""},
        {"the marker is case-sensitive", "search results: VK9XY<BR>x<BR>JA1MGR", "VK9XY", ""},
        {"the call is case-sensitive", "Search Results: vk9xy<BR>x<BR>JA1MGR", "VK9XY", ""},
        {"<br> in lower case does not split", "Search Results: VK9XY<br>x<br>JA1MGR", "VK9XY", ""},
        {"a longer call with the call at its start", "Search Results: VK9XYZ<BR>x<BR>W1WRONG", "VK9XY", ""},
        {"a longer call with the call at its end", "Search Results: 3VK9XY<BR>x<BR>W1WRONG", "VK9XY", ""},
        {"a portable call holding the call", "Search Results: VK9XY/P<BR>x<BR>W1WRONG", "VK9XY", ""},
        {"a call ending in /P is not /P itself", "Search Results: VK9XY/P<BR>x<BR>W1MGR", "VK9XY/P", "W1MGR"},
        {"the call next to a tag is whole", "<P>Search Results:<B>VK9XY</B><BR>x<BR>JA1MGR", "VK9XY", "JA1MGR"},
        {"the call more than once: one whole is enough", "Search Results: VK9XYZ VK9XY<BR>x<BR>JA1MGR", "VK9XY",
         "JA1MGR"},
        {"an empty call matches nothing", "Search Results: <BR>x<BR>JA1MGR", "", ""},
        {"an empty page", "", "VK9XY", ""},
    };
    // The rows share one assertion, so the trace is what tells which of them failed.
    for (const PageRow& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(route_page_manager(r.page, r.call), r.manager);
    }
}

TEST(RoutePage, FixturePages) {
    struct Row {
        const char* page;
        const char* call;
        const char* manager;
    };
    // The Shift-JIS page also holds "カA1ABC": its kanji's second byte is "J", which a plain
    // byte search would read as the call JA1ABC.
    const Row rows[] = {{"found.htm", "VK9XY", "JA1MGR"},
                        {"none.htm", "VK9XY", ""},
                        {"longer.htm", "VK9XY", ""},
                        {"sjis.htm", "JA1ABC", "JH1MGR"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.page);
        // The file's bytes go in undecoded, so telling a kanji's second byte from a letter is left
        // to route_page_manager itself.
        EXPECT_EQ(route_page_manager(test::read_file(test::fixture(std::string("web_mng/") + r.page)), r.call),
                  r.manager);
    }
}

// The blocks are compared byte for byte, so a changed label, blank or line end in mng_result_block
// needs the fixtures changed with it. The rule is converted first because this source is UTF-8 and
// the block is compared as CP932.
TEST(RoutePage, ResultBlocksAsWrittenByHand) {
    MngResultBlock found;
    found.call = "VK9XY";
    found.manager = "JA1MGR";
    found.mng_file_text = "W2MGR";
    found.rule = utf8_to_cp932("WEB検索のみを使用する");
    EXPECT_EQ(mng_result_block(found), test::read_file(test::fixture("web_mng/block_found.txt")));

    // mng_file_text stays at its default here. The reason takes the manager's place through
    // failed_manager_text, so a failure does not look like an empty manager.
    MngResultBlock failed;
    failed.call = "VK9XY";
    failed.manager = failed_manager_text("HTTP 404");
    failed.rule = utf8_to_cp932("WEB優先、MNG ﾌｧｲﾙ 補完");
    EXPECT_EQ(mng_result_block(failed), test::read_file(test::fixture("web_mng/block_failed.txt")));
}

// GoogleTest builds a new fixture for each test, so the server's request list, the page folder and
// the pump count start afresh and the exact request counts below hold.
class RouteLookupServer : public testing::Test {
protected:
    // The route is keyed by path and query as they are sent, so the call has to be given here
    // already in upper case and percent-encoded.
    void serve(const std::string& call, TestResponse r) { server.route("/qsl/qsl2_2.asp?call=" + call, std::move(r)); }
    static TestResponse page(const std::string& name) {
        TestResponse r;
        r.body = test::read_file(test::fixture("web_mng/" + name));
        return r;
    }
    // The error answer has a body, so the failure has to come from the status and not from an
    // empty page.
    static TestResponse status(int code) {
        TestResponse r;
        r.status = code;
        r.body = "<HTML>error</HTML>";
        return r;
    }
    // The callback runs while a fetch waits and here only counts, which lets the failure test see
    // that a stalled server does not block the caller.
    RouteLookup look(const std::string& call, const std::string& base) {
        return lookup_route_manager(base, call, page_path, [this] { ++pumps; }, limits);
    }
    RouteLookup look(const std::string& call) { return look(call, server.url("/qsl/")); }

    TestHttpServer server;
    test::TempDir dir;
    std::filesystem::path page_path = dir / "DX_call.htm";
    // Used by every look-up of this fixture; the ten-second bound in the failure test has to hold
    // with these values.
    FetchLimits limits{1000, 1500, 1 << 20, 5};
    int pumps = 0;
};

TEST_F(RouteLookupServer, FoundNoneAndTheShiftJisPage) {
    serve("VK9XY", page("found.htm"));
    serve("JA1ABC", page("sjis.htm"));
    serve("VK9XZ", page("none.htm"));
    RouteLookup r = look("VK9XY");
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.manager, "JA1MGR");
    // The page is saved byte for byte. This is checked before the next look-up, which is given the
    // same path.
    EXPECT_EQ(test::read_file(page_path), test::read_file(test::fixture("web_mng/found.htm")));
    r = look("JA1ABC");
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.manager, "JH1MGR");
    r = look("VK9XZ");
    EXPECT_FALSE(r.failed);
    // A page without a manager is a success with an empty name, so a caller has to look at failed
    // before it reads manager.
    EXPECT_EQ(r.manager, "");
    EXPECT_EQ(server.hits("/qsl/qsl2_2.asp?call=VK9XY"), 1);
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(RouteLookupServer, TheCallGoesOutUpperCaseAndEncoded) {
    // From " vk9xy/p +" the leading blank is dropped and the letters are raised; "/" stays, the
    // inner blank becomes %20 and "+" becomes %2B.
    serve("VK9XY/P%20%2B", page("none.htm"));
    EXPECT_FALSE(look(" vk9xy/p +").failed);
    EXPECT_EQ(server.hits("/qsl/qsl2_2.asp?call=VK9XY/P%20%2B"), 1);
}

// Every failure is a failed look-up with its reason, never "no manager", and leaves no page
// file behind, even where a page of the same call lay before.
TEST_F(RouteLookupServer, FailuresAreFailedAndLeaveNoPage) {
    TestResponse stall;
    stall.stall = true;
    serve("E404", status(404));
    serve("E500", status(500));
    serve("STALL", stall);
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::refused_port()) + "/qsl/";
    struct Row {
        const char* what;
        const char* call;
        std::string base;
        const char* reason_part;
    };
    const Row rows[] = {{"404", "E404", server.url("/qsl/"), "404"},
                        {"500", "E500", server.url("/qsl/"), "500"},
                        {"refused", "VK9XY", refused, ""},
                        {"stalled", "STALL", server.url("/qsl/"), ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A stale page naming a manager for this very call.
        test::write_file(page_path, "Search Results: " + std::string(r.call) + "<BR>x<BR>W9STALE\r\n");
        const auto t0 = std::chrono::steady_clock::now();
        const RouteLookup got = look(r.call, r.base);
        const auto took = std::chrono::steady_clock::now() - t0;
        EXPECT_TRUE(got.failed);
        // fetched tells that a request was tried, not that it was answered: it is true for the
        // refused port as well.
        EXPECT_TRUE(got.fetched);
        // W9STALE here would mean that the page from before the fetch had been read.
        EXPECT_EQ(got.manager, "");
        EXPECT_FALSE(got.reason.empty());
        // An empty reason_part is found at position 0, so for the refused and stalled rows the
        // check above, that there is some reason, is the one that counts.
        EXPECT_NE(got.reason.find(r.reason_part), std::string::npos) << got.reason;
        EXPECT_FALSE(std::filesystem::exists(page_path));
        EXPECT_LT(took, std::chrono::seconds(10));
    }
    EXPECT_GT(pumps, 0);  // the stalled fetch kept pumping while it waited
}

TEST_F(RouteLookupServer, NoAddressSetFetchesNothing) {
    test::write_file(page_path, "Search Results: VK9XY<BR>x<BR>W9STALE\r\n");
    // An address of blanks counts as none: the look-up fails with its own fixed reason before a
    // request is made.
    const RouteLookup r = look("VK9XY", "  ");
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.fetched);
    EXPECT_EQ(r.reason, kRouteAddressMissing);
    EXPECT_EQ(r.manager, "");
    EXPECT_TRUE(server.requests().empty());
}

// The Convert pauses before a look-up only when route_lookup_fetches says it fetches: it
// must say so exactly when the look-up sends a request.
TEST_F(RouteLookupServer, FetchesSaysWhetherTheLookUpSendsARequest) {
    serve("VK9XY", page("none.htm"));
    for (const std::string& base : {std::string(), std::string("  "), server.url("/qsl/")}) {
        SCOPED_TRACE("[" + base + "]");
        EXPECT_EQ(route_lookup_fetches(base), look("VK9XY", base).fetched);
    }
    // Without this line the loop would also pass if both sides answered false for a real address.
    EXPECT_TRUE(route_lookup_fetches(server.url("/qsl/")));
    // Of the three bases only the last sends a request, and route_lookup_fetches, asked four
    // times, sends none itself.
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace wavecart
