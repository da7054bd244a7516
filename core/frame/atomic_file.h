// A file written under a temporary name in its folder and renamed over the real name only
// when complete, so that a failed run never leaves a partial file under the real name.
#pragma once
#include <cstdio>
#include <filesystem>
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

// Writes a whole file that way.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file; throws a filesystem_error when it cannot be read.
std::string read_whole_file(const std::filesystem::path& path);

}  // namespace wavecart
