// The archive name read from the country-file site's index page, the check every name read
// from a page passes before it is used, and the content shapes a download must have before
// it replaces a working file.
#include "core/web/download.h"

#include "tests/support/files.h"

#include <gtest/gtest.h>

using namespace wavecart;

namespace {

struct PageCase {
    // Becomes part of the gtest test name through the lambda at the end of the table, so it may
    // hold only ASCII letters, digits and underscores, and must differ from row to row.
    const char* what;
    std::string page;
    CtyScan kind;
    std::string link;  // found: the link; refused: what the line left
};

class IndexPage : public testing::TestWithParam<PageCase> {};

TEST_P(IndexPage, GivesTheArchiveOrRefusesWhatItNames) {
    const PageCase& c = GetParam();
    // The kind decides which fields are filled: Found sets link and name, Refused sets only left,
    // and NoMarker leaves all three empty. A caller can therefore never pick up a usable name from
    // a refused line.
    const CtyScanResult r = scan_cty_index_page(c.page);
    EXPECT_EQ(r.kind, c.kind);
    if (c.kind == CtyScan::Found) {
        EXPECT_EQ(r.link, c.link);
        // The name is the link without its folder: download/cty-3423.zip gives cty-3423.zip.
        EXPECT_EQ(r.name, c.link.substr(std::string("download/").size()));
        EXPECT_TRUE(r.left.empty());
    } else if (c.kind == CtyScan::Refused) {
        EXPECT_EQ(r.left, c.link);
        EXPECT_TRUE(r.link.empty());
        EXPECT_TRUE(r.name.empty());
    } else {
        EXPECT_TRUE(r.link.empty() && r.name.empty() && r.left.empty());
    }
}

const std::string kHead = "<html><head><title>Country files</title></head>";
const std::string kGood = "<dt><a href=\"download/cty-3423.zip\">cty.zip</a></dt>";

// A line is picked when it holds "download/cty-" in exactly that case, which is why
// download/cty.zip is no marker. The quotes and the expected tags around the link are then
// removed, and what is left must be the link and nothing else. In absolute_path the second link
// makes the line match, but the remainder starts with /etc/x.zip and still carries that second
// link, so it is refused and reported as it stands. With two good lines the first wins.
INSTANTIATE_TEST_SUITE_P(
    Pages, IndexPage,
    testing::Values(
        PageCase{"crlf", kHead + "\r\n<body><dl>\r\n" + kGood + "\r\n</dl></body></html>\r\n", CtyScan::Found,
                 "download/cty-3423.zip"},
        PageCase{"bare_lf", kHead + "\n<body><dl>\n<dt>Big CTY</dt>\n" + kGood + "\n</dl></body></html>\n", CtyScan::Found,
                 "download/cty-3423.zip"},
        PageCase{"bare_cr", kHead + "\r<dl>\r" + kGood + "\r</dl>\r", CtyScan::Found, "download/cty-3423.zip"},
        PageCase{"tabs_and_blanks", "<dl>\r\n\t\t  <dt><a href=\"download/cty-7.zip\">cty.zip</a></dt>  \r\n", CtyScan::Found,
                 "download/cty-7.zip"},
        PageCase{"first_of_two", kGood + "\r\n<dt><a href=\"download/cty-3422.zip\">cty.zip</a></dt>\r\n", CtyScan::Found,
                 "download/cty-3423.zip"},
        PageCase{"no_marker", kHead + "\r\n<a href=\"download/cty.zip\">latest</a>\r\n", CtyScan::NoMarker, ""},
        PageCase{"marker_in_other_case", "<dt><a href=\"Download/CTY-3423.zip\">cty.zip</a></dt>\r\n", CtyScan::NoMarker, ""},
        PageCase{"empty", "", CtyScan::NoMarker, ""},
        PageCase{"dot_dot", "<dt><a href=\"download/cty-../x.zip\">cty.zip</a></dt>\r\n", CtyScan::Refused,
                 "download/cty-../x.zip"},
        PageCase{"folder_climb", "<dt><a href=\"download/cty-1/../../x.zip\">cty.zip</a></dt>\r\n", CtyScan::Refused,
                 "download/cty-1/../../x.zip"},
        PageCase{"backslash", "<dt><a href=\"download/cty-1\\..\\x.zip\">cty.zip</a></dt>\r\n", CtyScan::Refused,
                 "download/cty-1\\..\\x.zip"},
        PageCase{"absolute_path",
                 "<dt><a href=\"/etc/x.zip\">cty.zip</a></dt> <a href=\"download/cty-1.zip\">\r\n", CtyScan::Refused,
                 "/etc/x.zip <a href=download/cty-1.zip>"},
        PageCase{"other_host",
                 "<dt><a href=\"http://other/x.zip\">cty.zip</a></dt><!-- <a href=download/cty- -->\r\n", CtyScan::Refused,
                 "http://other/x.zip<!-- <a href=download/cty- -->"},
        PageCase{"letters_in_number", "<dt><a href=\"download/cty-12a.zip\">cty.zip</a></dt>\r\n", CtyScan::Refused,
                 "download/cty-12a.zip"}),
    [](const testing::TestParamInfo<PageCase>& i) { return std::string(i.param.what); });

TEST(ArchiveName, OnlyThePlainNameOfTheExpectedShapePasses) {
    for (const char* good : {"cty-3423.zip", "cty-1.zip", "cty-0001.zip"}) EXPECT_TRUE(is_cty_zip_name(good)) << good;
    // The whole string has to match: lower-case "cty-", one or more digits, then ".zip". Blanks
    // are not trimmed, nothing may follow the ending, and "cty-+1.zip" fails although a number
    // conversion would accept the sign.
    for (const char* bad : {"", "cty-.zip", "cty-12a.zip", "../x.zip", "/etc/x.zip", "http://other/x.zip", "cty-1.zip/",
                            "download/cty-1.zip", "cty-1\\x.zip", " cty-1.zip", "cty-1.zip ", "CTY-1.ZIP", "cty-1.zip.exe",
                            "cty-1.ZIP", "x/cty-1.zip", "cty-+1.zip"})
        EXPECT_FALSE(is_cty_zip_name(bad)) << bad;
}

TEST(Addresses, AreTheServiceFoldersOfTheSettings) {
    Settings s;
    // Without a site address the result is empty, not a bare path such as "/cty/".
    EXPECT_EQ(cty_index_address(s), "");
    EXPECT_EQ(state_list_address(s, "ardx.dat"), "");
    // One address ends in a slash and the other does not; both must be joined with exactly one.
    // The archive link is relative to the index folder, so it is added after /cty/.
    s.cty_site_url = "http://127.0.0.1:8080/";
    s.zlog_dx_url = "http://127.0.0.1:8080/~op";
    EXPECT_EQ(cty_index_address(s), "http://127.0.0.1:8080/cty/");
    EXPECT_EQ(cty_archive_address(s, "download/cty-3423.zip"), "http://127.0.0.1:8080/cty/download/cty-3423.zip");
    EXPECT_EQ(state_list_address(s, "arrl10.dat"), "http://127.0.0.1:8080/~op/zlog/dx/arrl10.dat");
}

TEST(ContentShape, AZipStartsWithItsLocalHeader) {
    // The escape \x04 ends at the r because r is no hexadecimal digit. Text starting with a to f
    // would be read as part of the escape and change the signature.
    EXPECT_TRUE(looks_like_zip(std::string("PK\x03\x04rest", 8)));
    // Shorter than the four signature bytes, so the length has to be checked before they are
    // compared.
    EXPECT_FALSE(looks_like_zip("PK"));
    EXPECT_FALSE(looks_like_zip(""));
    EXPECT_FALSE(looks_like_zip("<html><body>404 Not Found</body></html>"));
    EXPECT_FALSE(looks_like_zip(std::string("PK\x05\x06", 4)));  // an empty archive's end record only
}

TEST(ContentShape, AStateListIsTitleNameAndCodes) {
    // This is the list in the data folder, not a copy, so an edit there that breaks the shape
    // fails here.
    const std::string starter = test::read_file(test::fixture("../../data/ARDX.DAT"));
    EXPECT_TRUE(looks_like_state_list(starter));
    EXPECT_TRUE(looks_like_state_list("ARDX.DAT  states\r\nAlabama\r\nAL;\r\nend of file ardx.dat\r\n"));
    // Codes may run over several lines: the comma after NH carries the list on, and the semicolon
    // after VT ends it.
    EXPECT_TRUE(looks_like_state_list("ARDX.DAT  states\nNew England\nME,NH,\nVT;\n"));
    EXPECT_TRUE(looks_like_state_list("ARDX.DAT\rAlabama\r AL ; \r"));

    // Several rows are nearly right: a name without codes, a blank line where the name belongs,
    // and markup or NUL bytes after a complete list. The last two show that the check goes on past
    // the first valid entry. The NULs are added with the fill constructor because a string made
    // from a plain literal would end at the first one.
    for (const std::string& bad : std::vector<std::string>{
             "",
             "ARDX.DAT\r\nAlabama\r\n",
             "<html><head><title>404 Not Found</title></head>\r\n<body>\r\nNot Found;\r\n</body></html>\r\n",
             "<!DOCTYPE html>\r\nAlabama\r\nAL;\r\n",
             "ARDX.DAT\r\nAlabama\r\nAL;\r\n<html>\r\n",
             "Not Found\r\nThe requested URL was not found on this server.\r\nApache\r\n",
             "ARDX.DAT\r\n\r\nAL;\r\n",
             std::string("ARDX.DAT\r\nAlabama\r\nAL;\r\n") + std::string(2, '\0')})
        EXPECT_FALSE(looks_like_state_list(bad)) << bad;
}

}  // namespace
