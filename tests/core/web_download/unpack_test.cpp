// Taking cty.dat out of the country-file archive: only that member is written, whole, over
// the old cty.dat; a broken or hostile archive leaves the old file and the folder as they
// were, and the message says why.
#include "core/platform/archive.h"
#include "core/web/download.h"

#include "core/frame/paths.h"
#include "tests/support/files.h"
#include "tests/support/refused_writes.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/zip_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

using namespace wavecart;
using wavecart::test::names_in;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::write_file;
using wavecart::test::write_zip;
using wavecart::test::ZipEntry;

namespace {

const std::string kOld = "Old Land:                 14:  27:  EU:   50.00:   -10.00:    -1.0:  QO:\r\n    QO;\r\n";

// A country file long enough that half an archive ends inside its data.
std::string new_cty() {
    std::string t;
    for (int i = 0; i < 400; ++i) {
        // 10007 is prime, so the 400 numbers all differ: 0, 7919, 5831 and so on. The largest
        // product, 399 * 7919, is about 3.2 million and fits an int.
        const std::string n = std::to_string(i * 7919 % 10007);
        t += "Land " + n + ":               14:  27:  EU:   50.00:   -10.00:    -1.0:  Q" + n + ":\r\n    Q" + n + ",X" + n +
             ";\r\n";
    }
    return t;
}

// A program folder holding an old cty.dat and the archive "cty-3423.zip".
struct Folder {
    TempDir tmp;
    fs::path P;
    ScriptedUi ui;
    // Built from ui, so ui has to stay declared above it: members are initialised in the order of
    // declaration.
    AppState st{ui};

    explicit Folder(const std::string& sub = "") {
        P = sub.empty() ? tmp.path() : tmp.path() / sub;
        fs::create_directories(P);
        // Dividing by an empty path adds the separator at the end, so strPath has the form
        // "folder/" and a file name can be appended directly.
        st.strPath = P / "";
        write_file(P / "cty.dat", kOld);
    }
    // Only the path: the constructor writes cty.dat but no archive. Each test makes its own, and
    // the case of a missing archive relies on this.
    fs::path archive() const { return P / "cty-3423.zip"; }
};

TEST(UnzipMember, TakesOnlyTheCountryFileAndReplacesTheOldOneWhole) {
    Folder f;
    const std::string cty = new_cty();
    // The member is found without regard to case but only at the top level: CTY.DAT is taken,
    // while sub/cty.dat, spelled exactly as asked, is not.
    write_zip(f.archive(), {{"readme.txt", "read me"}, {"sub/", "", ZipEntry::Folder}, {"sub/cty.dat", "wrong one"},
                            {"CTY.DAT", cty}, {"cty.csv", "a,b"}});
    const UnzipResult r = unzip_member(f.archive(), "cty.dat", f.P / "cty.dat");
    EXPECT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(read_file(f.P / "cty.dat"), cty);
    // The exact set of names shows that no other member was unpacked and no temporary file stayed
    // behind.
    EXPECT_EQ(names_in(f.P), (std::set<std::string>{"cty.dat", "cty-3423.zip"}));
}

TEST(UnzipMember, ReplacesTheCountryFileWhateverTheCaseOfItsName) {
    Folder f;
    // The file on disk now differs in case from the target path. The new text must go into the
    // existing CTY.DAT; on a file system that tells case apart, writing to the path as given would
    // leave two country files side by side.
    fs::rename(f.P / "cty.dat", f.P / "CTY.DAT");
    write_zip(f.archive(), {{"./cty.dat", "new\r\n"}});
    EXPECT_TRUE(unzip_member(f.archive(), "cty.dat", f.P / "cty.dat").ok());
    EXPECT_EQ(read_file(f.P / "CTY.DAT"), "new\r\n");
    EXPECT_EQ(names_in(f.P), (std::set<std::string>{"CTY.DAT", "cty-3423.zip"}));
}

TEST(UnzipMember, NamesThatLeaveTheFolder) {
    // A name is refused for a ".." between separators, a leading slash or backslash, or a drive
    // letter, even without a slash after it as in C:cty.dat. Both kinds of separator count on
    // every platform. Dots inside a longer part, as in cty..dat or a..b/c, are ordinary
    // characters.
    for (const char* bad : {"../cty.dat", "a/../../cty.dat", "..", "/etc/cty.dat", "\\cty.dat", "..\\cty.dat", "C:cty.dat",
                            "c:/cty.dat"})
        EXPECT_TRUE(unsafe_member_name(bad)) << bad;
    for (const char* ok : {"cty.dat", "./cty.dat", "sub/cty.dat", "cty..dat", "..cty.dat", "a..b/c"})
        EXPECT_FALSE(unsafe_member_name(ok)) << ok;
}

struct Broken {
    // Used as the gtest test name, so it is limited to ASCII letters, digits and underscores,
    // without repeats.
    const char* what;
    std::function<void(const fs::path&)> make;
    UnzipCode code;
};

class BrokenArchive : public testing::TestWithParam<Broken> {};

TEST_P(BrokenArchive, LeavesTheOldCountryFileAndWritesNothing) {
    const Broken& c = GetParam();
    Folder f;
    c.make(f.archive());
    // Taken after make has run, so the set includes the archive where there is one and any later
    // difference comes from the unpacking.
    const std::set<std::string> before = names_in(f.P);

    const UnzipResult r = unzip_member(f.archive(), "cty.dat", f.P / "cty.dat");

    EXPECT_EQ(r.code, c.code) << r.reason;
    EXPECT_FALSE(r.reason.empty());
    EXPECT_EQ(read_file(f.P / "cty.dat"), kOld);
    EXPECT_EQ(names_in(f.P), before);
    // Here P is the temporary folder itself, so this is where a member named ../cty.dat would
    // land.
    EXPECT_FALSE(fs::exists(f.tmp.path().parent_path() / "cty.dat"));
}

// One unsafe entry refuses the whole archive, even when a good cty.dat stands before it or the
// link has another name. All entries must therefore be checked before anything is replaced. A
// cty.dat found only in a subfolder is NoMember, while a folder called cty.dat is found but is
// NotRegular.
INSTANTIATE_TEST_SUITE_P(
    Archives, BrokenArchive,
    testing::Values(
        Broken{"truncated",
               [](const fs::path& p) {
                   write_zip(p, {{"cty.dat", new_cty()}});
                   const std::string whole = read_file(p);
                   write_file(p, whole.substr(0, whole.size() / 2));
               },
               UnzipCode::Unreadable},
        Broken{"truncated_after_the_member",
               [](const fs::path& p) {
                   // The long second member puts the cut well behind cty.dat, which stays complete
                   // at the front. A reader that wrote the member as soon as it reached it would
                   // replace the old file before meeting the damage.
                   std::string other;
                   for (int i = 0; i < 3000; ++i) other += std::to_string(i * 104729 % 99991) + ",";
                   write_zip(p, {{"cty.dat", "new\r\n"}, {"cty.csv", other}});
                   const std::string whole = read_file(p);
                   // The last 200 bytes include the zip end record, which stands at the end of the
                   // file.
                   write_file(p, whole.substr(0, whole.size() - 200));
               },
               UnzipCode::Unreadable},
        Broken{"not_an_archive", [](const fs::path& p) { write_file(p, "<html><body>Not Found</body></html>\r\n"); },
               UnzipCode::Unreadable},
        Broken{"missing", [](const fs::path&) {}, UnzipCode::Unreadable},
        Broken{"parent_folder", [](const fs::path& p) { write_zip(p, {{"../cty.dat", "evil\r\n"}}); }, UnzipCode::Unsafe},
        Broken{"parent_folder_beside_a_good_member",
               [](const fs::path& p) { write_zip(p, {{"cty.dat", "new\r\n"}, {"../cty.dat", "evil\r\n"}}); },
               UnzipCode::Unsafe},
        Broken{"absolute_path", [](const fs::path& p) { write_zip(p, {{"/tmp/cty.dat", "evil\r\n"}}); }, UnzipCode::Unsafe},
        Broken{"symlink_member", [](const fs::path& p) { write_zip(p, {{"cty.dat", "/etc/passwd", ZipEntry::Symlink}}); },
               UnzipCode::Unsafe},
        Broken{"symlink_elsewhere",
               [](const fs::path& p) { write_zip(p, {{"link", "/etc", ZipEntry::Symlink}, {"cty.dat", "new\r\n"}}); },
               UnzipCode::Unsafe},
        Broken{"no_country_file", [](const fs::path& p) { write_zip(p, {{"cty.csv", "a,b\r\n"}, {"sub/cty.dat", "x"}}); },
               UnzipCode::NoMember},
        Broken{"country_file_is_a_folder", [](const fs::path& p) { write_zip(p, {{"cty.dat/", "", ZipEntry::Folder}}); },
               UnzipCode::NotRegular}),
    [](const testing::TestParamInfo<Broken>& i) { return std::string(i.param.what); });

TEST(UnzipMember, AMemberAboveTheLimitIsRefused) {
    Folder f;
    write_zip(f.archive(), {{"cty.dat", std::string(5000, 'x')}});
    // The last argument lowers the size limit for this call, so 5000 bytes are already too many;
    // the other tests leave it at its default.
    EXPECT_EQ(unzip_member(f.archive(), "cty.dat", f.P / "cty.dat", 4096).code, UnzipCode::TooLarge);
    EXPECT_EQ(read_file(f.P / "cty.dat"), kOld);
}

// ---------------------------------------------------------------- the unpack command

TEST(UnZipCtyZip, SucceedsInAProgramFolderWithBlanksJapaneseAndZipInItsPath) {
    // The slash makes two nested folders, and both names contain ".zip". Code that looked for the
    // first ".zip" in the full path would cut it inside a folder name.
    Folder f("Wave cart 日本語.zip/cty-1.zip 置き場");
    const std::string cty = new_cty();
    write_zip(f.archive(), {{"cty.dat", cty}});
    // Set before the command runs, because the command shows its box before it returns.
    f.ui.answer(vbOK);
    EXPECT_TRUE(UnZip_cty_zip(f.st, "cty-3423.zip"));
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0].text, "cty.dat の解凍・コピーに成功しました。");
    EXPECT_EQ(f.ui.boxes[0].title, "Succeeded!!");
    EXPECT_EQ(f.ui.boxes[0].icon, vbInformation);
    EXPECT_EQ(f.ui.boxes[0].buttons, vbOKOnly);
    EXPECT_EQ(read_file(f.P / "cty.dat"), cty);
    EXPECT_EQ(names_in(f.P), (std::set<std::string>{"cty.dat", "cty-3423.zip"}));
}

TEST(UnZipCtyZip, AFailureShowsItsCodeInHexadecimalAndTheReason) {
    struct Case {
        std::function<void(const fs::path&)> make;
        const char* name;
        std::string text;
    };
    const std::string head = "cty.dat の解凍・コピーに失敗しました。Error Code:0x";
    // The digit follows the unpacking result: 1 for an archive that cannot be read, 2 for an
    // unsafe entry, 3 for a missing member. The last two rows fail on the archive name alone; the
    // final one has a good archive in the folder, yet a name with a path in it is not accepted.
    const Case cases[] = {
        {[](const fs::path& p) { write_zip(p, {{"../cty.dat", "evil"}}); }, "cty-3423.zip",
         head + "2\r\n危険な項目（\"..\"、絶対パス、リンク）を含む書庫は使いません（unsafe entry name: ../cty.dat）"},
        {[](const fs::path& p) { write_zip(p, {{"cty.csv", "a"}}); }, "cty-3423.zip",
         head + "3\r\n書庫に cty.dat がありません（cty.dat is not in the archive）"},
        {[](const fs::path&) {}, "", head + "1\r\n書庫を読めません（書庫名がありません）"},
        {[](const fs::path& p) { write_zip(p, {{"cty.dat", "x"}}); }, "../cty-3423.zip",
         head + "1\r\n書庫を読めません（書庫名が不正です: ../cty-3423.zip）"},
    };
    for (const Case& c : cases) {
        // A new folder and ui for each case, so the count of one box and the old cty.dat hold for
        // every row.
        Folder f;
        c.make(f.archive());
        f.ui.answer(vbOK);
        EXPECT_FALSE(UnZip_cty_zip(f.st, c.name));
        ASSERT_EQ(f.ui.boxes.size(), 1u);
        EXPECT_EQ(f.ui.boxes[0].text, c.text);
        EXPECT_EQ(f.ui.boxes[0].title, "Failed");
        EXPECT_EQ(f.ui.boxes[0].icon, vbCritical);
        EXPECT_EQ(read_file(f.P / "cty.dat"), kOld);
    }
}

// A cty.dat the disk refuses is told with the reason in Japanese; the old one stays.
TEST(UnZipCtyZip, ACtyDatThatCannotBeWrittenIsToldWithItsReason) {
    Folder f;
    write_zip(f.archive(), {{"cty.dat", new_cty()}});
    // Created after the folder and the archive, since the Folder constructor writes a cty.dat of
    // its own. It needs a name, because an unnamed object would be destroyed at the end of this
    // statement, before the command runs.
    const wavecart::test::RefusedWrites refused("cty.dat", WriteStep::Sync, ENOSPC);
    f.ui.answer(vbOK);
    EXPECT_FALSE(UnZip_cty_zip(f.st, "cty-3423.zip"));
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0].text,
              "cty.dat の解凍・コピーに失敗しました。Error Code:0x6\r\ncty.dat を書き込めません（ディスクの空き容量が足りません）");
    // The failure comes at the sync step, when data may already have been written. The old text
    // can survive only if the new one is kept apart until that step succeeds, and the names
    // checked next show that the unfinished copy is removed.
    EXPECT_EQ(read_file(f.P / "cty.dat"), kOld);
    EXPECT_EQ(names_in(f.P), (std::set<std::string>{"cty.dat", "cty-3423.zip"}));
}

}  // namespace
