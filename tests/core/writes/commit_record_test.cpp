// The files one command keeps change together, whatever stops the command: a kill at any
// step of the commit (the record's own write, the kept copies of the earlier files, the
// renames, the folder flushes) and even a kill while the earlier set is being put back leave
// what the next recovery turns into the earlier set, whole, with no temporary, kept file or
// record left; the renames come back to back; a file system without links keeps copies; and
// a file handed to the group refuses to be committed again.
#include "core/frame/atomic_file.h"
#include "core/frame/commit_record.h"
#include "core/frame/commit_group.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "tests/support/files.h"
#include "tests/support/mounts.h"
#include "tests/support/other_user.h"
#include "tests/support/refused_writes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wavecart {
namespace {

namespace fs = std::filesystem;
using test::names_in;
using test::read_file;
using test::TempDir;
using test::write_file;

const char* const kNames[] = {"cq.dup", "cq_hn.csv", "cq_cn.csv"};

// A log folder with the earlier outputs (cq.dup is new to the group, old.lst the group
// removes) and a work folder for the record.
struct Folders {
    TempDir tmp;
    fs::path logs = tmp / "logs", work = tmp / "Work";
    Folders() {
        fs::create_directories(logs);
        fs::create_directories(work);
        write_file(logs / "cq_hn.csv", "old hn\r\n");
        write_file(logs / "cq_cn.csv", "old cn\r\n");
        write_file(logs / "old.lst", "old list\r\n");
        ::chmod((logs / "cq_cn.csv").c_str(), 0640);
    }
    void commit() const {
        CommitGroup group(work, (logs / "cq.all").string());
        for (const char* n : kNames) {
            AtomicFile f(logs / n);
            f.write(std::string("new ") + n);
            group.add(std::move(f));
        }
        group.remove(logs / "old.lst");
        group.commit();
    }
    // Every earlier file as it was, nothing else beside them (but, with `temporaries`, the
    // writer's temporaries the next Convert removes), no record.
    void expect_earlier(bool temporaries = false) const {
        std::set<std::string> names = names_in(logs);
        if (temporaries) std::erase_if(names, [](const std::string& n) { return is_temporary_name(n); });
        EXPECT_EQ(names, (std::set<std::string>{"cq_hn.csv", "cq_cn.csv", "old.lst"}));
        EXPECT_EQ(read_file(logs / "cq_hn.csv"), "old hn\r\n");
        EXPECT_EQ(read_file(logs / "cq_cn.csv"), "old cn\r\n");
        EXPECT_EQ(read_file(logs / "old.lst"), "old list\r\n");
        EXPECT_EQ(fs::status(logs / "cq_cn.csv").permissions(), fs::perms(0640));
        expect_no_record();
    }
    void expect_new() const {
        EXPECT_EQ(names_in(logs), (std::set<std::string>{"cq.dup", "cq_hn.csv", "cq_cn.csv"}));
        for (const char* n : kNames) EXPECT_EQ(read_file(logs / n), std::string("new ") + n);
        expect_no_record();
    }
    // What is left in the work folder is at most the record's own unfinished temporary,
    // which the start removes with the work folder's other temporaries.
    void expect_no_record() const {
        for (const std::string& n : names_in(work)) EXPECT_TRUE(is_temporary_name(n)) << n;
    }
    // The one record the work folder holds.
    fs::path record() const {
        std::vector<fs::path> found;
        for (const std::string& n : names_in(work))
            if (is_record_name(n)) found.push_back(work / n);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? fs::path() : found.front();
    }
};

// A recovery as a start makes it: what it did is told, then the resolved records go.
Recovery recovered(const fs::path& work, const std::vector<fs::path>& others = {}) {
    Recovery r = recover_commits(work, others);
    forget_told(r);
    return r;
}

// "Wavecart_commit.jnl" stands for a commit's record, whatever its own name, with ".done" for
// the record marked done and with ".undone" for a resolved one.
bool named(const fs::path& target, std::string_view name) {
    const std::string n = target.filename().string();
    if (std::string_view(name).substr(0, 15) == "Wavecart_commit" && is_record_name(n))
        return n.ends_with(".done") == name.ends_with(".done") && n.ends_with(".undone") == name.ends_with(".undone");
    return n == name;
}

// Where a child is killed: the `nth` time (from 1) the writer asks about `step` for a file
// named `name`.
struct KillPoint {
    const char* what;
    WriteStep step;
    const char* name;
    int nth = 1;
    bool no_links = false;  // the file system makes no second link
    // Killed before the record stands: the group's finished files are left as temporaries
    // that no record names (the next Convert removes them).
    bool before_record = false;
};

// Runs `body` in a child whose write seam kills it at `at`; true when it was killed there.
template <class Body>
bool killed_at(const KillPoint& at, Body body) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        int seen = 0;
        set_write_fault_hook([&](WriteStep step, const fs::path& target) {
            if (at.no_links && step == WriteStep::Link) return EPERM;
            if (step == at.step && named(target, at.name) && ++seen == at.nth) ::raise(SIGKILL);
            return 0;
        });
        try {
            body();
        } catch (...) {
        }
        ::_exit(3);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

const KillPoint kKillPoints[] = {
    {"record created", WriteStep::Create, "Wavecart_commit.jnl", 1, false, true},
    {"record written", WriteStep::Write, "Wavecart_commit.jnl", 1, false, true},
    {"record flushed", WriteStep::Sync, "Wavecart_commit.jnl", 1, false, true},
    {"record renamed", WriteStep::Rename, "Wavecart_commit.jnl", 1, false, true},
    {"record's folder flushed", WriteStep::SyncFolder, "Wavecart_commit.jnl"},
    {"first earlier file kept", WriteStep::Link, "cq_hn.csv"},
    {"second earlier file kept", WriteStep::Link, "cq_cn.csv"},
    {"folders flushed before the renames", WriteStep::SyncFolder, "cq.dup"},
    {"first rename", WriteStep::Rename, "cq.dup"},
    {"second rename", WriteStep::Rename, "cq_hn.csv"},
    {"last rename", WriteStep::Rename, "cq_cn.csv"},
    {"folders flushed after the renames", WriteStep::SyncFolder, "cq.dup", 2},
    {"copy of the second earlier file", WriteStep::Copy, "cq_cn.csv", 1, true},
    {"second rename, earlier files copied", WriteStep::Rename, "cq_hn.csv", 1, true},
    {"last rename, earlier files copied", WriteStep::Rename, "cq_cn.csv", 1, true},
};

TEST(CommitRecord, AKillAnywhereInTheCommitIsPutBackByTheNextRecovery) {
    for (const KillPoint& at : kKillPoints) {
        SCOPED_TRACE(at.what);
        Folders f;
        ASSERT_TRUE(killed_at(at, [&] { f.commit(); }));
        recovered(f.work);
        f.expect_earlier(at.before_record);
        recovered(f.work);  // nothing left to do
        f.expect_earlier(at.before_record);
    }
    // The last kill point shows a group cut short: a mixed set until the recovery.
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
    EXPECT_EQ(read_file(f.logs / "cq.dup"), "new cq.dup");
    EXPECT_EQ(read_file(f.logs / "cq_cn.csv"), "old cn\r\n");
}

// A kill once the record is marked done leaves the new set, and the recovery removes the
// kept earlier files and the marked record.
TEST(CommitRecord, AKillAfterTheCommitIsDoneKeepsTheNewSet) {
    Folders f;
    // The rename that marks the record done is the last step the seam sees; the kill comes
    // at the folder flush right after it.
    ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "Wavecart_commit.jnl.done"}, [&] { f.commit(); }));
    EXPECT_FALSE(test::temporary_files_in(f.logs).empty());  // the kept earlier files
    recovered(f.work);
    f.expect_new();
    EXPECT_TRUE(names_in(f.work).empty());
}

// A finished commit whose folder will not let its kept earlier files go (it stopped taking
// writes) keeps its record, in the commit itself and in a recovery, so a later recovery removes
// them once the folder takes writes again: nothing else would ever name them.
TEST(CommitRecord, KeptFilesAFolderWillNotLetGoKeepTheirRecord) {
    // Runs `body` in a child without the power to pass over permission bits.
    const auto refused = [](auto body) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (!test::drop_power_over_permissions()) ::_exit(2);
            try {
                body();
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    for (const bool in_the_commit : {true, false}) {
        SCOPED_TRACE(in_the_commit ? "in the commit" : "in a recovery");
        Folders f;
        if (in_the_commit) {
            // The folder stops taking writes once the record is marked done.
            ASSERT_TRUE(refused([&] {
                set_write_fault_hook([&](WriteStep step, const fs::path& target) {
                    if (step == WriteStep::SyncFolder && named(target, "Wavecart_commit.jnl.done"))
                        ::chmod(f.logs.c_str(), 0555);
                    return 0;
                });
                f.commit();
            }));
        } else {
            ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "Wavecart_commit.jnl.done"}, [&] { f.commit(); }));
            ::chmod(f.logs.c_str(), 0555);
            ASSERT_TRUE(refused([&] { recover_commits(f.work); }));
        }
        ::chmod(f.logs.c_str(), 0755);
        EXPECT_EQ(test::temporary_files_in(f.logs).size(), 3u);  // the kept earlier files
        ASSERT_EQ(names_in(f.work).size(), 1u);
        EXPECT_TRUE(names_in(f.work).begin()->ends_with(".done"));
        recovered(f.work);
        f.expect_new();
        EXPECT_TRUE(names_in(f.work).empty());
    }
}

// A kill while the earlier set is being put back: the next recovery finishes it.
TEST(CommitRecord, AKillDuringTheRecoveryIsFinishedByTheNext) {
    for (const char* name : {"cq_hn.csv", "cq_cn.csv", "old.lst"}) {
        SCOPED_TRACE(name);
        Folders f;
        // The group cut short after its renames, before it was done.
        ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "cq.dup", 2}, [&] { f.commit(); }));
        ASSERT_TRUE(killed_at({"", WriteStep::PutBack, name}, [&] { recovered(f.work); }));
        recovered(f.work);
        f.expect_earlier();
    }
}

// Commits cut short whose earlier files cannot be put back yet keep their records: the
// recovery says which files, why and where their earlier files are kept; every later
// recovery tries again; a commit of other files goes on meanwhile; once the folder is back and
// takes writes again, the earlier set comes back whole.
TEST(CommitRecord, ARecordThatCannotBeFinishedYetStaysAndStopsOnlyWhatTouchesItsFiles) {
    // Why the put-back fails: the drive refuses writes, or the folder is away (a stick pulled,
    // a share not mounted: every rename finds nothing).
    for (const int err : {EACCES, EROFS, ENOENT}) {
        SCOPED_TRACE(err);
        Folders f;
        ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
        const fs::path record = f.record();
        const fs::path away = f.tmp / "away";
        // Runs `body` while the put-back fails.
        auto failing = [&](const std::function<void()>& body) {
            if (err == ENOENT) {
                fs::rename(f.logs, away);
                body();
                fs::rename(away, f.logs);
            } else {
                const test::RefusedWrites refused("cq_hn.csv", WriteStep::PutBack, err);
                body();
            }
        };
        const fs::path other = f.tmp / "other";
        fs::create_directories(other);
        fs::path kept;
        failing([&] {
            for (int attempt = 0; attempt < 2; ++attempt) {
                const Recovery r = recovered(f.work);
                const std::vector<CommitOutcome> standing = r.standing();
                ASSERT_EQ(standing.size(), 1u);
                const CommitOutcome& c = standing[0];
                const auto hn = std::find_if(c.not_put_back.begin(), c.not_put_back.end(),
                                             [&](const auto& s) { return s.target == f.logs / "cq_hn.csv"; });
                ASSERT_NE(hn, c.not_put_back.end());
                if (err == ENOENT) {
                    // Nothing is done in a folder that is away: every file stands, and its kept
                    // earlier file, not there to be seen, is not named.
                    EXPECT_TRUE(c.put_back.empty() && c.removed.empty());
                    EXPECT_EQ(hn->why, StandingWhy::Away);
                    EXPECT_EQ(c.not_put_back.size(), 4u);
                    EXPECT_TRUE(hn->kept.empty());
                    EXPECT_TRUE(hn->had_earlier);
                } else {
                    EXPECT_EQ(hn->why, StandingWhy::Refused);
                    EXPECT_EQ(hn->error_number, err);
                    kept = hn->kept;
                }
                EXPECT_TRUE(fs::exists(record));
            }
            // Meanwhile a commit in another folder goes on.
            CommitGroup group(f.work);
            AtomicFile file(other / "x_hn.csv");
            file.write("x");
            group.add(std::move(file));
            group.commit();
        });
        EXPECT_EQ(read_file(other / "x_hn.csv"), "x");
        if (err != ENOENT) {
            EXPECT_EQ(read_file(kept), "old hn\r\n");  // where the box says the earlier file is
        }
        // The folder back and taking writes: the earlier set, whole.
        const Recovery r = recovered(f.work);
        EXPECT_TRUE(r.standing().empty());
        f.expect_earlier();
    }
}

// No sweep of the writer's temporaries takes a kept earlier file, while its record stands.
TEST(CommitRecord, SweepsLeaveTheKeptEarlierFiles) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
    const std::set<std::string> before = names_in(f.logs);
    for (const char* n : kNames) remove_temporaries_of(f.logs / n);
    remove_temporaries_in(f.logs);
    std::set<std::string> after = names_in(f.logs);
    // Only the temporaries of the files not yet renamed go.
    std::set<std::string> kept_before = before;
    std::erase_if(kept_before, [](const std::string& n) { return is_temporary_name(n); });
    EXPECT_EQ(after, kept_before);
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [&](const std::string& n) {
                                return is_kept_of(n, f.logs / "cq_hn.csv") || is_kept_of(n, f.logs / "cq_cn.csv") ||
                                       is_kept_of(n, f.logs / "old.lst");
                            }),
              3);
    recovered(f.work);
    f.expect_earlier();
}

// A file the group creates whose name cannot exist (longer than a name may be): its rename
// fails, the earlier set comes back and, once told, no record stays.
TEST(CommitRecord, ACreatedFileWhoseNameCannotExistLeavesNoRecord) {
    Folders f;
    CommitGroup group(f.work);
    AtomicFile hn(f.logs / "cq_hn.csv");
    hn.write("new");
    group.add(std::move(hn));
    AtomicFile too_long(f.logs / (std::string(250, 'L') + "_cbr2zlogt.txt"));
    too_long.write("new");
    group.add(std::move(too_long));
    try {
        group.commit();
        ADD_FAILURE() << "no failure";
    } catch (const CommitFailed& w) {
        EXPECT_EQ(w.error_number(), ENAMETOOLONG);
        EXPECT_EQ(w.put_back().put_back, std::vector<fs::path>{f.logs / "cq_hn.csv"});
        forget_told(w.put_back());
    }
    f.expect_earlier();
    EXPECT_TRUE(recovered(f.work).commits.empty());
}

// A rename that fails inside the commit (an output's, or the record's when it is marked done)
// puts the earlier set back at once; the failure names the output the user knows, never the
// record, and carries what the put-back did. That outcome waits in the work folder until it was
// told: a start killed before it tells the same again and touches no file.
TEST(CommitRecord, AFailedCommitNamesTheOutputAndCarriesItsPutBack) {
    const struct {
        const char* what;
        const char* step_of;  // the file whose rename fails: an output, or the record ("")
        int nth;              // the how-manieth rename of that file
        const char* named;    // the output the failure names
    } cases[] = {
        {"an output's rename", "cq_cn.csv", 1, "cq_cn.csv"},
        {"the record marked done", "", 2, "cq.dup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        int seen = 0;
        set_write_fault_hook([&](WriteStep step, const fs::path& target) {
            const std::string n = target.filename().string();
            const bool file = *c.step_of ? n == c.step_of : is_record_name(n);
            return step == WriteStep::Rename && file && ++seen == c.nth ? EROFS : 0;
        });
        CommitOutcome told;
        try {
            f.commit();
            ADD_FAILURE() << "no failure";
        } catch (const CommitFailed& failed) {
            EXPECT_EQ(failed.file(), path_text(f.logs / c.named));
            EXPECT_EQ(failed.error_number(), EROFS);
            told = failed.put_back();
        }
        set_write_fault_hook({});
        EXPECT_FALSE(told.stands());
        std::vector<fs::path> back = told.put_back;
        std::sort(back.begin(), back.end());
        EXPECT_EQ(back, (std::vector<fs::path>{f.logs / "cq_cn.csv", f.logs / "cq_hn.csv", f.logs / "old.lst"}));
        EXPECT_EQ(told.removed, std::vector<fs::path>{f.logs / "cq.dup"});
        // Not yet told: a file with the cut run's bytes where it created one stays untouched.
        write_file(f.logs / "cq.dup", "new cq.dup");
        const Recovery again = recover_commits(f.work);
        ASSERT_EQ(again.commits.size(), 1u);
        EXPECT_EQ(again.commits[0].put_back, told.put_back);
        EXPECT_EQ(again.commits[0].removed, told.removed);
        EXPECT_EQ(again.commits[0].record, told.record);
        EXPECT_EQ(read_file(f.logs / "cq.dup"), "new cq.dup");
        fs::remove(f.logs / "cq.dup");
        forget_told(again);
        f.expect_earlier();
    }
}

// A record's text `body` with its last line, the hash of all before it.
std::string sealed(const std::string& body) {
    ContentHash hash;
    hash.update(body);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.value()));
    return body + "end " + hex + "\r\n";
}

// The record in the form the version before wrote, whole: a file's identity with its time.
std::string as_version_2(std::string text) {
    CommitRecord r;
    if (!read_record(text, r)) return {};
    auto sized = [](const fs::path& p) { return " " + std::to_string(p.native().size()); };
    std::string out = "Wavecart commit record 2\r\nS " + std::to_string(r.subject.size()) + "\r\n" + r.subject + "\r\n";
    for (const RecordFolder& f : r.folders)
        out += "F " + std::to_string(f.dev) + " " + std::to_string(f.ino) + sized(f.folder) + "\r\n" + f.folder.native() + "\r\n";
    for (const RecordEntry& e : r.entries)
        out += std::string(1, static_cast<char>(e.kind)) + " " + std::to_string(int{e.written.known}) + " " +
               std::to_string(e.written.size) + " " + std::to_string(e.written.hash) + " 1700000000000000000" +
               sized(e.target) + sized(e.kept) + sized(e.part) + "\r\n" + e.target.native() + e.kept.native() +
               e.part.native() + "\r\n";
    return sealed(out);
}

// The record at `record` rewritten as the version before wrote it, whole: its head, a subject
// line naming only the log, and three numbers (the written file's identity) on each file's line.
void as_version_3(const fs::path& record) {
    CommitRecord r;
    ASSERT_TRUE(read_record(read_file(record), r));
    std::string text = "Wavecart commit record 3\r\n";
    const auto line = [&](const std::string& head, const std::vector<std::string>& texts) {
        text += head;
        for (const std::string& t : texts) text += " " + std::to_string(t.size());
        text += "\r\n";
        for (const std::string& t : texts) text += t;
        text += "\r\n";
    };
    line("S", {r.subject});
    for (const RecordFolder& d : r.folders)
        line("F " + std::to_string(d.dev) + " " + std::to_string(d.ino) + " " + std::to_string(d.birth_ns), {d.folder, ""});
    for (const RecordEntry& e : r.entries)
        line(std::string(1, static_cast<char>(e.kind)) + " " + std::to_string(int{e.written.known}) + " " +
                 std::to_string(e.written.size) + " " + std::to_string(e.written.hash),
             {e.target, e.kept, e.part});
    write_file(record, sealed(text));
    ::chmod(record.c_str(), 0600);
}

// A record written before the found folder's own device, inode and birth time were noted
// beside its path (three numbers on a folder's line) is still read, with none noted.
TEST(CommitRecord, ARecordWithoutTheFoundFoldersNumbersIsStillRead) {
    CommitRecord r;
    r.subject = "/logs/cq.all";
    r.folders.emplace_back();
    r.folders.back().folder = "/logs";
    r.folders.back().found = "/media/logs";
    r.folders.back().dev = 2049;
    r.folders.back().ino = 131;
    const std::string text = record_text(r);
    const std::string full = "F 2049 131 0 0 0 0 ", shorter = "F 2049 131 0 ";
    const size_t at = text.find(full);
    ASSERT_NE(at, std::string::npos);
    std::string body = text.substr(0, text.rfind("end ")).replace(at, full.size(), shorter);
    CommitRecord read;
    ASSERT_TRUE(read_record(sealed(body), read));
    ASSERT_EQ(read.folders.size(), 1u);
    EXPECT_EQ(read.folders[0].found, "/media/logs");
    EXPECT_EQ(read.folders[0].ino, 131u);
    EXPECT_EQ(read.folders[0].found_ino, 0u);
}

// A record that cannot be read whole (its last line lost, a byte changed anywhere, a record
// nobody can read, one of an earlier version) stands: nothing it names is removed or renamed,
// the recovery says which record and why, and the earlier files stay kept. A damaged record
// marked done stands the same way, its kept files left.
TEST(CommitRecord, ARecordThatCannotBeReadWholeStandsAndTouchesNothing) {
    struct Damage {
        const char* what;
        std::function<std::string(std::string)> change;
        DamagedRecord::Why why;
    };
    const Damage damages[] = {
        {"last line lost", [](std::string s) { return s.substr(0, s.rfind("end ")); }, DamagedRecord::NotWhole},
        {"last byte lost", [](std::string s) { return s.substr(0, s.size() - 1); }, DamagedRecord::NotWhole},
        {"a byte of a path changed",
         [](std::string s) {
             s[s.find("cq_hn.csv")] = 'x';
             return s;
         },
         DamagedRecord::NotWhole},
        {"a byte of a number changed",
         [](std::string s) {
             const size_t at = s.find("\nR ") + 3;
             s[at] = s[at] == '1' ? '0' : '1';
             return s;
         },
         DamagedRecord::NotWhole},
        {"nothing left", [](std::string) { return std::string(); }, DamagedRecord::NotWhole},
        {"an earlier version's record",
         [](std::string) { return std::string("Wavecart commit journal\r\nend\r\n"); }, DamagedRecord::OldVersion},
        {"a whole record of the version before", as_version_2, DamagedRecord::OldVersion},
    };
    for (const bool done : {false, true}) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(d.what) + (done ? " (done)" : ""));
            Folders f;
            // Killed past the first rename (a mixed set), or once the record is marked done.
            ASSERT_TRUE(done ? killed_at({"", WriteStep::SyncFolder, "Wavecart_commit.jnl.done"}, [&] { f.commit(); })
                             : killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
            const fs::path record = f.record();
            write_file(record, d.change(read_file(record)));
            const std::set<std::string> before = names_in(f.logs);
            std::map<std::string, std::string> bytes;
            for (const std::string& n : before) bytes[n] = read_file(f.logs / n);
            for (int attempt = 0; attempt < 2; ++attempt) {
                const Recovery r = recovered(f.work);
                EXPECT_TRUE(r.commits.empty());
                ASSERT_EQ(r.damaged.size(), 1u);
                EXPECT_EQ(r.damaged[0].record, record);
                EXPECT_EQ(r.damaged[0].why, d.why);
                EXPECT_TRUE(r.to_tell());
                if (d.change.target<std::string (*)(std::string)>()) {
                    // Its readable lines name the log and its files.
                    EXPECT_EQ(r.damaged[0].subject, (f.logs / "cq.all").string());
                    EXPECT_EQ(r.damaged[0].files, (std::vector<fs::path>{f.logs / "cq.dup", f.logs / "cq_hn.csv",
                                                                         f.logs / "cq_cn.csv", f.logs / "old.lst"}));
                }
            }
            EXPECT_EQ(names_in(f.logs), before);
            for (const std::string& n : before) EXPECT_EQ(read_file(f.logs / n), bytes[n]) << n;
            EXPECT_TRUE(fs::exists(record));
        }
    }
    // A record its reader may not read (another user's): the same, with the system's reason.
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
    const fs::path record = f.record();
    ::chmod(record.c_str(), 0600);
    test::AsOtherUser::open_to_others(f.tmp.path());
    test::AsOtherUser::open_to_others(f.work);
    test::AsOtherUser::open_to_others(f.logs);
    for (const fs::path& dir : {f.work, f.logs})
        if (const std::string why = test::AsOtherUser::cannot_work_in(dir); !why.empty()) GTEST_SKIP() << why;
    const std::set<std::string> before = names_in(f.logs);
    Recovery r;
    {
        const test::AsOtherUser nobody;
        if (!nobody.possible()) GTEST_SKIP() << "cannot become another user here";
        r = recovered(f.work);
    }
    ASSERT_EQ(r.damaged.size(), 1u);
    EXPECT_EQ(r.damaged[0].why, DamagedRecord::Unreadable);
    EXPECT_EQ(r.damaged[0].error_number, EACCES);
    EXPECT_EQ(names_in(f.logs), before);
    // Readable again: the earlier set comes back.
    recovered(f.work);
    f.expect_earlier();
}

// Where the log folder was a mounted file system (a stick, a share) that is now unmounted, its
// mount point is an empty folder at the same path; the same for a folder made again there.
// Neither is the commit's folder: nothing is done there, no file is counted as put back, and
// the record stands. Mounted again, the earlier set comes back whole.
TEST(CommitRecord, AnEmptyFolderAtTheLogFoldersPathIsNotTheCommitsFolder) {
    for (const bool mount : {true, false}) {
        Folders f;
        const fs::path stick = f.tmp / "stick";
        fs::rename(f.logs, stick);
        fs::create_directories(f.logs);
        const bool mounted = mount && test::bind_mount(stick, f.logs);
        if (mount && !mounted) continue;  // no mounts here: the folder made again stands for it
        SCOPED_TRACE(mounted ? "a mount point" : "a folder made again");
        if (!mounted) {
            fs::remove(f.logs);
            fs::rename(stick, f.logs);
        }
        ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
        const fs::path record = f.record();
        if (mounted) {
            ASSERT_TRUE(test::unmount(f.logs));
        } else {
            fs::rename(f.logs, stick);
            fs::create_directories(f.logs);
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Recovery r = recovered(f.work);
            ASSERT_EQ(r.commits.size(), 1u);
            const CommitOutcome& c = r.commits[0];
            EXPECT_TRUE(c.put_back.empty() && c.removed.empty() && c.later_work.empty());
            EXPECT_EQ(c.not_put_back.size(), 4u);
            for (const auto& s : c.not_put_back) EXPECT_EQ(s.why, StandingWhy::Away);
            EXPECT_TRUE(fs::exists(record));
            EXPECT_TRUE(names_in(f.logs).empty());
        }
        if (mounted) {
            ASSERT_TRUE(test::bind_mount(stick, f.logs));
        } else {
            fs::remove(f.logs);
            fs::rename(stick, f.logs);
        }
        const Recovery r = recovered(f.work);
        EXPECT_TRUE(r.standing().empty());
        f.expect_earlier();
        if (mounted) {
            EXPECT_TRUE(test::unmount(f.logs));
        }
    }
}

// A log's first commit (no earlier files) cut short while its folder is away: nothing is
// counted as removed; back, the files it made go, with their temporaries and the record.
TEST(CommitRecord, AFirstCommitCutShortWaitsForItsFolder) {
    for (const char* name : {"cq.dup", "cq_hn.csv", "cq_cn.csv"}) {
        SCOPED_TRACE(name);
        TempDir tmp;
        const fs::path logs = tmp / "logs", work = tmp / "Work", away = tmp / "away";
        fs::create_directories(logs);
        fs::create_directories(work);
        ASSERT_TRUE(killed_at({"", WriteStep::Rename, name}, [&] {
            CommitGroup group(work);
            for (const char* n : kNames) {
                AtomicFile file(logs / n);
                file.write(std::string("first ") + n);
                group.add(std::move(file));
            }
            group.commit();
        }));
        fs::rename(logs, away);
        const Recovery r = recovered(work);
        ASSERT_EQ(r.standing().size(), 1u);
        EXPECT_TRUE(r.commits[0].removed.empty());
        EXPECT_EQ(r.commits[0].not_put_back.size(), 3u);
        fs::create_directories(logs);  // an empty folder at the path meanwhile changes nothing
        EXPECT_EQ(recovered(work).standing().size(), 1u);
        fs::remove(logs);
        fs::rename(away, logs);
        EXPECT_TRUE(recovered(work).standing().empty());
        EXPECT_TRUE(names_in(logs).empty());
        EXPECT_TRUE(names_in(work).empty());
    }
}

// A file written after the cut commit with bytes of its own (a later Convert, the user) is
// never put back over nor removed: it stays, its earlier file kept beside it, and both are told;
// the rest of the set is put back and the record resolves. A folder under another path that
// shows the commit's files is the record's folder: given that folder, the recovery puts the
// earlier set back there and tells both paths; the first path later finds nothing to do.
TEST(CommitRecord, LaterWorkIsNeverPutBackOverAndItsEarlierFileStaysBeside) {
    {
        Folders f;
        ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "cq.dup", 2}, [&] { f.commit(); }));
        write_file(f.logs / "cq_hn.csv", "later hn");  // written over the cut commit's file
        write_file(f.logs / "cq.dup", "later dup");    // a file the commit made, written again
        std::string kept;
        for (const std::string& n : names_in(f.logs))
            if (is_kept_of(n, f.logs / "cq_hn.csv")) kept = n;
        const Recovery r = recovered(f.work);
        ASSERT_EQ(r.commits.size(), 1u);
        const CommitOutcome& c = r.commits[0];
        EXPECT_FALSE(c.stands());
        std::map<fs::path, fs::path> later;
        for (const auto& l : c.later_work) later[l.target] = l.kept;
        EXPECT_EQ(later, (std::map<fs::path, fs::path>{{f.logs / "cq.dup", {}}, {f.logs / "cq_hn.csv", f.logs / kept}}));
        EXPECT_EQ(names_in(f.logs), (std::set<std::string>{"cq.dup", "cq_hn.csv", kept, "cq_cn.csv", "old.lst"}));
        EXPECT_EQ(read_file(f.logs / "cq_hn.csv"), "later hn");
        EXPECT_EQ(read_file(f.logs / kept), "old hn\r\n");
        EXPECT_EQ(read_file(f.logs / "cq.dup"), "later dup");
        EXPECT_EQ(read_file(f.logs / "cq_cn.csv"), "old cn\r\n");
        EXPECT_EQ(read_file(f.logs / "old.lst"), "old list\r\n");
        EXPECT_TRUE(names_in(f.work).empty());
        EXPECT_TRUE(recovered(f.work).commits.empty());  // the kept file stays the user's
        EXPECT_TRUE(fs::exists(f.logs / kept));
    }
    // The folder renamed after the kill: found by its files under the new path.
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
    const fs::path renamed = f.tmp / "renamed";
    fs::rename(f.logs, renamed);
    const Recovery r = recovered(f.work, {renamed});
    ASSERT_EQ(r.commits.size(), 1u);
    EXPECT_FALSE(r.commits[0].stands());
    ASSERT_EQ(r.commits[0].moved.size(), 1u);
    EXPECT_EQ(r.commits[0].moved[0].recorded, f.logs);
    EXPECT_EQ(r.commits[0].moved[0].found, renamed);
    EXPECT_EQ(r.commits[0].removed, std::vector<fs::path>{renamed / "cq.dup"});
    // A commit there, and the folder back under its first name: nothing more happens.
    CommitGroup group(f.work);
    AtomicFile later(renamed / "cq_hn.csv");
    later.write("later hn");
    group.add(std::move(later));
    group.commit();
    fs::rename(renamed, f.logs);
    EXPECT_TRUE(recovered(f.work).commits.empty());
    EXPECT_EQ(names_in(f.logs), (std::set<std::string>{"cq_hn.csv", "cq_cn.csv", "old.lst"}));
    EXPECT_EQ(read_file(f.logs / "cq_hn.csv"), "later hn");
    EXPECT_EQ(read_file(f.logs / "cq_cn.csv"), "old cn\r\n");
}

// Two records left standing on one folder (a commit cut short, then another over its mixed
// set): the newest is undone first, so the folder ends with the set before both, whatever
// the records' random names.
TEST(CommitRecord, TwoStandingRecordsOnOneFolderEndInTheFirstSet) {
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        Folders f;
        ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
        ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_hn.csv"}, [&] {
            CommitGroup group(f.work);
            for (const char* n : kNames) {
                AtomicFile file(f.logs / n);
                file.write(std::string("second ") + n);
                group.add(std::move(file));
            }
            group.commit();
        }));
        recovered(f.work);
        f.expect_earlier(true);
    }
}

// A kept earlier file the user deleted is told as such (its target is still the cut run's file)
// and keeps nothing standing: the rest of the set is put back, the record resolves, and a
// commit of that file is not stopped.
TEST(CommitRecord, AKeptFileDeletedIsToldAndStandsInNoWay) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "cq.dup", 2}, [&] { f.commit(); }));
    for (const std::string& n : names_in(f.logs))
        if (is_kept_of(n, f.logs / "cq_hn.csv")) fs::remove(f.logs / n);
    const Recovery r = recovered(f.work);
    ASSERT_EQ(r.commits.size(), 1u);
    EXPECT_FALSE(r.commits[0].stands());
    EXPECT_TRUE(r.touching({f.logs / "cq_hn.csv"}).empty());
    EXPECT_EQ(r.commits[0].kept_gone, std::vector<fs::path>{f.logs / "cq_hn.csv"});
    EXPECT_EQ(names_in(f.logs), (std::set<std::string>{"cq_hn.csv", "cq_cn.csv", "old.lst"}));
    EXPECT_EQ(read_file(f.logs / "cq_cn.csv"), "old cn\r\n");
    EXPECT_EQ(read_file(f.logs / "old.lst"), "old list\r\n");
    EXPECT_EQ(read_file(f.logs / "cq_hn.csv"), "new cq_hn.csv");
    f.expect_no_record();
}

// The run's work copies beside the log go when its commit is put back.
TEST(CommitRecord, APutBackRemovesTheRunsWorkCopies) {
    Folders f;
    for (const char* n : {"cq_h0.csv", "cq_c.csv"}) write_file(f.logs / n, "work");
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] {
        CommitGroup group(f.work);
        group.work_copies({f.logs / "cq_h0.csv", f.logs / "cq_c.csv", f.logs / "cq_h.csv"});
        AtomicFile file(f.logs / "cq_cn.csv");
        file.write("new");
        group.add(std::move(file));
        group.commit();
    }));
    recovered(f.work);
    EXPECT_EQ(names_in(f.logs), (std::set<std::string>{"cq_hn.csv", "cq_cn.csv", "old.lst"}));
}

// Paths with bytes of every kind (a line end, a CR, Japanese, a long name) go through the
// record and come back.
TEST(CommitRecord, AnyPathGoesThroughTheRecord) {
    TempDir tmp;
    const fs::path work = tmp / "Work";
    const fs::path logs = tmp / "ログ\r\nフォルダ";
    fs::create_directories(work);
    fs::create_directories(logs);
    const std::string names[] = {"a\nb_hn.csv", "コンテスト 1_cn.csv", std::string(200, 'L') + "\r_x.dup"};
    for (const auto& n : names) write_file(logs / n, "old " + n);
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, names[2].c_str()}, [&] {
        CommitGroup group(work);
        for (const auto& n : names) {
            AtomicFile file(logs / n);
            file.write("new " + n);
            group.add(std::move(file));
        }
        group.commit();
    }));
    EXPECT_EQ(read_file(logs / names[0]), "new " + names[0]);
    recovered(work);
    EXPECT_EQ(names_in(logs), (std::set<std::string>(std::begin(names), std::end(names))));
    for (const auto& n : names) EXPECT_EQ(read_file(logs / n), "old " + n);
    EXPECT_TRUE(names_in(work).empty());
}

// The renames follow each other with no other step between, and each folder is flushed once
// after the last (not after each rename); the record is marked done after them.
TEST(CommitRecord, TheRenamesComeBackToBackAndEachFolderIsFlushedOnceAfter) {
    Folders f;
    fs::create_directories(f.tmp / "reports");
    std::vector<std::pair<WriteStep, std::string>> steps;
    CommitGroup group(f.work);
    for (const fs::path& p : {f.logs / "cq_hn.csv", f.tmp / "reports" / "report.txt", f.logs / "cq_cn.csv"}) {
        AtomicFile file(p);
        file.write("new");
        group.add(std::move(file));
    }
    set_write_fault_hook([&](WriteStep step, const fs::path& target) {
        steps.emplace_back(step, target.filename().string());
        return 0;
    });
    group.commit();
    set_write_fault_hook({});
    const auto first = std::find_if(steps.begin(), steps.end(), [](const auto& s) { return s.first == WriteStep::Rename && s.second == "cq_hn.csv"; });
    ASSERT_NE(first, steps.end());
    const std::vector<std::pair<WriteStep, std::string>> after(first, steps.end());
    ASSERT_GE(after.size(), 5u);
    EXPECT_EQ(std::vector(after.begin(), after.begin() + 5),
              (std::vector<std::pair<WriteStep, std::string>>{{WriteStep::Rename, "cq_hn.csv"},
                                                              {WriteStep::Rename, "report.txt"},
                                                              {WriteStep::Rename, "cq_cn.csv"},
                                                              {WriteStep::SyncFolder, "cq_hn.csv"},
                                                              {WriteStep::SyncFolder, "report.txt"}}));
    // Then only the record: marked done, its folder flushed.
    for (auto it = after.begin() + 5; it != after.end(); ++it)
        EXPECT_TRUE((it->first == WriteStep::Rename || it->first == WriteStep::SyncFolder) && is_record_name(it->second))
            << static_cast<int>(it->first) << " " << it->second;
}

// On a file system without links the earlier files are kept as copies: a later rename that
// fails still leaves every earlier file, with its mode; when the copy cannot be made either,
// the commit is refused before the first rename, as a failure to write that file.
TEST(CommitRecord, WithoutLinksTheEarlierFilesAreKeptAsCopies) {
    for (const char* refused : {"cq.dup", "cq_hn.csv", "cq_cn.csv"}) {
        SCOPED_TRACE(refused);
        Folders f;
        set_write_fault_hook([&](WriteStep step, const fs::path& target) {
            if (step == WriteStep::Link) return EPERM;
            return step == WriteStep::Rename && target.filename() == refused ? EIO : 0;
        });
        try {
            f.commit();
            ADD_FAILURE() << "no failure";
        } catch (const CommitFailed& failed) {
            EXPECT_FALSE(failed.put_back().stands());
            forget_told(failed.put_back());
        }
        set_write_fault_hook({});
        f.expect_earlier();
    }
    {
        Folders f;
        set_write_fault_hook([&](WriteStep step, const fs::path& target) {
            if (step == WriteStep::Link) return EPERM;
            return step == WriteStep::Copy && target.filename() == "cq_cn.csv" ? ENOSPC : 0;
        });
        try {
            f.commit();
            ADD_FAILURE() << "no failure";
        } catch (const WriteError& w) {
            EXPECT_EQ(fs::path(w.file()).filename(), "cq_cn.csv");
            EXPECT_EQ(w.reason(), "ディスクの空き容量が足りません");
        }
        set_write_fault_hook({});
        f.expect_earlier();
    }
    // Without a failure the copies go and the new set stands.
    Folders f;
    set_write_fault_hook([](WriteStep step, const fs::path&) { return step == WriteStep::Link ? EPERM : 0; });
    f.commit();
    set_write_fault_hook({});
    f.expect_new();
}

// A file handed to a group (or moved on) refuses to be written or committed again, where it
// used to do nothing and say nothing.
TEST(CommitRecord, AFileHandedOverRefusesEveryLaterStep) {
    TempDir tmp;
    CommitGroup group;
    BufferedAtomicFile buffered(tmp / "cq_hn.csv");
    buffered.buffer() = "new";
    group.add(buffered);
    EXPECT_THROW(buffered.commit(), std::logic_error);
    buffered.buffer() = "more";
    EXPECT_THROW(buffered.flush(), std::logic_error);
    AtomicFile plain(tmp / "cq_cn.csv");
    plain.write("new");
    group.add(std::move(plain));
    EXPECT_THROW(plain.commit(), std::logic_error);   // NOLINT(bugprone-use-after-move)
    EXPECT_THROW(plain.write("x"), std::logic_error);  // NOLINT(bugprone-use-after-move)
    group.commit();
    EXPECT_EQ(read_file(tmp / "cq_hn.csv"), "new");
    EXPECT_EQ(read_file(tmp / "cq_cn.csv"), "new");
}

// The names and bytes of a folder's files.
std::map<std::string, std::string> bytes_in(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const std::string& n : names_in(dir)) out[n] = read_file(dir / n);
    return out;
}

// A commit of the log's three outputs in `folder` (each "<tag> <name>"), killed at the rename
// of `at_rename`.
void cut_commit(const fs::path& work, const fs::path& folder, const std::string& tag, const char* at_rename) {
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, at_rename}, [&] {
        CommitGroup group(work, (folder / "cq.all").string());
        for (const char* n : kNames) {
            AtomicFile file(folder / n);
            file.write(tag + " " + n);
            group.add(std::move(file));
        }
        group.commit();
    }));
}

// The record of the work folder whose name is not in `known`.
fs::path newest_record(const fs::path& work, const std::set<std::string>& known) {
    for (const std::string& n : names_in(work))
        if (is_record_name(n) && !known.count(n)) return work / n;
    return {};
}

// Records are undone the newest first. An older record whose files a later one names waits,
// untouched, while the later one stands (its folder not found: renamed since) or cannot be
// used (damaged with its files readable, or with none readable): acting on it would put its
// earlier files back under the later commit's new ones, then the later put-back would bring
// back a part of the older commit's set. Once the later one resolves, both do, and the set
// before both comes back.
TEST(CommitRecord, AnOlderRecordWaitsWhileALaterOneOnItsFilesDoesNotResolve) {
    const struct {
        const char* what;
        // Makes the later record `later` unusable (nothing where its folder is renamed).
        std::function<void(const fs::path& later)> spoil;
    } rows[] = {
        {"the later one's folder under another path", [](const fs::path&) {}},
        {"the later one damaged, its files readable",
         [](const fs::path& later) {
             std::string text = read_file(later);
             text[text.size() - 3] ^= 1;  // a digit of its hash
             write_file(later, text);
         }},
        {"the later one with no line readable",
         [](const fs::path& later) { write_file(later, "not a record"); }},
        {"the later one untrusted, with \"..\" in its paths",
         [](const fs::path& later) {
             CommitRecord r;
             ASSERT_TRUE(read_record(read_file(later), r));
             const auto around = [](const fs::path& p) {
                 return p.empty() ? p : p.parent_path().parent_path() / ".." / p.parent_path().parent_path().filename() /
                                            p.parent_path().filename() / p.filename();
             };
             for (RecordFolder& f : r.folders) f.folder = around(f.folder / "x").parent_path();
             for (RecordEntry& e : r.entries) e.target = around(e.target), e.kept = around(e.kept), e.part = around(e.part);
             write_file(later, record_text(r));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Folders f;
        const bool moved = std::string_view(row.what).starts_with("the later one's folder");
        cut_commit(f.work, f.logs, "first", "cq_cn.csv");  // cq.dup, cq_hn.csv the first run's
        const fs::path older = f.record();
        const fs::path second = f.tmp / "second";
        // The older record cannot be used for a while (another user may write it), and the
        // log is converted again meanwhile, in the folder renamed; that commit is cut too.
        ::chmod(older.c_str(), 0620);
        if (moved) fs::rename(f.logs, second);
        const fs::path at = moved ? second : f.logs;
        EXPECT_TRUE(recovered(f.work, {at}).commits.empty());
        cut_commit(f.work, at, "second", "cq_hn.csv");  // cq.dup the second run's
        ::chmod(older.c_str(), 0600);
        const fs::path later = newest_record(f.work, {older.filename().string()});
        ASSERT_FALSE(later.empty());
        if (moved) fs::rename(second, f.logs);
        row.spoil(later);
        const std::map<std::string, std::string> before = bytes_in(f.logs);

        for (int attempt = 0; attempt < 2; ++attempt) {
            const Recovery r = recovered(f.work);
            const auto it = std::find_if(r.commits.begin(), r.commits.end(),
                                         [&](const CommitOutcome& c) { return c.record == older; });
            ASSERT_NE(it, r.commits.end());
            EXPECT_TRUE(it->put_back.empty() && it->removed.empty() && it->later_work.empty());
            ASSERT_EQ(it->not_put_back.size(), 3u);
            for (const auto& s : it->not_put_back) {
                EXPECT_EQ(s.why, StandingWhy::LaterWaits);
                EXPECT_EQ(s.later_record, later);
            }
            EXPECT_FALSE(r.touching({f.logs / "cq_cn.csv"}).empty());
            EXPECT_EQ(bytes_in(f.logs), before);
            EXPECT_TRUE(fs::exists(older) && fs::exists(later));
        }
        if (!moved) continue;
        // Given the folder, the later record resolves there, then the older one.
        recovered(f.work, {f.logs});
        f.expect_earlier(true);
    }
}

// Two folders of one record are never put back in one: where a folder of the record is away
// and the one folder that shows its files is another folder of the same record, it is not
// found there, its entries stand, and a file of the user's in that other folder named like
// its work copy stays.
TEST(CommitRecord, TwoFoldersOfOneRecordAreNeverPutBackInOne) {
    TempDir tmp;
    const fs::path a = tmp / "a", b = tmp / "b", work = tmp / "Work";
    for (const fs::path& d : {a, b, work}) fs::create_directories(d);
    write_file(a / "cq_h.csv", "the run's work copy");
    write_file(b / "cq_hn.csv", "old hn");
    ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "cq_hn.csv", 3}, [&] {  // every rename done
        CommitGroup group(work, (a / "cq.all").string());
        group.work_copies({a / "cq_h.csv"});
        for (const fs::path& d : {a, b}) {
            AtomicFile file(d / "cq_hn.csv");
            file.write("new hn");  // the same bytes in both folders
            group.add(std::move(file));
        }
        group.commit();
    }));
    ASSERT_EQ(read_file(a / "cq_hn.csv"), "new hn");
    ASSERT_EQ(read_file(b / "cq_hn.csv"), "new hn");
    fs::rename(a, tmp / "away");
    write_file(b / "cq_h.csv", "the run's work copy");  // the user's copy of it
    const Recovery r = recovered(work, {b});
    ASSERT_EQ(r.commits.size(), 1u);
    const CommitOutcome& c = r.commits[0];
    EXPECT_TRUE(c.moved.empty());
    EXPECT_EQ(c.put_back, std::vector<fs::path>{b / "cq_hn.csv"});
    EXPECT_TRUE(c.removed.empty());
    ASSERT_EQ(c.not_put_back.size(), 1u);
    EXPECT_EQ(c.not_put_back[0].target, a / "cq_hn.csv");
    EXPECT_EQ(c.not_put_back[0].why, StandingWhy::Away);
    EXPECT_EQ(bytes_in(b), (std::map<std::string, std::string>{{"cq_h.csv", "the run's work copy"}, {"cq_hn.csv", "old hn"}}));
    // Back, the folder's own entries resolve there.
    fs::rename(tmp / "away", a);
    const Recovery again = recovered(work);
    ASSERT_EQ(again.commits.size(), 1u);
    EXPECT_FALSE(again.commits[0].stands());
    EXPECT_TRUE(names_in(a).empty());
    EXPECT_TRUE(names_in(work).empty());
}

// The cut run's own outputs, touched or copied out and back (the same bytes, a new time, and
// for the copy a new inode), are still the commit's files: they are put back like the others
// and the earlier set comes back whole.
TEST(CommitRecord, AnOutputTouchedOrCopiedBackIsStillTheCutRunsFile) {
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied out and back" : "touched");
        Folders f;
        ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));  // cq.dup, cq_hn.csv new
        for (const char* n : {"cq.dup", "cq_hn.csv"}) {
            const fs::path p = f.logs / n;
            if (copy) {
                fs::copy_file(p, f.tmp / n);
                fs::remove(p);
                fs::copy_file(f.tmp / n, p);
            }
            fs::last_write_time(p, fs::last_write_time(p) + std::chrono::minutes(7));
        }
        const Recovery r = recovered(f.work);
        ASSERT_EQ(r.commits.size(), 1u);
        EXPECT_TRUE(r.commits[0].later_work.empty());
        EXPECT_EQ(r.commits[0].removed, std::vector<fs::path>{f.logs / "cq.dup"});
        f.expect_earlier();
    }
}

// True when the outcome tells of a file acted on or found changed (not of one standing).
bool told_of_a_file(const CommitOutcome& c) {
    return !c.put_back.empty() || !c.removed.empty() || !c.later_work.empty() || !c.kept_gone.empty() ||
           !c.earlier_gone.empty() || !c.absent.empty();
}

// A file of the cut run's size with other bytes (the user's, or another run's as long) is not
// the commit's file: its bytes decide, not its size. Over a target it is later work, left as it
// is with its earlier file kept beside it; a folder at the log folder's path that holds only
// such a file is not the commit's folder, and nothing is done there.
TEST(CommitRecord, AFileOfTheCutRunsSizeWithOtherBytesIsNotTheCommits) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));  // cq.dup, cq_hn.csv new
    const std::string hn = "NEW cq_hn.csv", dup = "NEW cq.dup";
    ASSERT_EQ(hn.size(), read_file(f.logs / "cq_hn.csv").size());
    ASSERT_EQ(dup.size(), read_file(f.logs / "cq.dup").size());
    // The folder away, and one made at its path holding only a file of the size of the
    // commit's cq.dup.
    const fs::path away = f.tmp / "away";
    fs::rename(f.logs, away);
    fs::create_directories(f.logs);
    write_file(f.logs / "cq.dup", dup);
    const Recovery waiting = recovered(f.work);
    ASSERT_EQ(waiting.commits.size(), 1u);
    EXPECT_TRUE(waiting.commits[0].stands());
    EXPECT_FALSE(told_of_a_file(waiting.commits[0]));
    EXPECT_EQ(bytes_in(f.logs), (std::map<std::string, std::string>{{"cq.dup", dup}}));
    // The folder back, the user's file of the commit's size over its cq_hn.csv.
    fs::remove_all(f.logs);
    fs::rename(away, f.logs);
    write_file(f.logs / "cq_hn.csv", hn);
    std::string kept;
    for (const std::string& n : names_in(f.logs))
        if (is_kept_of(n, f.logs / "cq_hn.csv")) kept = n;
    ASSERT_FALSE(kept.empty());
    const Recovery r = recovered(f.work);
    ASSERT_EQ(r.commits.size(), 1u);
    const CommitOutcome& c = r.commits[0];
    EXPECT_FALSE(c.stands());
    ASSERT_EQ(c.later_work.size(), 1u);
    EXPECT_EQ(c.later_work[0].target, f.logs / "cq_hn.csv");
    EXPECT_EQ(c.later_work[0].kept, f.logs / kept);
    EXPECT_EQ(std::find(c.put_back.begin(), c.put_back.end(), f.logs / "cq_hn.csv"), c.put_back.end());
    EXPECT_EQ(bytes_in(f.logs), (std::map<std::string, std::string>{
                                    {"cq_hn.csv", hn}, {kept, "old hn\r\n"}, {"cq_cn.csv", "old cn\r\n"}, {"old.lst", "old list\r\n"}}));
}

// Later work whose bytes are the cut run's (the same log converted again elsewhere, its times
// shifted by a quarter hour as a FAT stick shows them in another time zone, or by any other
// amount) is by its identity the commit's own file, whatever its time: every such file is put
// back alike, so the earlier set comes back whole, never a mix, and no earlier file is lost.
TEST(CommitRecord, LaterWorkWithTheCutRunsBytesIsPutBackAlikeWhateverItsTime) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "cq.dup", 2}, [&] { f.commit(); }));  // every rename done
    const struct {
        const char* name;
        int minutes;
    } later[] = {{"cq.dup", -15}, {"cq_hn.csv", 15}, {"cq_cn.csv", 7}};
    for (const auto& l : later) {
        const fs::path p = f.logs / l.name;
        const auto then = fs::last_write_time(p);
        write_file_atomic(p, read_file(p));  // a file of its own, with the same bytes
        fs::last_write_time(p, then + std::chrono::minutes(l.minutes));
    }
    const Recovery r = recovered(f.work);
    ASSERT_EQ(r.commits.size(), 1u);
    const CommitOutcome& c = r.commits[0];
    EXPECT_FALSE(c.stands());
    EXPECT_TRUE(c.later_work.empty() && c.kept_gone.empty());
    std::vector<fs::path> back = c.put_back;
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, (std::vector<fs::path>{f.logs / "cq_cn.csv", f.logs / "cq_hn.csv", f.logs / "old.lst"}));
    EXPECT_EQ(c.removed, std::vector<fs::path>{f.logs / "cq.dup"});
    f.expect_earlier();
}

// A folder deleted and made again at the log folder's path holds none of the commit's files,
// so it is not the commit's folder, even with the recorded device and inode (on ext4 it often
// gets them; where it does not, the recovery's folder seam shows them). Nothing is done there:
// a file of the user's named like the run's work copy or like an output stays, nothing is told
// as put back or removed, and the record stands.
TEST(CommitRecord, AFolderMadeAgainIsNotTheCommitsEvenWithItsInode) {
    Folders f;
    write_file(f.logs / "cq_h.csv", "the run's work copy");
    ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "cq_hn.csv", 2}, [&] {
        CommitGroup group(f.work, "cq.all");
        group.work_copies({f.logs / "cq_h.csv"});
        AtomicFile file(f.logs / "cq_hn.csv");
        file.write("new hn");
        group.add(std::move(file));
        group.commit();
    }));
    const fs::path record = f.record();
    CommitRecord r;
    ASSERT_TRUE(read_record(read_file(record), r));
    ASSERT_EQ(r.folders.size(), 1u);
    fs::remove_all(f.logs);
    fs::create_directories(f.logs);
    struct stat sb {};
    ASSERT_EQ(::stat(f.logs.c_str(), &sb), 0);
    const bool reused = sb.st_dev == r.folders[0].dev && sb.st_ino == r.folders[0].ino;
    SCOPED_TRACE(reused ? "the inode reused" : "the recorded inode shown through the seam");
    if (!reused)
        set_folder_stat_hook([&](const fs::path& folder, FolderNumbers& n) {
            if (folder == f.logs) n.dev = r.folders[0].dev, n.ino = r.folders[0].ino;
        });
    write_file(f.logs / "cq_h.csv", "the user's own");
    write_file(f.logs / "cq_hn.csv", "the user's own hn");
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Recovery rec = recovered(f.work);
        ASSERT_EQ(rec.commits.size(), 1u);
        const CommitOutcome& c = rec.commits[0];
        EXPECT_TRUE(c.stands());
        EXPECT_TRUE(c.put_back.empty() && c.removed.empty() && c.later_work.empty() && c.kept_gone.empty());
        // Away, and no kept earlier file named: the folder made again holds none.
        for (const auto& s : c.not_put_back) {
            EXPECT_EQ(s.why, StandingWhy::Away);
            EXPECT_TRUE(s.kept.empty()) << s.kept;
        }
        EXPECT_EQ(bytes_in(f.logs), (std::map<std::string, std::string>{{"cq_h.csv", "the user's own"},
                                                                         {"cq_hn.csv", "the user's own hn"}}));
        EXPECT_TRUE(fs::exists(record));
    }
    set_folder_stat_hook({});
}

// A kept earlier file deleted: the output is told by what it holds now. Still the cut run's
// file: the kept file deleted; its earlier file again (a put-back cut short after its rename):
// put back; later work saved over it, by rename or in place: left as it is, its earlier file
// gone; nothing there: absent. None keeps the record standing, and no file is touched.
TEST(CommitRecord, AKeptFileDeletedIsToldByWhatItsOutputHoldsNow) {
    const struct {
        const char* what;
        std::function<void(const fs::path& hn, const fs::path& kept)> then;
        std::optional<std::string> bytes;  // cq_hn.csv afterwards (none: absent)
        std::vector<fs::path> CommitOutcome::*told;
    } rows[] = {
        {"left as the cut run wrote it", [](const fs::path&, const fs::path& kept) { fs::remove(kept); },
         "new cq_hn.csv", &CommitOutcome::kept_gone},
        {"its earlier file back by rename", [](const fs::path& hn, const fs::path& kept) { fs::rename(kept, hn); },
         "old hn\r\n", &CommitOutcome::put_back},
        {"later work saved by rename",
         [](const fs::path& hn, const fs::path& kept) {
             fs::remove(kept);
             write_file(hn.parent_path() / "editor.tmp", "later hn\r\n");
             fs::rename(hn.parent_path() / "editor.tmp", hn);
         },
         "later hn\r\n", &CommitOutcome::earlier_gone},
        {"later work saved in place",
         [](const fs::path& hn, const fs::path& kept) {
             fs::remove(kept);
             write_file(hn, "later hn\r\n");
         },
         "later hn\r\n", &CommitOutcome::earlier_gone},
        {"the output deleted too",
         [](const fs::path& hn, const fs::path& kept) {
             fs::remove(kept);
             fs::remove(hn);
         },
         std::nullopt, &CommitOutcome::absent},
    };
    std::vector<fs::path> CommitOutcome::*const lists[] = {&CommitOutcome::put_back, &CommitOutcome::kept_gone,
                                                           &CommitOutcome::earlier_gone, &CommitOutcome::absent};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Folders f;
        ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "cq.dup", 2}, [&] { f.commit(); }));
        const fs::path hn = f.logs / "cq_hn.csv";
        fs::path kept;
        for (const std::string& n : names_in(f.logs))
            if (is_kept_of(n, hn)) kept = f.logs / n;
        ASSERT_FALSE(kept.empty());
        row.then(hn, kept);
        const Recovery r = recovered(f.work);
        ASSERT_EQ(r.commits.size(), 1u);
        const CommitOutcome& c = r.commits[0];
        EXPECT_FALSE(c.stands());
        for (const auto list : lists) {
            const bool holds = std::find((c.*list).begin(), (c.*list).end(), hn) != (c.*list).end();
            EXPECT_EQ(holds, list == row.told) << "told in the wrong list";
        }
        EXPECT_EQ(fs::exists(hn), row.bytes.has_value());
        if (row.bytes) {
            EXPECT_EQ(read_file(hn), *row.bytes);
        }
        EXPECT_EQ(read_file(f.logs / "cq_cn.csv"), "old cn\r\n");
        f.expect_no_record();
    }
}

// An output the cut commit never reached (its kept file another link of it), then written in
// place: both links hold the later work, so it is not told put back. It stays as it is, told as
// later work whose earlier file is gone, and the kept link, the same file, goes.
TEST(CommitRecord, AnOutputNeverReplacedThenWrittenInPlaceIsNotToldPutBack) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_hn.csv"}, [&] { f.commit(); }));
    {
        std::ofstream out(f.logs / "cq_hn.csv", std::ios::binary | std::ios::app);
        out << "later line\r\n";
    }
    const Recovery r = recovered(f.work);
    ASSERT_EQ(r.commits.size(), 1u);
    const CommitOutcome& c = r.commits[0];
    EXPECT_FALSE(c.stands());
    EXPECT_EQ(c.earlier_gone, std::vector<fs::path>{f.logs / "cq_hn.csv"});
    EXPECT_EQ(std::count(c.put_back.begin(), c.put_back.end(), f.logs / "cq_hn.csv"), 0);
    EXPECT_EQ(read_file(f.logs / "cq_hn.csv"), "old hn\r\nlater line\r\n");
    EXPECT_EQ(names_in(f.logs), (std::set<std::string>{"cq_hn.csv", "cq_cn.csv", "old.lst"}));
    f.expect_no_record();
}

// A commit killed before it kept the earlier file of an output whose new bytes are its earlier
// ones (the same log converted again): the output holds its earlier file, and is told put back,
// not as a kept file deleted.
TEST(CommitRecord, AnOutputHoldingItsEarlierFileIsToldPutBackThoughTheCutRunWroteTheSame) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Link, "cq_hn.csv"}, [&] {
        CommitGroup group(f.work, (f.logs / "cq.all").string());
        AtomicFile file(f.logs / "cq_hn.csv");
        file.write("old hn\r\n");
        group.add(std::move(file));
        group.commit();
    }));
    const Recovery r = recovered(f.work);
    ASSERT_EQ(r.commits.size(), 1u);
    const CommitOutcome& c = r.commits[0];
    EXPECT_FALSE(c.stands());
    EXPECT_EQ(c.put_back, std::vector<fs::path>{f.logs / "cq_hn.csv"});
    EXPECT_TRUE(c.kept_gone.empty());
    f.expect_earlier(true);
}

// A record of the version before earlier files' identities is still read and put back.
TEST(CommitRecord, ARecordOfTheVersionBeforeIsStillReadAndPutBack) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
    const fs::path record = f.record();
    CommitRecord r;
    ASSERT_TRUE(read_record(read_file(record), r));
    as_version_3(record);
    CommitRecord read;
    ASSERT_TRUE(read_record(read_file(record), read));
    ASSERT_EQ(read.entries.size(), r.entries.size());
    for (const RecordEntry& e : read.entries) EXPECT_FALSE(e.earlier.known);
    const Recovery rec = recovered(f.work);
    ASSERT_EQ(rec.commits.size(), 1u);
    EXPECT_FALSE(rec.commits[0].stands());
    EXPECT_TRUE(rec.damaged.empty());
    f.expect_earlier(true);
}

// A record whose file lines are lost still names, from its subject line, the log and the files
// its commit rewrites, so the user knows which to check.
TEST(CommitRecord, ARecordWithItsFileLinesLostNamesTheLogsFiles) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
    const fs::path record = f.record();
    const std::string text = read_file(record);
    const size_t folder_line = text.find("\r\nF ");
    ASSERT_NE(folder_line, std::string::npos);
    write_file(record, text.substr(0, folder_line + 2));
    ::chmod(record.c_str(), 0600);
    const Recovery r = recovered(f.work);
    ASSERT_EQ(r.damaged.size(), 1u);
    const DamagedRecord& d = r.damaged[0];
    EXPECT_EQ(d.why, DamagedRecord::NotWhole);
    EXPECT_EQ(d.subject, (f.logs / "cq.all").string());
    EXPECT_TRUE(d.files.empty());
    EXPECT_EQ(std::set<fs::path>(d.outputs.begin(), d.outputs.end()),
              (std::set<fs::path>{f.logs / "cq.dup", f.logs / "cq_hn.csv", f.logs / "cq_cn.csv", f.logs / "old.lst"}));
    EXPECT_TRUE(fs::exists(record));
}

// A folder deleted and made again, holding a copy of each of two files the cut commit wrote:
// it shows the commit's files and is taken. The copy of the file it created goes; the copy of
// the file it replaced, whose kept earlier file went with the old folder, stays and is told
// as the cut run's; the user's own file stays; and the folder is told as not the record's own.
TEST(CommitRecord, AFolderMadeAgainWithACopyOfTheCommitsFilesIsTakenAndToldSo) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
    CommitRecord r;
    ASSERT_TRUE(read_record(read_file(f.record()), r));
    fs::remove_all(f.logs);
    fs::create_directories(f.logs);
    write_file(f.logs / "cq_hn.csv", "new cq_hn.csv");
    write_file(f.logs / "cq.dup", "new cq.dup");
    write_file(f.logs / "notes.txt", "the user's own");
    const RecordFolder now = record_folder(f.logs);
    const bool other_numbers = now.dev != r.folders[0].dev || now.ino != r.folders[0].ino ||
                               (now.birth_ns != 0 && r.folders[0].birth_ns != 0 && now.birth_ns != r.folders[0].birth_ns);
    const Recovery rec = recovered(f.work);
    ASSERT_EQ(rec.commits.size(), 1u);
    const CommitOutcome& c = rec.commits[0];
    EXPECT_EQ(c.removed, std::vector<fs::path>{f.logs / "cq.dup"});
    EXPECT_EQ(c.kept_gone, std::vector<fs::path>{f.logs / "cq_hn.csv"});
    EXPECT_TRUE(c.put_back.empty());
    EXPECT_EQ(c.copy_at_path, other_numbers ? std::vector<fs::path>{f.logs} : std::vector<fs::path>{});
    EXPECT_EQ(bytes_in(f.logs), (std::map<std::string, std::string>{{"cq_hn.csv", "new cq_hn.csv"},
                                                                     {"notes.txt", "the user's own"}}));
}

// The folder moved away and copied back to its path: the copy at the path shows the commit's
// files and is put back, told as a folder that is not the record's own (its device, inode and
// birth time differ), so the user knows the original, wherever it stands now, was not.
TEST(CommitRecord, ACopyAtTheRecordsPathIsPutBackAndToldAsNotItsOwnFolder) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
    const fs::path away = f.tmp / "away";
    fs::rename(f.logs, away);
    fs::copy(away, f.logs, fs::copy_options::recursive);
    const std::map<std::string, std::string> original = bytes_in(away);
    const Recovery r = recovered(f.work);
    ASSERT_EQ(r.commits.size(), 1u);
    const CommitOutcome& c = r.commits[0];
    EXPECT_FALSE(c.stands());
    EXPECT_TRUE(c.moved.empty());
    EXPECT_EQ(c.copy_at_path, std::vector<fs::path>{f.logs});
    EXPECT_EQ(bytes_in(f.logs), (std::map<std::string, std::string>{
                                    {"cq_hn.csv", "old hn\r\n"}, {"cq_cn.csv", "old cn\r\n"}, {"old.lst", "old list\r\n"}}));
    EXPECT_EQ(bytes_in(away), original);
}

// The log folder renamed, and a folder made at its path holding a copy of a file the cut
// commit made: both show the commit's files, and the one that is the record's folder by its
// device, inode and birth time is put back (told with both paths); the copy stays.
TEST(CommitRecord, TheFolderItselfUnderAnotherPathGoesBeforeOneMadeAtItsPath) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));  // cq.dup, cq_hn.csv new
    const fs::path renamed = f.tmp / "renamed";
    fs::rename(f.logs, renamed);
    fs::create_directories(f.logs);
    fs::copy_file(renamed / "cq.dup", f.logs / "cq.dup");
    const Recovery r = recovered(f.work, {renamed});
    ASSERT_EQ(r.commits.size(), 1u);
    EXPECT_FALSE(r.commits[0].stands());
    ASSERT_EQ(r.commits[0].moved.size(), 1u);
    EXPECT_EQ(r.commits[0].moved[0].found, renamed);
    EXPECT_EQ(bytes_in(renamed), (std::map<std::string, std::string>{
                                     {"cq_hn.csv", "old hn\r\n"}, {"cq_cn.csv", "old cn\r\n"}, {"old.lst", "old list\r\n"}}));
    EXPECT_EQ(bytes_in(f.logs), (std::map<std::string, std::string>{{"cq.dup", "new cq.dup"}}));
}

// The log folder copied aside (as cp -a copies it) while the original is away: the copy shows
// the commit's files, so a recovery given it resolves the record there and tells both paths.
// The original, back at its path, is left as it was (with its kept and temporary files) for the
// user to check, as told; no later recovery touches it.
TEST(CommitRecord, AFolderCopiedAsideIsPutBackThereAndToldWithBothPaths) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
    const fs::path copy = f.tmp / "copy", away = f.tmp / "away";
    fs::copy(f.logs, copy, fs::copy_options::recursive);
    const std::map<std::string, std::string> original = bytes_in(f.logs);
    fs::rename(f.logs, away);
    const Recovery r = recovered(f.work, {copy});
    ASSERT_EQ(r.commits.size(), 1u);
    const CommitOutcome& c = r.commits[0];
    EXPECT_FALSE(c.stands());
    ASSERT_EQ(c.moved.size(), 1u);
    EXPECT_EQ(c.moved[0].recorded, f.logs);
    EXPECT_EQ(c.moved[0].found, copy);
    for (const fs::path& t : c.targets) EXPECT_EQ(t.parent_path(), copy) << t;
    EXPECT_EQ(bytes_in(copy), (std::map<std::string, std::string>{
                                  {"cq_hn.csv", "old hn\r\n"}, {"cq_cn.csv", "old cn\r\n"}, {"old.lst", "old list\r\n"}}));
    fs::rename(away, f.logs);
    EXPECT_TRUE(recovered(f.work).commits.empty());
    EXPECT_EQ(bytes_in(f.logs), original);
}

// A put-back in a copy of the folder, killed after its last step and before its outcome was
// kept: nothing of the commit's is left there to find the copy by, so the next recovery knows
// it by the device, inode and birth time the put-back noted beside it, and resolves.
TEST(CommitRecord, APutBackInACopyCutShortAfterItsStepsIsFinishedByTheNext) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
    const fs::path copy = f.tmp / "copy";
    fs::copy(f.logs, copy, fs::copy_options::recursive);
    fs::rename(f.logs, f.tmp / "away");
    ASSERT_TRUE(killed_at({"", WriteStep::Create, "Wavecart_commit.jnl.undone"}, [&] { recovered(f.work, {copy}); }));
    const std::map<std::string, std::string> earlier{
        {"cq_hn.csv", "old hn\r\n"}, {"cq_cn.csv", "old cn\r\n"}, {"old.lst", "old list\r\n"}};
    ASSERT_EQ(bytes_in(copy), earlier);
    const Recovery r = recovered(f.work, {copy});
    ASSERT_EQ(r.commits.size(), 1u);
    EXPECT_FALSE(r.commits[0].stands());
    EXPECT_EQ(bytes_in(copy), earlier);
    f.expect_no_record();
}

// A put-back in a copy of the folder cut short after its steps, and another folder at the path
// it found the copy at, with the user's files named like the commit's: the copy moved away, or
// deleted and a folder made again there that shows the found folder's device and inode (as ext4
// may give it, here through the recovery's folder seam) but not its birth time. The next
// recovery goes on only in the folder it found, known by the device, inode and birth time it
// noted, never in whatever folder now stands at that path: the user's files there stay as they
// are, none told of, and the record stands until the folder itself is given.
TEST(CommitRecord, APutBackCutShortGoesOnOnlyInTheFolderItFound) {
    for (const bool made_again : {false, true}) {
        SCOPED_TRACE(made_again ? "the copy deleted and a folder made again at its path" : "the copy moved away");
        Folders f;
        ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
        const fs::path copy = f.tmp / "copy", moved = f.tmp / "moved";
        fs::copy(f.logs, copy, fs::copy_options::recursive);
        fs::rename(f.logs, f.tmp / "away");
        ASSERT_TRUE(killed_at({"", WriteStep::Create, "Wavecart_commit.jnl.undone"}, [&] { recovered(f.work, {copy}); }));
        CommitRecord noted;
        ASSERT_TRUE(read_record(read_file(f.record()), noted));
        ASSERT_EQ(noted.folders.size(), 1u);
        ASSERT_EQ(noted.folders[0].found, copy);
        if (made_again) {
            if (noted.folders[0].found_birth_ns == 0) {
                std::cout << "skipped here: no birth times to tell a folder made again by\n";
                continue;
            }
            fs::remove_all(copy);
        } else {
            fs::rename(copy, moved);
        }
        fs::create_directories(copy);
        if (made_again)
            set_folder_stat_hook([&](const fs::path& folder, FolderNumbers& n) {
                if (folder == copy) n.dev = noted.folders[0].found_dev, n.ino = noted.folders[0].found_ino;
            });
        const std::map<std::string, std::string> users{
            {"cq_hn.csv", "the user's own hn"}, {"cq.dup", "the user's own dup"}, {"old.lst", "the user's own list"}};
        for (const auto& [name, bytes] : users) write_file(copy / name, bytes);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Recovery r = recovered(f.work, {copy});
            ASSERT_EQ(r.commits.size(), 1u);
            const CommitOutcome& c = r.commits[0];
            EXPECT_TRUE(c.stands());
            EXPECT_FALSE(told_of_a_file(c));
            EXPECT_TRUE(c.moved.empty() && c.copy_at_path.empty());
            EXPECT_EQ(bytes_in(copy), users);
        }
        set_folder_stat_hook({});
        if (made_again) continue;
        const Recovery r = recovered(f.work, {moved});
        ASSERT_EQ(r.commits.size(), 1u);
        EXPECT_FALSE(r.commits[0].stands());
        ASSERT_EQ(r.commits[0].moved.size(), 1u);
        EXPECT_EQ(r.commits[0].moved[0].found, moved);
        EXPECT_EQ(bytes_in(moved), (std::map<std::string, std::string>{
                                       {"cq_hn.csv", "old hn\r\n"}, {"cq_cn.csv", "old cn\r\n"}, {"old.lst", "old list\r\n"}}));
        EXPECT_EQ(bytes_in(copy), users);
        f.expect_no_record();
    }
}

// A put-back cut short in the log folder renamed (found there by its files) goes on in that
// folder, even where a folder at the recorded path now holds a copy of a file the commit wrote:
// the folder the put-back found comes first, then the one at its path.
TEST(CommitRecord, APutBackCutShortGoesOnWhereItFoundItsFolderBeforeTheRecordedPath) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));  // cq.dup, cq_hn.csv new
    const fs::path renamed = f.tmp / "renamed";
    fs::rename(f.logs, renamed);
    ASSERT_TRUE(killed_at({"", WriteStep::PutBack, "cq_hn.csv"}, [&] { recovered(f.work, {renamed}); }));
    fs::create_directories(f.logs);
    fs::copy_file(renamed / "cq_hn.csv", f.logs / "cq_hn.csv");
    const std::map<std::string, std::string> at_path = bytes_in(f.logs);
    const Recovery r = recovered(f.work);
    ASSERT_EQ(r.commits.size(), 1u);
    const CommitOutcome& c = r.commits[0];
    EXPECT_FALSE(c.stands());
    ASSERT_EQ(c.moved.size(), 1u);
    EXPECT_EQ(c.moved[0].found, renamed);
    EXPECT_EQ(bytes_in(renamed), (std::map<std::string, std::string>{
                                     {"cq_hn.csv", "old hn\r\n"}, {"cq_cn.csv", "old cn\r\n"}, {"old.lst", "old list\r\n"}}));
    EXPECT_EQ(bytes_in(f.logs), at_path);
    f.expect_no_record();
}

// A put-back cut short after its steps in the log folder renamed, and a folder given beside it
// that holds the cut run's bytes (the same log converted there): the put-back goes on in the
// folder it found, known by its numbers, and the other folder, which shows only the commit's
// bytes, is left as it is and told of nowhere.
TEST(CommitRecord, APutBackCutShortGoesOnInItsFolderBeforeOneShowingOnlyTheCommitsBytes) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));  // cq.dup, cq_hn.csv new
    const fs::path renamed = f.tmp / "renamed", same_log = f.tmp / "same_log";
    fs::rename(f.logs, renamed);
    ASSERT_TRUE(killed_at({"", WriteStep::Create, "Wavecart_commit.jnl.undone"}, [&] { recovered(f.work, {renamed}); }));
    fs::create_directories(same_log);
    write_file(same_log / "cq_hn.csv", "new cq_hn.csv");
    write_file(same_log / "cq.dup", "new cq.dup");
    const std::map<std::string, std::string> there = bytes_in(same_log);
    const Recovery r = recovered(f.work, {same_log, renamed});
    ASSERT_EQ(r.commits.size(), 1u);
    const CommitOutcome& c = r.commits[0];
    EXPECT_FALSE(c.stands());
    ASSERT_EQ(c.moved.size(), 1u);
    EXPECT_EQ(c.moved[0].found, renamed);
    for (const fs::path& t : c.targets) EXPECT_EQ(t.parent_path(), renamed) << t;
    EXPECT_EQ(bytes_in(renamed), (std::map<std::string, std::string>{
                                     {"cq_hn.csv", "old hn\r\n"}, {"cq_cn.csv", "old cn\r\n"}, {"old.lst", "old list\r\n"}}));
    EXPECT_EQ(bytes_in(same_log), there);
    f.expect_no_record();
}

// A record is written for its owner alone, and one the program did not write for this user is
// never acted on: one another user owns, one others may write, one with a ".." part in a path,
// one naming a file outside the folders it lists, one whose work copy carries no identity.
// Each stands untouched and is told with why, the log and the files its lines name; a file it
// names elsewhere stays.
TEST(CommitRecord, ARecordThatIsNotTheUsersOwnIsNeverActedOn) {
    struct Case {
        const char* what;
        DamagedRecord::Why why;
        // Makes the record `p` (read as `r`) so; false where it cannot be done here.
        std::function<bool(const fs::path& p, CommitRecord r, const fs::path& victim)> make;
    };
    // The record with a work copy `at` of the victim's folder, listed as `folder`.
    auto naming = [](const fs::path& p, CommitRecord r, const fs::path& folder, const fs::path& at, bool identity) {
        if (!folder.empty()) {
            r.folders.emplace_back();
            r.folders.back().folder = folder;
        }
        RecordEntry e;
        e.kind = RecordEntry::WorkCopy;
        e.target = at;
        if (identity) e.written = identity_of(at.lexically_normal());
        r.entries.push_back(e);
        write_file(p, record_text(r));
        return true;
    };
    const Case cases[] = {
        {"another user's", DamagedRecord::NotOwned,
         [](const fs::path& p, CommitRecord, const fs::path&) {
             return ::geteuid() == 0 && ::chown(p.c_str(), test::AsOtherUser::kNobody, test::AsOtherUser::kNobody) == 0;
         }},
        {"others may write", DamagedRecord::OthersMayWrite,
         [](const fs::path& p, CommitRecord, const fs::path&) { return ::chmod(p.c_str(), 0666) == 0; }},
        {"its group may write", DamagedRecord::OthersMayWrite,
         [](const fs::path& p, CommitRecord, const fs::path&) { return ::chmod(p.c_str(), 0620) == 0; }},
        {"a '..' in a path", DamagedRecord::PathNotNormal,
         [&](const fs::path& p, CommitRecord r, const fs::path& victim) {
             const fs::path around = r.folders[0].folder / ".." / victim.parent_path().filename();
             return naming(p, r, around, around / victim.filename(), true);
         }},
        {"a file outside its folders", DamagedRecord::NotInItsFolder,
         [&](const fs::path& p, CommitRecord r, const fs::path& victim) { return naming(p, r, {}, victim, true); }},
        {"a work copy without identity", DamagedRecord::NoIdentity,
         [&](const fs::path& p, CommitRecord r, const fs::path& victim) {
             return naming(p, r, victim.parent_path(), victim, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        const fs::path victim = f.tmp / "elsewhere" / "precious.txt";
        write_file(victim, "precious");
        ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
        const fs::path record = f.record();
        EXPECT_EQ(fs::status(record).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        CommitRecord r;
        ASSERT_TRUE(read_record(read_file(record), r));
        if (!c.make(record, r, victim)) {
            std::cout << "skipped here: " << c.what << "\n";
            continue;
        }
        const std::map<std::string, std::string> before = bytes_in(f.logs);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Recovery rec = recovered(f.work);
            EXPECT_TRUE(rec.commits.empty());
            ASSERT_EQ(rec.damaged.size(), 1u);
            const DamagedRecord& d = rec.damaged[0];
            EXPECT_EQ(d.record, record);
            EXPECT_EQ(d.why, c.why);
            EXPECT_EQ(d.subject, (f.logs / "cq.all").string());
            for (const char* n : {"cq.dup", "cq_hn.csv", "cq_cn.csv", "old.lst"})
                EXPECT_NE(std::find(d.files.begin(), d.files.end(), f.logs / n), d.files.end()) << n;
            EXPECT_TRUE(rec.to_tell());
        }
        EXPECT_EQ(bytes_in(f.logs), before);
        EXPECT_EQ(read_file(victim), "precious");
        EXPECT_TRUE(fs::exists(record));
    }
}

// A resolved record waits, as what it did, until the user was told of it: a start killed after
// the put-back (even between writing that and removing the record) tells the same at the next
// and touches no file; once told and forgotten, nothing is left.
TEST(CommitRecord, AnOutcomeIsToldAgainUntilItWasTold) {
    for (const bool cut_before_the_record_went : {false, true}) {
        SCOPED_TRACE(cut_before_the_record_went ? "killed before the record went" : "killed before the box");
        Folders f;
        ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));
        if (cut_before_the_record_went)
            ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "Wavecart_commit.jnl.undone"}, [&] { recover_commits(f.work); }));
        else
            ASSERT_TRUE(killed_at({"", WriteStep::Create, "never"}, [&] {
                recover_commits(f.work);
                ::raise(SIGKILL);  // before its box
            }));
        // The cut run's bytes where it created a file: a put-back done again would remove it.
        write_file(f.logs / "cq.dup", "new cq.dup");
        const std::map<std::string, std::string> before = bytes_in(f.logs);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Recovery again = recover_commits(f.work);
            ASSERT_EQ(again.commits.size(), 1u);
            const CommitOutcome& c = again.commits[0];
            EXPECT_FALSE(c.stands());
            std::vector<fs::path> back = c.put_back;
            std::sort(back.begin(), back.end());
            EXPECT_EQ(back, (std::vector<fs::path>{f.logs / "cq_cn.csv", f.logs / "cq_hn.csv", f.logs / "old.lst"}));
            EXPECT_EQ(c.removed, std::vector<fs::path>{f.logs / "cq.dup"});
            EXPECT_TRUE(again.to_tell());
            EXPECT_EQ(bytes_in(f.logs), before);
            ASSERT_EQ(names_in(f.work).size(), 1u);
            EXPECT_EQ(fs::status(undone_name(c.record)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
            if (attempt == 1) forget_told(again);
        }
        EXPECT_TRUE(names_in(f.work).empty());
        EXPECT_TRUE(recover_commits(f.work).commits.empty());
        fs::remove(f.logs / "cq.dup");
        f.expect_earlier();
    }
}

// ---- which records wait, and which folder is a record's own ----

// A commit in `folder` cut short after its renames: the run's work copies (each with its bytes)
// written first, then the files it writes (each with its bytes).
void cut_after_renames(const fs::path& work, const fs::path& folder, const std::map<std::string, std::string>& files,
                       const std::map<std::string, std::string>& work_copies) {
    std::vector<fs::path> copies;
    for (const auto& [name, bytes] : work_copies) {
        write_file(folder / name, bytes);
        copies.push_back(folder / name);
    }
    ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, files.begin()->first.c_str(), 2}, [&] {
        CommitGroup group(work, (folder / "cq.all").string());
        group.work_copies(copies);
        for (const auto& [name, bytes] : files) {
            AtomicFile file(folder / name);
            file.write(bytes);
            group.add(std::move(file));
        }
        group.commit();
    }));
}

// A later record that stands (its put-back of cq_x.csv refused) and shares with an earlier one
// only a work copy's name, its own or the earlier's: the earlier record waits, untouched, and
// says for which file; once the later one resolves, both do, and the folder holds its earlier
// file alone.
TEST(CommitRecord, AnEarlierRecordWaitsForALaterOneSharingOnlyAWorkCopy) {
    const struct {
        const char* what;
        std::map<std::string, std::string> earlier_copies, later_copies;
        const char* shared;  // the file the earlier record waits for
    } rows[] = {
        {"the later run's work copy is the earlier run's output", {}, {{"cq.dup", "second's work copy"}}, "cq.dup"},
        {"the earlier run's work copy is the later run's output", {{"cq_x.csv", "first's work copy"}}, {}, "cq_x.csv"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir tmp;
        const fs::path logs = tmp / "logs", work = tmp / "Work";
        fs::create_directories(logs);
        fs::create_directories(work);
        write_file(logs / "cq_hn.csv", "old hn\r\n");
        cut_after_renames(work, logs, {{"cq.dup", "first dup"}, {"cq_hn.csv", "first hn"}}, row.earlier_copies);
        const fs::path earlier = newest_record(work, {});
        cut_after_renames(work, logs, {{"cq_x.csv", "second x"}}, row.later_copies);
        const fs::path later = newest_record(work, {earlier.filename().string()});
        ASSERT_FALSE(earlier.empty() || later.empty());
        {
            const test::RefusedWrites refused("cq_x.csv", WriteStep::PutBack, EACCES);
            const Recovery r = recovered(work);
            ASSERT_EQ(r.commits.size(), 2u);
            EXPECT_EQ(r.commits[0].record, later);
            EXPECT_TRUE(r.commits[0].stands());
            const CommitOutcome& c = r.commits[1];
            EXPECT_EQ(c.record, earlier);
            EXPECT_TRUE(c.put_back.empty() && c.removed.empty() && c.later_work.empty());
            ASSERT_EQ(c.not_put_back.size(), 2u);
            for (const CommitOutcome::Standing& s : c.not_put_back) {
                EXPECT_EQ(s.why, StandingWhy::LaterWaits);
                EXPECT_EQ(s.later_record, later);
                EXPECT_EQ(s.later_file, logs / row.shared);
            }
            EXPECT_EQ(read_file(logs / "cq_hn.csv"), "first hn");
            EXPECT_TRUE(fs::exists(earlier));
        }
        const Recovery r = recovered(work);
        EXPECT_TRUE(r.standing().empty());
        EXPECT_EQ(bytes_in(logs), (std::map<std::string, std::string>{{"cq_hn.csv", "old hn\r\n"}}));
        EXPECT_TRUE(names_in(work).empty());
    }
}

// A folder made again at the record's path, holding a copy of a file the cut commit created,
// that shows the recorded device and inode but another birth time (here through the folder
// seam, which the commit reads the folder through too): it is not the record's own folder.
// Alone, it is put back there and told as a folder at the record's path that is not its own;
// beside the folder itself under another path, the folder itself is put back.
TEST(CommitRecord, AFolderMadeAgainWithTheRecordedInodeIsKnownByItsBirthTime) {
    constexpr std::int64_t kBorn = 1'700'000'000'000'000'000;
    for (const bool itself_renamed : {false, true}) {
        SCOPED_TRACE(itself_renamed ? "the folder itself under another path" : "the folder made again alone");
        Folders f;
        const fs::path renamed = f.tmp / "renamed";
        struct stat sb {};
        ASSERT_EQ(::stat(f.logs.c_str(), &sb), 0);
        bool made_again = false;
        FolderNumbers recorded;
        // The folder itself shows its birth time wherever it is; the one made again at its path,
        // the recorded device and inode and another birth time.
        set_folder_stat_hook([&](const fs::path& folder, FolderNumbers& n) {
            if (made_again && folder == f.logs) n = {recorded.dev, recorded.ino, kBorn + 1};
            else if (n.ino == sb.st_ino) n.birth_ns = kBorn;
        });
        ASSERT_TRUE(killed_at({"", WriteStep::Rename, "cq_cn.csv"}, [&] { f.commit(); }));  // cq.dup, cq_hn.csv new
        CommitRecord r;
        ASSERT_TRUE(read_record(read_file(f.record()), r));
        ASSERT_EQ(r.folders.size(), 1u);
        ASSERT_EQ(r.folders[0].birth_ns, kBorn);
        recorded = {r.folders[0].dev, r.folders[0].ino, r.folders[0].birth_ns};
        if (itself_renamed) fs::rename(f.logs, renamed);
        else fs::rename(f.logs, f.tmp / "away");
        fs::create_directories(f.logs);
        write_file(f.logs / "cq.dup", "new cq.dup");
        made_again = true;
        const Recovery rec = recovered(f.work, {renamed});
        set_folder_stat_hook({});
        ASSERT_EQ(rec.commits.size(), 1u);
        const CommitOutcome& c = rec.commits[0];
        EXPECT_FALSE(c.stands());
        if (itself_renamed) {
            EXPECT_TRUE(c.copy_at_path.empty());
            ASSERT_EQ(c.moved.size(), 1u);
            EXPECT_EQ(c.moved[0].found, renamed);
            EXPECT_EQ(bytes_in(renamed), (std::map<std::string, std::string>{
                                             {"cq_hn.csv", "old hn\r\n"}, {"cq_cn.csv", "old cn\r\n"}, {"old.lst", "old list\r\n"}}));
            EXPECT_EQ(bytes_in(f.logs), (std::map<std::string, std::string>{{"cq.dup", "new cq.dup"}}));
        } else {
            EXPECT_TRUE(c.moved.empty());
            EXPECT_EQ(c.copy_at_path, std::vector<fs::path>{f.logs});
            EXPECT_EQ(c.removed, std::vector<fs::path>{f.logs / "cq.dup"});
        }
    }
}

// ---- A kept file gone or changed, told by what the output and the kept file hold ----

// The kept file of `target` in its folder (empty: none).
fs::path kept_of(const fs::path& target) {
    for (const std::string& n : names_in(target.parent_path()))
        if (is_kept_of(n, target)) return target.parent_path() / n;
    return {};
}

// The lists a kept file gone or changed may tell an output in, each with its paths.
std::map<std::string, std::vector<fs::path>> told_lists(const CommitOutcome& c) {
    std::map<std::string, std::vector<fs::path>> out{{"put back", c.put_back},       {"kept gone", c.kept_gone},
                                                     {"earlier gone", c.earlier_gone}, {"absent", c.absent},
                                                     {"cannot tell", c.cannot_tell}};
    for (const auto& l : c.later_work) out["later work"].push_back(l.target);
    for (const auto& k : c.kept_changed) out["kept changed"].push_back(k.target);
    return out;
}

// The list `c` tells `target` in ("" for none, "two lists" for more than one).
std::string told_in(const CommitOutcome& c, const fs::path& target) {
    std::string in;
    for (const auto& [list, paths] : told_lists(c))
        if (std::find(paths.begin(), paths.end(), target) != paths.end()) in = in.empty() ? list : "two lists";
    return in;
}

// A kept earlier file deleted, in a record of this version and of the version before (which
// keeps no earlier file's identity): the output is told by what it holds now and left as it is.
// Later work as long as its earlier file is not that file. In a record of the version before,
// an output still holding the cut run's file is told so; one holding other bytes is neither put
// back nor later work: that record cannot tell which it holds. What was told is told the same
// again from what the resolved record keeps, until it was told.
TEST(CommitRecord, AKeptFileDeletedIsToldByWhatItsOutputHoldsInARecordOfEitherVersion) {
    const struct {
        const char* what;
        bool version_3;
        const char* later;  // written over cq_hn.csv by rename (none: left as the cut run wrote it)
        const char* told;
    } rows[] = {
        {"later work as long as its earlier file", false, "OLD HN\r\n", "earlier gone"},
        {"the version before: left as the cut run wrote it", true, nullptr, "kept gone"},
        {"the version before: later work", true, "later hn\r\n", "cannot tell"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Folders f;
        ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "cq.dup", 2}, [&] { f.commit(); }));  // every rename done
        if (row.version_3) {
            ASSERT_NO_FATAL_FAILURE(as_version_3(f.record()));
        }
        const fs::path hn = f.logs / "cq_hn.csv";
        ASSERT_FALSE(kept_of(hn).empty());
        fs::remove(kept_of(hn));
        if (row.later) {
            write_file(f.logs / "editor.tmp", row.later);
            fs::rename(f.logs / "editor.tmp", hn);
        }
        const std::string bytes = read_file(hn);
        for (int told = 0; told < 2; ++told) {  // then again, from the outcome kept until told
            const Recovery r = recover_commits(f.work);
            ASSERT_EQ(r.commits.size(), 1u);
            const CommitOutcome& c = r.commits[0];
            EXPECT_FALSE(c.stands());
            EXPECT_EQ(told_in(c, hn), row.told);
            EXPECT_EQ(told_in(c, f.logs / "cq_cn.csv"), "put back");
            if (told == 1) forget_told(r);
        }
        EXPECT_EQ(read_file(hn), bytes);
        EXPECT_EQ(read_file(f.logs / "cq_cn.csv"), "old cn\r\n");
        EXPECT_EQ(read_file(f.logs / "old.lst"), "old list\r\n");
        f.expect_no_record();
    }
}

// A record of the version before, put back and killed after an output's kept file was renamed
// back onto it: the next recovery finds its kept file gone and the output holding bytes that are
// not the cut run's. The record cannot tell its earlier file from later work, so the output is
// left as it is and told so, not as put back nor as later work; the rest of the set comes back.
TEST(CommitRecord, AnOutputBackInPlaceInARecordOfTheVersionBeforeIsLeftAsItIs) {
    Folders f;
    ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "cq.dup", 2}, [&] { f.commit(); }));  // every rename done
    ASSERT_NO_FATAL_FAILURE(as_version_3(f.record()));
    // Killed as the put-back comes to cq_cn.csv: cq.dup removed, cq_hn.csv back in its place.
    ASSERT_TRUE(killed_at({"", WriteStep::PutBack, "cq_cn.csv"}, [&] { recover_commits(f.work); }));
    const fs::path hn = f.logs / "cq_hn.csv";
    ASSERT_EQ(read_file(hn), "old hn\r\n");
    ASSERT_TRUE(kept_of(hn).empty());
    const Recovery r = recovered(f.work);
    ASSERT_EQ(r.commits.size(), 1u);
    const CommitOutcome& c = r.commits[0];
    EXPECT_FALSE(c.stands());
    EXPECT_EQ(c.cannot_tell, std::vector<fs::path>{hn});
    EXPECT_EQ(told_in(c, hn), "cannot tell");
    EXPECT_EQ(told_in(c, f.logs / "cq_cn.csv"), "put back");
    EXPECT_EQ(told_in(c, f.logs / "old.lst"), "put back");
    f.expect_earlier(true);
}

// A kept earlier file changed after the commit (it no longer has the size and bytes the record
// notes for the earlier file) is no earlier file: it is never put back nor told as the earlier
// file, never removed, and its output stays as it is too, whatever that holds (the cut run's
// file, later work, nothing). Both are told, and told the same again until they were told; the
// rest of the set comes back and the record resolves.
TEST(CommitRecord, AKeptFileChangedSinceTheCommitIsNeitherPutBackNorLost) {
    const struct {
        const char* what;
        std::function<void(const fs::path& hn)> then;
        std::optional<std::string> bytes;  // cq_hn.csv afterwards (none: not there)
    } rows[] = {
        {"over the cut run's file", [](const fs::path&) {}, "new cq_hn.csv"},
        {"over later work", [](const fs::path& hn) { write_file(hn, "later hn\r\n"); }, "later hn\r\n"},
        {"its output deleted", [](const fs::path& hn) { fs::remove(hn); }, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Folders f;
        ASSERT_TRUE(killed_at({"", WriteStep::SyncFolder, "cq.dup", 2}, [&] { f.commit(); }));  // every rename done
        const fs::path hn = f.logs / "cq_hn.csv", kept = kept_of(hn);
        ASSERT_FALSE(kept.empty());
        write_file(kept, "old hn, edited since\r\n");
        row.then(hn);
        for (int told = 0; told < 2; ++told) {  // then again, from the outcome kept until told
            const Recovery r = recover_commits(f.work);
            ASSERT_EQ(r.commits.size(), 1u);
            const CommitOutcome& c = r.commits[0];
            EXPECT_FALSE(c.stands());
            EXPECT_EQ(told_in(c, hn), "kept changed");
            ASSERT_EQ(c.kept_changed.size(), 1u);
            EXPECT_EQ(c.kept_changed[0].kept, kept);
            EXPECT_EQ(told_in(c, f.logs / "cq_cn.csv"), "put back");
            if (told == 1) forget_told(r);
        }
        EXPECT_EQ(read_file(kept), "old hn, edited since\r\n");
        EXPECT_EQ(fs::exists(hn), row.bytes.has_value());
        if (row.bytes) {
            EXPECT_EQ(read_file(hn), *row.bytes);
        }
        EXPECT_EQ(read_file(f.logs / "cq_cn.csv"), "old cn\r\n");
        EXPECT_EQ(read_file(f.logs / "old.lst"), "old list\r\n");
        f.expect_no_record();
    }
}

}  // namespace
}  // namespace wavecart
