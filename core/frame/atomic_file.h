// A file written under a temporary name in its folder and renamed over the real name only
// when complete, so that a failed run never leaves a partial file under the real name.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace wavecart {

class AtomicFile {
public:
    // Creates "<name>.part" beside `path`; throws a filesystem_error when it cannot.
    explicit AtomicFile(std::filesystem::path path);
    ~AtomicFile();  // removes the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(std::string_view bytes);
    // Closes and renames over the real name; throws when the writing or renaming failed.
    void commit();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path tmp_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// An AtomicFile written through a buffer: the caller appends to `buffer()` and calls
// `flush_if_full()` now and then, so the bytes go to the file in large blocks and a long
// file never stands whole in memory.
class BufferedAtomicFile {
public:
    explicit BufferedAtomicFile(std::filesystem::path path) : file_(std::move(path)) {}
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
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file; throws a filesystem_error when it cannot be read.
std::string read_whole_file(const std::filesystem::path& path);

}  // namespace wavecart
