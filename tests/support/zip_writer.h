// Writes small ZIP archives for the tests with libarchive's writer, entry by entry from
// field values: regular files, folders and symbolic links, under any name.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace wavecart::test {

struct ZipEntry {
    enum Kind { File, Folder, Symlink };
    std::string name;
    std::string data;  // a file's bytes, or a link's target
    Kind kind = File;
};

void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);

}  // namespace wavecart::test
