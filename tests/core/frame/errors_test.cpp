// A file that cannot be written is told in Japanese, whatever the system's reason: each
// error number a write can meet, through the writer, the handler wrapper and its box.
#include "core/frame/atomic_file.h"
#include "core/frame/fatal.h"
#include "tests/support/files.h"
#include "tests/support/refused_writes.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace wavecart;
using namespace wavecart::test;

namespace {

namespace fs = std::filesystem;

// Writes `target` as a command would and gives the box the failure showed.
std::string box_of_failed_write(const fs::path& target) {
    ScriptedUi ui;
    ProgramContext st{ui};
    ui.answer(vbOK);
    EXPECT_FALSE(guarded(st, "Private Sub cmdSave_Click()", [&] { write_file_atomic(target, "x\r\n"); }));
    EXPECT_FALSE(ui.ended);
    if (ui.boxes.size() != 1) {
        ADD_FAILURE() << ui.boxes.size() << " boxes";
        return "";
    }
    return ui.boxes[0].text;
}

std::string write_box(const fs::path& file, const std::string& reason) {
    return "ファイルに書き込めません。\r\n\r\n" + file.string() + "\r\n\r\n" + reason;
}

// What the system answers, as the folder makes it refuse the write.
TEST(WriteFailure, WhatTheFolderRefusesIsToldInJapanese) {
    const struct {
        const char* what;
        std::function<fs::path(const fs::path& dir)> target;  // lays the folder, gives the file written
        const char* reason;
    } rows[] = {
        {"a name too long", [](const fs::path& d) { return d / (std::string(250, 'L') + "_hn.csv"); },
         "ファイル名が長すぎます"},
        {"a folder that is not there", [](const fs::path& d) { return d / "gone" / "cq_hn.csv"; },
         "書き込み先のフォルダがありません"},
        {"a folder in the file's place",
         [](const fs::path& d) {
             fs::create_directory(d / "cq_hn.csv");
             return d / "cq_hn.csv";
         },
         "同じ名前のフォルダがあります"},
        {"a file in the place of a folder on the way",
         [](const fs::path& d) {
             write_file(d / "logs", "x");
             return d / "logs" / "cq_hn.csv";
         },
         "同じ名前のファイルがあるためフォルダを作れません"},
        {"links that lead round in a loop",
         [](const fs::path& d) {
             fs::create_symlink(d / "b", d / "a");
             fs::create_symlink(d / "a", d / "b");
             return d / "a" / "cq_hn.csv";
         },
         "シンボリックリンクが多すぎるか、循環しています"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir tmp;
        const fs::path target = row.target(tmp.path());
        EXPECT_EQ(box_of_failed_write(target), write_box(target, row.reason));
    }
}

// Every error number a write can meet, as the system would answer it.
TEST(WriteFailure, EachErrorNumberHasItsJapaneseReason) {
    const struct {
        int error_number;
        const char* reason;
    } rows[] = {
        {ENOSPC, "ディスクの空き容量が足りません"},
        {EDQUOT, "ディスクの使用量が割り当て（クォータ）の上限に達しています"},
        {EACCES, "書き込みが許可されていません"},
        {EPERM, "書き込みが許可されていません"},
        {EROFS, "読み取り専用のドライブです"},
        {ENAMETOOLONG, "ファイル名が長すぎます"},
        {ENOENT, "書き込み先のフォルダがありません"},
        {ENOTDIR, "同じ名前のファイルがあるためフォルダを作れません"},
        {EEXIST, "同じ名前のファイルがあるためフォルダを作れません"},
        {EISDIR, "同じ名前のフォルダがあります"},
        {EIO, "ディスクの読み書きに失敗しました（入出力エラー）"},
        {ELOOP, "シンボリックリンクが多すぎるか、循環しています"},
        {EMLINK, "リンクの数が上限に達しています"},
        {EFBIG, "ファイルが大きすぎます"},
        {ETXTBSY, "ファイルが使用中です"},
        {EBUSY, "ファイルかフォルダが使用中です"},
        {EMFILE, "開いているファイルが多すぎます"},
        {ENFILE, "開いているファイルが多すぎます"},
        {ENOMEM, "メモリが足りません"},
        {EINVAL, "このドライブでは使えないファイル名です"},
        {EXDEV, "別のドライブへは移せません"},
        {EOPNOTSUPP, "このドライブではできない操作です"},
        {ESTALE, "ネットワーク上のファイルが使えなくなりました"},
        {ENODEV, "ドライブが見つかりません"},
        {ENXIO, "ドライブが見つかりません"},
        // A number without words of its own still says in Japanese that something failed.
        {ECHRNG, "予期しないエラーが起きました（エラー番号 44）"},
    };
    // (Every step of a write keeps its error number: the writer's own tests show that.)
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error_number);
        TempDir tmp;
        const RefusedWrites refused("cq_hn.csv", WriteStep::Write, row.error_number);
        EXPECT_EQ(box_of_failed_write(tmp / "cq_hn.csv"), write_box(tmp / "cq_hn.csv", row.reason));
    }
}

// A failure of another file operation is told from the same table, in its own words where
// they differ from a write's.
TEST(FileFailure, OtherOperationsTakeTheSameTable) {
    EXPECT_EQ(file_failure_reason(ENOENT), "ファイルが見つかりません");
    EXPECT_EQ(file_failure_reason(EACCES), "許可されていません");
    EXPECT_EQ(file_failure_reason(EIO), write_failure_reason(EIO));
    EXPECT_EQ(file_failure_reason(ENAMETOOLONG), "ファイル名が長すぎます");
    EXPECT_EQ(file_failure_reason(ECHRNG), "予期しないエラーが起きました（エラー番号 44）");
}

}  // namespace
