/*
 * Gives tests real files to work on: a folder of their own that is removed with its TempDir, and
 * reads and writes that keep every byte. Failures to read or write throw, so a test stops at the
 * cause and not at a later comparison.
 */
#include "tests/support/files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace wavecart::test {

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "wavecart-test-XXXXXX").string();
    // mkdtemp replaces the six X in the string itself, so it needs a writable buffer, and tmpl
    // then holds the real name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken rights away from the folder; without them its entries could not be
    // removed. The error code keeps the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string read_file(const fs::path& p) {
    // Binary mode keeps \r\n as two bytes, which the comparisons of whole files rely on.
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

void write_file(const fs::path& p, const std::string& bytes) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::vector<std::string> temporary_files_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        // ".part": a file being written; ".kept": an earlier file a commit keeps aside.
        if (n.size() > 5 && (n.compare(n.size() - 5, 5, ".part") == 0 || n.compare(n.size() - 5, 5, ".kept") == 0))
            out.push_back(n);
    }
    return out;
}

fs::path fixture(const std::string& name) { return fs::path(WAVECART_TEST_FIXTURES) / name; }

fs::path build_dir() {
    // The environment variable goes before the path compiled in.
    if (const char* b = std::getenv("WAVECART_BUILD_DIR")) return b;
    return WAVECART_BUILD_DIR;
}

}  // namespace wavecart::test
