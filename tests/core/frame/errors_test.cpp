// A file that cannot be written is told in Japanese, whatever the system's reason and
// whatever was being done: each error number a write can meet has words of its own, and a
// number that means something else in one step of a write reads so there.
#include "core/frame/atomic_file.h"
#include "core/frame/errors.h"
#include "core/frame/fatal.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

using namespace wavecart;
using namespace wavecart::test;

namespace {

namespace fs = std::filesystem;

// Every error number a write can meet, on a local disk, a removable one or a network share
// (NFS, SMB, a FUSE mount), at any of its steps.
constexpr int kWriteErrors[] = {
    ENOSPC, EDQUOT, EACCES, EPERM, EROFS, ENAMETOOLONG, ENOENT, ENOTDIR, EEXIST, EISDIR, EIO, ELOOP,
    EMLINK, EFBIG, ETXTBSY, EBUSY, EMFILE, ENFILE, ENOMEM, EINVAL, EXDEV, EOPNOTSUPP, ESTALE, ENODEV,
    ENXIO, ETIMEDOUT, ENOTCONN, ECONNRESET, EHOSTDOWN, ENOLCK, EAGAIN, EINTR, EPROTO, ECANCELED, EBADF,
};

constexpr FileAction kActions[] = {FileAction::Write, FileAction::Replace, FileAction::Keep, FileAction::PutBack,
                                   FileAction::Lock,  FileAction::Other};

std::string action_name(FileAction a) {
    switch (a) {
        case FileAction::Write: return "write";
        case FileAction::Replace: return "replace";
        case FileAction::Keep: return "keep";
        case FileAction::PutBack: return "put back";
        case FileAction::Lock: return "lock";
        case FileAction::Other: return "other";
    }
    return "?";
}

// Numbers that share their words on purpose: to the user they are one failure, met the
// same way (too many open files in the program or in the system, a drive that is not
// there, a refused operation).
const std::set<std::pair<int, int>> kSharedReasons = {
    std::minmax(EMFILE, ENFILE),
    std::minmax(ENODEV, ENXIO),
    std::minmax(EACCES, EPERM),
};

// True when the text holds hiragana or katakana (U+3040 to U+30FF: E3 81..83 in UTF-8).
bool has_kana(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) == 0xE3 && static_cast<unsigned char>(text[i + 1]) >= 0x81 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x83)
            return true;
    return false;
}

bool mentions(const std::string& text, const char* words) { return text.find(words) != std::string::npos; }

// Each number has Japanese words of its own in every action: never the unexpected-error
// words, never the system's English text, and never the words of another number, except
// the pairs that share them on purpose.
TEST(FailureReason, EachErrorNumberAWriteCanMeetHasJapaneseWordsOfItsOwn) {
    for (FileAction action : kActions) {
        std::map<std::string, int> told;  // reason -> the first number told so
        for (int err : kWriteErrors) {
            SCOPED_TRACE(action_name(action) + " " + std::to_string(err) + " " + std::strerror(err));
            const std::string reason = failure_reason(err, action);
            EXPECT_FALSE(mentions(reason, "予期しないエラー")) << reason;
            EXPECT_FALSE(mentions(reason, std::strerror(err))) << reason;
            EXPECT_TRUE(has_kana(reason)) << reason;
            const auto [first, fresh] = told.emplace(reason, err);
            if (!fresh) {
                EXPECT_TRUE(kSharedReasons.count(std::minmax(first->second, err)))
                    << first->second << " and " << err << " both read " << reason;
            }
        }
    }
}

// A number without words of its own still says, in Japanese, that something failed and
// which number the system gave.
TEST(FailureReason, ANumberWithoutWordsOfItsOwnIsToldWithItsNumber) {
    for (FileAction action : kActions) {
        SCOPED_TRACE(action_name(action));
        EXPECT_EQ(failure_reason(ECHRNG, action), "予期しないエラーが起きました（エラー番号 44）");
    }
}

// EEXIST and ENOENT mean different things by what was being done. EEXIST: only a folder
// being made is kept from being made by a file of its name; a write, a rename and a put-back
// meet a file of the name they make, and a kept file a name already in use. ENOENT: a
// missing folder while a file is made, the file itself gone while it is renamed into place
// or kept aside, the target's folder away (a stick taken out, a share unmounted) while a
// kept file is put back, a missing file while it is read.
TEST(FailureReason, OneNumberReadsAsWhatWasBeingDone) {
    const struct {
        int error_number;
        FileAction action;
        bool names_a_folder;  // the words speak of a folder, not of the file
    } rows[] = {
        {EEXIST, FileAction::Write, false},  {EEXIST, FileAction::Replace, false}, {EEXIST, FileAction::Keep, false},
        {EEXIST, FileAction::PutBack, false}, {EEXIST, FileAction::Other, true},    {ENOENT, FileAction::Write, true},
        {ENOENT, FileAction::Replace, false}, {ENOENT, FileAction::Keep, false},   {ENOENT, FileAction::PutBack, true},
        {ENOENT, FileAction::Other, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.error_number) + " " + action_name(row.action));
        EXPECT_EQ(mentions(failure_reason(row.error_number, row.action), "フォルダ"), row.names_a_folder)
            << failure_reason(row.error_number, row.action);
    }
    const auto eexist = [](FileAction a) { return failure_reason(EEXIST, a); };
    const auto enoent = [](FileAction a) { return failure_reason(ENOENT, a); };
    // Words the user already knows stay where they mean what they meant.
    EXPECT_EQ(eexist(FileAction::Other), "同じ名前のファイルがあるためフォルダを作れません");
    EXPECT_EQ(enoent(FileAction::Write), "書き込み先のフォルダがありません");
    EXPECT_EQ(enoent(FileAction::Other), "ファイルが見つかりません");
    // A file of the name is in the way of a write and of its rename alike; the name a kept
    // file takes is another matter.
    EXPECT_EQ(eexist(FileAction::Replace), eexist(FileAction::Write));
    EXPECT_NE(eexist(FileAction::Keep), eexist(FileAction::Write));
    // Each step that loses a file says which file went; a folder away says it may have
    // been taken out or cut off.
    const std::set<std::string> enoent_words = {enoent(FileAction::Write), enoent(FileAction::Replace),
                                                enoent(FileAction::Keep), enoent(FileAction::PutBack),
                                                enoent(FileAction::Other)};
    EXPECT_EQ(enoent_words.size(), 5u);
    EXPECT_TRUE(mentions(enoent(FileAction::PutBack), "取り外")) << enoent(FileAction::PutBack);
    EXPECT_TRUE(mentions(enoent(FileAction::PutBack), "接続")) << enoent(FileAction::PutBack);
}

// EBADF and EISDIR read as what was being done: a write whose file is no longer open for
// writing has words of its own, while a lock refused on a file opened only for reading keeps
// the lock's; a folder is in the way of a write, but is no file where a file is read. The
// lock's other numbers read as any operation's that is not a write.
TEST(FailureReason, ALockAndAReadHaveTheirOwnWordsBesideAWrites) {
    const struct {
        int error_number;
        FileAction action;
        const char* reason;
    } rows[] = {
        {EBADF, FileAction::Write, "書き込み用に開いたファイルが使えなくなりました"},
        {EBADF, FileAction::Replace, "書き込み用に開いたファイルが使えなくなりました"},
        {EBADF, FileAction::Lock, "このドライブでは、読み取り用に開いたファイルをロックできません"},
        {ENOLCK, FileAction::Lock, "このドライブではファイルをロックできません"},
        {EINVAL, FileAction::Lock, "ファイル名か操作が正しくありません"},
        {EISDIR, FileAction::Write, "同じ名前のフォルダがあります"},
        {EISDIR, FileAction::Other, "ファイルではなくフォルダです"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.error_number) + " " + action_name(row.action));
        EXPECT_EQ(failure_reason(row.error_number, row.action), row.reason);
    }
    EXPECT_EQ(std::string(WriteError("/logs/cq_hn.csv", EBADF).what()),
              "/logs/cq_hn.csv に書き込めません（書き込み用に開いたファイルが使えなくなりました）");
}

// The reasons of other operations are those of their action, for the callers that know no
// action.
TEST(FailureReason, OtherOperationsTakeTheirActionsWords) {
    for (int err : kWriteErrors) {
        SCOPED_TRACE(err);
        EXPECT_EQ(file_failure_reason(err), failure_reason(err, FileAction::Other));
    }
}

// A write failure keeps what was being done, and its reason and its one line read as that
// step; a failure made without one is a write's.
TEST(WriteFailure, AFailureKeepsWhatWasBeingDone) {
    const WriteError kept("/logs/cq_hn.csv", EEXIST, FileAction::Keep);
    EXPECT_EQ(kept.error_number(), EEXIST);
    EXPECT_EQ(kept.action(), FileAction::Keep);
    EXPECT_EQ(kept.file(), "/logs/cq_hn.csv");
    EXPECT_EQ(kept.reason(), failure_reason(EEXIST, FileAction::Keep));
    EXPECT_EQ(std::string(kept.what()), "/logs/cq_hn.csv に書き込めません（" + kept.reason() + "）");
    const WriteError written("/logs/cq_hn.csv", ENOENT);
    EXPECT_EQ(written.action(), FileAction::Write);
    EXPECT_EQ(std::string(written.what()), "/logs/cq_hn.csv に書き込めません（書き込み先のフォルダがありません）");
}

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

}  // namespace
