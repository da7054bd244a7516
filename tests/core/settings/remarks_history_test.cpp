/*
 * Checks the rewrite of the two phrase files at save_rmks2: it reads both from the program folder,
 * adds the phrase passed for each, and writes them back trimmed, sorted and without duplicates
 * under a fresh header. Each test fills a temporary folder through Env, calls the function, and
 * compares whole files, the trace or the recorded message boxes. Both files must exist before the
 * call, even if empty, or the run ends with ProgramEnded.
 */
#include "core/run/app_state.h"
#include "core/frame/codepage.h"
#include "core/settings/remarks_history.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

// The order of the members matters: st is built from ui, so ui comes first, and tmp is destroyed
// last, after st, whose trace file lies in that folder.
struct Env {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Env() {
        st.strPath = tmp.path();
        st.trace.open(tmp / "trace.txt");
    }
    std::string rmk(int n) { return read_file(tmp / ("Wavecart.rmk" + std::to_string(n))); }
};

const std::string kHeader1 = "Wavecart.rmk1  for Wavecart.exe  ver 5.44\r\n";
const std::string kHeader2 = "Wavecart.rmk2  for Wavecart.exe  ver 5.44\r\n";

TEST(PhraseHistory, RewriteTrimsSortsAndDropsDuplicates) {
    // Order goes by the Shift_JIS bytes, not by a dictionary: B (42) stands before a (61), and
    // half-width ｶ (B6) comes after 漢 (8A BF), which comes after か (82 A9).
    struct Case {
        const char* name;
        std::string before;  // after the header
        std::string added;
        std::string after;   // after the header
    } cases[] = {
        {"trim, order by character code, duplicates", " b \r\n a \r\n a \r\nB\r\n", "", "B\r\na\r\nb\r\n"},
        {"a phrase typed again", "JA\r\nQSL\r\n", "QSL", "JA\r\nQSL\r\n"},
        {"blank lines disappear", "\r\n  \r\nx\r\n\r\n", "", "x\r\n"},
        {"empty file", "", "", ""},
        {"one phrase", "only\r\n", "", "only\r\n"},
        {"first phrase into an empty file", "", SJ("新人"), SJ("新人") + "\r\n"},
        {"ASCII before kana before kanji", SJ("漢字") + "\r\n" + SJ("かな") + "\r\nz\r\n" + SJ("ｶﾅ") + "\r\n", "",
         "z\r\n" + SJ("かな") + "\r\n" + SJ("漢字") + "\r\n" + SJ("ｶﾅ") + "\r\n"},
        {"last line without an end", "b\r\na", "c", "a\r\nb\r\nc\r\n"},
    };
    for (const auto& c : cases) {
        Env e;
        // The old header says 5.30 and the second file has none at all; both must come out with
        // the 5.44 header, so that line is written anew and not copied.
        write_file(e.tmp / "Wavecart.rmk1", "Wavecart.rmk1  for Wavecart.exe  ver 5.30\r\n" + c.before);
        write_file(e.tmp / "Wavecart.rmk2", "");
        e.st.Rmks1_comment = c.added;
        save_rmks2(e.st, e.st.Rmks1_comment, e.st.Rmks2_comment);
        EXPECT_EQ(e.rmk(1), kHeader1 + c.after) << c.name;
        EXPECT_EQ(e.rmk(2), kHeader2) << c.name;
    }
}

TEST(PhraseHistory, ManyPhrasesAndLongOnesSurvive) {
    Env e;
    std::string body;
    // Written from 1250 down to 1001, so the file starts in reverse. All numbers have four digits,
    // which makes text order and number order the same.
    for (int i = 250; i >= 1; --i) body += "phrase" + std::to_string(1000 + i) + "\r\n";
    write_file(e.tmp / "Wavecart.rmk1", kHeader1 + body);
    write_file(e.tmp / "Wavecart.rmk2", kHeader2);
    const std::string long_phrase(300, 'L');
    e.st.Rmks2_comment = long_phrase;
    save_rmks2(e.st, e.st.Rmks1_comment, e.st.Rmks2_comment);
    std::string expected = kHeader1;
    for (int i = 1; i <= 250; ++i) expected += "phrase" + std::to_string(1000 + i) + "\r\n";
    EXPECT_EQ(e.rmk(1), expected);
    EXPECT_EQ(e.rmk(2), kHeader2 + long_phrase + "\r\n");
    EXPECT_EQ(read_rmk_phrases(e.tmp / "Wavecart.rmk1").size(), 250u);
}

TEST(PhraseHistory, TraceLinesAndWorkFilesGo) {
    Env e;
    write_file(e.tmp / "Wavecart.rmk1", kHeader1);
    write_file(e.tmp / "Wavecart.rmk2", kHeader2);
    write_file(e.tmp / "rmk_01.txt", "x");
    write_file(e.tmp / "rmk_1.txt", "x");
    save_rmks2(e.st, e.st.Rmks1_comment, e.st.Rmks2_comment);
    EXPECT_FALSE(std::filesystem::exists(e.tmp / "rmk_01.txt"));
    EXPECT_TRUE(std::filesystem::exists(e.tmp / "rmk_1.txt"));
    // The trace is read while st is still alive, so its lines must reach the file without waiting
    // for the end of the run.
    EXPECT_EQ(read_file(e.tmp / "trace.txt"), "Public Sub save_rmks2()\r\nPublic Sub dupe_chk()\r\nPublic Sub dupe_chk()\r\n");
}

TEST(PhraseHistory, AMissingFileEndsTheProgramAfterAMessage) {
    for (int missing : {1, 2}) {
        Env e;
        // Creates the other file only: for missing = 1 this is 3 - 1 = 2, so Wavecart.rmk2 exists
        // and Wavecart.rmk1 does not.
        write_file(e.tmp / ("Wavecart.rmk" + std::to_string(3 - missing)), "");
        e.st.Rmks1_comment = "x";
        e.ui.answer(vbOK);
        EXPECT_THROW(save_rmks2(e.st, e.st.Rmks1_comment, e.st.Rmks2_comment), ProgramEnded);
        ASSERT_EQ(e.ui.boxes.size(), 1u);
        const std::string folder = e.tmp.path().string() + "/";
        EXPECT_EQ(e.ui.boxes[0].text, folder + "Wavecart.rmk" + std::to_string(missing) + " がありません！\r\n" + folder +
                                          " にコピーして下さい！");
        EXPECT_EQ(e.ui.boxes[0].title, "Wavecart");
        EXPECT_EQ(e.ui.boxes[0].icon, vbNoIcon);
        EXPECT_EQ(e.ui.boxes[0].buttons, vbOKOnly);
    }
}

}  // namespace
