#include "core/frame/atomic_file.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace wavecart {

namespace {
[[noreturn]] void fail(const char* what, const std::filesystem::path& p, int err) {
    throw std::filesystem::filesystem_error(what, p, std::error_code(err, std::generic_category()));
}
}  // namespace

AtomicFile::AtomicFile(std::filesystem::path path) : path_(std::move(path)) {
    tmp_ = path_;
    tmp_ += ".part";
    file_ = std::fopen(tmp_.c_str(), "wb");
    if (!file_) fail("cannot create file", path_, errno);
}

AtomicFile::~AtomicFile() {
    if (file_) {
        std::fclose(file_);
        std::error_code ec;
        std::filesystem::remove(tmp_, ec);
    }
}

void AtomicFile::write(std::string_view bytes) {
    if (!file_ || bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
}

void AtomicFile::commit() {
    if (!file_) return;
    int err = 0;
    if (std::fclose(file_) != 0) {
        failed_ = true;
        err = errno;
    }
    file_ = nullptr;
    std::error_code ec;
    if (failed_) {
        std::filesystem::remove(tmp_, ec);
        fail("cannot write file", path_, err ? err : EIO);
    }
    std::filesystem::rename(tmp_, path_, ec);
    if (ec) {
        std::filesystem::remove(tmp_, ec);
        fail("cannot replace file", path_, ec.value());
    }
}

void BufferedAtomicFile::flush() {
    file_.write(pending_);
    pending_.clear();
}

void BufferedAtomicFile::commit() {
    flush();
    file_.commit();
}

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes) {
    AtomicFile f(path);
    f.write(bytes);
    f.commit();
}

std::string read_whole_file(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) fail("cannot open file", path, errno);
    std::string text;
    // Read in one piece of the file's size (a file that grows meanwhile is read on).
    struct stat sb {};
    if (::fstat(::fileno(f), &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_size > 0) {
        text.resize(static_cast<size_t>(sb.st_size));
        text.resize(std::fread(text.data(), 1, text.size(), f));
    }
    char buf[1 << 16];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) fail("cannot read file", path, EIO);
    return text;
}

}  // namespace wavecart
