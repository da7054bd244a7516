#include "core/frame/atomic_file.h"

#include "core/frame/errors.h"
#include "core/frame/paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <utility>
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
constexpr std::string_view kPartSuffix = ".part";  // a file being written
constexpr std::string_view kKeptSuffix = ".kept";  // an earlier file a commit keeps aside
static_assert(kPartSuffix.size() == kKeptSuffix.size());
// "." + tag + ".part" (or ".kept")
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

// True when `name` is `stem` followed by the tail ending in `suffix`.
bool has_tail_after(std::string_view name, size_t stem_size, std::string_view suffix = kPartSuffix) {
    if (name.size() != stem_size + kTailLength || name[stem_size] != '.') return false;
    for (size_t i = stem_size + 1; i < stem_size + 1 + kTagLength; ++i)
        if (!is_tag_char(name[i])) return false;
    return name.substr(name.size() - suffix.size()) == suffix;
}

// `target`'s name (cut to fit), a dot, the tag and `suffix`, beside it.
std::filesystem::path tagged_name(const std::filesystem::path& target, std::string_view tag,
                                  std::string_view suffix) {
    const std::string name = target.filename().string();
    std::string tmp(temporary_stem(name));
    tmp += '.';
    tmp += tag;
    tmp += suffix;
    return target.parent_path() / tmp;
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

}  // namespace

void set_write_fault_hook(WriteFaultHook hook) { fault_hook() = std::move(hook); }

int injected(WriteStep step, const std::filesystem::path& target) {
    const WriteFaultHook& hook = fault_hook();
    return hook ? hook(step, target) : 0;
}

// Without that source the process and a counter still give a fresh name (a name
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

std::filesystem::path kept_name(const std::filesystem::path& target, std::string_view tag) {
    return tagged_name(target, tag, kKeptSuffix);
}

bool is_kept_of(std::string_view name, const std::filesystem::path& target) {
    const std::string target_name = target.filename().string();
    const std::string_view stem = temporary_stem(target_name);
    return !stem.empty() && name.substr(0, stem.size()) == stem && has_tail_after(name, stem.size(), kKeptSuffix);
}

namespace {

// A file system that cannot flush a folder says so with EINVAL.
void fsync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void sync_folder(const std::filesystem::path& file) {
    if (injected(WriteStep::SyncFolder, file) != 0) return;
    fsync_folder(file.parent_path());
}

void flush_folder(const std::filesystem::path& folder) {
    if (injected(WriteStep::SyncFolder, folder) != 0) return;
    fsync_folder(folder);
}


std::filesystem::path temporary_name(const std::filesystem::path& target, std::string_view tag) {
    return tagged_name(target, tag, kPartSuffix);
}

bool is_temporary_of(std::string_view name, const std::filesystem::path& target) {
    const std::string target_name = target.filename().string();
    const std::string_view stem = temporary_stem(target_name);
    return !stem.empty() && name.substr(0, stem.size()) == stem && has_tail_after(name, stem.size());
}

bool is_temporary_name(std::string_view name) {
    return name.size() > kTailLength && has_tail_after(name, name.size() - kTailLength);
}

bool name_fits(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    return path.filename().native().size() <= static_cast<size_t>(limit > 0 ? limit : NAME_MAX);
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

AtomicFile::AtomicFile(std::filesystem::path path, Flush flush, Access access)
    : path_(std::move(path)), flush_(flush) {
    if (const int err = injected(WriteStep::Create, path_)) throw WriteError(path_, err);
    // An existing file: a file the user may not write is not replaced behind their back, and
    // the new file keeps the permission bits of the old one.
    struct stat old {};
    const bool exists = ::stat(path_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) throw WriteError(path_, EISDIR);
    if (exists && !may_replace(path_)) throw WriteError(path_, EACCES);
    // A unique name made here and now: a name planted ahead, as a file or a link, is never
    // opened (O_EXCL refuses any name that exists, links included). A file for its owner alone
    // is made so: nobody else ever holds it open.
    const bool owner_only = access == Access::OwnerOnly;
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path tmp = temporary_name(path_, random_tag());
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, owner_only ? 0600 : 0666);
        if (fd >= 0) {
            fd_ = fd;
            tmp_ = std::move(tmp);
            slot_ = register_open(tmp_);
            if (!owner_only && exists && S_ISREG(old.st_mode) && ::fchmod(fd_, old.st_mode & 0777) != 0) fail(errno);
            return;
        }
        if (errno != EEXIST || attempt >= 100) throw WriteError(path_, errno);
    }
}

AtomicFile::AtomicFile(AtomicFile&& o) noexcept
    : path_(o.path_), tmp_(std::move(o.tmp_)), flush_(o.flush_), fd_(o.fd_), finished_(o.finished_),
      slot_(o.slot_), handed_over_(o.handed_over_), gathered_(std::move(o.gathered_)), hash_(o.hash_),
      identity_(o.identity_) {
    o.fd_ = -1;
    o.finished_ = false;
    o.slot_ = -1;
    o.handed_over_ = true;
}

void AtomicFile::refuse_if_handed_over() const {
    if (handed_over_) throw std::logic_error("a file handed over is written or committed again: " + path_.string());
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

void AtomicFile::fail(int error_number, FileAction action) {
    drop();
    gathered_.clear();
    throw WriteError(path_, error_number, action);
}

void AtomicFile::write_out(std::string_view bytes) {
    if (const int err = injected(WriteStep::Write, path_)) fail(err);
    hash_.update(bytes);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0) {
        refuse_if_handed_over();
        return;
    }
    if (bytes.empty()) return;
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
    if (fd_ < 0) {
        refuse_if_handed_over();
        return;
    }
    if (!gathered_.empty()) {
        write_out(gathered_);
        gathered_.clear();
    }
    if (const int err = injected(WriteStep::Sync, path_)) fail(err);
    if (flush_ == Flush::Lasting && ::fsync(fd_) != 0) fail(errno);
    identity_ = {true, hash_.size(), hash_.value()};
    const int fd = fd_;
    fd_ = -1;
    finished_ = true;
    if (::close(fd) != 0) fail(errno);
}

void AtomicFile::rename_over() {
    refuse_if_handed_over();
    if (!finished_) return;
    int err = injected(WriteStep::Rename, path_);
    if (err == 0 && ::rename(tmp_.c_str(), path_.c_str()) != 0) err = errno;
    if (err != 0) fail(err, FileAction::Replace);
    finished_ = false;
    unregister_open(slot_);
    slot_ = -1;
}

void AtomicFile::replace() {
    const bool renaming = finished_;
    rename_over();
    if (renaming && flush_ == Flush::Lasting) sync_folder(path_);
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

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes, Flush flush, Access access) {
    AtomicFile f(path, flush, access);
    f.write(bytes);
    f.commit();
}

namespace {

std::uint64_t load_word(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint64_t mix_word(std::uint64_t h, std::uint64_t w) {
    w *= 0x87C37B91114253D5ull;
    w = (w << 31) | (w >> 33);
    h ^= w * 0x4CF5AD432745937Full;
    return ((h << 27) | (h >> 37)) * 5 + 0x52DCE729;
}

}  // namespace

void ContentHash::update(std::string_view bytes) {
    size_ += bytes.size();
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    if (tail_size_ > 0) {
        const size_t take = std::min(n, sizeof tail_ - tail_size_);
        std::memcpy(tail_ + tail_size_, p, take);
        tail_size_ += take;
        p += take;
        n -= take;
        if (tail_size_ < sizeof tail_) return;
        h_ = mix_word(h_, load_word(tail_));
        tail_size_ = 0;
    }
    for (; n >= 8; p += 8, n -= 8) h_ = mix_word(h_, load_word(p));
    std::memcpy(tail_, p, n);
    tail_size_ = n;
}

std::uint64_t ContentHash::value() const {
    unsigned char last[8] = {};
    std::memcpy(last, tail_, tail_size_);
    std::uint64_t h = mix_word(h_, load_word(last)) ^ size_;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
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
