// Small file helpers for tests: a temporary folder that goes away, whole-file reads and
// writes, and the places of fixtures and built programs.
#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace wavecart::test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

std::string read_file(const fs::path& p);
// The names of the entries of a folder.
std::set<std::string> names_in(const fs::path& dir);
// The names in the folder that the file writer gives its temporary files (none should be
// left once a write has ended, however it ended).
std::vector<std::string> temporary_files_in(const fs::path& dir);
void write_file(const fs::path& p, const std::string& bytes);

// tests/fixtures/<name>
fs::path fixture(const std::string& name);
// The build folder (built programs such as tools/ctestwin2zlog).
fs::path build_dir();

}  // namespace wavecart::test
