#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/fatal.h"
#include "core/platform/child_process.h"
#include "core/run/program_lock.h"
#include "core/run/startup.h"
#include "tests/support/files.h"
#include "tests/support/other_user.h"
#include "tests/support/refused_writes.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <map>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace wavecart;
using wavecart::test::fixture;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

namespace fs = std::filesystem;

const std::string kFreshPosition = "[Config]\r\nversion=5.44\r\n\r\n";

// A program folder, a fixed clock, an empty home folder and windows that record being shown.
struct Env {
    TempDir tmp;
    TempDir home;
    ScriptedUi ui;
    AppState st{ui};
    std::vector<std::string> shown;
    std::string saved_home;
    fs::path P;
    Env() {
        P = tmp / "prog";
        fs::create_directory(P);
        set_now(DateTime{2021, 3, 7, 10, 20, 30});
        if (const char* h = std::getenv("HOME")) saved_home = h;
        setenv("HOME", home.path().c_str(), 1);
        st.windows.show_read_master = [this] { shown.push_back("read_master"); };
        st.windows.show_frmConfig = [this] { shown.push_back("frmConfig"); };
        st.windows.show_Wavecart = [this] { shown.push_back("Wavecart"); };
    }
    ~Env() {
        set_now(std::nullopt);
        setenv("HOME", saved_home.c_str(), 1);
    }
    void put(const std::string& name, const std::string& text) { write_file(P / name, text); }
    std::string file(const std::string& name) { return read_file(P / name); }
    bool has(const std::string& name) { return fs::exists(P / name); }
    fs::path log_path() { return P / "Error_Log" / "20210307_102030.txt"; }
    std::vector<std::string> log_lines() {
        std::vector<std::string> out;
        std::istringstream in(cp932_to_utf8(read_file(log_path())));
        std::string l;
        while (std::getline(in, l)) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            out.push_back(l);
        }
        return out;
    }
    std::string first_window() { return shown.size() > 1 ? shown.back() : ""; }
};

// A configuration with every required path set.
std::string config(const std::string& version, bool qth_empty = false, const std::string& zlog = "/z/") {
    return "[Wavecart_cfg.ini]\r\nversion=" + version + "\r\nzlog_dat_dir=" + zlog + "\r\nname_mas_dir=/n/\r\nqth_mas_dir=" +
           (qth_empty ? "" : "/q/") +
           "\r\nmng_z_full_txt_dir=/m/MNG_Wavecart_full.txt\r\nhamlog_hdb_dir=/h/Hamlog.hdb\r\n"
           "hamlog_hdb_2_dir=/h/Hamlog.hdb\r\nzlo_dir=/z/\r\nall_dir=/z/\r\nlog_dir=" +
           SJ("使用しない") + "\r\nProv_mas_dat_dir=/z/\r\nNo_QSL_moji=N\r\nNo_QSL_moji_set_flag=1\r\n";
}

std::string saved_set(const std::string& version, bool restart = true, const std::string& extra = "") {
    return "[Wavecart_new.ini]\r\nversion=" + version + "\r\n" + (restart ? "restart=restart\r\n" : "") +
           "QSL_Q=J\r\n" + extra + "[Main]\r\nexe_rec=4\r\n";
}

const std::string kOldStamps =
    "[Sansyou_files]\r\nhamlog_hdb_dir_FileDateTime=2019/01/01 1:00:00\r\n"
    "mng_z_full_txt_dir_FileDateTime=2018/05/06 7:08:09\r\n";

const std::string kPositions = "[Config]\r\nversion=5.44\r\n[Position_frmDate]\r\nLeft=150\r\n";

TEST(Startup, AnEmptyFolderGetsItsFoldersDefaultsAndTheSettingsWindow) {
    Env e;
    Main(e.st, e.P);
    for (const char* dir : {"Temp_Files", "Error_Log", "Henkan_Result", "Work"}) EXPECT_TRUE(fs::is_directory(e.P / dir)) << dir;
    EXPECT_EQ(e.st.drive_path, e.P / "Work" / "");
    EXPECT_EQ(e.st.trace_log_path, e.log_path());
    const auto lines = e.log_lines();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              (std::vector<std::string>{"strPath : " + e.P.string() + "/", "Public Sub Main()", "Public Sub Check_ver()",
                                        "1: make_Wavecart_cfg_ini", "2: ini_read_new", "3: make_Wavecart_new_ini",
                                        "4: Public Sub Check_ver()"}));
    EXPECT_EQ(e.file("Wavecart_new.ini"), read_file(fixture("settings/Wavecart_new_defaults.ini")));
    EXPECT_EQ(e.file("Wavecart_posi.ini"), kFreshPosition);
    EXPECT_FALSE(e.has("Wavecart_cfg.ini"));
    EXPECT_FALSE(e.has("Wavecart_fdt.ini"));
    EXPECT_EQ(e.shown, (std::vector<std::string>{"read_master", "frmConfig"}));
    EXPECT_EQ(e.st.old_cfg_flag, 1);
    EXPECT_EQ(e.st.this_year, "2021");
    EXPECT_TRUE(e.ui.boxes.empty());
}

// The settings and position files written at start-up replace a link planted at their
// names; the file it pointed at is never created or written through it.
TEST(Startup, LinksAtTheSettingsAndPositionNamesAreReplacedNotWrittenThrough) {
    Env e;
    fs::create_symlink(e.tmp / "gone_posi.txt", e.P / "Wavecart_posi.ini");
    fs::create_symlink(e.tmp / "gone_new.txt", e.P / "Wavecart_new.ini");
    Main(e.st, e.P);
    EXPECT_FALSE(fs::exists(e.tmp / "gone_posi.txt"));
    EXPECT_FALSE(fs::exists(e.tmp / "gone_new.txt"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(e.P / "Wavecart_posi.ini")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(e.P / "Wavecart_new.ini")));
    EXPECT_EQ(e.file("Wavecart_posi.ini"), kFreshPosition);
    EXPECT_EQ(e.file("Wavecart_new.ini"), read_file(fixture("settings/Wavecart_new_defaults.ini")));
}

// The start removes the temporaries a killed run left beside the settings and position files
// and in the work folder; the temporaries of other files of the program folder (a Convert
// removes those) and names not of the writer's form stay.
TEST(Startup, TheTemporariesOfTheSettingsFilesAndTheWorkFolderGo) {
    Env e;
    fs::create_directories(e.P / "Work");
    fs::create_directories(e.P / "Henkan_Result");
    const char* const left[] = {
        "Wavecart_cfg.ini.Ab3dE5gH7jK9.part", "Wavecart_new.ini.000000000000.part",
        "Wavecart.ini.zzzzzzzzzzzz.part",     "Wavecart_fdt.ini.aaaaBBBB1234.part",
        "Wavecart_Zone_moji.ini.Q1w2E3r4T5y6.part", "Wavecart_posi.ini.abcdefABCDEF.part",
        "Work/zlog_1.txt.k9J8h7G6f5D4.part",  "Henkan_Result/Henkan_240310_083015.txt.aB3dE5gH7jK9.part",
    };
    // Names of other forms, an earlier file a cut-short commit keeps among them.
    const char* const others[] = {
        "Wavecart.ini.part", "Wavecart.ini.abcdefghijk.part", "cty_mastL.txt.Ab3dE5gH7jK9.part",
        "notes.txt",         "Work/zlog_1.txt.part",          "Henkan_Result/Henkan_240310_083015.txt.aB3dE5gH7jK9.kept",
    };
    for (const char* n : left) e.put(n, "half");
    for (const char* n : others) e.put(n, "theirs");
    Main(e.st, e.P);
    for (const char* n : left) EXPECT_FALSE(e.has(n)) << n;
    for (const char* n : others) EXPECT_EQ(e.file(n), "theirs") << n;
}

// A position file that cannot be written is told by name and reason, and the start goes on
// to its first window.
TEST(Startup, APositionFileThatCannotBeWrittenIsToldAndTheStartGoesOn) {
    Env e;
    const test::RefusedWrites refused("Wavecart_posi.ini", WriteStep::Create, EROFS);
    e.ui.answer(vbOK);
    Main(e.st, e.P);
    ASSERT_EQ(e.ui.boxes.size(), 1u);
    EXPECT_EQ(e.ui.boxes[0].text, "ファイルに書き込めません。\r\n\r\n" + (e.P / "Wavecart_posi.ini").string() +
                                      "\r\n\r\n読み取り専用のドライブです");
    EXPECT_FALSE(e.has("Wavecart_posi.ini"));
    EXPECT_EQ(e.shown, (std::vector<std::string>{"read_master", "frmConfig"}));
    EXPECT_FALSE(e.ui.ended);
}

// A program folder where the work folders or the trace log cannot be made: one box names
// the folder the program cannot write (in Japanese, without the system's words) and the
// start ends before anything else runs or is written.
TEST(Startup, AFolderThatCannotBeWrittenStopsTheStartByName) {
    struct Case {
        const char* what;
        const char* blocker;  // a file put in the way, under the temporary folder
        const char* program;  // the program folder, under the temporary folder
        const char* named;    // the folder the box names, under the temporary folder
    };
    const Case cases[] = {
        {"a file named Error_Log in the program folder", "prog/Error_Log", "prog", "prog/Error_Log/"},
        {"a program folder whose parent is a file", "file", "file/prog", "file/prog/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env e;
        write_file(e.tmp / c.blocker, "x");
        e.ui.answer(vbOK);
        EXPECT_THROW(Main(e.st, e.tmp / c.program), ProgramEnded);
        ASSERT_EQ(e.ui.boxes.size(), 1u);
        EXPECT_EQ(e.ui.boxes[0].text, "次のフォルダに書き込めないため、起動できません。\r\n\r\n" +
                                          (e.tmp / c.named).string() +
                                          "\r\n\r\nこのフォルダに書き込めるようにしてから起動して下さい。");
        EXPECT_EQ(e.ui.boxes[0].icon, vbCritical);
        EXPECT_EQ(e.ui.boxes[0].title, "Wavecart");
        EXPECT_TRUE(e.shown.empty());
        EXPECT_FALSE(e.has("Wavecart_new.ini"));
        EXPECT_FALSE(e.has("Wavecart_posi.ini"));
    }
}

// Another program started on the folder in a child process; it runs until it is killed.
class ProgramInAnotherProcess {
public:
    explicit ProgramInAnotherProcess(const fs::path& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ScriptedUi ui;
            AppState st{ui};
            try {
                Main(st, folder);
            } catch (...) {
                ::_exit(2);
            }
            const char started = 1;
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &started, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char started = 0;
        started_ = pid_ > 0 && ::read(ready[0], &started, 1) == 1 && started == 1;
        ::close(ready[0]);
    }
    ~ProgramInAnotherProcess() { kill(); }
    ProgramInAnotherProcess(const ProgramInAnotherProcess&) = delete;
    ProgramInAnotherProcess& operator=(const ProgramInAnotherProcess&) = delete;
    bool started() const { return started_; }
    // Kills it at once (SIGKILL: nothing of it runs any more, its lock file stays behind).
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

// Every folder and file under `dir`, with the bytes of each file.
std::map<std::string, std::string> tree_of(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out[fs::relative(e.path(), dir).string()] = e.is_directory() ? "<folder>" : read_file(e.path());
    return out;
}

const std::string kAlreadyRunning = "次のフォルダで Wavecart が既に動いているため、起動できません。\r\n\r\n";

// A start on a program folder where a program runs (in this process or another one) says
// so in one box and does not start: no window, and nothing of the folder touched, not the
// running program's work files and temporaries, nor its trace log (of the same second),
// nor a settings file.
TEST(ProgramLock, ASecondStartOnTheFolderIsToldAndTouchesNothing) {
    const struct {
        const char* what;
        std::function<std::shared_ptr<void>(const fs::path&)> run;
    } holders[] = {
        {"a program in another process",
         [](const fs::path& folder) {
             auto p = std::make_shared<ProgramInAnotherProcess>(folder);
             EXPECT_TRUE(p->started());
             return std::shared_ptr<void>(p);
         }},
        {"the folder's lock held in this process",
         [](const fs::path& folder) {
             auto lock = std::make_shared<ProgramLock>();
             EXPECT_EQ(lock->take(folder), ProgramLock::Outcome::Free);
             return std::shared_ptr<void>(lock);
         }},
    };
    for (const auto& h : holders) {
        SCOPED_TRACE(h.what);
        Env e;
        const auto running = h.run(e.P);
        // The running program's work files, one of them half written.
        fs::create_directories(e.P / "Work");
        write_file(e.P / "Work" / "zlog_1.txt", "running\r\n");
        write_file(e.P / "Work" / "zlog_2.txt.Ab3dE5gH7jK9.part", "half\r\n");
        const auto before = tree_of(e.P);

        e.ui.answer(vbOK);
        EXPECT_THROW(Main(e.st, e.P), ProgramEnded);
        ASSERT_EQ(e.ui.boxes.size(), 1u);
        EXPECT_EQ(e.ui.boxes[0].text, kAlreadyRunning + e.P.string() + "/\r\n\r\n" +
                                          "動いている Wavecart を終了してから起動して下さい。");
        EXPECT_EQ(e.ui.boxes[0].icon, vbExclamation);
        EXPECT_EQ(e.ui.boxes[0].title, "Wavecart");
        EXPECT_TRUE(e.shown.empty());
        EXPECT_EQ(tree_of(e.P), before);
    }
}

// The lock goes with the program that held it, however it ended (killed, or its state gone
// at its end): the next start on the folder goes on, clears the work folder's temporaries,
// and the lock file stays in the folder.
TEST(ProgramLock, ALockLeftByAProgramThatEndedDoesNotBlock) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> run_and_end;
    } ends[] = {
        {"killed",
         [](const fs::path& folder) {
             ProgramInAnotherProcess p(folder);
             ASSERT_TRUE(p.started());
             p.kill();
         }},
        {"ended in this process",
         [](const fs::path& folder) {
             ScriptedUi ui;
             AppState st{ui};
             Main(st, folder);
         }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.what);
        Env e;
        end.run_and_end(e.P);
        ASSERT_TRUE(fs::exists(e.P / "Wavecart.lock"));
        write_file(e.P / "Work" / "zlog_2.txt.Ab3dE5gH7jK9.part", "half\r\n");
        Main(e.st, e.P);
        EXPECT_TRUE(e.ui.boxes.empty());
        EXPECT_EQ(e.shown, (std::vector<std::string>{"read_master", "frmConfig"}));
        EXPECT_FALSE(fs::exists(e.P / "Work" / "zlog_2.txt.Ab3dE5gH7jK9.part"));
        EXPECT_TRUE(fs::exists(e.P / "Wavecart.lock"));
    }
}

// A program the running program starts does not hold the folder's lock: it would keep the
// lock after the program ended.
TEST(ProgramLock, ProgramsItStartsDoNotHoldTheLock) {
    Env e;
    Main(e.st, e.P);
    const auto open_files = [](const std::string& listing) {
        return listing.find("Wavecart.lock") != std::string::npos;
    };
    // The running program itself holds it.
    const ChildResult own =
        run_child("/bin/ls", {"/bin/ls", "-l", "/proc/" + std::to_string(::getpid()) + "/fd"}, e.P, std::chrono::minutes(1));
    ASSERT_TRUE(own.succeeded()) << own.output;
    EXPECT_TRUE(open_files(own.output)) << own.output;
    const ChildResult child = run_child("/bin/ls", {"/bin/ls", "-l", "/proc/self/fd"}, e.P, std::chrono::minutes(1));
    ASSERT_TRUE(child.succeeded()) << child.output;
    EXPECT_FALSE(open_files(child.output)) << child.output;
}

// Makes each try to lock a lock file fail as `fault` answers for its descriptor, while the
// object lives.
class LockFaults {
public:
    explicit LockFaults(LockFaultHook fault) { set_lock_fault_hook(std::move(fault)); }
    ~LockFaults() { set_lock_fault_hook({}); }
    LockFaults(const LockFaults&) = delete;
    LockFaults& operator=(const LockFaults&) = delete;
};

// A folder whose file system gives no lock (none kept, none left, not on this descriptor)
// does not stop the start: the program runs without the lock, and its trace log says so
// and why, right after the folder it runs on.
TEST(ProgramLock, WhereNoLockCanBeHadTheStartGoesOnAndTheTraceLogSaysWhy) {
    // No locks kept by a network drive's server, none left on it, a descriptor of a kind it
    // does not lock, a file system that has no locks.
    const struct {
        int error_number;
        const char* reason;
    } cases[] = {
        {ENOLCK, "このドライブではファイルをロックできません"},
        {EBADF, "このドライブでは、読み取り用に開いたファイルをロックできません"},
        {EOPNOTSUPP, "このドライブではできない操作です"},
    };
    for (const auto& c : cases) {
        const int error_number = c.error_number;
        SCOPED_TRACE(error_number);
        Env e;
        LockFaults faults([error_number](int) { return error_number; });
        Main(e.st, e.P);
        EXPECT_TRUE(e.ui.boxes.empty());
        EXPECT_EQ(e.shown, (std::vector<std::string>{"read_master", "frmConfig"}));
        EXPECT_EQ(e.st.program_lock.error_number(), error_number);
        const auto lines = e.log_lines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "strPath : " + e.P.string() + "/");
        // The reason in the lock's own words.
        EXPECT_EQ(lines[1], std::string("Wavecart.lock をロックできないため、ロックなしで動きます（") + c.reason + "）");
        EXPECT_EQ(lines[2], "Public Sub Main()");
    }
}

// The lock file is opened for writing where it may be: a file system that locks only a file
// open for writing (NFS refuses an exclusive lock on one open for reading, EBADF) still keeps
// a second start off the folder.
TEST(ProgramLock, TheLockFileIsOpenedForWritingSoThatLocksOnlyForWritersHold) {
    Env e;
    LockFaults nfs([](int fd) { return (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? EBADF : 0; });
    Main(e.st, e.P);
    EXPECT_EQ(e.st.program_lock.error_number(), 0);
    for (const auto& line : e.log_lines()) EXPECT_EQ(line.find("Wavecart.lock"), std::string::npos) << line;
    ProgramLock second;
    EXPECT_EQ(second.take(e.P), ProgramLock::Outcome::Running);
}

// A lock file the user may not write (another user made it, read-only for the rest) is
// opened for reading only and locked all the same. The check runs in a child process as an
// ordinary user (nobody) when the tests run as root, for whom permission bits refuse nothing.
TEST(ProgramLock, ALockFileTheUserMayNotWriteIsLockedForReadingOnly) {
    Env e;
    const fs::path lock_file = e.P / "Wavecart.lock";
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    write_file(lock_file, "");
    fs::permissions(lock_file, read_only);
    // The folders may be passed through by the other user, not written.
    for (const fs::path& dir : {e.tmp.path(), e.P})
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    enum : int { kHeld = 0, kNoOtherUser = 1, kNotTaken = 2, kNotHeld = 3, kCannotReach = 4 };
    // Why the other user cannot reach the folder, from the child, which is that user.
    int why_pipe[2];
    ASSERT_EQ(::pipe(why_pipe), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(why_pipe[0]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(kNoOtherUser);
        if (const std::string why = test::unreachable_reason(e.P); !why.empty()) {
            [[maybe_unused]] const ssize_t written = ::write(why_pipe[1], why.data(), why.size());
            ::_exit(kCannotReach);
        }
        ProgramLock mine, second;
        if (mine.take(e.P) != ProgramLock::Outcome::Free) ::_exit(kNotTaken);
        ::_exit(second.take(e.P) == ProgramLock::Outcome::Running ? kHeld : kNotHeld);
    }
    ::close(why_pipe[1]);
    std::string why;
    char buffer[512];
    for (ssize_t got; (got = ::read(why_pipe[0], buffer, sizeof buffer)) > 0;) why.append(buffer, static_cast<size_t>(got));
    ::close(why_pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoOtherUser) GTEST_SKIP() << "cannot run as another user here";
    if (WEXITSTATUS(status) == kCannotReach) GTEST_SKIP() << why;
    EXPECT_EQ(WEXITSTATUS(status), kHeld);
    EXPECT_EQ(fs::status(lock_file).permissions() & fs::perms::all, read_only);
}

TEST(Startup, TheSettingsFilesAreCopiedIntoTheTraceLog) {
    Env e;
    e.put("Wavecart_cfg.ini", config("5.44"));
    e.put("Wavecart_new.ini", "");
    e.put("Wavecart.ini", "[Wavecart.ini]\nversion=5.44");
    Main(e.st, e.P);
    const auto lines = e.log_lines();
    std::vector<std::string> expected = {"strPath : " + e.P.string() + "/",
                                         "=========  Wavecart_cfg.ini  ==== 起動時 ======="};
    std::istringstream cfg(cp932_to_utf8(config("5.44")));
    for (std::string l; std::getline(cfg, l);) expected.push_back(l.substr(0, l.size() - 1));
    for (const std::string& l : {std::string(32, '='), std::string("=========  Wavecart_new.ini  ==== 起動時 ======="),
                                 std::string(32, '='), std::string("=========  Wavecart.ini  ==== 起動時 ======="),
                                 std::string("[Wavecart.ini]"), std::string("version=5.44"), std::string(32, '='),
                                 std::string("Public Sub Main()")})
        expected.push_back(l);
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
    // The empty saved set is read as no keys: its defaults, no restart mark, the settings window.
    EXPECT_EQ(e.first_window(), "frmConfig");
    EXPECT_EQ(e.st.settings.QSL_Q, "J");
}

struct MigrationCase {
    const char* name;
    std::string cfg;          // "" = no file
    std::string saved;        // "" = no file
    std::string working;      // "" = no file
    std::string fdt;          // "" = no file
    std::string window;       // the first window
    bool position_recreated;  // else the old position file stays
    long old_cfg_flag;
};

class Migration : public testing::TestWithParam<MigrationCase> {};

// The configuration with its folders moved under the program folder, where every file the
// start-up checks require is laid, so that the main path runs to the main window.
std::string with_required_files(Env& e, const std::string& cfg) {
    std::string out;
    for (size_t i = 0; i < cfg.size(); ++i) {
        out += cfg[i];
        if (cfg[i] == '=' && i + 1 < cfg.size() && cfg[i + 1] == '/') out += e.P.string();
    }
    for (const char* f : {"n/name_mas.txt", "q/qth_mas.txt", "Wavecart_Rireki.cfg", "cont_name_zlo.cfg", "dxcc_mas.txt",
                          "m/MNG_Wavecart_full.txt", "Wavecart.rmk1", "Wavecart.rmk2", "cty.dat", "z/ARDX.DAT",
                          "z/ARRL10.DAT"}) {
        fs::create_directories((e.P / f).parent_path());
        e.put(f, "x\r\n");
    }
    return out;
}

TEST_P(Migration, GivesTheFilesAndTheFirstWindow) {
    const MigrationCase& c = GetParam();
    Env e;
    if (!c.cfg.empty()) e.put("Wavecart_cfg.ini", c.window == "Wavecart" ? with_required_files(e, c.cfg) : c.cfg);
    if (!c.saved.empty()) e.put("Wavecart_new.ini", c.saved);
    if (!c.working.empty()) e.put("Wavecart.ini", c.working);
    if (!c.fdt.empty()) e.put("Wavecart_fdt.ini", c.fdt);
    e.put("Wavecart_posi.ini", kPositions);
    Main(e.st, e.P);
    EXPECT_EQ(e.shown.front(), "read_master");
    EXPECT_EQ(e.first_window(), c.window);
    EXPECT_EQ(e.file("Wavecart_posi.ini"), c.position_recreated ? kFreshPosition : kPositions);
    EXPECT_EQ(e.st.old_cfg_flag, c.old_cfg_flag);
    EXPECT_TRUE(e.ui.boxes.empty());
    EXPECT_FALSE(e.has("Wavecart_new.ini_2"));
    if (c.window == "frmConfig") {
        EXPECT_EQ(e.st.m_ini != nullptr, !c.position_recreated);
    }
}

const std::string kFdt = "[Wavecart_fdt.ini]\r\nversion=5.44\r\n[Sansyou_files QSO]\r\nhamlog_hdb_dir_FileDateTime_QSO=2020/02/02 2:02:02\r\n";

INSTANTIATE_TEST_SUITE_P(
    Startup, Migration,
    testing::Values(
        MigrationCase{"configuration_5_26", config("5.26"), saved_set("5.44"), "", kFdt, "frmConfig", true, 1},
        MigrationCase{"saved_set_3_24", config("5.44"), saved_set("3.24", true, kOldStamps), "", kFdt, "frmConfig", true, 0},
        MigrationCase{"saved_set_3_24t", config("5.44"), saved_set("3.24t", true, kOldStamps), "", kFdt, "frmConfig", true, 0},
        MigrationCase{"saved_set_3_25", config("5.44"), saved_set("3.25", true, kOldStamps), "", kFdt, "frmConfig", true, 0},
        MigrationCase{"saved_set_5_3", config("5.44"), saved_set("5.3"), "", kFdt, "frmConfig", false, 0},
        // A version past every gate, beyond any whole number: neither old nor a version the main path takes.
        MigrationCase{"saved_set_5e88", config("5.44"), saved_set("5e88", true, kOldStamps), "", kFdt, "frmConfig", false, 0},
        MigrationCase{"no_restart_mark", config("5.44"), saved_set("5.44", false), "", kFdt, "frmConfig", false, 0},
        MigrationCase{"only_qth_mas_dir_empty", config("5.44", true), saved_set("5.44"), "", kFdt, "Wavecart", false, 0},
        MigrationCase{"everything_in_place", config("5.44"), saved_set("5.37"), "", kFdt, "Wavecart", false, 0},
        MigrationCase{"a_required_path_empty", config("5.44", false, ""), saved_set("5.44"), "", kFdt, "frmConfig", false, 0},
        MigrationCase{"empty_configuration", "\r\n", saved_set("5.44"), "", kFdt, "frmConfig", true, 1}),
    [](const testing::TestParamInfo<MigrationCase>& i) { return std::string(i.param.name); });

TEST(Startup, ASavedSetOlderThan325LosesItsTimeStampLinesInBothSets) {
    for (const std::string version : {"3.24", "3.24t"}) {
        Env e;
        e.put("Wavecart_cfg.ini", config("5.44"));
        e.put("Wavecart_new.ini", saved_set(version, true, kOldStamps));
        e.put("Wavecart.ini", "[Wavecart.ini]\r\nversion=3.24\r\n" + kOldStamps + "[Other]\r\nkeep=1\r\n");
        e.put("Wavecart_fdt.ini", kFdt);
        Main(e.st, e.P);
        const std::string saved = e.file("Wavecart_new.ini");
        EXPECT_EQ(saved.find("Sansyou_files]"), std::string::npos) << version;
        EXPECT_EQ(saved.find("_FileDateTime="), std::string::npos);
        EXPECT_EQ(saved.rfind("[Wavecart_new.ini]\r\nversion=5.44\r\nrestart=restart\r\nQSL_Q=J\r\n", 0), 0u);
        EXPECT_EQ(e.file("Wavecart.ini"), "[Wavecart.ini]\r\nversion=3.24\r\n[Other]\r\nkeep=1\r\n");
        // The time-stamp file is written anew from the stamps read at start.
        EXPECT_EQ(e.file("Wavecart_fdt.ini"),
                  "[Wavecart_fdt.ini]\r\nversion=5.44\r\n[Sansyou_files QSO]\r\nhamlog_hdb_dir_FileDateTime_QSO=2020/02/02 2:02:02\r\nhamlog_hdb_dir_FileBasis_QSO=\r\n"
                  "[Sansyou_files QSL_sent]\r\nhamlog_hdb_dir_FileDateTime_QSL_sent=\r\nhamlog_hdb_dir_FileBasis_QSL_sent=\r\n"
                  "[Sansyou_files QSL_rcvd]\r\nhamlog_hdb_dir_FileDateTime_QSL_rcvd=\r\nhamlog_hdb_dir_FileBasis_QSL_rcvd=\r\n"
                  "[Sansyou_files_MNG]\r\nmng_z_full_txt_dir_FileDateTime=\r\n");
    }
    Env e;
    e.put("Wavecart_cfg.ini", config("5.44"));
    e.put("Wavecart_new.ini", saved_set("3.25", true, kOldStamps));
    e.put("Wavecart_fdt.ini", kFdt);
    Main(e.st, e.P);
    EXPECT_EQ(e.file("Wavecart_new.ini"), saved_set("3.25", true, kOldStamps));
}

TEST(CheckVer, TimeStampsMoveOutOfAnOlderSavedSet) {
    Env e;
    e.put("Wavecart_cfg.ini", config("5.44"));
    e.put("Wavecart_new.ini",
          "[Wavecart_new.ini]\r\nversion=3.17t\r\nold_version=x\r\nrestart=restart\r\n" + kOldStamps + "[Main]\r\nexe_rec=4\r\n");
    e.put("Temp_Files/bak_qso.mas1_p", "x");
    e.st.strPath = e.P / "";
    e.st.trace.open(e.P / "trace.txt");
    Check_ver(e.st);
    EXPECT_EQ(e.file("Wavecart_new.ini"),
              "[Wavecart_new.ini]\r\nversion=5.44\r\nversion=5.44\r\nrestart=restart\r\n[Main]\r\nexe_rec=4\r\n");
    EXPECT_EQ(e.file("Wavecart_fdt.ini"),
              "[Wavecart_fdt.ini]\r\nversion=5.44\r\n[Sansyou_files QSO]\r\nhamlog_hdb_dir_FileDateTime_QSO=\r\nhamlog_hdb_dir_FileBasis_QSO=\r\n"
              "[Sansyou_files QSL_sent]\r\nhamlog_hdb_dir_FileDateTime_QSL_sent=\r\nhamlog_hdb_dir_FileBasis_QSL_sent=\r\n"
              "[Sansyou_files QSL_rcvd]\r\nhamlog_hdb_dir_FileDateTime_QSL_rcvd=\r\nhamlog_hdb_dir_FileBasis_QSL_rcvd=\r\n"
              "[Sansyou_files_MNG]\r\nmng_z_full_txt_dir_FileDateTime=2018/05/06 7:08:09\r\n");
    EXPECT_FALSE(e.has("Wavecart_new.ini_2"));
    EXPECT_FALSE(e.has("Temp_Files/bak_qso.mas1_p"));
    EXPECT_EQ(cp932_to_utf8(read_file(e.P / "trace.txt")),
              "Public Sub Check_ver()\r\n5: ini_read_new\r\n9: ini_read_cfg\r\n14: ini_read_new\r\n"
              "15: Open strPath Wavecart_new.ini for Input\r\n16: Open strPath Wavecart_new.ini_2 for Output\r\n"
              "17: ini_write_fdt\r\n18: Open strPath Wavecart_new.ini_2 for Input\r\n"
              "19: Open strPath Wavecart_new.ini for Output\r\n20: kill strPath Wavecart_new.ini_2\r\n"
              "21: kill strPath Temp_Files\\*.*\r\n");
}

TEST(CheckVer, ConfigurationWithoutSavedSetMakesOneAndTheTimeStampFile) {
    Env e;
    e.put("Wavecart_cfg.ini", config("5.44"));
    e.put("Temp_Files/keep.mas", "x");
    e.st.strPath = e.P / "";
    e.st.trace.open(e.P / "trace.txt");
    Check_ver(e.st);
    const std::string t = cp932_to_utf8(read_file(e.P / "trace.txt"));
    EXPECT_EQ(t.rfind("Public Sub Check_ver()\r\n6: make_Wavecart_new_ini\r\n7: ini_read_new\r\n8: ini_write_new\r\n"
                      "9: ini_read_cfg\r\n14: ini_read_new\r\n",
                      0),
              0u);
    EXPECT_NE(e.file("Wavecart_new.ini").find("restart=restart"), std::string::npos);
    EXPECT_NE(e.file("Wavecart_fdt.ini").find("mng_z_full_txt_dir_FileDateTime=\r\n"), std::string::npos);
    EXPECT_TRUE(e.has("Temp_Files/keep.mas"));  // 5.44 clears nothing
    EXPECT_EQ(e.st.ini_state.ini_version, "5.44");
}

TEST(CheckVer, DeletingOnlyTheConfigurationResetsTheSavedSet) {
    Env e;
    e.put("Wavecart_new.ini", saved_set("5.44", true, "Option4=0\r\nCheck16=1\r\n"));
    e.st.strPath = e.P / "";
    Check_ver(e.st);
    const std::string f = e.file("Wavecart_new.ini");
    EXPECT_NE(f.find("Option4=2\r\n"), std::string::npos);
    EXPECT_NE(f.find("Check16=1\r\n"), std::string::npos);
    EXPECT_NE(f.find("exe_rec=0\r\n"), std::string::npos);
    EXPECT_FALSE(e.has("Wavecart_cfg.ini"));
}

TEST(Startup, AFaultEndsTheRunThroughTheErrorPath) {
    Env e;
    e.st.windows.show_read_master = [] { throw std::out_of_range("splash"); };
    e.ui.answer(vbOK);
    e.ui.answer(vbOK);
    EXPECT_THROW(Main(e.st, e.P), ProgramEnded);
    EXPECT_TRUE(e.shown.empty());  // nothing after the end runs
    ASSERT_EQ(e.ui.boxes.size(), 2u);
    EXPECT_EQ(e.ui.boxes[0].title, "　　エラー発生の為、　終了します！");
    EXPECT_EQ(e.ui.boxes[0].text, "エラー発生 ：　9\r\n\r\nエラー内容 ：　" + error_description_of(std::out_of_range("splash")) +
                                      "\r\n\r\n終了します。不具合レポートの時にはお手数でも\r\n\r\n" + e.log_path().string() +
                                      " をお送り下さい。\r\n\r\n");
    EXPECT_EQ(e.ui.boxes[1].title, "　　　　　　お手数をお掛けしています。");
    e.st.trace.close();
    const auto lines = e.log_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "エラー発生 ：　9");
    EXPECT_EQ(lines.back(), "エラー内容 ：　" + error_description_of(std::out_of_range("splash")));
    EXPECT_FALSE(e.has("Wavecart_new.ini"));
}

TEST(Startup, ProceduresWithTheirOwnErrorLine) {
    Env e;
    e.st.trace.open(e.P / "trace.txt");
    e.ui.answer(vbOK);
    e.ui.answer(vbOK);
    EXPECT_THROW(guarded_as(e.st, "Public Sub Check_ver()", "エラー発生  Public Sub Check_ver() ：\u3000",
                            [] { throw AppFault(kErrFileNotFound, "x"); }),
                 ProgramEnded);
    EXPECT_NE(cp932_to_utf8(read_file(e.P / "trace.txt")).find("エラー発生  Public Sub Check_ver() ：　53\r\n"),
              std::string::npos);
}

TEST(Startup, StartStampAndVersionNumbers) {
    EXPECT_EQ(start_stamp(DateTime{2020, 11, 12, 15, 30, 45}), "20201112_153045");
    EXPECT_EQ(start_stamp(DateTime{2021, 1, 2, 3, 4, 5}), "20210102_030405");
    EXPECT_EQ(GetThdllVersion() > 0, true);
}

}  // namespace
