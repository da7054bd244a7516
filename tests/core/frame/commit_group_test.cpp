// What the writer keeps of the user's files and folders: a replaced file keeps its
// permission bits and a file its owner made read-only is refused; the files of one command
// replace their earlier files together or not at all; the temporaries a killed run leaves
// are recognised by their name (also for names too long to take the whole tail) and removed,
// while files of other programs stay; a signal ends the program without leaving the
// temporary of an unfinished write.
#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/frame/end_signals.h"
#include "core/frame/errors.h"
#include "core/frame/silent_ui.h"
#include "tests/support/files.h"
#include "tests/support/refused_writes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wavecart;
using namespace wavecart::test;
namespace fs = std::filesystem;

namespace {

mode_t mode_of(const fs::path& p) {
    struct stat sb {};
    ::stat(p.c_str(), &sb);
    return sb.st_mode & 07777;
}

TEST(AtomicFile, AReplacedFileKeepsItsModeAndOneTheUserMayNotWriteIsRefused) {
    const struct {
        mode_t mode;
        bool refused;
    } rows[] = {
        {0600, false}, {0640, false}, {0644, false}, {0660, false}, {0604, false},
        {0200, false}, {0444, true},  {0400, true},  {0440, true},  {0000, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode));
        TempDir tmp;
        const fs::path target = tmp / "Wavecart.ini";
        write_file(target, "old\r\n");
        ASSERT_EQ(::chmod(target.c_str(), row.mode), 0);
        try {
            write_file_atomic(target, "new\r\n");
            EXPECT_FALSE(row.refused) << "replaced";
        } catch (const WriteError& w) {
            EXPECT_TRUE(row.refused) << w.what();
            EXPECT_EQ(w.error_number(), EACCES);
            EXPECT_EQ(w.reason(), "書き込みが許可されていません");
        }
        EXPECT_EQ(mode_of(target), row.mode);
        ::chmod(target.c_str(), 0600);
        EXPECT_EQ(read_file(target), row.refused ? "old\r\n" : "new\r\n");
        EXPECT_EQ(names_in(tmp.path()), std::set<std::string>{"Wavecart.ini"});
    }
    // A new file takes the usual mode.
    TempDir tmp;
    const mode_t mask = ::umask(022);
    ::umask(mask);
    write_file_atomic(tmp / "new.csv", "x");
    EXPECT_EQ(mode_of(tmp / "new.csv"), 0666 & ~mask);
}

TEST(TemporaryNames, OneRuleMakesAndRecognisesThemAndOtherNamesAreLeftAlone) {
    const fs::path target = "/logs/CQ_hn.csv";
    const std::string twelve = "aZ3bY4cX5dW6";
    EXPECT_EQ(temporary_name(target, twelve), fs::path("/logs/CQ_hn.csv.aZ3bY4cX5dW6.part"));
    EXPECT_TRUE(is_temporary_of("CQ_hn.csv.aZ3bY4cX5dW6.part", target));
    EXPECT_TRUE(is_temporary_name("CQ_hn.csv.aZ3bY4cX5dW6.part"));
    for (const char* other : {"CQ_hn.csv.abc.part", "CQ_hn.csv.part", "CQ_hn.csv.aZ3bY4cX5dW.part",
                              "CQ_hn.csv.aZ3bY4cX5dW6x.part", "CQ_hn.csv.aZ3bY4cX5d-6.part",
                              "CQ_hn.csv.aZ3bY4cX5dW6.part2", "CQ_cn.csv.aZ3bY4cX5dW6.part", "XCQ_hn.csv.aZ3bY4cX5dW6.part"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(is_temporary_of(other, target));
    }
    EXPECT_FALSE(is_temporary_name(".aZ3bY4cX5dW6.part"));
    EXPECT_FALSE(is_temporary_name("CQ_hn.csv.abc.part"));

    // A name too long for the whole tail is cut before it, on a character's start, and
    // still fits and is recognised; a long name that fits keeps its whole name.
    for (size_t stem_bytes : {230u, 231u, 240u, 248u}) {
        SCOPED_TRACE(stem_bytes);
        std::string stem = "x";  // so that the cut falls inside a character
        while (stem.size() + 3 <= stem_bytes) stem += "エ";  // three bytes in UTF-8
        stem.append(stem_bytes - stem.size(), 'a');
        const fs::path long_target = fs::path("/logs") / (stem + "_hn.csv");
        const std::string tmp = temporary_name(long_target, twelve).filename().string();
        EXPECT_LE(tmp.size(), size_t{NAME_MAX});
        EXPECT_TRUE(is_temporary_of(tmp, long_target));
        if (long_target.filename().string().size() + 18 <= NAME_MAX)
            EXPECT_EQ(tmp, long_target.filename().string() + "." + twelve + ".part");
        else {
            EXPECT_GE(tmp.size(), size_t{NAME_MAX} - 2);
            const size_t kept = tmp.size() - 18;
            EXPECT_EQ(tmp.substr(0, kept), long_target.filename().string().substr(0, kept));
            EXPECT_NE(static_cast<unsigned char>(long_target.filename().string()[kept]) & 0xC0, 0x80);
        }
    }
}

TEST(TemporaryNames, ALogWithALongNameIsWrittenAndItsLeftTemporariesRemoved) {
    TempDir tmp;
    const fs::path target = tmp / (std::string(240, 'k') + "_hn.csv");
    const fs::path left = temporary_name(target, "leftBehind12");
    write_file(left, "half");
    const fs::path others[] = {tmp / "CQ_hn.csv.abc.part", tmp / "CQ_hn.csv.part",
                               tmp / "CQ_hn.csv.abcdefghijk.part", tmp / "CQ_hn.csv.abcdefghijklm.part"};
    for (const auto& o : others) write_file(o, "theirs");
    remove_temporaries_of(target);
    EXPECT_FALSE(fs::exists(left));
    write_file_atomic(target, "whole\r\n");
    EXPECT_EQ(read_file(target), "whole\r\n");
    for (const auto& o : others) EXPECT_TRUE(fs::exists(o)) << o;
}

// Three files replaced together; the refused step of one of them (each step, each file)
// leaves every earlier file as it was, a file that had none has none, and no temporary or
// kept copy stays behind.
TEST(CommitGroup, ARefusedStepOfAnyFileLeavesEveryEarlierFile) {
    const char* names[] = {"cq.dup", "cq_hn.csv", "cq_cn.csv"};
    for (const char* refused_name : names) {
        for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
            SCOPED_TRACE(std::string(refused_name) + " step " + std::to_string(static_cast<int>(step)));
            TempDir tmp;
            write_file(tmp / "cq_hn.csv", "old hn\r\n");
            write_file(tmp / "cq_cn.csv", "old cn\r\n");  // cq.dup has no earlier file
            const RefusedWrites refused(refused_name, step, EIO);
            try {
                CommitGroup group;
                for (const char* n : names) {
                    AtomicFile f(tmp / n);
                    f.write(std::string("new ") + n);
                    group.add(std::move(f));
                }
                group.commit();
                ADD_FAILURE() << "no failure";
            } catch (const WriteError& w) {
                EXPECT_EQ(fs::path(w.file()).filename(), refused_name);
            }
            EXPECT_EQ(names_in(tmp.path()), (std::set<std::string>{"cq_hn.csv", "cq_cn.csv"}));
            EXPECT_EQ(read_file(tmp / "cq_hn.csv"), "old hn\r\n");
            EXPECT_EQ(read_file(tmp / "cq_cn.csv"), "old cn\r\n");
        }
    }
    // Without a refusal all three change, and a removal asked for happens with them.
    TempDir tmp;
    write_file(tmp / "cq_hn.csv", "old hn\r\n");
    write_file(tmp / "old.dup", "old list\r\n");
    CommitGroup group;
    for (const char* n : names) {
        AtomicFile f(tmp / n);
        f.write(std::string("new ") + n);
        group.add(std::move(f));
    }
    group.remove(tmp / "old.dup");
    EXPECT_EQ(read_file(tmp / "cq_hn.csv"), "old hn\r\n");
    group.commit();
    EXPECT_EQ(names_in(tmp.path()), (std::set<std::string>{"cq.dup", "cq_hn.csv", "cq_cn.csv"}));
    for (const char* n : names) EXPECT_EQ(read_file(tmp / n), std::string("new ") + n);
}

// SIGTERM, SIGHUP and SIGINT in a child with a write under way: the child ends through its
// Ui with 128 + the signal and its open temporary is gone; the target was never made.
TEST(EndSignals, ASignalEndsTheProgramAndRemovesTheOpenTemporary) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        TempDir tmp;
        const fs::path target = tmp / "cq_hn.csv";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int fd = install_end_signals();
            if (fd < 0) ::_exit(2);
            AtomicFile f(target);
            f.write("half of a file");
            ::kill(::getpid(), sig);
            SilentUi ui;
            end_for_signal(fd, ui);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        EXPECT_TRUE(names_in(tmp.path()).empty());
    }
}

}  // namespace
