// The page fetch against a local server: what replaces the file and what leaves it alone.
#include "core/platform/page_fetch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

#include "tests/support/files.h"
#include "tests/support/http_server.h"
#include "tests/support/refused_writes.h"

namespace wavecart {
namespace {
namespace fs = std::filesystem;
using test::TestHttpServer;
using test::TestResponse;

std::string slurp(const fs::path& p) { return test::read_file(p); }
void spit(const fs::path& p, const std::string& text) { test::write_file(p, text); }

// Counts every entry of the folder, not just files of a known name, so a leftover temporary shows
// up whatever it is called. With only the target present the result is 1.
size_t files_in(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// Each test gets its own folder, server and target holding "old page". The members initialise in
// declaration order, so temp must stay above dir and dir above target, because each is built from
// the one before.
class PageFetch : public ::testing::Test {
protected:
    void SetUp() override { spit(target, "old page"); }
    test::TempDir temp;
    fs::path dir = temp.path();
    fs::path target = dir / "DX_call.htm";
    TestHttpServer server;
};

TEST_F(PageFetch, OutcomesAndWhatTheyLeave) {
    // 3 << 20 is 3,145,728 bytes, which the fetch must accept under its default limits.
    const std::string big(3 << 20, 'x');
    TestResponse moved;
    moved.status = 302;
    moved.headers = {{"Location", "/page"}};
    TestResponse truncated;
    truncated.body = std::string(4000, 'y');
    truncated.truncate = true;
    server.route("/page", {200, "<html>new page</html>"});
    server.route("/big", {200, big});
    server.route("/moved", moved);
    server.route("/error", {500, "<html>server error</html>"});
    server.route("/cut", truncated);
    TestResponse to_file;
    to_file.status = 302;
    // The redirect leaves http for a local file. The fetch has to stop there instead of copying
    // that file into the target.
    to_file.headers = {{"Location", "file:///etc/hostname"}};
    server.route("/to-file", to_file);

    struct Case {
        const char* name;
        std::string url;
        FetchStatus status;
        long http_code;
        std::string content;  // the target's content afterwards
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::refused_port()) + "/page";
    // http_code is that of the last response received, and 0 when none came. The cut body
    // therefore still reports 200 and the redirect to a file reports 302, although both fail, so
    // callers must judge by status and not by the code.
    const Case cases[] = {
        {"200", server.url("/page"), FetchStatus::Ok, 200, "<html>new page</html>"},
        {"large body", server.url("/big"), FetchStatus::Ok, 200, big},
        {"redirect", server.url("/moved"), FetchStatus::Ok, 200, "<html>new page</html>"},
        {"404", server.url("/nothing"), FetchStatus::HttpStatus, 404, "old page"},
        {"500", server.url("/error"), FetchStatus::HttpStatus, 500, "old page"},
        {"refused", refused, FetchStatus::Refused, 0, "old page"},
        {"cut short", server.url("/cut"), FetchStatus::Incomplete, 200, "old page"},
        {"redirect to a local file", server.url("/to-file"), FetchStatus::BadAddress, 302, "old page"},
        {"not a web address", "file:///etc/hostname", FetchStatus::BadAddress, 0, "old page"},
        {"empty address", "", FetchStatus::BadAddress, 0, "old page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The successful cases replace the target, so it is reset before each one. Otherwise a
        // failing case would find the page of an earlier case and not "old page".
        spit(target, "old page");
        const FetchResult r = fetch_url(c.url, target);
        EXPECT_EQ(r.status, c.status) << r.reason;
        EXPECT_EQ(r.http_code, c.http_code);
        // code() is 0 exactly when the status is Ok, which the case list checks in both
        // directions.
        EXPECT_EQ(r.code() == 0, c.status == FetchStatus::Ok);
        // The reason is filled in for a success as well as for a failure.
        EXPECT_FALSE(r.reason.empty());
        EXPECT_EQ(slurp(target), c.content);
        EXPECT_EQ(files_in(dir), 1u) << "a temporary file was left behind";
    }
    EXPECT_NE(fetch_url(server.url("/nothing"), target).reason.find("404"), std::string::npos);
}

TEST_F(PageFetch, LimitsEndAFetchThatGoesOnTooLong) {
    TestResponse stalled;
    stalled.stall = true;
    server.route("/stall", stalled);
    server.route("/big", {200, std::string(200'000, 'z')});

    FetchLimits limits;
    // The server stalls on this address, so only the 300 ms limit can end the fetch. The 5 second
    // bound below is deliberately wide, so that a slow machine does not fail the test.
    limits.total_timeout_ms = 300;
    const auto start = std::chrono::steady_clock::now();
    const FetchResult r = fetch_url(server.url("/stall"), target, limits);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, FetchStatus::TimedOut);
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(slurp(target), "old page");

    // Back to the defaults, so that the 300 ms limit cannot end the next fetch before the size
    // limit does. The body of 200,000 bytes is twice the 100,000 allowed.
    limits = {};
    limits.max_bytes = 100'000;
    EXPECT_EQ(fetch_url(server.url("/big"), target, limits).status, FetchStatus::TooLarge);
    EXPECT_EQ(slurp(target), "old page");
    EXPECT_EQ(files_in(dir), 1u);
}

TEST_F(PageFetch, ThePumpRunsDuringTheFetchAndCanAbandonIt) {
    TestResponse slow{200, "late page"};
    slow.delay_ms = 300;
    server.route("/slow", slow);

    int pumped = 0;
    // The pump is called while the fetch waits for the answer. With the answer held back 300 ms,
    // more than three calls show that it runs repeatedly and not just once at the start or end.
    EXPECT_TRUE(fetch_url(server.url("/slow"), target, {}, [&] { ++pumped; }).ok());
    EXPECT_GT(pumped, 3);
    EXPECT_EQ(slurp(target), "late page");

    // A type local to this test, so the exception caught can only be the one the pump threw,
    // passed unchanged through fetch_url.
    struct Stopped {};
    spit(target, "old page");
    pumped = 0;
    EXPECT_THROW(fetch_url(server.url("/slow"), target, {}, [&] {
                     // Throwing at the second call abandons the fetch while it is under way. The
                     // target must keep its text and the folder its single entry, just as after a
                     // failure that is returned.
                     if (++pumped == 2) throw Stopped{};
                 }),
                 Stopped);
    EXPECT_EQ(slurp(target), "old page");
    EXPECT_EQ(files_in(dir), 1u);
}

// A body the disk refuses, at any step, fails the fetch with the file's name and the reason
// in Japanese, and leaves the target as it was.
TEST_F(PageFetch, ABodyThatCannotBeWrittenLeavesTheTarget) {
    server.route("/page", {200, "<html>new page</html>"});
    for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
        // Built anew in each pass and destroyed at its end, so one step at a time is refused, from
        // creating the temporary to renaming it over the target.
        const test::RefusedWrites refused("DX_call.htm", step, ENOSPC);
        const FetchResult r = fetch_url(server.url("/page"), target);
        EXPECT_EQ(r.status, FetchStatus::WriteFailed);
        EXPECT_EQ(r.reason, target.string() + " に書き込めません（ディスクの空き容量が足りません）");
        EXPECT_EQ(slurp(target), "old page");
        EXPECT_EQ(files_in(dir), 1u);
    }
    // fetch_bytes gives the page in a string. The same string is used again for the 404, so the
    // last check shows that a failed fetch empties it and leaves neither the earlier page nor the
    // error page in it.
    std::string body;
    EXPECT_TRUE(fetch_bytes(server.url("/page"), body).ok());
    EXPECT_EQ(body, "<html>new page</html>");
    EXPECT_FALSE(fetch_bytes(server.url("/nothing"), body).ok());
    EXPECT_EQ(body, "");
}

TEST_F(PageFetch, TheServerCountsEachRequest) {
    server.route("/page", {200, "p"});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(fetch_url(server.url("/page"), target).ok());
    // Three fetches of one address make three requests, so a repeat is not answered from a stored
    // copy and a success is not asked for twice.
    EXPECT_EQ(server.hits("/page"), 3);
}

}  // namespace
}  // namespace wavecart
