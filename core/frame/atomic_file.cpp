#include "core/frame/atomic_file.h"

#include "core/frame/errors.h"

#include <atomic>
#include <cerrno>
#include <climits>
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

// The temporaries open now, for an end that does not unwind the stack. A slot is claimed
// (state 1), filled, then shown (state 2); the signal-safe removal reads only shown slots.
constexpr int kSlots = 64;
char g_open_names[kSlots][PATH_MAX];
std::atomic<int> g_open_state[kSlots];

int register_open(const std::filesystem::path& tmp) {
    const std::string& s = tmp.native();
    if (s.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int free = 0;
        if (!g_open_state[i].compare_exchange_strong(free, 1)) continue;
        std::memcpy(g_open_names[i], s.c_str(), s.size() + 1);
        g_open_state[i].store(2);
        return i;
    }
    return -1;  // more open at once than the slots: that one is only removed by its owner
}

void unregister_open(int slot) {
    if (slot >= 0) g_open_state[slot].store(0);
}

constexpr size_t kTagLength = 12;
constexpr std::string_view kPartSuffix = ".part";
// "." + tag + ".part"
constexpr size_t kTailLength = 1 + kTagLength + kPartSuffix.size();

// What of the target's name stands before the tag: the whole name, or as much of it as
// leaves room for the tail in a file name (cut before a UTF-8 continuation byte).
std::string_view temporary_stem(std::string_view name) {
    constexpr size_t kRoom = NAME_MAX - kTailLength;
    if (name.size() <= kRoom) return name;
    size_t n = kRoom;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    return name.substr(0, n);
}

bool is_tag_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// True when `name` is `stem` followed by the tail.
bool has_tail_after(std::string_view name, size_t stem_size) {
    if (name.size() != stem_size + kTailLength || name[stem_size] != '.') return false;
    for (size_t i = stem_size + 1; i < stem_size + 1 + kTagLength; ++i)
        if (!is_tag_char(name[i])) return false;
    return name.substr(name.size() - kPartSuffix.size()) == kPartSuffix;
}

void remove_matching(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& match) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!match(name)) continue;
        std::error_code kind;
        if (it->is_symlink(kind) || it->is_regular_file(kind)) std::filesystem::remove(it->path(), kind);
    }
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

std::filesystem::path temporary_name(const std::filesystem::path& target, std::string_view tag) {
    const std::string name = target.filename().string();
    std::string tmp(temporary_stem(name));
    tmp += '.';
    tmp += tag;
    tmp += kPartSuffix;
    return target.parent_path() / tmp;
}

bool is_temporary_of(std::string_view name, const std::filesystem::path& target) {
    const std::string target_name = target.filename().string();
    const std::string_view stem = temporary_stem(target_name);
    return !stem.empty() && name.substr(0, stem.size()) == stem && has_tail_after(name, stem.size());
}

bool is_temporary_name(std::string_view name) {
    return name.size() > kTailLength && has_tail_after(name, name.size() - kTailLength);
}

void remove_temporaries_of(const std::filesystem::path& target) {
    remove_matching(target.parent_path(), [&](std::string_view n) { return is_temporary_of(n, target); });
}

void remove_temporaries_in(const std::filesystem::path& folder) {
    remove_matching(folder, [](std::string_view n) { return is_temporary_name(n); });
}

void remove_open_temporaries() noexcept {
    for (int i = 0; i < kSlots; ++i)
        if (g_open_state[i].load() == 2) ::unlink(g_open_names[i]);
}

bool may_replace(const std::filesystem::path& path) {
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) return true;  // nothing there to refuse
    if (::geteuid() == 0) return (sb.st_mode & 0222) != 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

AtomicFile::AtomicFile(std::filesystem::path path, Flush flush) : path_(std::move(path)), flush_(flush) {
    if (const int err = injected(WriteStep::Create, path_)) throw WriteError(path_, err);
    // An existing file: a file the user may not write is not replaced behind their back, and
    // the new file keeps the permission bits of the old one.
    struct stat old {};
    const bool exists = ::stat(path_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) throw WriteError(path_, EISDIR);
    if (exists && !may_replace(path_)) throw WriteError(path_, EACCES);
    // A unique name made here and now: a name planted ahead, as a file or a link, is never
    // opened (O_EXCL refuses any name that exists, links included).
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path tmp = temporary_name(path_, random_tag());
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            tmp_ = std::move(tmp);
            slot_ = register_open(tmp_);
            if (exists && S_ISREG(old.st_mode) && ::fchmod(fd_, old.st_mode & 0777) != 0) fail(errno);
            return;
        }
        if (errno != EEXIST || attempt >= 100) throw WriteError(path_, errno);
    }
}

AtomicFile::AtomicFile(AtomicFile&& o) noexcept
    : path_(std::move(o.path_)), tmp_(std::move(o.tmp_)), flush_(o.flush_), fd_(o.fd_), finished_(o.finished_),
      slot_(o.slot_), gathered_(std::move(o.gathered_)) {
    o.fd_ = -1;
    o.finished_ = false;
    o.slot_ = -1;
}

AtomicFile::~AtomicFile() { drop(); }

void AtomicFile::drop() {
    if (fd_ >= 0 || finished_) {
        if (fd_ >= 0) ::close(fd_);
        ::unlink(tmp_.c_str());
        fd_ = -1;
        finished_ = false;
    }
    unregister_open(slot_);
    slot_ = -1;
}

void AtomicFile::fail(int error_number) {
    drop();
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

void AtomicFile::finish() {
    if (fd_ < 0) return;
    if (!gathered_.empty()) {
        write_out(gathered_);
        gathered_.clear();
    }
    if (const int err = injected(WriteStep::Sync, path_)) fail(err);
    if (flush_ == Flush::Lasting && ::fsync(fd_) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    finished_ = true;
    if (::close(fd) != 0) fail(errno);
}

void AtomicFile::replace() {
    if (!finished_) return;
    int err = injected(WriteStep::Rename, path_);
    if (err == 0 && ::rename(tmp_.c_str(), path_.c_str()) != 0) err = errno;
    if (err != 0) fail(err);
    finished_ = false;
    unregister_open(slot_);
    slot_ = -1;
    if (flush_ == Flush::Lasting) sync_folder(path_);
}

void AtomicFile::commit() {
    finish();
    replace();
}

void BufferedAtomicFile::flush() {
    file_.write(pending_);
    pending_.clear();
}

void BufferedAtomicFile::commit() {
    flush();
    file_.commit();
}

AtomicFile BufferedAtomicFile::release() {
    flush();
    return std::move(file_);
}

void CommitGroup::add(AtomicFile file) {
    file.finish();
    files_.push_back(std::make_unique<AtomicFile>(std::move(file)));
}

const AtomicFile* CommitGroup::find(const std::filesystem::path& path) const {
    for (const auto& f : files_)
        if (f->path() == path) return f.get();
    return nullptr;
}

void CommitGroup::commit() {
    // The earlier file of each target, kept as a second link until every rename has been
    // made. A target whose file system has no links (or none yet) has no earlier file kept.
    std::vector<std::filesystem::path> kept(files_.size());
    std::vector<bool> had(files_.size());
    auto forget_kept = [&] {
        for (const auto& k : kept)
            if (!k.empty()) ::unlink(k.c_str());
    };
    for (size_t i = 0; i < files_.size(); ++i) {
        const std::filesystem::path& target = files_[i]->path();
        struct stat sb {};
        had[i] = ::lstat(target.c_str(), &sb) == 0;
        for (int attempt = 0; had[i] && attempt < 100; ++attempt) {
            std::filesystem::path k = temporary_name(target, random_tag());
            if (::link(target.c_str(), k.c_str()) == 0) {
                kept[i] = std::move(k);
                break;
            }
            if (errno != EEXIST) break;
        }
    }
    for (size_t i = 0; i < files_.size(); ++i) {
        try {
            files_[i]->replace();
        } catch (const WriteError&) {
            // Back to the earlier files: a target that had one gets it again; one that had
            // none loses the new file, so the group changes nothing. (An earlier file that
            // could not be kept, on a file system without links, cannot come back.)
            for (size_t j = 0; j < i; ++j) {
                const std::filesystem::path& target = files_[j]->path();
                if (!kept[j].empty()) {
                    if (::rename(kept[j].c_str(), target.c_str()) == 0) kept[j].clear();
                } else if (!had[j]) {
                    ::unlink(target.c_str());
                }
                sync_folder(target);
            }
            forget_kept();
            files_.clear();
            removals_.clear();
            throw;
        }
    }
    forget_kept();
    files_.clear();
    for (const auto& p : removals_) ::unlink(p.c_str());
    removals_.clear();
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
