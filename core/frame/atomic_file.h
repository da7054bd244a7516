// The one writer of every file the program writes. The bytes go to a new file of a unique
// name in the target's folder, created exclusively and never through a link; when it is
// complete its data is flushed to the disk, it is renamed over the target and the folder is
// flushed, so that a failed run or a power cut leaves the old file or the new one, never a
// part of one. A failure is a WriteError naming the target, with the system's error number
// of the step that failed.
//
// The temporary's name is the target's name, a dot, twelve letters or digits and ".part"
// (the target's name cut short when the whole would not fit a file name), so that the
// temporaries a killed run left can be told from anybody else's files and removed.
//
// A file that exists keeps its permission bits when it is replaced, and one that its owner
// made read-only is refused (EACCES), never replaced.
//
// A file handed over (moved into another object, or released from its buffer) refuses every
// later step with a std::logic_error: a step that could only do nothing is a fault, never a
// silent success.
#pragma once
#include "core/frame/errors.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

// What a power cut may leave of a file. A lasting file (settings, masters, outputs, anything
// kept from one run to the next) is flushed to the disk before its rename and its folder
// after, so the old file or the new one is there. A work file of one step (a Convert, a
// table build), which that step writes before it reads it back and which the next run
// writes anew, is not flushed: after a power cut the step is simply run again, and the
// flush would only send each such file to the disk on its way to being replaced.
enum class Flush { Lasting, RunWork };

class AtomicFile {
public:
    // Creates the temporary file beside `path`; throws a WriteError when it cannot.
    explicit AtomicFile(std::filesystem::path path, Flush flush = Flush::Lasting);
    ~AtomicFile();  // removes the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;

    // Small pieces are gathered and written in blocks. Throws a WriteError when the system
    // refuses the bytes (the temporary file is then gone).
    void write(std::string_view bytes);
    // Writes what is left, flushes it to the disk (a lasting file) and renames over the real
    // name; throws a WriteError when a step fails (the real name then keeps its old file).
    void commit();
    // The first half of commit: writes what is left, flushes it to the disk (a lasting file)
    // and closes the temporary, which then holds the whole new file under temporary().
    void finish();
    // The second half: renames the finished temporary over the real name.
    void replace();
    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& temporary() const { return tmp_; }

private:
    friend class CommitGroup;
    void write_out(std::string_view bytes);
    [[noreturn]] void fail(int error_number, FileAction action = FileAction::Write);
    void drop();  // closes and removes the temporary
    void refuse_if_handed_over() const;
    // The rename of replace() without the folder's flush (a group flushes each folder once).
    void rename_over();

    std::filesystem::path path_;
    std::filesystem::path tmp_;
    Flush flush_;
    int fd_ = -1;
    bool finished_ = false;  // closed and complete, waiting for replace()
    int slot_ = -1;          // its place among the open temporaries (see remove_open_temporaries)
    bool handed_over_ = false;  // moved into another object: every step is refused
    std::string gathered_;
};

// An AtomicFile written through a buffer: the caller appends to `buffer()` and calls
// `flush_if_full()` now and then, so the bytes go to the file in large blocks and a long
// file never stands whole in memory.
class BufferedAtomicFile {
public:
    explicit BufferedAtomicFile(std::filesystem::path path, Flush flush = Flush::Lasting)
        : file_(std::move(path), flush) {}
    std::string& buffer() { return pending_; }
    void flush_if_full() {
        if (pending_.size() >= kBlock) flush();
    }
    void flush();
    // Writes what is left and renames over the real name (as AtomicFile::commit).
    void commit();
    // Writes what is left and hands over the file, not yet committed; this object then
    // refuses every step (a std::logic_error).
    AtomicFile release();
    const std::filesystem::path& path() const { return file_.path(); }

    static constexpr size_t kBlock = 1u << 18;

private:
    AtomicFile file_;
    std::string pending_;
};

// The files one command keeps, replaced together: each is written and finished (flushed to
// the disk) first; commit() then renames them over their real names back to back, in the
// order they were added, and flushes each of their folders once after the last rename. Before
// the first rename every earlier file is kept under a name of its own beside it
// (`<name>.<12 letters or digits>.kept`): a second link, or where the file system makes none a
// copy (when that cannot be made either, the commit is refused before the first rename, a
// WriteError of that file). When a later rename fails, the files already replaced get their
// earlier files back, a file the group created is removed, and the failure is a WriteError of
// the file that failed. Files not committed are removed with the group.
//
// A group with a journal folder writes there, before it keeps the first earlier file, a small
// record of what it is about to do (each target, and the name its earlier file is kept under
// or that it had none), under a name no other commit uses; after the last rename the record is
// marked done, the kept files go, then the record. A run killed or cut off by a power cut
// anywhere inside commit() thus leaves a record from which recover_commits() puts the earlier
// set back, so the files are always all of one run. A group without a journal folder (a test,
// a bench) restores only within the process.
//
// The records are safe only while one program at a time works on them: the program holds the
// lock of its program folder (core/run/program_lock.h) while it runs, and the journal folder
// is that program's own work folder.
//
// A record that cannot be finished yet (a folder away, a drive that refuses writes) stays, is
// tried again by every later recovery, and stops only what would write one of its files: a
// group that would replace one of them refuses to commit (a StandingCommitError).
class CommitGroup {
public:
    CommitGroup() = default;
    explicit CommitGroup(std::filesystem::path journal_folder) : journal_folder_(std::move(journal_folder)) {}
    CommitGroup(const CommitGroup&) = delete;
    CommitGroup& operator=(const CommitGroup&) = delete;
    // Takes a written file; finishes it (a WriteError when that fails).
    void add(AtomicFile file);
    void add(BufferedAtomicFile& file) { add(file.release()); }
    // A file the command no longer keeps: removed with the renames (a file already gone is no
    // failure), and back again when the group does not go through.
    void remove(std::filesystem::path path) { removals_.push_back(std::move(path)); }
    // The file added for `path`, or nullptr.
    const AtomicFile* find(const std::filesystem::path& path) const;
    void commit();

private:
    std::filesystem::path journal_folder_;
    std::vector<std::unique_ptr<AtomicFile>> files_;
    std::vector<std::filesystem::path> removals_;
};

// A cut-short commit whose earlier files could not all be put back yet (its folder away or
// refusing writes): its record stays for the next try.
struct StandingCommit {
    struct File {
        std::filesystem::path target;  // the file that still holds the cut commit's state
        std::filesystem::path kept;    // where its earlier file is kept (empty: it had none)
        int error_number = 0;          // why it could not be put back
    };
    std::filesystem::path journal;
    std::vector<File> not_put_back;
    std::vector<std::filesystem::path> targets;  // every file the commit touches
};

// What a recovery did: the files whose earlier state it put back, and the commits it could
// not finish yet.
struct Recovery {
    std::vector<std::filesystem::path> put_back;
    std::vector<StandingCommit> standing;
    // The standing commits that touch one of `files`.
    std::vector<StandingCommit> touching(const std::vector<std::filesystem::path>& files) const;
};

// Finishes every commit whose record stands in `folder` (the journal folder): a commit that had
// not reached its end gets every earlier file back (a replaced or removed file its kept file,
// a file it created is removed: one whose name cannot exist counts as removed) and the
// temporaries of its files go; one that had only its kept files left to remove has them
// removed. Then its record goes. A record that is not whole was cut short while it was
// written, before any rename: the kept files it names go with it. A rename that finds nothing
// counts as done only where the kept file is gone and the target's folder is there; when an
// earlier file cannot be put back, the record stays (tried again by the next recovery) and is
// told in the result. Running it again after it was cut short itself does the same.
Recovery recover_commits(const std::filesystem::path& folder);

// Stops what would write a file of a standing commit. Its message names each file that could
// not be put back, why, and where its earlier file is kept.
class StandingCommitError : public InputError {
public:
    explicit StandingCommitError(std::vector<StandingCommit> standing);
    const std::vector<StandingCommit>& standing() const { return standing_; }
    // The whole message, for a box.
    const std::string& text() const { return reason(); }

private:
    std::vector<StandingCommit> standing_;
};

// True when the file name of `path` fits its folder's limit on names (a folder that cannot be
// asked has the system's usual limit).
bool name_fits(const std::filesystem::path& path);

// Writes a whole file that way.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes, Flush flush = Flush::Lasting);

// Reads a whole file; throws a filesystem_error when it cannot be read.
std::string read_whole_file(const std::filesystem::path& path);

// The name of a temporary file for `target` with the given twelve-character tag.
std::filesystem::path temporary_name(const std::filesystem::path& target, std::string_view tag);
// True when `name` (a file name) is a temporary this writer makes for `target`.
bool is_temporary_of(std::string_view name, const std::filesystem::path& target);
// True when `name` has the form of any temporary this writer makes.
bool is_temporary_name(std::string_view name);
// True when `name` has the form under which a commit keeps an earlier file. No sweep removes
// such a file: only the recovery of the record that names it.
bool is_kept_name(std::string_view name);
// True when `name` is the name of a commit's record (journal), finished or not.
bool is_journal_name(std::string_view name);
// Removes the temporaries a stopped or killed run left for `target`, in its folder.
void remove_temporaries_of(const std::filesystem::path& target);
// Removes every temporary left in `folder` (the program's own work folder only).
void remove_temporaries_in(const std::filesystem::path& folder);
// Removes the temporaries now open in this process, for an end that does not unwind (exit,
// a signal); safe in a signal handler.
void remove_open_temporaries() noexcept;

// True when the user may write the existing file `st` describes: as root, when any write bit
// is set; else as the system grants it. Otherwise a write is refused with EACCES.
bool may_replace(const std::filesystem::path& path);

// The steps of a write, as the test seam below names them: the four of every write and the
// flush of the folder after a rename (SyncFolder; its failure is no failure of the write, the
// rename has happened). A CommitGroup also keeps the earlier file of each target as a second
// link (Link) or, where no link can be made, as a copy (Copy), and puts it back over the
// target when the group does not go through (PutBack).
enum class WriteStep { Create, Write, Sync, Rename, SyncFolder, Link, Copy, PutBack };

// For tests: while a hook is set, every step of every write asks it first, with the target's
// path; a non-zero answer makes the step fail with that system error number, as if the
// system had refused it. An empty hook takes it away.
using WriteFaultHook = std::function<int(WriteStep, const std::filesystem::path& target)>;
void set_write_fault_hook(WriteFaultHook hook);

}  // namespace wavecart
