// Every writer of the program goes through the one file writer: a symbolic link planted at a
// name the writers used to take for their temporary file is never followed. The file it
// points at stays as it was, and the target is a regular file with the new text.
#include "core/frame/atomic_file.h"
#include "core/platform/archive.h"
#include "core/platform/page_fetch.h"
#include "core/platform/sort.h"
#include "core/settings/profile.h"
#include "core/web/download.h"
#include "tests/support/files.h"
#include "tests/support/http_server.h"
#include "tests/support/zip_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace wavecart {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;
using test::write_file;

// Served at /list and also compared with the finished download, so one constant feeds both ends.
// It has to keep passing looks_like_state_list, or the download row fails before its text is
// compared.
const std::string kStateList = "Title\r\nNAME\r\nAL,AK,AZ;\r\n";

// One row per writer. The loop at the end of the test prepares the folder and the links, calls
// write, then checks the result, so a new writer needs only a new row.
struct Case {
    const char* writer;
    const char* target;                    // the file written, in the folder
    // These are suffixes, not whole names: ".part" in the row for cq_hn.csv plants a link called
    // cq_hn.csv.part.
    std::vector<std::string> planted;      // the old temporary names, beside the target
    std::function<void(const fs::path& dir, const test::TestHttpServer&)> write;
    // Compared as the whole text, line ends included. The target holds "old" beforehand, so a
    // writer that replaces the file must lose that line and one that edits it must keep it.
    std::string written;                   // the target's text afterwards
};

TEST(PlantedLinks, NoWriterFollowsALinkAtItsOldTemporaryName) {
    test::TestHttpServer server;
    server.route("/page", test::TestResponse(200, "<html>page</html>"));
    server.route("/list", test::TestResponse(200, kStateList, "text/plain"));
    const std::vector<std::string> fetch_parts = {".part0", ".part1", ".part2", ".part3", ".part4",
                                                  ".part5", ".part6", ".part7", ".part8", ".part9"};
    // The first list is taken by value, so the shared suffix lists stay unchanged for the rows
    // that follow.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Gives .download and then .download.part0 to .download.part9. With .part added in the row,
    // twelve links are planted beside ARDX.DAT.
    std::vector<std::string> download_names = {".download"};
    for (const auto& p : fetch_parts) download_names.push_back(".download" + p);

    const Case cases[] = {
        {"output file", "cq_hn.csv", {".part"},
         [](const fs::path& d, const auto&) { write_file_atomic(d / "cq_hn.csv", "\"JA1ABC\"\r\n"); }, "\"JA1ABC\"\r\n"},
        {"settings file", "Wavecart_cfg.ini", {".~tmp", ".part"},
         [](const fs::path& d, const auto&) {
             // A failed ASSERT returns from this lambda only, so the loop still runs its checks on
             // the folder and goes on to the next row.
             ASSERT_TRUE(WritePrivateProfileString("Wavecart_cfg.ini", "version", "5.44", d / "Wavecart_cfg.ini"));
         },
         "old\r\n[Wavecart_cfg.ini]\r\nversion=5.44\r\n"},
        {"sort", "Sort-out.csv", {".sorting", ".part"},
         [](const fs::path& d, const auto&) {
             // The lines go in as B, A and are expected as A, B, so a plain copy of the input
             // would not pass.
             write_file(d / "Sort-in.csv", "\"B\"\r\n\"A\"\r\n");
             std::string message;
             ASSERT_EQ(ksort("/k(1:8)", d / "Sort-in.csv", d / "Sort-out.csv", message), 0) << message;
         },
         "\"A\"\r\n\"B\"\r\n"},
        {"page fetch", "page.html", with({".part"}, fetch_parts),
         [](const fs::path& d, const test::TestHttpServer& s) {
             ASSERT_TRUE(fetch_url(s.url("/page"), d / "page.html").ok());
         },
         "<html>page</html>"},
        {"download", "ARDX.DAT", with({".part"}, download_names),
         [](const fs::path& d, const test::TestHttpServer& s) {
             const ItemResult r = download_checked(s.url("/list"), d / "ARDX.DAT", looks_like_state_list, "no list");
             ASSERT_TRUE(r.ok) << r.reason;
         },
         kStateList},
        {"unpacking", "cty.dat", {".part"},
         [](const fs::path& d, const auto&) {
             // The archive is made inside the target folder, which is why the leftover check at
             // the end has to accept its name.
             test::write_zip(d / "cty-3423.zip", {{"cty.dat", "Japan: 25: 45: AS: 36.40: -138.38: -9.0: JA:\r\n"}});
             const UnzipResult r = unzip_member(d / "cty-3423.zip", "cty.dat", d / "cty.dat");
             ASSERT_TRUE(r.ok()) << r.reason;
         },
         "Japan: 25: 45: AS: 36.40: -138.38: -9.0: JA:\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        TempDir tmp;
        const fs::path dir = tmp / "prog";
        const fs::path elsewhere = tmp / "elsewhere";
        fs::create_directories(dir);
        fs::create_directories(elsewhere);
        write_file(dir / c.target, "old\r\n");
        std::set<std::string> links;
        for (const std::string& suffix : c.planted) {
            const std::string name = c.target + suffix;
            // The file behind the link exists with known text, so a write that went through the
            // link would show up as changed content.
            write_file(elsewhere / name, "precious\r\n");
            fs::create_symlink(elsewhere / name, dir / name);
            links.insert(name);
        }
        c.write(dir, server);
        // Unchanged text alone is not enough: a writer that deleted the link or renamed a file
        // over it would leave the text intact, so the link itself must also survive.
        for (const std::string& name : links) {
            EXPECT_EQ(read_file(elsewhere / name), "precious\r\n") << name;
            EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
        }
        // symlink_status looks at the entry itself. Plain status would follow a link and report a
        // regular file even if the target had become a link to one.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / c.target)));
        EXPECT_EQ(read_file(dir / c.target), c.written);
        // Nothing else is left beside the target: no temporary file of any name.
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            // Besides the target and the planted links, only the two input files that the sort and
            // unpacking rows create are accepted.
            EXPECT_TRUE(n == c.target || links.count(n) || n == "Sort-in.csv" || n == "cty-3423.zip") << n;
        }
    }
}

}  // namespace
}  // namespace wavecart
