// The one writer of every file the program writes. The bytes go to a new file of a unique
// name in the target's folder, created exclusively and never through a link; when it is
// complete its data is flushed to the disk, it is renamed over the target and the folder is
// flushed, so that a failed run or a power cut leaves the old file or the new one, never a
// part of one. A failure is a WriteError naming the target, with the system's error number
// of the step that failed.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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

    // Small pieces are gathered and written in blocks. Throws a WriteError when the system
    // refuses the bytes (the temporary file is then gone).
    void write(std::string_view bytes);
    // Writes what is left, flushes it to the disk (a lasting file) and renames over the real
    // name; throws a WriteError when a step fails (the real name then keeps its old file).
    void commit();
    const std::filesystem::path& path() const { return path_; }

private:
    void write_out(std::string_view bytes);
    [[noreturn]] void fail(int error_number);

    std::filesystem::path path_;
    std::filesystem::path tmp_;
    Flush flush_;
    int fd_ = -1;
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
    const std::filesystem::path& path() const { return file_.path(); }

    static constexpr size_t kBlock = 1u << 18;

private:
    AtomicFile file_;
    std::string pending_;
};

// Writes a whole file that way.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes, Flush flush = Flush::Lasting);

// Reads a whole file; throws a filesystem_error when it cannot be read.
std::string read_whole_file(const std::filesystem::path& path);

// The steps of a write, as the test seam below names them.
enum class WriteStep { Create, Write, Sync, Rename };

// For tests: while a hook is set, every step of every write asks it first, with the target's
// path; a non-zero answer makes the step fail with that system error number, as if the
// system had refused it. An empty hook takes it away.
using WriteFaultHook = std::function<int(WriteStep, const std::filesystem::path& target)>;
void set_write_fault_hook(WriteFaultHook hook);

}  // namespace wavecart
