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

// The name an earlier file of `target` is kept under.
std::filesystem::path kept_name(const std::filesystem::path& target, std::string_view tag) {
    return tagged_name(target, tag, kKeptSuffix);
}

bool is_kept_of(std::string_view name, const std::filesystem::path& target) {
    const std::string target_name = target.filename().string();
    const std::string_view stem = temporary_stem(target_name);
    return !stem.empty() && name.substr(0, stem.size()) == stem && has_tail_after(name, stem.size(), kKeptSuffix);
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
    if (injected(WriteStep::SyncFolder, file) != 0) return;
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

bool is_kept_name(std::string_view name) {
    return name.size() > kTailLength && has_tail_after(name, name.size() - kTailLength, kKeptSuffix);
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
    : path_(o.path_), tmp_(std::move(o.tmp_)), flush_(o.flush_), fd_(o.fd_), finished_(o.finished_),
      slot_(o.slot_), handed_over_(o.handed_over_), gathered_(std::move(o.gathered_)) {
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

void CommitGroup::add(AtomicFile file) {
    file.finish();
    files_.push_back(std::make_unique<AtomicFile>(std::move(file)));
}

const AtomicFile* CommitGroup::find(const std::filesystem::path& path) const {
    for (const auto& f : files_)
        if (f->path() == path) return f.get();
    return nullptr;
}

namespace {

// One target of a commit, as its journal records it: what the commit does to it and the
// name its earlier file is kept under (none for a file the commit creates).
struct JournalEntry {
    enum Kind : char { Replaced = 'R', Created = 'N', Removed = 'D' };
    Kind kind;
    std::filesystem::path target;
    std::filesystem::path kept;
};

constexpr std::string_view kJournalHead = "Wavecart commit journal\r\n";
constexpr std::string_view kJournalEnd = "end\r\n";
// A record's name: "Wavecart_commit.<tag>.jnl", and ".done" after it once the renames are
// over. (An earlier version used "Wavecart_commit.jnl" alone; such a record is read too.)
constexpr std::string_view kJournalStem = "Wavecart_commit";
constexpr std::string_view kJournalExt = ".jnl";
constexpr std::string_view kDoneExt = ".done";

std::filesystem::path done_name(const std::filesystem::path& journal) {
    std::filesystem::path done = journal;
    done += kDoneExt;
    return done;
}

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Each entry is its kind, the byte lengths of the two paths and the paths' bytes, so that a
// path may hold any byte (a line end too); the last line tells the record is whole.
std::string journal_text(const std::vector<JournalEntry>& entries) {
    std::string text(kJournalHead);
    for (const JournalEntry& e : entries) {
        const std::string& t = e.target.native();
        const std::string& k = e.kept.native();
        text += static_cast<char>(e.kind);
        text += ' ' + std::to_string(t.size()) + ' ' + std::to_string(k.size()) + "\r\n";
        text += t;
        text += k;
        text += "\r\n";
    }
    text += kJournalEnd;
    return text;
}

// The entries of a journal's text, as far as they can be read; true when it is whole. An
// entry must name an absolute target and keep its earlier file under a kept name of that
// target, beside it (never any other file; an earlier version kept it under a temporary name).
bool read_journal(std::string_view text, std::vector<JournalEntry>& entries) {
    if (text.substr(0, kJournalHead.size()) != kJournalHead) return false;
    text.remove_prefix(kJournalHead.size());
    auto number = [&](size_t& n) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec != std::errc() || end == text.data()) return false;
        text.remove_prefix(static_cast<size_t>(end - text.data()));
        return true;
    };
    auto take = [&](std::string_view what) {
        if (text.substr(0, what.size()) != what) return false;
        text.remove_prefix(what.size());
        return true;
    };
    while (text != kJournalEnd) {
        if (text.size() < 2) return false;
        const char kind = text[0];
        if (kind != JournalEntry::Replaced && kind != JournalEntry::Created && kind != JournalEntry::Removed)
            return false;
        text.remove_prefix(1);
        size_t target_size = 0, kept_size = 0;
        if (!take(" ") || !number(target_size) || !take(" ") || !number(kept_size) || !take("\r\n")) return false;
        if (target_size > text.size() || kept_size > text.size() - target_size) return false;
        JournalEntry e{static_cast<JournalEntry::Kind>(kind), std::string(text.substr(0, target_size)),
                       std::string(text.substr(target_size, kept_size))};
        text.remove_prefix(target_size + kept_size);
        if (!take("\r\n")) return false;
        const bool keeps = e.kind != JournalEntry::Created;
        if (!e.target.is_absolute() || !e.target.has_filename() || keeps == e.kept.empty()) return false;
        if (keeps) {
            const std::string kept = e.kept.filename().string();
            if (e.kept.parent_path() != e.target.parent_path() ||
                !(is_kept_of(kept, e.target) || is_temporary_of(kept, e.target)))
                return false;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

bool exists_as_entry(const std::filesystem::path& p) {
    struct stat sb {};
    return ::lstat(p.c_str(), &sb) == 0;
}

bool is_folder(const std::filesystem::path& p) {
    struct stat sb {};
    return ::stat(p.empty() ? "." : p.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

// Flushes each folder of `paths` once.
void sync_folders_of(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> done;
    for (const auto& p : paths) {
        std::filesystem::path dir = p.parent_path();
        if (std::find(done.begin(), done.end(), dir) != done.end()) continue;
        sync_folder(p);
        done.push_back(std::move(dir));
    }
}

std::vector<std::filesystem::path> targets_of(const std::vector<JournalEntry>& entries) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : entries) out.push_back(e.target);
    return out;
}

// One entry's earlier state back: its kept file renamed over the target, or a file the commit
// created removed. Returns 0 or the error. A rename that finds nothing has been done already
// (or its kept file was never made, no rename having started) only when the kept file is gone
// and the target's folder is there: a folder that is away (a stick pulled, a share not
// mounted) answers every rename that way, and its earlier files are still to be put back. A
// created file whose name cannot exist (too long, its folder gone) has nothing to remove.
int put_back_entry(const JournalEntry& e) {
    if (e.kind == JournalEntry::Created) {
        if (::unlink(e.target.c_str()) == 0) return 0;
        const int err = errno;
        return err == ENOENT || err == ENAMETOOLONG || err == ENOTDIR ? 0 : err;
    }
    int err = injected(WriteStep::PutBack, e.target);
    if (err == 0) {
        if (::rename(e.kept.c_str(), e.target.c_str()) == 0) {
            // A kept link to the file the target still is (no rename had reached it) is left by
            // the rename, which does nothing for two links of one file: it goes here.
            ::unlink(e.kept.c_str());
            return 0;
        }
        err = errno;
    }
    if (err == ENOENT && !exists_as_entry(e.kept) && is_folder(e.target.parent_path())) return 0;
    return err;
}

// The earlier set back, every entry tried; the folders flushed. Returns the entries that
// could not be put back, with their errors. Running it twice does no harm.
std::vector<StandingCommit::File> put_back(const std::vector<JournalEntry>& entries) {
    std::vector<StandingCommit::File> failed;
    for (const JournalEntry& e : entries)
        if (const int err = put_back_entry(e)) failed.push_back({e.target, e.kept, err});
    sync_folders_of(targets_of(entries));
    return failed;
}

// A copy of `target` under `kept`, for a file system that makes no second link. It is
// written under a temporary name of its own, flushed and only then renamed to `kept`, so
// `kept` holds the whole earlier file or nothing. Returns 0 or the error.
int copy_aside(const std::filesystem::path& target, const std::filesystem::path& kept) {
    if (const int err = injected(WriteStep::Copy, target)) return err;
    const int in = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat sb {};
    if (::fstat(in, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        const int err = S_ISREG(sb.st_mode) ? errno : EPERM;
        ::close(in);
        return err;
    }
    const std::filesystem::path tmp = temporary_name(target, random_tag());
    const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, sb.st_mode & 0777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        for (ssize_t done = 0; done < n && err == 0;) {
            const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) err = w < 0 ? errno : EIO;
            else done += w;
        }
        if (err != 0) break;
    }
    ::close(in);
    if (err == 0 && ::fchmod(out, sb.st_mode & 0777) != 0) err = errno;
    if (err == 0 && ::fsync(out) != 0) err = errno;
    if (::close(out) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), kept.c_str()) != 0) err = errno;
    if (err != 0) ::unlink(tmp.c_str());
    return err;
}

// Keeps the earlier file of the entry under its kept name: a second link, else a copy.
// Returns 0 or the error.
int keep_earlier(const JournalEntry& e) {
    int err = injected(WriteStep::Link, e.target);
    if (err == 0) {
        if (::link(e.target.c_str(), e.kept.c_str()) == 0) return 0;
        err = errno;
    }
    if (err == EEXIST || err == ENOENT) return err;  // the kept name is taken, or the file itself went
    return copy_aside(e.target, e.kept);
}

// The record's entries; false when it cannot be read or is not whole.
bool read_record(const std::filesystem::path& p, std::vector<JournalEntry>& entries) {
    std::string text;
    try {
        text = read_whole_file(p);
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
    return read_journal(text, entries);
}

// A commit that reached its end left only its kept files: they go, then the record. The
// record stays while a kept file's folder is away (its file is removed at a later try).
void finish_done_record(const std::filesystem::path& done) {
    std::vector<JournalEntry> entries;
    read_record(done, entries);
    bool all_gone = true;
    for (const JournalEntry& e : entries)
        if (!e.kept.empty() && ::unlink(e.kept.c_str()) != 0 &&
            !(errno == ENOENT && is_folder(e.kept.parent_path())))
            all_gone = false;
    if (all_gone) ::unlink(done.c_str());
}

// Puts back the commit `journal` names. Returns what stands when it cannot yet.
std::optional<StandingCommit> recover_record(const std::filesystem::path& journal,
                                             std::vector<std::filesystem::path>& put_back_files) {
    // A record that is not whole was cut short while it was written, before any rename:
    // there is nothing to put back, only the temporaries and kept files it names to remove.
    std::vector<JournalEntry> entries;
    if (!read_record(journal, entries)) {
        for (const JournalEntry& e : entries) {
            if (!e.kept.empty()) ::unlink(e.kept.c_str());
            remove_temporaries_of(e.target);
        }
        ::unlink(journal.c_str());
        sync_folder(journal);
        return std::nullopt;
    }
    std::vector<StandingCommit::File> failed = put_back(entries);
    if (!failed.empty()) return StandingCommit{journal, std::move(failed), targets_of(entries)};
    for (const JournalEntry& e : entries) {
        remove_temporaries_of(e.target);
        put_back_files.push_back(e.target);
    }
    ::unlink(journal.c_str());
    sync_folder(journal);
    return std::nullopt;
}

std::filesystem::path normal(const std::filesystem::path& p) {
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(p, ec);
    return (ec ? p : whole).lexically_normal();
}

std::string standing_text(const std::vector<StandingCommit>& standing) {
    std::string text =
        "前回の変換が途中で止まったため、次のファイルを変換前の状態に戻そうとしましたが、戻せませんでした。\r\n";
    for (const StandingCommit& c : standing)
        for (const StandingCommit::File& f : c.not_put_back) {
            text += "\r\n" + path_text(f.target) + "\r\n";
            text += "\u3000理由：" + failure_reason(f.error_number, FileAction::PutBack) + "\r\n";
            if (f.kept.empty())
                text += "\u3000（変換前にはなかったファイルです）\r\n";
            else
                text += "\u3000変換前のファイル：" + path_text(f.kept) + "\r\n";
        }
    text += "\r\nフォルダが使えるようになれば、次の起動か変換のときに元に戻します。\r\n"
            "それまでは、これらのファイルを書き込む変換はできません。";
    return text;
}

}  // namespace

bool is_journal_name(std::string_view name) {
    if (name.substr(0, kJournalStem.size()) != kJournalStem) return false;
    if (ends_with(name, kDoneExt)) name.remove_suffix(kDoneExt.size());
    return ends_with(name, kJournalExt);
}

std::vector<StandingCommit> Recovery::touching(const std::vector<std::filesystem::path>& files) const {
    std::vector<StandingCommit> out;
    for (const StandingCommit& c : standing) {
        const bool touches = std::any_of(c.targets.begin(), c.targets.end(), [&](const std::filesystem::path& t) {
            return std::any_of(files.begin(), files.end(),
                               [&](const std::filesystem::path& f) { return normal(f) == normal(t); });
        });
        if (touches) out.push_back(c);
    }
    return out;
}

Recovery recover_commits(const std::filesystem::path& folder) {
    Recovery r;
    if (folder.empty()) return r;
    std::vector<std::filesystem::path> records;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (is_journal_name(it->path().filename().native()) && it->is_regular_file(kind))
            records.push_back(it->path());
    }
    std::sort(records.begin(), records.end());
    // The finished ones first: a done record only frees its kept files.
    for (const auto& p : records)
        if (ends_with(p.native(), kDoneExt)) finish_done_record(p);
    for (const auto& p : records)
        if (!ends_with(p.native(), kDoneExt))
            if (auto s = recover_record(p, r.put_back)) r.standing.push_back(std::move(*s));
    return r;
}

StandingCommitError::StandingCommitError(std::vector<StandingCommit> standing)
    : InputError(standing.empty() || standing.front().not_put_back.empty()
                     ? std::string()
                     : path_text(standing.front().not_put_back.front().target),
                 0, standing_text(standing)),
      standing_(std::move(standing)) {}

void CommitGroup::commit() {
    if (files_.empty() && removals_.empty()) return;
    auto clear = [&] {
        files_.clear();  // removes the temporaries not renamed
        removals_.clear();
    };
    // What happens to each target, with a fresh name for its earlier file.
    std::vector<JournalEntry> entries;
    auto plan = [&](const std::filesystem::path& target, JournalEntry::Kind kind) {
        const std::filesystem::path whole = std::filesystem::absolute(target);
        if (!exists_as_entry(whole)) {
            if (kind == JournalEntry::Replaced) entries.push_back({JournalEntry::Created, whole, {}});
            return;
        }
        std::filesystem::path kept;
        do kept = kept_name(whole, random_tag());
        while (exists_as_entry(kept));
        entries.push_back({kind, whole, std::move(kept)});
    };
    for (const auto& f : files_) plan(f->path(), JournalEntry::Replaced);
    for (const auto& p : removals_) plan(p, JournalEntry::Removed);

    // A cut-short commit that touches one of these files is put back first; one that cannot be
    // yet keeps its files, and this commit does not replace them.
    std::filesystem::path journal;
    if (!journal_folder_.empty()) {
        std::vector<StandingCommit> in_the_way = recover_commits(journal_folder_).touching(targets_of(entries));
        if (!in_the_way.empty()) {
            clear();
            throw StandingCommitError(std::move(in_the_way));
        }
        std::string name;
        do name = std::string(kJournalStem) + "." + random_tag() + std::string(kJournalExt);
        while (exists_as_entry(journal_folder_ / name) || exists_as_entry(done_name(journal_folder_ / name)));
        journal = journal_folder_ / name;
    }

    std::vector<bool> made(entries.size(), false);
    auto forget_kept = [&] {
        for (size_t i = 0; i < entries.size(); ++i)
            if (made[i]) ::unlink(entries[i].kept.c_str());
    };

    // The journal, then the earlier files kept; nothing is renamed yet, so a failure here
    // leaves every earlier file where it was.
    try {
        if (!journal.empty()) write_file_atomic(journal, journal_text(entries));
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].kind == JournalEntry::Created) continue;
            if (const int err = keep_earlier(entries[i])) throw WriteError(entries[i].target, err, FileAction::Keep);
            made[i] = true;
        }
    } catch (const WriteError&) {
        forget_kept();
        if (!journal.empty()) ::unlink(journal.c_str());
        clear();
        throw;
    }
    sync_folders_of(targets_of(entries));

    // Back to the earlier set after a failure past the first rename. When an earlier file
    // cannot be put back the journal stays, and the next start or Convert tries again.
    auto undo = [&] {
        clear();
        if (!put_back(entries).empty()) return;
        for (const JournalEntry& e : entries) remove_temporaries_of(e.target);
        if (!journal.empty()) ::unlink(journal.c_str());
    };

    // The renames back to back, then each folder flushed once.
    try {
        for (const auto& f : files_) f->rename_over();
    } catch (const WriteError&) {
        undo();
        throw;
    }
    for (const auto& p : removals_) ::unlink(p.c_str());
    sync_folders_of(targets_of(entries));
    clear();

    // Done: from here on the new set stands, whatever happens; the kept files go.
    if (!journal.empty()) {
        const std::filesystem::path done = done_name(journal);
        if (::rename(journal.c_str(), done.c_str()) != 0) {
            const int err = errno;
            undo();
            throw WriteError(journal, err);
        }
        sync_folder(done);
        forget_kept();
        ::unlink(done.c_str());
    } else {
        forget_kept();
    }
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
