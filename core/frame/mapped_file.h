// A whole file read-only in memory without copying it: mapped when it is a regular file,
// read into memory otherwise.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace wavecart {

class MappedFile {
public:
    // Throws a filesystem_error when the file cannot be opened or read.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view text() const { return text_; }

private:
    void* map_ = nullptr;
    size_t size_ = 0;
    std::string owned_;
    std::string_view text_;
};

}  // namespace wavecart
