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
// made read-only is refused (EACCES), never replaced. A file written for its owner alone
// (Access::OwnerOnly) is made readable and writable by its owner only, from its creation on.
//
// A file handed over (moved into another object, or released from its buffer) refuses every
// later step with a std::logic_error: a step that could only do nothing is a fault, never a
// silent success.
#pragma once
#include "core/frame/errors.h"

#include <cstdint>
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

// A 64-bit hash of a file's bytes, taken piece by piece: the same bytes give the same value
// however they are cut into pieces. It tells a file the program wrote from any other file of
// the same name (a file written later, a file of another run), not an attacker's forgery.
class ContentHash {
public:
    void update(std::string_view bytes);
    std::uint64_t value() const;
    std::uint64_t size() const { return size_; }

private:
    std::uint64_t h_ = 0x243F6A8885A308D3ull;
    std::uint64_t size_ = 0;
    unsigned char tail_[8] = {};
    size_t tail_size_ = 0;
};

// What a file the program wrote is: its size and the hash of its bytes. Its times and inode
// number are left out: a touch or a copy changes the times and not the file, and the inode
// numbers of FAT and exFAT sticks change from one mount to the next.
struct FileIdentity {
    bool known = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
};

// Who may read and write a new file: as the process's file mode mask lets everybody (Usual),
// or its owner alone (OwnerOnly: a commit's record, which only its owner may act on).
enum class Access { Usual, OwnerOnly };

class AtomicFile {
public:
    // Creates the temporary file beside `path`; throws a WriteError when it cannot.
    explicit AtomicFile(std::filesystem::path path, Flush flush = Flush::Lasting, Access access = Access::Usual);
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
    // What the finished file is (known once finish() has run).
    const FileIdentity& identity() const { return identity_; }
    // For a group of files replaced together: the rename of replace() without the folder's
    // flush (the group flushes each folder once), and the temporary removed.
    void rename_over();
    void drop();

private:
    void write_out(std::string_view bytes);
    [[noreturn]] void fail(int error_number, FileAction action = FileAction::Write);
    void refuse_if_handed_over() const;

    std::filesystem::path path_;
    std::filesystem::path tmp_;
    Flush flush_;
    int fd_ = -1;
    bool finished_ = false;  // closed and complete, waiting for replace()
    int slot_ = -1;          // its place among the open temporaries (see remove_open_temporaries)
    bool handed_over_ = false;  // moved into another object: every step is refused
    std::string gathered_;
    ContentHash hash_;
    FileIdentity identity_;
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

// True when the file name of `path` fits its folder's limit on names (a folder that cannot be
// asked has the system's usual limit).
bool name_fits(const std::filesystem::path& path);

// Writes a whole file that way.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes, Flush flush = Flush::Lasting,
                       Access access = Access::Usual);

// Reads a whole file; throws a filesystem_error when it cannot be read.
std::string read_whole_file(const std::filesystem::path& path);

// The name of a temporary file for `target` with the given twelve-character tag.
std::filesystem::path temporary_name(const std::filesystem::path& target, std::string_view tag);
// True when `name` (a file name) is a temporary this writer makes for `target`.
bool is_temporary_of(std::string_view name, const std::filesystem::path& target);
// True when `name` has the form of any temporary this writer makes.
bool is_temporary_name(std::string_view name);
// Twelve letters or digits from the system's random source (the tag of a temporary, kept
// file or record name), so nobody can plant the name ahead.
std::string random_tag();
// The name under which a commit keeps the earlier file of `target`, beside it:
// `<name>.<tag>.kept`. No sweep removes such a file: only the record that names it.
std::filesystem::path kept_name(const std::filesystem::path& target, std::string_view tag);
// True when `name` is a kept name of `target`.
bool is_kept_of(std::string_view name, const std::filesystem::path& target);
// Makes the entries of `file`'s folder (a rename) durable; a folder that cannot be flushed is
// no failure, the rename has happened. The test seam sees it as the SyncFolder step of `file`.
void sync_folder(const std::filesystem::path& file);
// The same for `folder` itself (the SyncFolder step of `folder`).
void flush_folder(const std::filesystem::path& folder);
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
// The error number the hook gives for this step, 0 when it lets it run (or no hook is set).
int injected(WriteStep step, const std::filesystem::path& target);

}  // namespace wavecart
