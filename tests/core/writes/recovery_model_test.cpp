// Random sequences of what can happen to a log folder between runs, checked after every step.
// The steps: a Convert of the log (its recovery at the start, the refusal while a record
// stands for its files, then the commit of its three outputs), killed at any step of its
// recovery or its commit or not at all; a start (its recovery, killed or not); the folder
// taken away (a stick pulled), brought back under its first path or another, renamed; an
// empty folder at the first path while the folder is elsewhere (a mount point, a folder made
// again); the folder refusing writes; the user writing over an output; a record damaged.
// After each step:
// - where no record is waiting, the folder holds the files of one run (the outputs of one
//   Convert, or none before the first), where the user's later work may stand in for any;
// - the user's later work and a file of the user's own are never removed or replaced but by
//   a later Convert;
// and at the end, with the folder back, taking writes and every record resolved, nothing of
// the writer's form remains.
#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/frame/commit_record.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace wavecart {
namespace {

namespace fs = std::filesystem;
using test::names_in;
using test::read_file;
using test::write_file;

const char* const kOutputs[] = {"cq.dup", "cq_hn.csv", "cq_cn.csv"};
constexpr int kSequences = 300;
constexpr int kSteps = 14;

struct Model {
    test::TempDir tmp;
    fs::path work = tmp / "Work";
    fs::path first = tmp / "first", second = tmp / "second", away = tmp / "away";
    fs::path real;            // where the log folder is now (first, second or away)
    bool empty_at_first = false;  // an empty folder stands at the first path
    bool read_only = false;
    bool damaged = false;     // a record was damaged: the set it cut stays mixed, told
    int run = 0;
    struct UserFile {
        std::string text;
        int after_run;  // the runs up to this one came before it
    };
    std::map<std::string, UserFile> user;  // outputs the user wrote over
    std::mt19937 rng;
    std::string log;  // the steps taken, for a failure's message

    explicit Model(unsigned seed) : rng(seed) {
        fs::create_directories(work);
        fs::create_directories(first);
        real = first;
        write_file(first / "notes.txt", "the user's own notes");
        // Half the sequences start with the outputs of an earlier run, half with none.
        if (rng() % 2) {
            run = 1;
            for (const char* n : kOutputs) write_file(first / n, content(1, n));
        }
    }
    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    // A run's file: its number and name, and a length of its own.
    std::string content(int r, const std::string& name) const {
        return "run " + std::to_string(r) + " " + name + std::string(static_cast<size_t>(r * 7 % 23), '.') + "\r\n";
    }

    // Runs `body` in a child whose write steps fail as a folder refusing writes would and
    // which is killed at the `kill_at`-th step (never when 0). Gives "killed", or how the
    // child ended.
    template <class Body>
    std::string in_child(int kill_at, Body body) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int seen = 0;
            const fs::path folder = real;
            const bool refusing = read_only;
            set_write_fault_hook([&](WriteStep step, const fs::path& target) {
                if (++seen == kill_at) ::raise(SIGKILL);
                const bool inside = target.parent_path() == folder;
                return refusing && inside && step != WriteStep::SyncFolder ? EROFS : 0;
            });
            int code = 0;
            try {
                code = body();
            } catch (const CommitFailed& failed) {
                forget_told(failed.put_back());  // told
                code = 1;
            } catch (...) {
                code = 1;
            }
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return "killed";
        return WEXITSTATUS(status) == 2 ? "refused" : WEXITSTATUS(status) == 1 ? "failed" : "done";
    }

    // A Convert of the log in `folder`, as the program's Convert does: its recovery (with the
    // folder it writes in), no write while a record stands for its files, then its commit.
    void convert(const fs::path& folder) {
        const int r = ++run;
        const std::string end = in_child(pick(3) == 0 ? 0 : 1 + pick(30), [&] {
            std::vector<fs::path> outputs;
            for (const char* n : kOutputs) outputs.push_back(folder / n);
            const Recovery recovery = recover_commits(work, {folder});
            forget_told(recovery);  // told
            if (!recovery.touching(outputs).empty()) return 2;
            for (const fs::path& p : outputs) remove_temporaries_of(p);  // what a killed run left
            CommitGroup group(work, "cq.all");
            for (const char* n : kOutputs) {
                AtomicFile f(folder / n);
                f.write(content(r, n));
                group.add(std::move(f));
            }
            group.commit();
            return 0;
        });
        log += std::string(" convert(") + (folder == first ? "first," : "second,") + end + ")";
    }

    void start() {
        const std::string end = in_child(pick(2) == 0 ? 0 : 1 + pick(8), [&] {
            forget_told(recover_commits(work));  // told
            remove_temporaries_in(work);
            return 0;
        });
        log += " start(" + end + ")";
    }

    void move_to(const fs::path& to) {
        if (to == first && empty_at_first) {
            fs::remove(first);
            empty_at_first = false;
        }
        fs::rename(real, to);
        real = to;
    }

    void step() {
        switch (pick(9)) {
            case 0:
            case 1:
                if (real != away) convert(real);
                break;
            case 2: start(); break;
            case 3:
                if (real != away) {
                    move_to(away);
                    log += " away";
                }
                break;
            case 4:
                if (real == away) {
                    move_to(pick(2) ? first : second);
                    log += real == first ? " back(first)" : " back(second)";
                }
                break;
            case 5:
                if (real != away) {
                    move_to(real == first ? second : first);
                    log += real == first ? " renamed(first)" : " renamed(second)";
                }
                break;
            case 6:
                if (real != first && !empty_at_first) {
                    fs::create_directories(first);
                    empty_at_first = true;
                    log += " empty-at-first";
                }
                break;
            case 7:
                read_only = !read_only;
                log += read_only ? " read-only" : " writable";
                break;
            case 8:
                if (pick(4) == 0) damage();
                else if (real != away) user_write();
                break;
        }
    }

    // The user writes over an output that is there.
    void user_write() {
        const std::string name = kOutputs[pick(3)];
        if (!fs::exists(real / name)) return;
        const std::string text = "the user's own " + name + " " + std::to_string(pick(1000)) + "\r\n";
        write_file(real / name, text);
        user[name] = {text, run};
        log += " user(" + name + ")";
    }

    // The run whose file `name` holds `text`, or 0.
    int run_of(const std::string& name, const std::string& text) const {
        for (int i = 1; i <= run; ++i)
            if (text == content(i, name)) return i;
        return 0;
    }

    void damage() {
        for (const std::string& n : names_in(work)) {
            if (!is_record_name(n)) continue;
            std::string text = read_file(work / n);
            if (text.empty()) continue;
            text[static_cast<size_t>(pick(static_cast<int>(text.size())))] ^= 0x20;
            write_file(work / n, text);
            damaged = true;
            log += " damaged";
            return;
        }
    }

    bool records_wait() const {
        for (const std::string& n : names_in(work))
            if (is_record_name(n) && !n.ends_with(".done")) return true;
        return false;
    }

    void check() {
        SCOPED_TRACE(log);
        ASSERT_EQ(read_file(real / "notes.txt"), "the user's own notes");
        // The user's file stays, unless a later Convert wrote over it.
        for (const auto& [name, u] : user) {
            ASSERT_TRUE(fs::exists(real / name)) << name;
            const std::string text = read_file(real / name);
            ASSERT_TRUE(text == u.text || run_of(name, text) > u.after_run) << name << ": " << text;
        }
        if (empty_at_first) {
            ASSERT_TRUE(names_in(first).empty());
        }
        if (damaged || records_wait()) return;
        // One run: every output of a run is of the same run, and then all three are there (the
        // user's in place of any).
        std::optional<int> seen;
        int present = 0, of_runs = 0;
        for (const char* n : kOutputs) {
            if (!fs::exists(real / n)) continue;
            ++present;
            const std::string text = read_file(real / n);
            if (user.count(n) && text == user.at(n).text) continue;
            const int r = run_of(n, text);
            ASSERT_NE(r, 0) << n << ": " << text;
            if (seen) {
                ASSERT_EQ(*seen, r) << n;
            }
            seen = r;
            ++of_runs;
        }
        ASSERT_TRUE(of_runs == 0 || present == 3) << present;
    }

    void finish() {
        SCOPED_TRACE(log);
        read_only = false;
        if (real != first) move_to(first);
        // A start, and what a Convert of the log does at its start: its recovery (which finds a
        // record made under the folder's other path) and its sweep.
        forget_told(recover_commits(work));
        forget_told(recover_commits(work, {real}));
        remove_temporaries_in(work);
        for (const char* n : kOutputs) remove_temporaries_of(real / n);
        check();
        if (damaged) return;
        for (const std::string& n : names_in(work)) ADD_FAILURE() << "left in the work folder: " << n;
        for (const std::string& n : names_in(real))
            EXPECT_TRUE(n == "notes.txt" || n == "cq.dup" || n == "cq_hn.csv" || n == "cq_cn.csv" ||
                        // the earlier file kept beside the user's later work
                        std::any_of(user.begin(), user.end(), [&](const auto& u) { return is_kept_of(n, real / u.first); }))
                << n;
    }
};

TEST(RecoveryModel, RandomSequencesNeverMixRunsNorTouchLaterWork) {
    const unsigned base = std::getenv("WAVECART_MODEL_SEED") ? std::stoul(std::getenv("WAVECART_MODEL_SEED")) : 20261218;
    for (int s = 0; s < kSequences; ++s) {
        const unsigned seed = base + static_cast<unsigned>(s);
        SCOPED_TRACE("seed " + std::to_string(seed));
        Model m(seed);
        for (int i = 0; i < kSteps && !::testing::Test::HasFatalFailure(); ++i) {
            m.step();
            m.check();
        }
        if (::testing::Test::HasFatalFailure()) return;
        m.finish();
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace wavecart
