// The one file writer: a refused step keeps the old file and its system error number, the
// failure reaches the user as a failure to write with a Japanese reason, and the temporary
// file never lives on.
#include "core/frame/atomic_file.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "tests/support/files.h"
#include "tests/support/refused_writes.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// Four steps times seven error numbers give 28 combinations, each in a fresh folder. EACCES and
// EPERM share their words, so the number is checked as well as the reason.
TEST(AtomicFile, EveryRefusedStepKeepsTheOldFileAndTellsWhyInJapanese) {
    const struct {
        int error_number;
        const char* reason;
    } errors[] = {
        {ENOSPC, "ディスクの空き容量が足りません"},
        {EDQUOT, "ディスクの使用量が割り当て（クォータ）の上限に達しています"},
        {EROFS, "読み取り専用のドライブです"},
        {EACCES, "書き込みが許可されていません"},
        {EPERM, "書き込みが許可されていません"},
        {EIO, "ディスクの読み書きに失敗しました（入出力エラー）"},
        {EFBIG, "ファイルが大きすぎます"},
    };
    for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
        for (const auto& e : errors) {
            SCOPED_TRACE(std::to_string(static_cast<int>(step)) + " " + e.reason);
            TempDir tmp;
            const auto target = tmp / "cq_hn.csv";
            write_file(target, "old\r\n");
            // Set up before the writer is built, and the writer is built inside the try, so a
            // refusal is caught whether it comes from the constructor or from commit().
            const RefusedWrites refused("cq_hn.csv", step, e.error_number);
            try {
                BufferedAtomicFile f(target);
                f.buffer() = "new\r\n";
                f.commit();
                // Reached only when nothing was thrown. Without it, a write that wrongly succeeded
                // would skip the checks in the handler.
                ADD_FAILURE() << "no failure";
            } catch (const WriteError& w) {
                EXPECT_EQ(w.error_number(), e.error_number);
                // The error names the file the caller asked for, not the temporary that was being
                // written.
                EXPECT_EQ(w.file(), target.string());
                EXPECT_EQ(w.reason(), e.reason);
                EXPECT_EQ(std::string(w.what()), target.string() + " に書き込めません（" + e.reason + "）");
            }
            EXPECT_EQ(read_file(target), "old\r\n");
            EXPECT_EQ(names_in(tmp.path()), std::set<std::string>{"cq_hn.csv"});
        }
    }
}

// No refusal is simulated here: the file system itself gives the errors, which shows that real
// error numbers arrive unchanged too.
TEST(AtomicFile, WhatTheSystemRefusesKeepsItsErrorNumber) {
    TempDir tmp;
    try {
        write_file_atomic(tmp / "no-such-folder" / "x.csv", "x");
        ADD_FAILURE() << "no failure";
    } catch (const WriteError& w) {
        EXPECT_EQ(w.error_number(), ENOENT);
        EXPECT_EQ(w.reason(), "書き込み先のフォルダがありません");
    }
    std::filesystem::create_directory(tmp / "a folder");
    try {
        // A folder already has the target's name, so the write fails with EISDIR. The folder stays
        // and no temporary remains beside it.
        write_file_atomic(tmp / "a folder", "x");
        ADD_FAILURE() << "no failure";
    } catch (const WriteError& w) {
        EXPECT_EQ(w.error_number(), EISDIR);
    }
    EXPECT_EQ(names_in(tmp.path()), std::set<std::string>{"a folder"});
}

TEST(AtomicFile, ANewFileIsARegularFileWithItsWholeTextAndItsTemporaryNameGoes) {
    TempDir tmp;
    const auto target = tmp / "Wavecart.rmk1";
    {
        AtomicFile f(target);
        // 3 << 16 is 196,608 bytes. With the two six-byte lines around it, the order of the pieces
        // shows in the result.
        std::string big(3 << 16, 'x');  // more than one block, and small pieces between
        f.write("head\r\n");
        f.write(big);
        f.write("tail\r\n");
        // Written text stays out of the target until commit().
        EXPECT_FALSE(std::filesystem::exists(target));
        f.commit();
        // Read while the writer is still in scope, so the file must be complete when commit()
        // returns and not only after the destructor.
        EXPECT_EQ(read_file(target), "head\r\n" + big + "tail\r\n");
    }
    {
        // Going out of scope without commit() drops the text: the target keeps its earlier content
        // and the temporary is removed.
        AtomicFile left(target);
        left.write("never committed");
    }
    EXPECT_EQ(read_file(target).substr(0, 6), "head\r\n");
    EXPECT_EQ(names_in(tmp.path()), std::set<std::string>{"Wavecart.rmk1"});
    // symlink_status does not follow links, so a link to a regular file would fail here.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
}

TEST(Guarded, AFileThatCannotBeWrittenShowsOneBoxNamingItAndTheProgramGoesOn) {
    TempDir tmp;
    test::ScriptedUi ui;
    ProgramContext st{ui};
    st.trace_log_path = tmp / "trace.txt";
    st.trace.open(st.trace_log_path);
    // The answer is queued before guarded() runs, because the box is shown inside that call.
    ui.answer(vbOK);
    const bool ok = guarded(st, "Private Sub cmdSave_Click()", [] { throw WriteError("/logs/cq_hn.csv", ENOSPC); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(ui.ended);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "ファイルに書き込めません。\r\n\r\n/logs/cq_hn.csv\r\n\r\nディスクの空き容量が足りません");
    EXPECT_EQ(ui.boxes[0].icon, vbExclamation);
    EXPECT_EQ(ui.boxes[0].title, "Wavecart");
    // Closed before it is read back, so that the file holds the whole trace.
    st.trace.close();
    // The trace is stored in code page 932 and converted for the comparison. It has the
    // procedure's name and then the failure with its error number, 28 for ENOSPC, which the box
    // leaves out.
    EXPECT_EQ(cp932_to_utf8(read_file(st.trace_log_path)),
              "Private Sub cmdSave_Click()\r\n書き込みエラー ：　/logs/cq_hn.csv ：　ディスクの空き容量が足りません (28)\r\n");
}

// The fatal path names a file error by the file and a Japanese reason, never by the
// system's English text.
TEST(Errors, AFileErrorIsDescribedWithoutTheSystemsEnglishText) {
    // Builds the exception as the standard library would throw it. Its what() carries English
    // text, which must not reach the description.
    const auto fe = [](int err) {
        return std::filesystem::filesystem_error("cannot read file", "/prog/Work/zlog_2.txt",
                                                 std::error_code(err, std::generic_category()));
    };
    // The description has two parts: a general message chosen by the error number, then the path
    // and the specific reason in brackets. For EIO the two differ widely: the general part speaks
    // of an invalid path name, and only the brackets tell of the input/output error.
    EXPECT_EQ(error_description_of(fe(ENOENT)), "ファイルが見つかりません。 (/prog/Work/zlog_2.txt : ファイルが見つかりません)");
    EXPECT_EQ(error_description_of(fe(EACCES)), "書き込みできません。 (/prog/Work/zlog_2.txt : 許可されていません)");
    EXPECT_EQ(error_description_of(fe(ENOSPC)),
              "ディスクの空き容量が不足しています。 (/prog/Work/zlog_2.txt : ディスクの空き容量が足りません)");
    EXPECT_EQ(error_description_of(fe(EIO)), "パス名が無効です。 (/prog/Work/zlog_2.txt : ディスクの読み書きに失敗しました（入出力エラー）)");
}

}  // namespace
