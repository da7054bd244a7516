/*
 * Exercises the path helpers on real files in temporary folders and on plain strings. They cut a
 * path into parts, shorten it for a label, count lines, make folders, and find or delete files
 * without regard to case. The last group takes paths to and from Shift-JIS, where two Unicode
 * characters can share one byte pair, so reading a path back needs a look at the disk. Failures
 * are checked by their exception type and by the path and reason they carry.
 */
#include "core/frame/paths.h"

#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

// The folder part keeps its closing slash and the extension comes without its dot.
struct PartCase {
    const char* path;
    const char* dir;
    const char* name;
    const char* base;
    const char* ext;
};

class GetPathPartTest : public testing::TestWithParam<PartCase> {};

// The second argument picks the part: 1 folder, 2 name with extension, 3 base, 4 extension.
TEST_P(GetPathPartTest, SplitsFolderNameBaseAndExtension) {
    const auto& c = GetParam();
    EXPECT_EQ(GetPathPart(c.path, 1), c.dir);
    EXPECT_EQ(GetPathPart(c.path, 2), c.name);
    EXPECT_EQ(GetPathPart(c.path, 3), c.base);
    EXPECT_EQ(GetPathPart(c.path, 4), c.ext);
}

// The extension starts after the last dot of the name, so "a.b.c" gives "a.b" and "c". A dot in a
// folder, as in "/my.logs/contest", does not count. Blanks around the whole path are dropped.
INSTANTIATE_TEST_SUITE_P(Paths, GetPathPartTest,
                         testing::Values(PartCase{"/logs/contest.all", "/logs/", "contest.all", "contest", "all"},
                                         PartCase{"contest", "", "contest", "contest", ""},
                                         PartCase{"/logs/", "/logs/", "", "", ""},
                                         PartCase{" /a.b.c ", "/", "a.b.c", "a.b", "c"},
                                         PartCase{"/my.logs/contest", "/my.logs/", "contest", "contest", ""}));

TEST(SetFileParts, CutsOnlyTheEnds) {
    TempDir tmp;
    // "catalog" itself contains "log", so taking the extension away by searching for its text
    // would spoil the name.
    write_file(tmp / "catalog.log", "x");
    auto fp = SetFileParts(tmp / "catalog.log");
    ASSERT_TRUE(fp);
    const std::string dir = dir_text(tmp.path());
    EXPECT_EQ(fp->file_name, "catalog.log");
    EXPECT_EQ(fp->file_ext, "log");
    EXPECT_EQ(fp->file_dir, dir);
    // The stem keeps the dot, so a new extension can be put straight behind it, as in dup_name.
    // With no extension there is no dot either, as the next test shows.
    EXPECT_EQ(fp->file_stem, dir + "catalog.");
    EXPECT_EQ(fp->dup_name, dir + "catalog.dup");
}

TEST(SetFileParts, GivesNothingForAMissingFileAndKeepsAFolderDotOutOfTheName) {
    TempDir tmp;
    EXPECT_FALSE(SetFileParts(tmp / "missing.all"));
    write_file(tmp / "v1.2" / "log", "x");
    auto fp = SetFileParts(tmp / "v1.2" / "log");
    ASSERT_TRUE(fp);
    EXPECT_EQ(fp->file_ext, "");
    EXPECT_EQ(fp->file_stem, dir_text(tmp / "v1.2") + "log");
}

TEST(CountLines, CountsLineEndsPlusOne) {
    TempDir tmp;
    struct Case {
        // A CR LF pair counts as one line end, and so does a lone CR or LF. "a\r\nb\r\n" has two
        // ends and gives 3; an empty file gives 1.
        const char* content;
        long expected;
    } cases[] = {{"", 1}, {"a\r\nb\r\n", 3}, {"a\r\nb", 2}, {"a\nb\n", 3}, {"a\rb\r", 3}, {"one", 1}};
    for (const auto& c : cases) {
        write_file(tmp / "f.txt", c.content);
        EXPECT_EQ(CountLines(tmp / "f.txt"), c.expected) << "content: " << testing::PrintToString(c.content);
    }
    EXPECT_THROW(CountLines(tmp / "none.txt"), std::filesystem::filesystem_error);
}

TEST(CountLines, ReadsAReadOnlyFile) {
    TempDir tmp;
    write_file(tmp / "ro.txt", "a\r\n");
    // With only the read permission left, a helper that opened the file for writing as well would
    // be refused for an ordinary user.
    std::filesystem::permissions(tmp / "ro.txt", std::filesystem::perms::owner_read);
    EXPECT_EQ(CountLines(tmp / "ro.txt"), 2);
    EXPECT_EQ(wavecart::test::read_file(tmp / "ro.txt"), "a\r\n");
}

TEST(TrimAtNull, CutsAtTheFirstNul) {
    EXPECT_EQ(TrimAtNull("JA1ABC"), "JA1ABC");
    // The length is given because a std::string made from the bare literal would stop at the NUL
    // and leave nothing to cut.
    EXPECT_EQ(TrimAtNull(std::string("JA1\0ABC", 7)), "JA1");
    EXPECT_EQ(TrimAtNull(std::string("\0ABC", 4)), "");
}

struct ShortenCase {
    const char* path;
    int width;  // 40, or another for ShortenPathN
    const char* expected;
};

class Shorten : public testing::TestWithParam<ShortenCase> {};

// Width 40 goes to ShortenPath40 and other widths to ShortenPathN, which also turns blanks into
// underscores.
TEST_P(Shorten, FitsTheLabel) {
    const auto& c = GetParam();
    std::string got = c.width == 40 ? ShortenPath40(c.path) : ShortenPathN(c.path, c.width);
    EXPECT_EQ(got, c.expected);
}

// Widths count Shift-JIS bytes, though the texts here are UTF-8. In the Japanese case the tail
// takes 15 of 40 bytes and leaves 25, but the 25th falls inside a double-byte character, so 24 are
// kept and the result has 39. The file name is not cut: the long one gives 48 bytes for a width of
// 40.
INSTANTIATE_TEST_SUITE_P(
    Paths, Shorten,
    testing::Values(
        // 41 bytes: 25 bytes of the path, then the 15-byte tail.
        ShortenCase{"/Program Files/zLog/logs/2020/contest.all", 40, "/Program Files/zLog/logs/.../contest.all"},
        ShortenCase{"/ProgramFiles/zLog/logs/2020/contest.all", 40, "/ProgramFiles/zLog/logs/2020/contest.all"},  // 40: kept
        ShortenCase{"/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/b.all", 40, "/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.../b.all"},  // 41 bytes
        ShortenCase{"/aaaaaaaaaaaaaaaaaaaaaaaa/b.mas", 30, "/aaaaaaaaaaaaaaaaaaaa.../b.mas"},  // 31 bytes
        // Double-byte folders are cut before a character, never through one (one byte short).
        ShortenCase{"/ログ/コンテスト/x二〇二〇年度/contest.all", 40, "/ログ/コンテスト/x二〇二.../contest.all"},
        ShortenCase{"/a/a-very-long-file-name-of-the-contest-log.all", 40, ".../a-very-long-file-name-of-the-contest-log.all"},
        ShortenCase{"/my logs/a b.all", 40, "/my logs/a b.all"},                                    // fits: blanks stay
        ShortenCase{"/my logs/more logs/a b.all", 20, "/my_logs/.../a_b.all"}));  // N: blanks become _

// A pattern is taken as a literal name here, so "*.all" is not found although a.all is there.
TEST(FileExists, IsTrueOnlyForFiles) {
    TempDir tmp;
    write_file(tmp / "a.all", "x");
    EXPECT_TRUE(gfFileExists(tmp / "a.all"));
    EXPECT_FALSE(gfFileExists(tmp.path()));
    EXPECT_FALSE(gfFileExists(tmp / "*.all"));
    EXPECT_FALSE(gfFileExists(tmp / "b.all"));
}

// A missing folder is made with those on its way; a file in its place or on its way is a
// failure to write naming the folder, told as a folder a file keeps from being made however
// the folder's name is written.
TEST(MakeFolder, MakesWhatIsMissingAndTellsAFileInTheWay) {
    TempDir tmp;
    // The empty last part makes the path end in a slash, a form that must work like the plain one.
    make_folder(tmp / "Temp_Files" / "deeper" / "");
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "Temp_Files" / "deeper"));
    make_folder(tmp / "Temp_Files");  // already there: nothing to do
    write_file(tmp / "Henkan_Result", "a file in the way");
    const struct {
        const char* what;
        std::filesystem::path folder;  // as asked for
        std::filesystem::path named;   // the folder the failure names
    } rows[] = {
        {"a file in its place", tmp / "Henkan_Result", tmp / "Henkan_Result"},
        {"a file in its place, the name ending in /", tmp / "Henkan_Result" / "", tmp / "Henkan_Result"},
        {"a file on its way", tmp / "Henkan_Result" / "old", tmp / "Henkan_Result" / "old"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        try {
            make_folder(row.folder);
            // ADD_FAILURE does not return, so the rows after a failing one are still tried.
            ADD_FAILURE() << "no failure";
        } catch (const WriteError& e) {
            EXPECT_EQ(e.file(), row.named.string());
            EXPECT_EQ(e.reason(), "同じ名前のファイルがあるためフォルダを作れません");
        }
    }
    // The refusals must leave the file in the way as it was.
    EXPECT_EQ(wavecart::test::read_file(tmp / "Henkan_Result"), "a file in the way");
}

TEST(DeleteFile, DeletesMatchesWithoutRegardToCaseReadOnlyIncluded) {
    TempDir tmp;
    // A ? stands for exactly one character: bak_?.txt takes bak_1.txt and BAK_2.TXT but leaves
    // bak_12.txt and bak_.txt. Those two, with zlog_1.txt and keep.txt, are left for the *.TXT
    // call to empty the folder.
    for (const char* n : {"bak_1.txt", "BAK_2.TXT", "bak_12.txt", "bak_.txt", "zlog_1.txt", "keep.txt"})
        write_file(tmp / n, "x");
    std::filesystem::permissions(tmp / "bak_1.txt", std::filesystem::perms::owner_read);
    gfDeleteFile(tmp / "bak_?.txt");
    EXPECT_FALSE(gfFileExists(tmp / "bak_1.txt"));
    EXPECT_FALSE(gfFileExists(tmp / "BAK_2.TXT"));
    EXPECT_TRUE(gfFileExists(tmp / "bak_12.txt"));
    EXPECT_TRUE(gfFileExists(tmp / "bak_.txt"));
    gfDeleteFile(tmp / "*.TXT");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
    gfDeleteFile(tmp / "nothing.txt");  // no error
    gfDeleteFile(tmp / "no-folder" / "*.txt");
}

TEST(DeleteFile, FindsAPlainNameWithoutRegardToCase) {
    TempDir tmp;
    write_file(tmp / "Wavecart.INI2", "x");
    // A name without wildcards is also searched for without case; on a case-sensitive file system
    // a direct remove would miss the file.
    gfDeleteFile(tmp / "Wavecart.ini2");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

TEST(FindNoCase, PrefersTheExactNameAndMatchesOthersWithoutCase) {
    TempDir tmp;
    write_file(tmp / "CTY.DAT", "x");
    EXPECT_EQ(find_nocase(tmp.path(), "cty.dat"), tmp / "CTY.DAT");
    EXPECT_EQ(find_nocase(tmp.path(), "CTY.DAT"), tmp / "CTY.DAT");
    // The whole name must match; a beginning such as "cty.da" is not enough.
    EXPECT_FALSE(find_nocase(tmp.path(), "cty.da"));
    EXPECT_EQ(resolve_nocase(tmp / "Cty.Dat"), tmp / "CTY.DAT");
    // Where find_nocase gives nothing, resolve_nocase hands back the path it was given, so the
    // caller still has a name to use or report.
    EXPECT_EQ(resolve_nocase(tmp / "none.dat"), tmp / "none.dat");
}

TEST(Wildcard, MatchesDosPatterns) {
    EXPECT_TRUE(wildcard_match_nocase("dx_mast?.*", "DX_MAST1.hdx"));
    // The * also matches nothing at all, so a name that ends in its dot fits ".*".
    EXPECT_TRUE(wildcard_match_nocase("ardx_dat.*", "ardx_dat."));
    EXPECT_FALSE(wildcard_match_nocase("dxcc_?.txt", "dxcc_10.txt"));
    EXPECT_TRUE(wildcard_match_nocase("*", ""));
    EXPECT_TRUE(wildcard_match_nocase("*.hdx", "a.b.HDX"));
}

}  // namespace

// ---- Paths through Shift-JIS ------------------------------------------------------------

TEST(PathFromCp932, ANameOnDiskWithTheOtherFormOfACharacterIsFound) {
    // The name on disk as typed on Linux, and the character CP932 decodes the same byte pair to.
    struct Case {
        const char *on_disk, *decoded_form;
    } cases[] = {
        {"ハム〜ホーム", "～"}, {"a−b", "－"}, {"a‖b", "∥"}, {"a¢b", "￠"}, {"a£b", "￡"}, {"a¬b", "￢"},
        {"〜−‖¢£¬", "～"},  // every twin in one name
    };
    for (const auto& c : cases) {
        TempDir tmp;
        write_file(tmp / c.on_disk / "name_mas.txt", "x\r\n");
        // Encoding folds both twins into one byte pair, so the setting no longer tells which
        // character the disk has.
        const std::string setting = utf8_to_cp932(dir_text(tmp / c.on_disk));
        // Makes sure that decoding really gives the other twin; otherwise the checks below would
        // pass without any search on disk.
        ASSERT_NE(cp932_to_utf8(setting).find(c.decoded_form), std::string::npos) << c.on_disk;
        EXPECT_EQ(path_from_cp932(setting), tmp / c.on_disk / "") << c.on_disk;
        EXPECT_TRUE(fs::exists(path_from_cp932(setting) / "name_mas.txt")) << c.on_disk;
        // The twin now sits in a folder on the way to the file, not in the last part of the path.
        EXPECT_EQ(path_from_cp932(setting + "name_mas.txt"), tmp / c.on_disk / "name_mas.txt") << c.on_disk;
    }
}

TEST(PathFromCp932, TheDecodedFormWinsAndANameFoundNowhereStaysAsDecoded) {
    TempDir tmp;
    // Both forms can stand side by side as different names, and both encode to the same bytes, so
    // one of them has to take precedence.
    fs::create_directories(tmp / "a～b");
    fs::create_directories(tmp / "a〜b");
    EXPECT_EQ(path_from_cp932(utf8_to_cp932(path_text(tmp / "a〜b"))), tmp / "a～b");
    // Neither c～d nor c〜d exists, so the result keeps the decoded ～ although the path was written
    // with 〜.
    EXPECT_EQ(path_from_cp932(utf8_to_cp932(path_text(tmp / "c〜d" / "x.txt"))), tmp / "c～d" / "x.txt");
    EXPECT_EQ(path_from_cp932(utf8_to_cp932(path_text(tmp / "plain.txt"))), tmp / "plain.txt");
    EXPECT_EQ(path_from_cp932(""), fs::path());
}

TEST(PathToCp932, APathCp932CannotHoldIsRefusedNamingTheCharacter) {
    // A twin is no reason to refuse a path: 〜 and ～ encode to the same bytes.
    EXPECT_EQ(path_to_cp932("/home/u/ハム〜ホーム/a.lg8"), utf8_to_cp932("/home/u/ハム～ホーム/a.lg8"));
    EXPECT_EQ(dir_to_cp932("/home/u/log"), "/home/u/log/");
    for (const char* path : {"/home/u/café/a.lg8", "/tmp/é", "/tmp/x/ab😀"}) {
        try {
            path_to_cp932(path);
            ADD_FAILURE() << path << ": no error";
        } catch (const InputError& e) {
            EXPECT_EQ(e.file(), path);
            // The reason must quote the offending character whole, even the emoji, which takes
            // four bytes in UTF-8.
            const std::string ch = std::string(path).find("😀") != std::string::npos ? "😀" : "é";
            EXPECT_NE(e.reason().find("「" + ch + "」"), std::string::npos) << e.reason();
        }
    }
}
