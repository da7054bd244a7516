// Random sequences of what can happen to a log folder between runs, checked after every step.
//
// The steps: a Convert of the log (its recovery at the start, told and forgotten, the refusal
// while a record stands for its files, its leftovers removed, its work copies written, then
// the commit of its three outputs with the work copies named), killed at any step of its
// recovery or its commit (often between the renames of its outputs) or not at all, sometimes
// with a rename refused inside the commit (its in-process put-back told); a
// start (its recovery, told and forgotten, killed inside it at least one time in five that it
// finds a record to act on: at any of its steps or at the put-back's own renames and removals);
// the stick pulled and brought back under its first path or another, or
// renamed; another folder at the first path while the stick is elsewhere (a mount point, a
// folder made again beside the old one, with files of the user's own); the folder deleted and
// made again (on ext4 often with the same inode, and, where a sequence asks for it, always
// with the old one through the folder-stat seam the commit and the recovery read alike); the
// folder copied aside while the stick is away (where
// a record of it waits: the stick pulled, copied, brought back half the time, and a Convert in
// the copy); the stick refusing writes (its folder without write bits, and the
// children without the power to pass over them: every create, rename and delete refused);
// the user writing over an output, writing a file named like a work copy, touching an output
// or copying it out and back (the same bytes, a new time), or writing the cut run's bytes
// with a shifted time (the same log converted again elsewhere); a kept earlier file deleted; a
// record damaged, planted untrusted (another user's, writable by others, with ".." in a path),
// or untrusted for a while (a Convert, cut between its renames, goes on meanwhile: two records
// on one folder) and then trusted again. Each log's outputs are its own; a copy shares its
// folder's log, so the same log converted again gives the same bytes.
//
// After every step (and inside a Convert, after its recovery, before it writes):
// - no folder holds two runs (every output of one run, all three there, the user's later work
//   standing in for any) unless a record of that folder waits (to be acted on or told), or
//   its mix was told (its record resolved in a copy elsewhere, a kept file the user deleted)
//   or is one the user made (a copy of a folder a record waited for);
// - the user's files (later work over an output, their notes, a file named like a work copy)
//   are never removed or changed but by a later Convert;
// - an earlier file a commit kept is never gone while its target does not hold it, until the
//   commit finished;
// - a finished commit is never undone: the outputs hold its run's bytes or later ones;
// - a record planted untrusted, damaged, or untrusted now is never acted on: it stands with
//   its bytes, and nothing it names changes;
// - what a recovery tells is true, and of a file in the commit's folder or a copy of it (never of
//   a folder that only stands at its path): a file put back holds its earlier bytes exactly, a
//   file removed is gone, later work beside its kept earlier file; a kept earlier file gone is
//   told over the cut run's file, over later work (neither that nor the earlier file) or over an
//   absent target, each only as it is; no kept file is told as changed since the commit (none
//   is) and no file as one a record of the version before cannot tell (every record is of this
//   version); a copy at the record's path is never the commit's own folder;
// - each child ends as it may: killed only where the model killed it, failed only where its
//   folder refused writes or the model refused a rename, and nothing on its error output (a
//   sanitizer's report).
// At the end, with the stick back, taking writes and every folder's records recovered, no
// record waits but those the recovery must not act on, those whose folder no folder here is,
// and those waiting for a later record that stays and names one of their outputs; no folder
// holds a writer's file but those it may keep (beside later work, copied in, told, left by a
// killed run where the Convert is refused, named by a record so held), and never a kept file
// of a finished commit (one a folder refusing writes kept goes once it takes writes). The test
// fails too when fewer than one start in five that found a record to act on was killed inside
// its recovery.
#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/frame/commit_record.h"
#include "tests/support/refused_writes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wavecart {
namespace {

namespace fs = std::filesystem;
using test::drop_power_over_permissions;

const char* const kOutputs[] = {"cq.dup", "cq_hn.csv", "cq_cn.csv"};
const char* const kWorkCopies[] = {"cq_h.csv", "cq_c.csv"};
// A child of a sanitized build costs several times more: GCC says so with __SANITIZE_ADDRESS__,
// clang through __has_feature, and the build's own option (WAVECART_SANITIZE) defines
// WAVECART_SANITIZED for either.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define WAVECART_MODEL_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(WAVECART_SANITIZED)
#define WAVECART_MODEL_SANITIZED 1
#endif
#if defined(WAVECART_MODEL_SANITIZED)
constexpr int kSequences = 100;
#else
constexpr int kSequences = 300;
#endif
constexpr int kSteps = 16;
constexpr uid_t kOtherUser = 65534;

// A run's output: its log's version and the file's name, of a length that repeats every third
// version (so files of one size with other bytes meet).
std::string content(int version, const std::string& name) {
    char head[32];
    std::snprintf(head, sizeof head, "version %04d ", version);
    return head + name + std::string(static_cast<size_t>(version % 3), '.') + "\r\n";
}

std::string work_copy_bytes(int version, const std::string& name) {
    return "work copy " + std::to_string(version) + " " + name + "\r\n";
}

bool is_output(const std::string& name) {
    return std::find(std::begin(kOutputs), std::end(kOutputs), name) != std::end(kOutputs);
}

// The bytes of the regular file at `p`, or nothing.
std::optional<std::string> bytes_at(const fs::path& p) {
    struct stat sb {};
    if (::lstat(p.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes a new file at `p` (a file there goes first: writing into it would write into its other
// links too, a kept earlier file among them).
void put(const fs::path& p, const std::string& bytes) {
    ::unlink(p.c_str());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.insert(it->path().filename().string());
    return out;
}

// True for the lines a recovery tells of one file: put back, removed, later work, a kept earlier
// file deleted (over the cut run's file, over later work, or with the target gone), a kept file
// changed since the commit, and a file a record of the version before cannot tell.
bool is_file_told(const std::string& kind) { return kind.size() == 1 && std::string_view("pxbgeaku").find(kind) != std::string_view::npos; }

bool is_writers_name(const std::string& name) {
    return is_temporary_name(name) || name.ends_with(".kept");
}

// The record's own name: without ".done" or ".undone".
std::string stem_of(std::string name) {
    for (const char* tail : {".done", ".undone"})
        if (name.ends_with(tail)) name.erase(name.size() - std::string_view(tail).size());
    return name;
}

FileIdentity identity_of_bytes(const std::string& bytes) {
    ContentHash h;
    h.update(bytes);
    FileIdentity id;
    id.known = true;
    id.size = h.size();
    id.hash = h.value();
    return id;
}

const char* step_name(WriteStep s) {
    switch (s) {
        case WriteStep::Create: return "create";
        case WriteStep::Write: return "write";
        case WriteStep::Sync: return "sync";
        case WriteStep::Rename: return "rename";
        case WriteStep::SyncFolder: return "flush-folder";
        case WriteStep::Link: return "link";
        case WriteStep::Copy: return "copy";
        case WriteStep::PutBack: return "put-back";
    }
    return "?";
}

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = line.find('\t', from)) != std::string::npos; from = at + 1) out.push_back(line.substr(from, at - from));
    out.push_back(line.substr(from));
    return out;
}

// ---- The child's side --------------------------------------------------------------------

// What a child tells the model, line by line: what its recovery did, how far it got, where it
// was killed. A Convert's child waits after its recovery until the model has looked.
class ChildLink {
public:
    ChildLink(int out, int in) : out_(out), in_(in) {}
    void tell(const std::string& line) const {
        const std::string s = line + "\n";
        for (size_t done = 0; done < s.size();) {
            const ssize_t n = ::write(out_, s.data() + done, s.size() - done);
            if (n <= 0 && errno != EINTR) ::_exit(90);
            if (n > 0) done += static_cast<size_t>(n);
        }
    }
    void pause() const {
        tell("R");
        char c = 0;
        while (::read(in_, &c, 1) < 0 && errno == EINTR) {
        }
    }
    std::string phase = "start";

private:
    int out_, in_;
};

void tell_recovery(const ChildLink& link, const Recovery& r) {
    for (const CommitOutcome& c : r.commits) {
        link.tell("o\t" + c.record.string());
        for (const fs::path& p : c.put_back) link.tell("p\t" + p.string());
        for (const fs::path& p : c.removed) link.tell("x\t" + p.string());
        for (const CommitOutcome::KeptBeside& b : c.later_work) link.tell("b\t" + b.target.string() + "\t" + b.kept.string());
        for (const CommitOutcome::KeptBeside& k : c.kept_changed) link.tell("k\t" + k.target.string() + "\t" + k.kept.string());
        for (const fs::path& p : c.kept_gone) link.tell("g\t" + p.string());
        for (const fs::path& p : c.earlier_gone) link.tell("e\t" + p.string());
        for (const fs::path& p : c.cannot_tell) link.tell("u\t" + p.string());
        for (const fs::path& p : c.absent) link.tell("a\t" + p.string());
        for (const CommitOutcome::Moved& m : c.moved) link.tell("m\t" + m.recorded.string() + "\t" + m.found.string());
        for (const fs::path& p : c.copy_at_path) link.tell("c\t" + p.string());
        for (const CommitOutcome::Standing& s : c.not_put_back)
            link.tell((s.why == StandingWhy::LaterWaits ? "w\t" : "s\t") + s.target.string());
    }
    for (const DamagedRecord& d : r.damaged) link.tell("d\t" + d.record.string());
}

// How a child ended, and what it told.
struct ChildEnd {
    enum Kind { Done, Refused, Failed, Killed, Broken } kind = Broken;
    std::vector<std::vector<std::string>> told;
    std::string killed_phase, killed_step;
    bool fault = false;  // the model refused a rename inside it
    int recovery_steps = -1;  // the write steps of its recovery (a start's, when it got past it)
    std::string why;     // Broken: how it ended
};

// Where a child is killed: at its `nth` write step (none when 0), of any kind, of its
// put-back's own renames and removals, or of the renames of the outputs over their names.
struct Kill {
    enum Of { Any, PutBack, OutputRename };
    int nth = 0;
    Of of = Any;
};

// The write steps a child has asked the seam about so far (in the child).
int child_steps = 0;

constexpr int kDone = 10, kRefused = 11, kFailed = 12, kThrew = 13;

// ---- The model ---------------------------------------------------------------------------

struct UserFile {
    std::string bytes;
    int after_run = 0;  // the runs up to this one came before it
};

// A folder that holds (or held) a log: the stick, another folder at its path, a copy.
struct Folder {
    fs::path at;  // where it stands now; empty once deleted
    int log = 0;  // its log (a copy has its folder's; another folder a log of its own)
    dev_t dev = 0;
    ino_t ino = 0;
    // With the seam, a folder made at a path another folder left shows that folder's device and
    // inode, to the commit and the recovery alike, wherever it goes, as a file system that gave
    // it the other's inode would.
    std::optional<std::pair<dev_t, ino_t>> shown;
    bool excused = false;  // may hold two runs with no record waiting, until it holds one with none
    std::map<std::string, UserFile> user;  // the user's own files in it
    std::set<std::string> user_wrote;      // every file the user wrote in it (a kept one comes back)
    std::set<int> runs;                    // runs whose records belong to it
    int floor = 0;                          // the newest run whose commit finished in it
    std::set<std::string> leftovers;        // the writer's files it may keep for good
    bool alive() const { return !at.empty(); }
};

struct Run {
    int version = 0;
    int folder = -1;
    std::map<std::string, std::optional<std::string>> earlier;  // the outputs as its commit found them
    bool finished = false;
    bool recorded = false;                // its record was seen
    std::set<std::string> kept_deleted;   // outputs whose kept earlier file the user deleted
    std::set<std::string> settled;        // outputs whose earlier file was seen back
};

struct RecordFile {
    int run = 0;                  // 0: planted
    bool stays = false;           // never to be acted on: planted or damaged
    bool untrusted_now = false;   // untrusted for a while
    std::string bytes;            // (stays) its bytes, which stay
    fs::path path;                // (stays) where it stands
};

// Figures over all sequences.
struct Figures {
    int starts_finding = 0;  // starts that found a record to act on
    int killed_inside = 0;   // of those, killed inside their recovery
    std::map<std::string, int> kill_points;  // where those kills landed
    int children = 0, converts = 0, refused = 0, failed = 0, killed = 0;
    std::map<std::string, int> told;  // what recoveries told, by kind
};
Figures figures;

class Model {
public:
    Model(unsigned seed, const fs::path& base) : rng_(seed) {
        std::string tmpl = (base / "wavecart-model-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
        root_ = tmpl;
        work_ = root_ / "Work";
        first_ = root_ / "first";
        second_ = root_ / "second";
        away_ = root_ / "away";
        aside_ = root_ / "aside";
        fs::create_directories(work_);
        seam_ = pick(2) == 0;
        main_ = make_folder(first_, -1);
        add_user(main_, "notes.txt", "the user's own notes\r\n");
        // Half the sequences start with the outputs of an earlier run, half with none.
        if (pick(2)) {
            versions_ = logs_[0] = 1;
            Run r;
            r.version = 1;
            r.folder = main_;
            r.finished = true;
            runs_.push_back(r);
            for (const char* n : kOutputs) put(first_ / n, content(1, n));
            folders_[main_].floor = 1;
        }
        log_ = std::string(seam_ ? "seam" : "no seam") + (base == "/dev/shm" ? ", in memory" : ", on disk") + ":";
    }
    ~Model() {
        std::error_code ec;
        for (const Folder& f : folders_)
            if (f.alive()) ::chmod(f.at.c_str(), 0755);
        fs::remove_all(root_, ec);
    }

    bool broken() const { return broken_; }

    void step() {
        if (read_only_ && pick(6) == 0) toggle_read_only();  // the stick's switch back
        const int k = pick(25);
        if (k < 6) convert();
        else if (k < 9) start();
        else if (k < 10) away();
        else if (k < 11) back();
        else if (k < 12) renamed();
        else if (k < 13) other_at_first();
        else if (k < 14) toggle_read_only();
        else if (k < 16) user_writes();
        else if (k < 17) touch_or_copy_back();
        else if (k < 18) later_run_bytes();
        else if (k < 19) user_work_copy_namesake();
        else if (k < 20) damage();
        else if (k < 21) plant();
        else if (k < 22) untrust_for_a_while();
        else if (k < 23) delete_kept();
        else if (k < 24) pick(2) ? remake() : delete_record_by_hand();
        else copy_aside();
        check("after the step");
    }

    // The stick back and taking writes, a start and every folder's recovery.
    void finish() {
        log_ += " | finish";
        read_only_ = false;
        const Folder& m = folders_[static_cast<size_t>(main_)];
        if (m.alive() && m.at == away_) {
            const int there = folder_at(first_);
            if (there < 0) move(main_, first_);
            else if (folder_at(second_) < 0) move(main_, second_);
        }
        run_start({});
        check("after the last start");
        // A folder whose Convert is refused keeps the temporaries a killed run left: only a
        // Convert that goes on removes them.
        std::set<int> unswept;
        for (size_t i = 0; i < folders_.size() && !broken_; ++i)
            if (folders_[i].alive() && folders_[i].at != away_) {
                if (run_convert(static_cast<int>(i), {}, 0, false) == ChildEnd::Refused) unswept.insert(static_cast<int>(i));
                check("after the last recovery of " + folders_[i].at.filename().string());
            }
        if (broken_) return;
        // No record waits that the recovery could act on: a record left stands for a folder
        // that no folder here is (none shows its files), or waits for a later record that
        // stays (planted or damaged) and names one of its files.
        std::set<std::string> held;  // the kept files and temporaries of records so held
        for (const std::string& n : names_in(work_)) {
            const auto it = records_.find(stem_of(n));
            if (it != records_.end() && it->second.stays) continue;
            CommitRecord rec;
            if (!n.ends_with(".undone") && bytes_at(work_ / n) && read_record(*bytes_at(work_ / n), rec)) {
                if (held_by_a_later_record(n, rec)) {
                    for (const RecordEntry& e : rec.entries)
                        for (const fs::path& p : {e.kept, e.part})
                            if (!p.empty()) held.insert(p.filename().string());
                    continue;
                }
                bool shown = false;
                for (const int fi : present()) shown = shown || shows_files_of(rec, folders_[static_cast<size_t>(fi)].at);
                if (!shown) continue;
            }
            fail("left in the work folder: " + n);
        }
        // No writer's file but those a folder may keep.
        for (const Folder& f : folders_) {
            if (!f.alive() || f.excused) continue;
            for (const std::string& n : names_in(f.at)) {
                if (!is_writers_name(n) || f.leftovers.count(n) || f.user.count(n) || held.count(n)) continue;
                if (is_temporary_name(n) && unswept.count(static_cast<int>(&f - folders_.data()))) continue;
                // A kept earlier file of a finished commit whose removal a folder refused keeps
                // its record until a recovery removes it: none is left once the folder takes
                // writes again.
                if (kept_of_finished(f, n)) fail("a kept file of a finished commit left with no record: " + n);
                else fail("left in " + f.at.filename().string() + ": " + n);
            }
        }
    }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    void fail(const std::string& what) {
        if (broken_) return;
        broken_ = true;
        ADD_FAILURE() << what << "\n  steps: " << log_ << state();
    }

    // What the folders hold now, and what the last recovery told, for a failure's message.
    std::string state() const {
        std::string out = told_now_.empty() ? "" : "\n  told:" + told_now_;
        for (const fs::path& dir : {work_, first_, second_, away_, aside_}) {
            if (!fs::exists(dir)) continue;
            out += "\n    " + dir.filename().string() + ":";
            for (const std::string& n : names_in(dir)) {
                const std::optional<std::string> b = bytes_at(dir / n);
                std::string head = b ? b->substr(0, std::min<size_t>(b->size(), 24)) : "?";
                std::replace(head.begin(), head.end(), '\r', ' ');
                std::replace(head.begin(), head.end(), '\n', ' ');
                out += " " + n + (is_record_name(n) ? "" : "=\"" + head + "\"");
            }
        }
        return out;
    }

    // A folder at `at` of the log `log`, or (-1) of a new log.
    int make_folder(const fs::path& at, int log) {
        fs::create_directories(at);
        Folder f;
        f.at = at;
        if (log < 0) {
            log = static_cast<int>(logs_.size());
            logs_.push_back(0);
        }
        f.log = log;
        struct stat sb {};
        ::stat(at.c_str(), &sb);
        f.dev = sb.st_dev;
        f.ino = sb.st_ino;
        if (const auto ghost = ghosts_.find(at); seam_ && ghost != ghosts_.end()) {
            const Folder& left = folders_[static_cast<size_t>(ghost->second.first)];
            f.shown = left.shown.value_or(std::pair{left.dev, left.ino});
        }
        folders_.push_back(f);
        return static_cast<int>(folders_.size()) - 1;
    }

    void add_user(int folder, const std::string& name, const std::string& bytes) {
        Folder& f = folders_[static_cast<size_t>(folder)];
        put(f.at / name, bytes);
        f.user[name] = {bytes, static_cast<int>(runs_.size())};
        f.user_wrote.insert(bytes);
    }

    int folder_at(const fs::path& at) const {
        for (size_t i = 0; i < folders_.size(); ++i)
            if (folders_[i].at == at) return static_cast<int>(i);
        return -1;
    }

    // The folders a Convert may work in: not away.
    std::vector<int> present() const {
        std::vector<int> out;
        for (size_t i = 0; i < folders_.size(); ++i)
            if (folders_[i].alive() && folders_[i].at != away_) out.push_back(static_cast<int>(i));
        return out;
    }

    int pick_present() {
        const std::vector<int> p = present();
        if (p.empty()) return -1;
        const Folder& m = folders_[static_cast<size_t>(main_)];
        if (m.alive() && m.at != away_ && pick(3) != 0) return main_;
        return p[static_cast<size_t>(pick(static_cast<int>(p.size())))];
    }

    // Makes `f` a folder that may hold two runs for now (told, or the user's own doing): the
    // writer's files it holds now it may keep for good.
    void excuse(Folder& f) {
        f.excused = true;
        keep_leftovers(f);
    }
    // The writer's files `f` holds now it may keep for good (told, or named by a record the
    // recovery must not act on).
    void keep_leftovers(Folder& f) {
        for (const std::string& n : names_in(f.at))
            if (is_writers_name(n)) f.leftovers.insert(n);
    }

    // ---- records ----

    // True while the record `stem` waits: to be acted on, or (".undone") to be told.
    bool waiting(const std::string& stem) const {
        return fs::exists(fs::symlink_status(work_ / stem)) || fs::exists(fs::symlink_status(work_ / (stem + ".undone")));
    }
    // True while the record `stem` waits to be acted on (not yet resolved: no ".undone").
    bool unresolved(const std::string& stem) const {
        return fs::exists(fs::symlink_status(work_ / stem)) && !fs::exists(fs::symlink_status(work_ / (stem + ".undone")));
    }

    bool record_of_folder_waits(int folder) const {
        for (const auto& [stem, rec] : records_) {
            if (rec.run == 0 || !waiting(stem)) continue;
            if (folders_[static_cast<size_t>(folder)].runs.count(rec.run)) return true;
        }
        return false;
    }

    // True when a record that stays (planted or damaged) and came after the record `name`
    // (a higher number in its name) names one of `rec`'s files, an output or a work copy alike:
    // records are undone the newest first, so `rec` waits for it.
    bool held_by_a_later_record(const std::string& name, const CommitRecord& rec) const {
        const auto number = [](const std::string& n) { return n.substr(16, 10); };  // "Wavecart_commit.<number>."
        for (const auto& [stem, later] : records_) {
            if (!later.stays || number(stem) <= number(name) || !fs::exists(fs::symlink_status(later.path))) continue;
            for (const RecordEntry& e : rec.entries)
                if (later.bytes.find(e.target.filename().string()) != std::string::npos) return true;
        }
        return false;
    }

    // Records in the work folder the recovery would act on (trusted, not yet resolved).
    bool records_to_act_on() const {
        for (const std::string& n : names_in(work_)) {
            if (!is_record_name(n) || n.ends_with(".undone")) continue;
            const auto it = records_.find(stem_of(n));
            if (it == records_.end() || (!it->second.stays && !it->second.untrusted_now)) return true;
        }
        return false;
    }

    // The records a Convert of run `r` left: they are its own.
    void learn_records(int r) {
        for (const std::string& n : names_in(work_)) {
            if (!is_record_name(n)) continue;
            const std::string stem = stem_of(n);
            if (!records_.count(stem)) {
                records_[stem].run = r;
                runs_[static_cast<size_t>(r) - 1].recorded = true;
            }
            const int of = records_[stem].run;
            if (of > 0 && n.ends_with(".done")) finished(of);
        }
    }

    void finished(int r) {
        Run& run = runs_[static_cast<size_t>(r) - 1];
        if (run.finished) return;
        run.finished = true;
        Folder& f = folders_[static_cast<size_t>(run.folder)];
        f.floor = std::max(f.floor, r);
        // The user's later work the commit replaced is gone for good: a later Convert's doing.
        for (auto it = f.user.begin(); it != f.user.end();)
            it = is_output(it->first) && it->second.after_run < r ? f.user.erase(it) : std::next(it);
        // So is an earlier file of an older cut commit (damaged, untrusted) that it replaced.
        for (size_t o = 0; o + 1 < static_cast<size_t>(r); ++o)
            if (runs_[o].folder == run.folder)
                for (const auto& [name, earlier] : runs_[o].earlier)
                    if (earlier && run.earlier.count(name) && run.earlier.at(name) == earlier) runs_[o].settled.insert(name);
    }

    // ---- children ----

    // Runs `body` in a child killed where `kill` says, with its `fault_at`-th rename of an
    // output refused (never when 0). `at_pause` runs while a Convert's child waits after its
    // recovery, with what it told so far.
    ChildEnd in_child(const std::string& what, Kill kill, int fault_at, const std::function<void(const ChildEnd&)>& at_pause,
                      const std::function<int(ChildLink&)>& body) {
        ++figures.children;
        std::set<std::string> unresolved_before;
        for (const auto& [stem, rec] : records_)
            if (rec.run > 0 && unresolved(stem)) unresolved_before.insert(stem);
        undone_before_.clear();
        for (const std::string& n : names_in(work_))
            if (n.ends_with(".undone")) undone_before_.insert(stem_of(n));
        log_ += " " + what + "(";
        fs::path refusing;  // the stick's folder, without write bits while it refuses writes
        if (read_only_ && folders_[static_cast<size_t>(main_)].alive() && folders_[static_cast<size_t>(main_)].at != away_) {
            refusing = folders_[static_cast<size_t>(main_)].at;
            ::chmod(refusing.c_str(), 0555);
        }
        // Folders made again at a path another folder left: with the seam, they show its
        // device and inode.
        std::map<fs::path, std::pair<dev_t, ino_t>> ghosts;
        seamed_.clear();
        for (const Folder& f : folders_)
            if (f.alive() && f.shown) {
                ghosts[f.at] = *f.shown;
                seamed_.insert(f.at);
            }
        const fs::path err_file = root_ / "child-stderr";
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) throw std::runtime_error("pipe");
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, 2);
            ::close(err);
            if (!drop_power_over_permissions()) {
                std::fprintf(stderr, "cannot drop the power over permissions\n");
                ::_exit(91);
            }
            ChildLink link(up[1], down[0]);
            int put_backs = 0, output_renames = 0, renames = 0;
            int& calls = child_steps;
            set_write_fault_hook([&](WriteStep step, const fs::path& target) {
                ++calls;
                const bool output_rename = step == WriteStep::Rename && is_output(target.filename().string());
                if (step == WriteStep::PutBack) ++put_backs;
                if (output_rename) ++output_renames;
                const int nth = kill.of == Kill::Any ? calls : kill.of == Kill::PutBack ? put_backs : output_renames;
                const bool at_kind = kill.of == Kill::Any || (kill.of == Kill::PutBack ? step == WriteStep::PutBack : output_rename);
                if (kill.nth > 0 && at_kind && nth == kill.nth) {
                    link.tell("K\t" + link.phase + "\t" + step_name(step) + "\t" + target.string());
                    ::raise(SIGKILL);
                }
                if (fault_at > 0 && output_rename && ++renames == fault_at) {
                    link.tell("F");
                    return EIO;
                }
                return 0;
            });
            if (!ghosts.empty())
                set_folder_stat_hook([ghosts](const fs::path& folder, FolderNumbers& n) {
                    const auto it = ghosts.find(folder);
                    if (it == ghosts.end()) return;
                    n.dev = it->second.first;
                    n.ino = it->second.second;
                });
            int code = kThrew;
            try {
                code = body(link);
            } catch (const WriteError&) {
                code = kFailed;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "threw: %s\n", e.what());
            }
            ::_exit(code);
        }
        ::close(up[1]);
        ::close(down[0]);
        ChildEnd end;
        std::string buffer;
        char chunk[4096];
        bool saw_kill = false;
        for (;;) {
            const ssize_t n = ::read(up[0], chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            buffer.append(chunk, static_cast<size_t>(n));
            for (size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
                const std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                std::vector<std::string> f = split_tabs(line);
                if (f[0] == "R") {
                    log_ += "recovered, ";
                    if (at_pause) at_pause(end);
                    const char go = 'G';
                    (void)!::write(down[1], &go, 1);
                } else if (f[0] == "K") {
                    saw_kill = true;
                    end.killed_phase = f.size() > 1 ? f[1] : "";
                    end.killed_step = (f.size() > 2 ? f[2] : "") + " " + (f.size() > 3 ? fs::path(f[3]).filename().string() : "");
                } else if (f[0] == "F") {
                    end.fault = true;
                } else if (f[0] == "r") {
                    end.recovery_steps = std::stoi(f[1]);
                } else {
                    end.told.push_back(std::move(f));
                }
            }
        }
        ::close(up[0]);
        ::close(down[1]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!refusing.empty()) ::chmod(refusing.c_str(), 0755);
        // Where the folder a commit was made in stood when its put-back began in another
        // folder (the record then says it found its folder there, or is resolved).
        for (const std::string& stem : unresolved_before) {
            if (put_back_elsewhere_at_.count(stem)) continue;
            const int origin = runs_[static_cast<size_t>(records_[stem].run) - 1].folder;
            CommitRecord rec;
            const std::optional<std::string> text = bytes_at(work_ / stem);
            const bool elsewhere = !unresolved(stem) || (text && read_record(*text, rec) &&
                                                         std::any_of(rec.folders.begin(), rec.folders.end(), [&](const RecordFolder& f) {
                                                             return !f.found.empty() && folder_at(f.found) != origin;
                                                         }));
            if (elsewhere) put_back_elsewhere_at_[stem] = folders_[static_cast<size_t>(origin)].at;
        }
        const std::string errors = bytes_at(err_file).value_or("");
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && saw_kill) {
            end.kind = ChildEnd::Killed;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == kDone) {
            end.kind = ChildEnd::Done;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == kRefused) {
            end.kind = ChildEnd::Refused;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == kFailed) {
            end.kind = ChildEnd::Failed;
        } else {
            end.why = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                          : "exit code " + std::to_string(WEXITSTATUS(status));
        }
        if (!errors.empty()) {
            end.kind = ChildEnd::Broken;
            end.why += " with on its error output:\n" + errors;
        }
        const char* how[] = {"done", "refused", "failed", "killed", "broken"};
        log_ += std::string(end.fault ? "a rename refused, " : "") + how[end.kind] +
                (end.kind == ChildEnd::Killed ? " in " + end.killed_phase + " at " + end.killed_step : "") + ")";
        if (end.kind == ChildEnd::Broken) fail("a child ended badly: " + end.why);
        if (end.kind == ChildEnd::Killed) ++figures.killed;
        return end;
    }

    // What a recovery told, checked against what the folders hold now, and taken into the
    // model (a mix told, kept files left beside later work). `from` is where in `told` to
    // begin (lines already taken at a pause).
    void take_told(const ChildEnd& end, size_t from) {
        // A file is checked by the last outcome that tells of it: the records are undone the
        // newest first, and an older one may act on a file after a newer one.
        std::map<std::string, size_t> last;
        for (size_t i = from; i < end.told.size(); ++i)
            if (end.told[i].size() > 1 && is_file_told(end.told[i][0])) last[end.told[i][1]] = i;
        told_now_.clear();
        for (size_t i = from; i < end.told.size(); ++i) {
            told_now_ += "\n    ";
            for (const std::string& f : end.told[i]) told_now_ += f + " ";
        }
        std::string stem;
        int r = 0;
        bool retold = false;
        for (size_t i = from; i < end.told.size() && !broken_; ++i) {
            const std::vector<std::string>& f = end.told[i];
            const bool last_word = f.size() > 1 && last.count(f[1]) && last.at(f[1]) == i;
            ++figures.told[f[0]];
            if (f[0] == "d") {
                const auto it = records_.find(stem_of(fs::path(f[1]).filename().string()));
                if (it != records_.end() && !it->second.stays && !it->second.untrusted_now)
                    fail("a record of the model's own told as damaged or untrusted: " + f[1]);
                continue;
            }
            if (f[0] == "o") {
                stem = stem_of(fs::path(f[1]).filename().string());
                const auto it = records_.find(stem);
                r = it == records_.end() ? 0 : it->second.run;
                if (it != records_.end() && (it->second.stays || it->second.untrusted_now))
                    fail("a record that must stand untouched was acted on: " + f[1]);
                // An outcome resolved before, told again: the folders may have changed since, and
                // what it says is taken, not checked.
                retold = undone_before_.count(stem) > 0;
                continue;
            }
            if (r == 0) continue;  // a commit of this child's own (its in-process put-back)
            const Run& run = runs_[static_cast<size_t>(r) - 1];
            const fs::path p = f[1];
            const std::string name = p.filename().string();
            const std::optional<std::string> now = bytes_at(p);
            const auto earlier = run.earlier.find(name);
            const std::optional<std::string> earlier_bytes =
                earlier != run.earlier.end() ? earlier->second : std::optional<std::string>();
            const std::string own = is_output(name) ? content(run.version, name) : work_copy_bytes(run.version, name);
            // A file told of stands in the folder the commit was made in, or in a copy of it.
            if (!retold && is_file_told(f[0]) && !of_the_commit(folder_at(p.parent_path()), r))
                fail("told of a file in a folder that is not the commit's: " + f[0] + " " + f[1]);
            if (broken_) break;
            if (retold || !last_word) {
                if (f[0] == "b" || f[0] == "k") {
                    const std::string kept = fs::path(f[2]).filename().string();
                    for (Folder& in : folders_)
                        if (in.alive() && !kept.empty() && fs::exists(in.at / kept)) in.leftovers.insert(kept);
                }
                if (f[0] == "g" || f[0] == "e" || f[0] == "a" || f[0] == "k") {
                    if (const int in = folder_at(p.parent_path()); in >= 0) excuse(folders_[static_cast<size_t>(in)]);
                }
            } else if (f[0] == "p") {
                if (run.finished) fail("a finished commit told as put back: " + f[1]);
                // It holds its earlier file, byte for byte.
                if (!earlier_bytes || now != earlier_bytes) fail("told as put back, but it does not hold its earlier file: " + f[1]);
            } else if (f[0] == "x") {
                if (run.finished) fail("a finished commit's file told as removed: " + f[1]);
                if (now) fail("told as removed, but there: " + f[1]);
            } else if (f[0] == "b") {
                if (now == own) fail("the commit's own file told as later work: " + f[1]);
                const std::optional<std::string> kept = bytes_at(f[2]);
                if (f[2].empty()) {
                    if (earlier != run.earlier.end() && earlier->second) fail("later work told without its kept earlier file: " + f[1]);
                } else if (!kept) fail("later work told with its earlier file kept beside, but it is gone: " + f[2]);
                else if (earlier != run.earlier.end() && earlier->second && kept != earlier->second)
                    fail("a kept file beside later work that does not hold the earlier file: " + f[2]);
                const int in = folder_at(p.parent_path());
                if (in >= 0) folders_[static_cast<size_t>(in)].leftovers.insert(fs::path(f[2]).filename().string());
            } else if (f[0] == "k") {
                // No step here changes a kept file: one told as changed since the commit is not.
                const std::optional<std::string> kept = bytes_at(f[2]);
                if (!kept || kept == earlier_bytes)
                    fail("told as a kept file changed since the commit, but it is " +
                         std::string(!kept ? "gone" : "the earlier file") + ": " + f[2]);
                if (const int in = folder_at(p.parent_path()); in >= 0) excuse(folders_[static_cast<size_t>(in)]);
            } else if (f[0] == "u") {
                fail("told as a file a record of the version before cannot tell, but every record here is of this "
                     "version: " + f[1]);
            } else if (f[0] == "g" || f[0] == "e" || f[0] == "a") {
                // A kept earlier file gone (deleted by the user, or never made: the run was killed
                // before it kept it, and the target written over since) is told as it is: "g"
                // over the cut run's file, "a" where the target is gone too, "e" over a file that
                // is neither the earlier file nor the cut run's (later work, left as it is).
                if (f[0] == "g" && now != own)
                    fail("told as a kept file deleted over the cut run's file, but it is not: " + f[1]);
                else if (f[0] == "a" && now) fail("told as absent, but there: " + f[1]);
                else if (f[0] == "e" && (!now || now == own || now == earlier_bytes))
                    fail("told as later work whose earlier file is gone, but it is " +
                         std::string(!now ? "absent" : now == own ? "the cut run's file" : "the earlier file") + ": " + f[1]);
                // Told: the output is not put back, and the folder may hold two runs.
                if (const int in = folder_at(p.parent_path()); in >= 0) excuse(folders_[static_cast<size_t>(in)]);
            }
            if (f[0] == "c") {
                // A copy at the record's own path, put back there: never the commit's own folder,
                // which (elsewhere) stays as it is, told.
                const int in = folder_at(p);
                Folder& origin = folders_[static_cast<size_t>(run.folder)];
                if (in == run.folder) {
                    // Only where the seam showed the folder with another's device and inode.
                    if (!seamed_.count(p)) fail("the commit's own folder told as a copy at its path: " + f[1]);
                } else if (!of_the_commit(in, r)) {
                    fail("told as a copy at the record's path, but no copy of its folder is there: " + f[1]);
                } else if (origin.alive()) {
                    excuse(origin);
                }
            }
            if (f[0] == "m") {
                // Resolved in another folder than the one the commit was made in (a copy): the
                // first, not at the recorded path when the put-back began in the other (away,
                // elsewhere), stays as it is, told.
                Folder& origin = folders_[static_cast<size_t>(run.folder)];
                const int in = folder_at(fs::path(f[2]));
                const auto then = put_back_elsewhere_at_.find(stem);
                const fs::path origin_was = then != put_back_elsewhere_at_.end() ? then->second : origin.at;
                if (in != run.folder && origin.alive() && origin_was != fs::path(f[1])) excuse(origin);
            }
        }
    }

    // True when the folder `fi` (-1: none) is where run `r`'s commit was made, or a copy of it:
    // made before the commit, or after it (sharing its log, the same conversion there gives the
    // commit's bytes). A folder that only stands at its path, or holds files of its names, is
    // not the commit's, and what a put-back there says is no outcome of it.
    bool of_the_commit(int fi, int r) const {
        if (fi < 0) return false;
        const Folder& f = folders_[static_cast<size_t>(fi)];
        return f.runs.count(r) > 0 || f.log == folders_[static_cast<size_t>(runs_[static_cast<size_t>(r) - 1].folder)].log;
    }

    // True when `name` in `f` is the kept earlier file of a finished commit.
    bool kept_of_finished(const Folder& f, const std::string& name) const {
        for (const int r : f.runs) {
            const Run& run = runs_[static_cast<size_t>(r) - 1];
            if (!run.finished || any_waiting_of(r)) continue;
            for (const auto& [o, earlier] : run.earlier)
                if (is_kept_of(name, f.at / o) && earlier && bytes_at(f.at / name) == earlier) return true;
        }
        return false;
    }

    // True when a kept file of output `name` in `f` holds `bytes`.
    static bool kept_holds(const Folder& f, const std::string& name, const std::string& bytes) {
        for (const std::string& n : names_in(f.at))
            if (is_kept_of(n, f.at / name) && bytes_at(f.at / n) == bytes) return true;
        return false;
    }

    // ---- checks ----

    // True when the folder at `at` holds a file of the record: a kept file or a temporary of its
    // names, or a target that is its own new file (its size and hash, compared here rather than
    // by the code under test).
    static bool shows_files_of(const CommitRecord& rec, const fs::path& at) {
        for (const RecordEntry& e : rec.entries) {
            for (const fs::path& p : {e.kept, e.part})
                if (!p.empty() && fs::exists(fs::symlink_status(at / p.filename()))) return true;
            if (e.kind == RecordEntry::Replaced || e.kind == RecordEntry::Created)
                if (const std::optional<std::string> b = bytes_at(at / e.target.filename()))
                    if (e.written.known && e.written.size == b->size() && e.written.hash == identity_of_bytes(*b).hash)
                        return true;
        }
        return false;
    }

    // The version whose output `name` holds `bytes`, or 0.
    int version_of(const std::string& name, const std::string& bytes) const {
        for (int v = 1; v <= versions_; ++v)
            if (bytes == content(v, name)) return v;
        return 0;
    }

    // Why the folder holds two runs, or empty.
    std::string mix_in(const Folder& f) const {
        std::set<int> versions;
        int there = 0, of_runs = 0;
        for (const char* n : kOutputs) {
            const std::optional<std::string> b = bytes_at(f.at / n);
            if (!b) continue;
            ++there;
            if (f.user_wrote.count(*b)) continue;
            const int v = version_of(n, *b);
            if (v == 0) return std::string(n) + " holds bytes of nobody's: " + *b;
            versions.insert(v);
            ++of_runs;
        }
        if (versions.size() > 1) return "outputs of " + std::to_string(versions.size()) + " versions";
        if (of_runs > 0 && there != 3) return std::to_string(there) + " of the 3 outputs there";
        return {};
    }

    void check(const std::string& where) {
        if (broken_) return;
        const std::string at = " (" + where + ")";
        for (Folder& f : folders_) {
            if (!f.alive() || broken_) continue;
            const std::string fn = f.at.filename().string() + "/";
            // The user's files.
            for (const auto& [name, u] : f.user) {
                const std::optional<std::string> b = bytes_at(f.at / name);
                if (b == u.bytes) continue;
                // Replaced by a later Convert whose commit keeps it.
                const bool kept_aside = is_output(name) && b && version_of(name, *b) > 0 && kept_holds(f, name, u.bytes);
                if (!kept_aside) fail("the user's " + fn + name + " is " + (b ? "changed: " + *b : "gone") + at);
            }
            // One run, where no record of the folder waits. An excused folder stays so while a
            // record of it waits: its put-back brings back the two runs it held before.
            const std::string mix = mix_in(f);
            const bool waits = record_of_folder_waits(static_cast<int>(&f - folders_.data()));
            if (mix.empty() && !waits) f.excused = false;
            else if (!mix.empty() && !f.excused && !waits)
                fail("two runs in " + fn + " with no record waiting: " + mix + at);
            // A finished commit stays.
            if (f.floor > 0)
                for (const char* n : kOutputs) {
                    const std::optional<std::string> b = bytes_at(f.at / n);
                    if (!b) continue;
                    if (f.user_wrote.count(*b)) continue;
                    const int v = version_of(n, *b);
                    bool later = false;
                    for (size_t r = static_cast<size_t>(f.floor); r <= runs_.size(); ++r)
                        if (runs_[r - 1].version == v) later = true;
                    if (!later) fail("the finished commit of run " + std::to_string(f.floor) + " undone: " + fn + n + at);
                }
        }
        // Every kept earlier file is there until its commit finished or its target holds it
        // again.
        for (size_t i = 0; i < runs_.size() && !broken_; ++i) {
            Run& run = runs_[i];
            if (!run.recorded || run.finished) continue;
            const Folder& f = folders_[static_cast<size_t>(run.folder)];
            if (!f.alive()) continue;
            std::string stem;
            for (const auto& [s, rec] : records_)
                if (rec.run == static_cast<int>(i) + 1) stem = s;
            for (const auto& [name, earlier] : run.earlier) {
                if (!earlier || run.settled.count(name) || run.kept_deleted.count(name)) continue;
                const bool kept = kept_holds(f, name, *earlier);
                // Back in its place and the record resolved: the user's from here on.
                if (bytes_at(f.at / name) == earlier) {
                    if (!unresolved(stem)) run.settled.insert(name);
                    continue;
                }
                if (kept) continue;
                // The earlier file was an older cut commit's own new file, which that commit's
                // put-back undoes.
                bool undone_since = false;
                for (size_t o = 0; o < i; ++o)
                    if (runs_[o].folder == run.folder && runs_[o].recorded && !runs_[o].finished &&
                        *earlier == content(runs_[o].version, name))
                        undone_since = true;
                if (undone_since) run.settled.insert(name);
                else fail("the earlier " + name + " of run " + std::to_string(i + 1) + " is gone from " + f.at.filename().string() + at);
            }
        }
        // The records that must stand untouched.
        for (const auto& [stem, rec] : records_) {
            if (!rec.stays) continue;
            if (bytes_at(rec.path) != rec.bytes) fail("a record that must stand untouched was changed or removed: " + stem + at);
            for (const char* tail : {".done", ".undone"})
                if (fs::exists(fs::symlink_status(work_ / (stem + tail))))
                    fail("a record that must stand untouched was acted on: " + stem + tail + at);
        }
    }

    // ---- steps ----

    void run_start(Kill kill) {
        const bool finding = records_to_act_on();
        const ChildEnd end = in_child("start", kill, 0, nullptr, [&](ChildLink& link) {
            link.phase = "recover";
            const Recovery r = recover_commits(work_);
            link.tell("r\t" + std::to_string(child_steps));
            tell_recovery(link, r);
            link.phase = "tell";
            forget_told(r);
            remove_temporaries_in(work_);
            return kDone;
        });
        if (broken_) return;
        if (end.kind != ChildEnd::Done && end.kind != ChildEnd::Killed) fail("a start did not end as it may");
        // A start that found a record to act on: killed inside its recovery, or it took steps.
        const bool killed_inside = end.kind == ChildEnd::Killed && end.killed_phase == "recover";
        if (finding && (killed_inside || end.recovery_steps > 0)) {
            ++figures.starts_finding;
            if (killed_inside) {
                ++figures.killed_inside;
                ++figures.kill_points[end.killed_step.substr(0, end.killed_step.find(' '))];
            } else {
                start_steps_ = end.recovery_steps;
            }
        }
        take_told(end, 0);
    }

    void start() {
        // Where a record waits, killed inside its recovery nine times in ten: at any of as many
        // steps as the last such recovery took, or at one of the put-back's own first steps.
        Kill kill;
        if (records_to_act_on()) {
            if (pick(10) != 0) kill = pick(2) ? Kill{1 + pick(std::max(2, start_steps_))} : Kill{1 + pick(2), Kill::PutBack};
        } else if (pick(2)) {
            kill.nth = 1 + pick(6);
        }
        run_start(kill);
    }

    // A Convert in folder `fi`; with `commit` false only its recovery (the end of a sequence).
    ChildEnd::Kind run_convert(int fi, Kill kill, int fault_at, bool commit) {
        const fs::path folder = folders_[static_cast<size_t>(fi)].at;
        const int r = commit ? static_cast<int>(runs_.size()) + 1 : 0;
        if (commit) {
            Run run;
            run.version = logs_[static_cast<size_t>(folders_[static_cast<size_t>(fi)].log)];
            run.folder = fi;
            runs_.push_back(run);
            folders_[static_cast<size_t>(fi)].runs.insert(r);
            ++figures.converts;
        }
        size_t taken = 0;
        const auto at_pause = [&](const ChildEnd& so_far) {
            take_told(so_far, 0);
            taken = so_far.told.size();
            // The outputs as the commit will find them.
            if (commit)
                for (const char* n : kOutputs) runs_[static_cast<size_t>(r) - 1].earlier[n] = bytes_at(folder / n);
            check("inside a Convert, after its recovery");
        };
        const int version = commit ? runs_[static_cast<size_t>(r) - 1].version : 0;
        const std::string what = commit ? "convert " + folder.filename().string() + " v" + std::to_string(version)
                                        : "recovery " + folder.filename().string();
        const ChildEnd end = in_child(what, kill, fault_at, at_pause, [&](ChildLink& link) {
            link.phase = "recover";
            std::vector<fs::path> outputs;
            for (const char* n : kOutputs) outputs.push_back(folder / n);
            const Recovery recovery = recover_commits(work_, {folder});
            tell_recovery(link, recovery);
            link.phase = "tell";
            forget_told(recovery);
            if (!recovery.touching(outputs).empty()) return kRefused;
            link.pause();
            // The temporaries a killed run left, of the outputs and of the work copies.
            link.phase = "convert";
            for (const fs::path& p : outputs) remove_temporaries_of(p);
            for (const char* n : kWorkCopies) remove_temporaries_of(folder / n);
            if (!commit) return kDone;
            for (const char* n : kWorkCopies) ::unlink((folder / n).c_str());
            link.tell("L");
            CommitGroup group(work_, (folder / "cq.all").string());
            std::vector<fs::path> copies;
            for (const char* n : kWorkCopies) {
                write_file_atomic(folder / n, work_copy_bytes(version, n), Flush::RunWork);
                copies.push_back(folder / n);
            }
            group.work_copies(copies);
            for (const char* n : kOutputs) {
                AtomicFile f(folder / n);
                f.write(content(version, n));
                group.add(std::move(f));
            }
            link.phase = "commit";
            try {
                group.commit();
            } catch (const CommitFailed& e) {
                Recovery in_process;
                in_process.commits.push_back(e.put_back());
                tell_recovery(link, in_process);
                forget_told(e.put_back());
                throw;
            }
            link.tell("C");
            for (const fs::path& p : copies) ::unlink(p.c_str());
            return kDone;
        });
        if (broken_) return end.kind;
        for (const std::vector<std::string>& f : end.told)
            if (f[0] == "L") {
                Folder& in = folders_[static_cast<size_t>(fi)];
                for (const char* n : kWorkCopies) in.user.erase(n);
            }
        if (end.kind == ChildEnd::Refused) {
            ++figures.refused;
            if (!records_to_act_on() && !any_record_waits()) fail("a Convert refused with no record standing");
        }
        if (end.kind == ChildEnd::Failed) {
            ++figures.failed;
            if (!(read_only_ && fi == main_) && !end.fault) fail("a Convert failed while its folder takes writes");
        }
        if (end.kind == ChildEnd::Done && read_only_ && fi == main_ && commit) fail("a Convert wrote in a folder that refuses writes");
        if (commit) learn_records(r);
        take_told(end, taken);
        if (commit) {
            bool committed = false;
            for (const std::vector<std::string>& f : end.told) committed = committed || f[0] == "C";
            if (committed) finished(r);
            else if (!any_waiting_of(r)) {
                // Killed after its record went: it finished when its three outputs are its own.
                bool all = true;
                for (const char* n : kOutputs) all = all && bytes_at(folder / n) == content(version, n);
                if (all && runs_[static_cast<size_t>(r) - 1].recorded) finished(r);
            }
        }
        return end.kind;
    }

    bool any_record_waits() const {
        for (const std::string& n : names_in(work_))
            if (is_record_name(n) && !n.ends_with(".done")) return true;
        return false;
    }
    bool any_waiting_of(int r) const {
        for (const auto& [stem, rec] : records_)
            if (rec.run == r && (waiting(stem) || fs::exists(work_ / (stem + ".done")))) return true;
        return false;
    }

    // The log of folder `fi` changed (`changed`, or never converted): a new version, whose
    // outputs no other version has.
    void change_log(int fi, bool changed) {
        int& v = logs_[static_cast<size_t>(folders_[static_cast<size_t>(fi)].log)];
        if (changed || v == 0) v = ++versions_;
    }

    void convert() {
        const int fi = pick_present();
        if (fi < 0) return;
        change_log(fi, pick(2) == 0);
        const Kill kill = convert_kill();
        const int fault_at = pick(8) == 0 ? 1 + pick(3) : 0;
        run_convert(fi, kill, fault_at, true);
    }

    // Where a Convert is killed: nowhere, at any step, or (a cut the most telling) between the
    // renames of its outputs.
    Kill convert_kill() {
        if (pick(4) == 0) return {1 + pick(3), Kill::OutputRename};
        return {pick(3) == 0 ? 0 : 1 + pick(36)};
    }

    void move(int fi, const fs::path& to) {
        Folder& f = folders_[static_cast<size_t>(fi)];
        if (fi == main_ && f.at != away_) ghosts_[f.at] = {fi, {f.dev, f.ino}};
        fs::rename(f.at, to);
        f.at = to;
    }

    // Removes the folder (the user deletes it, with all it holds).
    void delete_folder(int fi) {
        Folder& f = folders_[static_cast<size_t>(fi)];
        if (fi == main_) ghosts_[f.at] = {fi, {f.dev, f.ino}};
        ::chmod(f.at.c_str(), 0755);
        fs::remove_all(f.at);
        f.at.clear();
    }

    void away() {
        Folder& m = folders_[static_cast<size_t>(main_)];
        if (!m.alive() || m.at == away_) return;
        move(main_, away_);
        log_ += " away";
    }

    void back() {
        Folder& m = folders_[static_cast<size_t>(main_)];
        if (!m.alive() || m.at != away_) return;
        const fs::path to = pick(2) ? first_ : second_;
        if (const int there = folder_at(to); there >= 0) {
            delete_folder(there);  // the mount point or the folder made there goes
            log_ += " deleted(" + to.filename().string() + ")";
        }
        move(main_, to);
        log_ += " back(" + to.filename().string() + ")";
    }

    void renamed() {
        Folder& m = folders_[static_cast<size_t>(main_)];
        if (!m.alive() || m.at == away_) return;
        const fs::path to = m.at == first_ ? second_ : first_;
        if (folder_at(to) >= 0) return;
        move(main_, to);
        log_ += " renamed(" + to.filename().string() + ")";
    }

    // Another folder at the first path while the stick is elsewhere: a mount point, or a folder
    // made there again with files of the user's own (one named like an output, one like a work
    // copy).
    void other_at_first() {
        if (folder_at(first_) >= 0) return;
        const int fi = make_folder(first_, -1);
        std::string what = "empty";
        if (pick(2)) {
            add_user(fi, "notes.txt", "notes of another folder\r\n");
            if (pick(2)) add_user(fi, "cq_h.csv", "the user's own cq_h.csv " + std::to_string(pick(1000)) + "\r\n");
            if (pick(2)) add_user(fi, "cq_hn.csv", "the user's own cq_hn.csv " + std::to_string(pick(1000)) + "\r\n");
            what = "with the user's files";
        }
        log_ += " another-at-first(" + what + ")";
    }

    void toggle_read_only() {
        read_only_ = !read_only_;
        log_ += read_only_ ? " read-only" : " writable";
    }

    // The user writes over an output that is there.
    void user_writes() {
        const int fi = pick_present();
        if (fi < 0) return;
        Folder& f = folders_[static_cast<size_t>(fi)];
        const std::string name = kOutputs[pick(3)];
        if (!fs::exists(f.at / name)) return;
        overwritten(fi, name);
        add_user(fi, name, "the user's own " + name + " " + std::to_string(pick(100000)) + "\r\n");
        log_ += " user(" + f.at.filename().string() + "/" + name + ")";
    }

    // The user writes over output `name` of folder `fi`: an earlier file of a cut commit that
    // stood only there is the user's to lose.
    void overwritten(int fi, const std::string& name) {
        const Folder& f = folders_[static_cast<size_t>(fi)];
        const std::optional<std::string> b = bytes_at(f.at / name);
        for (Run& run : runs_) {
            const auto e = run.earlier.find(name);
            if (run.folder == fi && e != run.earlier.end() && e->second && e->second == b && !kept_holds(f, name, *b))
                run.settled.insert(name);
        }
    }

    // A file of the user's own named like a work copy of the run.
    void user_work_copy_namesake() {
        const int fi = pick_present();
        if (fi < 0) return;
        const std::string name = kWorkCopies[pick(2)];
        add_user(fi, name, "the user's own " + name + " " + std::to_string(pick(100000)) + "\r\n");
        log_ += " user(" + folders_[static_cast<size_t>(fi)].at.filename().string() + "/" + name + ")";
    }

    // An output touched (a new time), or copied out and back (the same bytes in a new file with
    // a new time).
    void touch_or_copy_back() {
        const int fi = pick_present();
        if (fi < 0) return;
        const fs::path p = folders_[static_cast<size_t>(fi)].at / kOutputs[pick(3)];
        if (!fs::exists(p)) return;
        if (pick(2)) {
            set_time(p, std::time(nullptr) + pick(3 * 86400) - 86400);
            log_ += " touch(" + p.parent_path().filename().string() + "/" + p.filename().string() + ")";
        } else {
            const fs::path out = root_ / "copied-out";
            fs::copy_file(p, out, fs::copy_options::overwrite_existing);
            fs::remove(p);
            fs::copy_file(out, p);
            fs::remove(out);
            log_ += " copy-back(" + p.parent_path().filename().string() + "/" + p.filename().string() + ")";
        }
    }

    static void set_time(const fs::path& p, std::time_t when, long nsec = 0) {
        const timespec times[2] = {{when, nsec}, {when, nsec}};
        ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }

    // The cut run's bytes written again over an output by a later run elsewhere (the same log
    // converted again), with a time shifted by whole quarter hours or by any amount.
    void later_run_bytes() {
        const int fi = pick_present();
        if (fi < 0) return;
        Folder& f = folders_[static_cast<size_t>(fi)];
        int cut = 0;
        for (const auto& [stem, rec] : records_)
            if (rec.run > f.floor && runs_[static_cast<size_t>(rec.run) - 1].folder == fi && unresolved(stem) && !rec.stays &&
                !rec.untrusted_now)
                cut = std::max(cut, rec.run);
        if (cut == 0) return;
        const std::string name = kOutputs[pick(3)];
        const fs::path p = f.at / name;
        // The user's later work there is gone, unless the cut commit keeps it.
        const auto u = f.user.find(name);
        if (u != f.user.end() && !kept_holds(f, name, u->second.bytes)) f.user.erase(u);
        overwritten(fi, name);
        put(p, content(runs_[static_cast<size_t>(cut) - 1].version, name));
        const long shift = pick(2) ? 900L * (pick(9) - 4) : pick(7200) - 3600;
        set_time(p, std::time(nullptr) + shift, pick(1000000000));
        log_ += " later-run-bytes(" + f.at.filename().string() + "/" + name + "," + std::to_string(shift) + "s)";
    }

    // A record of the model's own that waits to be acted on, with its folder present.
    std::string waiting_record(bool folder_present) {
        std::vector<std::string> stems;
        for (const auto& [stem, rec] : records_) {
            if (rec.run == 0 || rec.stays || rec.untrusted_now || !unresolved(stem)) continue;
            const Folder& f = folders_[static_cast<size_t>(runs_[static_cast<size_t>(rec.run) - 1].folder)];
            if (folder_present && (!f.alive() || f.at == away_)) continue;
            stems.push_back(stem);
        }
        return stems.empty() ? std::string() : stems[static_cast<size_t>(pick(static_cast<int>(stems.size())))];
    }

    // A byte of a waiting record changed: it stands, never acted on, for good.
    void damage() {
        const std::string stem = waiting_record(false);
        if (stem.empty()) return;
        const fs::path p = work_ / stem;
        std::string text = *bytes_at(p);
        text[static_cast<size_t>(pick(static_cast<int>(text.size())))] ^= 0x20;
        put(p, text);
        RecordFile& rec = records_[stem];
        rec.stays = true;
        rec.bytes = text;
        rec.path = p;
        Folder& f = folders_[static_cast<size_t>(runs_[static_cast<size_t>(rec.run) - 1].folder)];
        if (f.alive()) keep_leftovers(f);
        log_ += " damaged";
    }

    // A record planted where the program's records are (a shared or copied program folder),
    // naming the user's files in the stick with their identities: another user's, writable by
    // others, or with ".." in a path. It must stand untouched.
    void plant() {
        const Folder& m = folders_[static_cast<size_t>(main_)];
        if (!m.alive() || m.at == away_) return;
        const int how = pick(::geteuid() == 0 ? 3 : 2);
        const fs::path folder = how == 2 ? m.at / ".." / m.at.filename() : m.at;
        CommitRecord rec;
        rec.subject = (folder / "cq.all").string();
        rec.folders.push_back(record_folder(m.at));
        rec.folders.back().folder = folder;
        const auto entry = [&](RecordEntry::Kind kind, const std::string& name, const std::string& kept) {
            RecordEntry e;
            e.kind = kind;
            e.target = folder / name;
            if (!kept.empty()) e.kept = folder / kept;
            if (const std::optional<std::string> b = bytes_at(m.at / name)) e.written = identity_of_bytes(*b);
            rec.entries.push_back(e);
        };
        entry(RecordEntry::WorkCopy, "notes.txt", "");
        for (const char* n : kWorkCopies)
            if (m.user.count(n)) entry(RecordEntry::WorkCopy, n, "");
        const std::string name = kOutputs[pick(3)];
        if (fs::exists(m.at / name)) {
            const std::string kept = name + "." + random_tag() + ".kept";
            add_user(main_, kept, "a file planted with the record\r\n");
            entry(RecordEntry::Replaced, name, kept);
        }
        char number[16];
        std::snprintf(number, sizeof number, "%010d", 900000 + pick(1000));
        const fs::path p = work_ / ("Wavecart_commit." + std::string(number) + "." + random_tag() + ".jnl");
        const std::string text = record_text(rec);
        put(p, text);
        ::chmod(p.c_str(), how == 1 ? 0666 : how == 0 ? 0644 : 0600);
        if (how == 0 && ::chown(p.c_str(), kOtherUser, kOtherUser) != 0) ::chmod(p.c_str(), 0666);
        RecordFile& r = records_[p.filename().string()];
        r.stays = true;
        r.bytes = text;
        r.path = p;
        const char* what[] = {"another user's", "writable by others", "with .."};
        log_ += std::string(" planted(") + what[how] + ")";
    }

    // A waiting record untrusted for a while (another user's, writable by others, or unreadable),
    // a Convert of a changed log in its folder meanwhile, then the record trusted again.
    void untrust_for_a_while() {
        const std::string stem = waiting_record(true);
        if (stem.empty()) return;
        const fs::path p = work_ / stem;
        const int how = pick(::geteuid() == 0 ? 3 : 2);
        if (how == 0) ::chmod(p.c_str(), 0000);
        else if (how == 1) ::chmod(p.c_str(), 0620);
        else if (::chown(p.c_str(), kOtherUser, kOtherUser) != 0 || ::chmod(p.c_str(), 0644) != 0) return;
        records_[stem].untrusted_now = true;
        const char* what[] = {"unreadable", "writable by the group", "another user's"};
        log_ += std::string(" untrusted(") + what[how] + ")";
        const int fi = runs_[static_cast<size_t>(records_[stem].run) - 1].folder;
        check("with a record untrusted");
        if (broken_) return;
        change_log(fi, true);
        run_convert(fi, pick(2) ? Kill{2 + pick(2), Kill::OutputRename} : convert_kill(), 0, true);
        check("after a Convert with a record untrusted");
        if (broken_) return;
        ::chown(p.c_str(), ::geteuid(), ::getegid());
        ::chmod(p.c_str(), 0600);
        records_[stem].untrusted_now = false;
        log_ += " trusted-again";
    }

    // The user deletes a kept earlier file of a waiting record: that output stays the cut run's,
    // told, and the folder may hold two runs.
    void delete_kept() {
        const std::string stem = waiting_record(true);
        if (stem.empty()) return;
        CommitRecord rec;
        if (!read_record(*bytes_at(work_ / stem), rec)) return;
        const int r = records_[stem].run;
        Folder& f = folders_[static_cast<size_t>(runs_[static_cast<size_t>(r) - 1].folder)];
        std::vector<std::string> kept;
        for (const RecordEntry& e : rec.entries)
            if (!e.kept.empty() && fs::exists(f.at / e.kept.filename())) kept.push_back(e.kept.filename().string());
        if (kept.empty()) return;
        const std::string k = kept[static_cast<size_t>(pick(static_cast<int>(kept.size())))];
        const std::string held = *bytes_at(f.at / k);
        fs::remove(f.at / k);
        for (const char* n : kOutputs) {
            if (!is_kept_of(k, f.at / n)) continue;
            runs_[static_cast<size_t>(r) - 1].kept_deleted.insert(n);
            // The same earlier file of older commits there, where no other copy of it stands.
            if (bytes_at(f.at / n) != held && !kept_holds(f, n, held))
                for (Run& older : runs_)
                    if (older.folder == runs_[static_cast<size_t>(r) - 1].folder && older.earlier.count(n) &&
                        older.earlier.at(n) == held)
                        older.kept_deleted.insert(n);
            // The user's later work it held is gone with it, unless it stands in its place.
            const auto u = f.user.find(n);
            if (u != f.user.end() && u->second.bytes == held && bytes_at(f.at / n) != held) f.user.erase(u);
        }
        excuse(f);
        log_ += " kept-deleted(" + k.substr(0, k.find('.', 3)) + ")";
    }

    // The stick's folder deleted and made again at its path (ext4 often gives it the same
    // inode; the seam, where the sequence asks for it, always shows the old one), with new notes
    // and maybe files named like an output and a work copy.
    void remake() {
        const Folder& m = folders_[static_cast<size_t>(main_)];
        if (!m.alive() || m.at == away_) return;
        const fs::path at = m.at;
        delete_folder(main_);
        main_ = make_folder(at, -1);
        read_only_ = false;
        add_user(main_, "notes.txt", "notes in the folder made again\r\n");
        if (pick(2)) add_user(main_, "cq_h.csv", "the user's own cq_h.csv, made again\r\n");
        if (pick(2)) add_user(main_, "cq_cn.csv", "the user's own cq_cn.csv, made again\r\n");
        const Folder& again = folders_[static_cast<size_t>(main_)];
        const auto ghost = ghosts_.find(at);
        const bool same = ghost != ghosts_.end() && ghost->second.second.second == again.ino;
        log_ += " remade(" + at.filename().string() + (same ? ",same inode" : "") + ")";
    }

    // A record whose folder was deleted, deleted by the user (so the folder made again may be
    // converted).
    void delete_record_by_hand() {
        for (const auto& [stem, rec] : records_) {
            if (rec.run == 0 || rec.stays || !waiting(stem)) continue;
            if (folders_[static_cast<size_t>(runs_[static_cast<size_t>(rec.run) - 1].folder)].alive()) continue;
            for (const char* tail : {"", ".undone"}) fs::remove(work_ / (stem + tail));
            log_ += " record-deleted";
            return;
        }
    }

    // While the stick is away, its folder copied aside with `cp -a` (the same times): where a
    // record of the stick waits, the stick is pulled first, copied, brought back under its path
    // half the time, and a Convert works in the copy. Or the copy is deleted.
    void copy_aside() {
        if (const int c = folder_at(aside_); c >= 0) {
            if (pick(3) == 0 && !record_of_folder_waits(c)) {
                delete_folder(c);
                log_ += " copy-deleted";
            }
            return;
        }
        if (!folders_[static_cast<size_t>(main_)].alive()) return;
        const bool waits = record_of_folder_waits(main_);
        const fs::path was = folders_[static_cast<size_t>(main_)].at;
        if (waits && was != away_) away();
        if (folders_[static_cast<size_t>(main_)].at != away_) return;
        const int ci = make_folder(aside_, folders_[static_cast<size_t>(main_)].log);
        Folder& m = folders_[static_cast<size_t>(main_)];
        // A finished commit whose record still waits to remove its kept files may finish in the
        // copy, found there by them: the stick keeps its own for good.
        for (const std::string& n : names_in(work_)) {
            CommitRecord done;
            if (!n.ends_with(".done") || !read_record(bytes_at(work_ / n).value_or(""), done)) continue;
            for (const RecordEntry& e : done.entries)
                if (!e.kept.empty()) m.leftovers.insert(e.kept.filename().string());
        }
        Folder& c = folders_[static_cast<size_t>(ci)];
        for (const std::string& n : names_in(m.at)) {
            fs::copy_file(m.at / n, c.at / n);
            struct stat sb {};
            ::stat((m.at / n).c_str(), &sb);
            const timespec times[2] = {sb.st_atim, sb.st_mtim};
            ::utimensat(AT_FDCWD, (c.at / n).c_str(), times, 0);
        }
        c.user = m.user;
        c.user_wrote = m.user_wrote;
        c.leftovers = m.leftovers;
        c.runs = m.runs;
        c.floor = m.floor;
        if (waits) excuse(c);
        log_ += " copied-aside";
        if (!waits) return;
        check("after the copy");
        if (pick(2) && was != away_ && folder_at(was) < 0) {
            move(main_, was);
            log_ += " back(" + was.filename().string() + ")";
            check("with the stick back");
        }
        if (broken_) return;
        change_log(ci, pick(2) == 0);
        run_convert(ci, convert_kill(), 0, true);
    }

    std::mt19937 rng_;
    fs::path root_, work_, first_, second_, away_, aside_;
    std::vector<Folder> folders_;
    int main_ = 0;        // the stick
    std::vector<Run> runs_;
    std::map<std::string, RecordFile> records_;
    // Where the stick's folder stood before it left (moved or deleted): its device and inode.
    std::map<fs::path, std::pair<int, std::pair<dev_t, ino_t>>> ghosts_;
    // Where each record's own folder stood when its put-back began in another folder.
    std::map<std::string, fs::path> put_back_elsewhere_at_;
    std::set<fs::path> seamed_;  // the folders the seam showed with another's device and inode in the last child
    std::set<std::string> undone_before_;  // the records resolved and not yet told before the child
    bool seam_ = false;
    bool read_only_ = false;
    std::vector<int> logs_;  // each log's version now (0: never converted)
    int versions_ = 0;       // the versions of all logs so far
    int start_steps_ = 6;  // the write steps of the last start's recovery that acted on a record
    bool broken_ = false;
    std::string told_now_;  // what the last recovery told
    std::string log_;
};

// One sequence in four on the system's temporary folder (ext4 here: a folder made again there
// often gets its old inode back); the others in memory, where the flushes cost nothing.
fs::path base_for(int sequence) {
    struct stat sb {};
    if (sequence % 4 != 0 && ::stat("/dev/shm", &sb) == 0 && S_ISDIR(sb.st_mode) && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return fs::temp_directory_path();
}

// A folder without write bits refuses a child every create, rename and delete, or the model's
// read-only stick would refuse nothing.
bool children_are_refused_by_permissions() {
    char tmpl[] = "/tmp/wavecart-refused-XXXXXX";
    if (!::mkdtemp(tmpl)) return false;
    const fs::path dir = tmpl;
    put(dir / "file", "x");
    ::chmod(dir.c_str(), 0555);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool refused = drop_power_over_permissions() && ::unlink((dir / "file").c_str()) != 0 &&
                             ::rename((dir / "file").c_str(), (dir / "moved").c_str()) != 0 &&
                             ::open((dir / "new").c_str(), O_WRONLY | O_CREAT, 0600) < 0;
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(dir.c_str(), 0755);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The start value `text` gives (WAVECART_MODEL_SEED): a whole decimal number a seed can hold,
// or nothing, with `why` saying so. A value cut to fit or read up to a stray character would run
// other sequences than the ones asked for, and say nothing.
std::optional<unsigned> start_value(std::string_view text, std::string& why) {
    unsigned value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (!text.empty() && ec == std::errc() && stop == end) return value;
    why = "WAVECART_MODEL_SEED must be a whole number from 0 to " + std::to_string(std::numeric_limits<unsigned>::max()) +
          ": " + std::string(text);
    return std::nullopt;
}

TEST(RecoveryModel, TheStartValueIsReadWholeOrRefused) {
    const std::string max = std::to_string(std::numeric_limits<unsigned>::max());
    const struct {
        std::string text;
        std::optional<unsigned> value;
    } cases[] = {
        {"20261218", 20261218u},
        {"0", 0u},
        {max, std::numeric_limits<unsigned>::max()},
        {"4294967299", std::nullopt},  // past the range: cut to fit it would run other sequences
        {"7x", std::nullopt},          // read up to the stray character it would run 7
        {"", std::nullopt},
        {" 7", std::nullopt},
        {"+7", std::nullopt},
        {"-1", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(start_value(c.text, why), c.value) << '"' << c.text << '"';
        if (!c.value) {
            EXPECT_EQ(why, "WAVECART_MODEL_SEED must be a whole number from 0 to " + max + ": " + c.text);
        }
    }
}

// One sequence of the model, the `sequence`-th of its run (which says where its folders are).
void run_sequence(unsigned seed, int sequence) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Model m(seed, base_for(sequence));
    for (int i = 0; i < kSteps && !m.broken(); ++i) m.step();
    if (!m.broken()) m.finish();
}

TEST(RecoveryModel, RandomSequencesNeverMixRunsNorLoseTheUsersFiles) {
    ASSERT_TRUE(children_are_refused_by_permissions());
    unsigned base = 20261218u;
    if (const char* env = std::getenv("WAVECART_MODEL_SEED")) {
        std::string why;
        const std::optional<unsigned> given = start_value(env, why);
        ASSERT_TRUE(given) << why;
        base = *given;
    }
    figures = {};
    for (int s = 0; s < kSequences && !HasFailure(); ++s) run_sequence(base + static_cast<unsigned>(s), s);
    if (HasFailure()) return;
    std::printf("%d sequences from seed %u: %d children, %d Converts (%d refused, %d failed), %d killed\n", kSequences,
                base, figures.children, figures.converts, figures.refused, figures.failed, figures.killed);
    std::printf("told:");
    for (const auto& [kind, n] : figures.told) std::printf(" %s %d", kind.c_str(), n);
    std::printf("\n");
    std::printf("starts that found a record: %d, killed inside their recovery: %d (", figures.starts_finding,
                figures.killed_inside);
    for (const auto& [where, n] : figures.kill_points) std::printf(" %s %d", where.c_str(), n);
    std::printf(" )\n");
    // At least one start in five that finds a record is killed inside its recovery.
    EXPECT_GE(figures.killed_inside * 5, figures.starts_finding);
}

// Sequences once run where the model and the code disagreed (run as root: a record planted as
// another user's, naming only a run's work copy, which the earlier record waits for; a folder
// made again, shown through the folder-stat seam with the numbers of the one it replaced, whose
// numbers the commit read otherwise than the put-back), each with the place in its run that set
// where its folders stand.
TEST(RecoveryModel, SequencesThatOnceDisagreedAgree) {
    ASSERT_TRUE(children_are_refused_by_permissions());
    const struct {
        unsigned seed;
        int sequence;  // its place in the run from the start value it was met at
    } cases[] = {
        {5206, 206},     // from 5000
        {90011, 11},     // from 90000
        {123481, 25},    // from 123456
        {4000218, 218},  // from 4000000
        {8889106, 218},  // from 8888888
    };
    for (const auto& c : cases) run_sequence(c.seed, c.sequence);
}

}  // namespace
}  // namespace wavecart
