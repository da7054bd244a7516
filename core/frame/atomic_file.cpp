#include "core/frame/atomic_file.h"

#include "core/frame/errors.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace wavecart {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& p, int err) {
    throw std::filesystem::filesystem_error(what, p, std::error_code(err, std::generic_category()));
}

// Pieces smaller than this are gathered before they go to the system.
constexpr size_t kGather = 1u << 16;

WriteFaultHook& fault_hook() {
    static WriteFaultHook hook;
    return hook;
}

// The error number the test seam gives for this step, 0 when it lets it run.
int injected(WriteStep step, const std::filesystem::path& target) {
    const WriteFaultHook& hook = fault_hook();
    return hook ? hook(step, target) : 0;
}

// Twelve letters or digits from the system's random source, so nobody can plant the name
// ahead. Without that source the process and a counter still give a fresh name (a name
// that is taken is only tried again).
std::string random_tag() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> serial{0};
    unsigned char bytes[12] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        const unsigned long long v = (static_cast<unsigned long long>(::getpid()) << 32) | serial.fetch_add(1);
        std::memcpy(bytes, &v, sizeof v);
    }
    std::string tag;
    for (unsigned char b : bytes) tag += kChars[b % (sizeof kChars - 1)];
    return tag;
}

// Makes the folder's entries (a rename) durable. A file system that cannot flush a folder
// says so with EINVAL; the rename has happened either way, so a failure here is not the
// write's failure.
void sync_folder(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void set_write_fault_hook(WriteFaultHook hook) { fault_hook() = std::move(hook); }

AtomicFile::AtomicFile(std::filesystem::path path, Flush flush) : path_(std::move(path)), flush_(flush) {
    // A unique name made here and now: a name planted ahead, as a file or a link, is never
    // opened (O_EXCL refuses any name that exists, links included).
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path tmp = path_;
        tmp += "." + random_tag() + ".part";
        if (const int err = injected(WriteStep::Create, path_)) throw WriteError(path_, err);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            tmp_ = std::move(tmp);
            return;
        }
        if (errno != EEXIST || attempt >= 100) throw WriteError(path_, errno);
    }
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(tmp_.c_str());
    }
}

void AtomicFile::fail(int error_number) {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(tmp_.c_str());
        fd_ = -1;
    }
    gathered_.clear();
    throw WriteError(path_, error_number);
}

void AtomicFile::write_out(std::string_view bytes) {
    if (const int err = injected(WriteStep::Write, path_)) fail(err);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0 || bytes.empty()) return;
    if (gathered_.size() + bytes.size() <= kGather) {
        if (gathered_.capacity() < kGather) gathered_.reserve(kGather);
        gathered_.append(bytes);
        return;
    }
    if (!gathered_.empty()) {
        write_out(gathered_);
        gathered_.clear();
    }
    if (bytes.size() < kGather) gathered_.append(bytes);
    else write_out(bytes);
}

void AtomicFile::commit() {
    if (fd_ < 0) return;
    if (!gathered_.empty()) {
        write_out(gathered_);
        gathered_.clear();
    }
    if (const int err = injected(WriteStep::Sync, path_)) fail(err);
    if (flush_ == Flush::Lasting && ::fsync(fd_) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp_.c_str());
        throw WriteError(path_, err);
    }
    int err = injected(WriteStep::Rename, path_);
    if (err == 0 && ::rename(tmp_.c_str(), path_.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp_.c_str());
        throw WriteError(path_, err);
    }
    if (flush_ == Flush::Lasting) sync_folder(path_);
}

void BufferedAtomicFile::flush() {
    file_.write(pending_);
    pending_.clear();
}

void BufferedAtomicFile::commit() {
    flush();
    file_.commit();
}

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes, Flush flush) {
    AtomicFile f(path, flush);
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
    errno = 0;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    const int err = std::ferror(f) ? (errno ? errno : EIO) : 0;
    std::fclose(f);
    if (err) fail("cannot read file", path, err);
    return text;
}

}  // namespace wavecart
