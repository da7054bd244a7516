#include "core/frame/commit_record.h"

#include "core/frame/paths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wavecart {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHead = "Wavecart commit record 3\r\n";
// The heads of earlier versions' records.
constexpr std::string_view kOldHeads[] = {"Wavecart commit journal\r\n", "Wavecart commit record 2\r\n"};
constexpr std::string_view kEnd = "end ";
// "Wavecart_commit.<number>.<tag>.jnl", ".done" after it once the renames are over. Earlier
// versions used "Wavecart_commit.<tag>.jnl" and "Wavecart_commit.jnl".
constexpr std::string_view kStem = "Wavecart_commit.";
constexpr std::string_view kExt = ".jnl";
constexpr std::string_view kDoneExt = ".done";
constexpr std::string_view kUndoneExt = ".undone";
constexpr int kNumberWidth = 10;

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::uint64_t hash_of(std::string_view text) {
    ContentHash h;
    h.update(text);
    return h.value();
}

// The record's fields go on lines of numbers; each path as its byte length on that line and
// its bytes after it, so a path may hold any byte (a line end too).
template <class... N>
void put_numbers(std::string& out, char kind, N... numbers) {
    out += kind;
    ((out += ' ' + std::to_string(numbers)), ...);
    out += "\r\n";
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool take(std::string_view what) {
        if (text_.substr(0, what.size()) != what) return false;
        text_.remove_prefix(what.size());
        return true;
    }
    template <class T>
    bool number(T& n) {
        if (!take(" ")) return false;
        const auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), n);
        if (ec != std::errc() || end == text_.data()) return false;
        text_.remove_prefix(static_cast<size_t>(end - text_.data()));
        return true;
    }
    bool bytes(size_t n, std::string& out) {
        if (n > text_.size()) return false;
        out.assign(text_.substr(0, n));
        text_.remove_prefix(n);
        return true;
    }
    std::string_view rest() const { return text_; }

private:
    std::string_view text_;
};

bool is_tagged_beside(const fs::path& name, const fs::path& target, bool kept) {
    const std::string n = name.filename().string();
    return name.parent_path() == target.parent_path() &&
           (kept ? is_kept_of(n, target) : is_temporary_of(n, target));
}

bool has_kept(RecordEntry::Kind k) { return k == RecordEntry::Replaced || k == RecordEntry::Removed; }
bool has_made(RecordEntry::Kind k) { return k == RecordEntry::Replaced || k == RecordEntry::Created; }

}  // namespace

FileIdentity identity_of(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    FileIdentity id;
    struct stat sb {};
    if (::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode)) {
        ContentHash hash;
        char buf[1 << 16];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) hash.update(std::string_view(buf, static_cast<size_t>(n)));
        if (n == 0) id = {true, hash.size(), hash.value()};
    }
    ::close(fd);
    return id;
}

bool same_file(const FileIdentity& then, const FileIdentity& now) {
    return then.known && now.known && then.size == now.size && then.hash == now.hash;
}

std::string record_text(const CommitRecord& r) {
    std::string text(kHead);
    put_numbers(text, 'S', r.subject.size());
    text += r.subject + "\r\n";
    for (const RecordFolder& f : r.folders) {
        put_numbers(text, 'F', f.dev, f.ino, f.birth_ns, f.folder.native().size());
        text += f.folder.native() + "\r\n";
    }
    for (const RecordEntry& e : r.entries) {
        put_numbers(text, static_cast<char>(e.kind), int{e.written.known}, e.written.size, e.written.hash,
                    e.target.native().size(), e.kept.native().size(), e.part.native().size());
        text += e.target.native() + e.kept.native() + e.part.native() + "\r\n";
    }
    text += std::string(kEnd) + hex(hash_of(text)) + "\r\n";
    return text;
}

bool read_record(std::string_view text, CommitRecord& r) {
    r = {};
    const size_t end_at = text.rfind(kEnd);
    if (end_at == std::string_view::npos || text.substr(end_at) != std::string(kEnd) + hex(hash_of(text.substr(0, end_at))) + "\r\n")
        return false;
    Reader in(text.substr(0, end_at));
    if (!in.take(kHead)) return false;
    size_t n = 0;
    if (!in.take("S") || !in.number(n) || !in.take("\r\n") || !in.bytes(n, r.subject) || !in.take("\r\n")) return false;
    while (!in.rest().empty()) {
        const char kind = in.rest()[0];
        in.take(std::string_view(&kind, 1));
        std::string a, b, c;
        if (kind == 'F') {
            RecordFolder f;
            if (!in.number(f.dev) || !in.number(f.ino) || !in.number(f.birth_ns) || !in.number(n) || !in.take("\r\n") || !in.bytes(n, a) ||
                !in.take("\r\n"))
                return false;
            f.folder = a;
            if (!f.folder.is_absolute()) return false;
            r.folders.push_back(std::move(f));
            continue;
        }
        if (kind != RecordEntry::Replaced && kind != RecordEntry::Created && kind != RecordEntry::Removed &&
            kind != RecordEntry::WorkCopy)
            return false;
        RecordEntry e;
        e.kind = static_cast<RecordEntry::Kind>(kind);
        int written_known = 0;
        size_t nt = 0, nk = 0, np = 0;
        if (!in.number(written_known) || !in.number(e.written.size) || !in.number(e.written.hash) ||
            !in.number(nt) || !in.number(nk) || !in.number(np) || !in.take("\r\n") || !in.bytes(nt, a) ||
            !in.bytes(nk, b) || !in.bytes(np, c) || !in.take("\r\n"))
            return false;
        e.written.known = written_known != 0;
        e.target = a;
        e.kept = b;
        e.part = c;
        // Every file an entry names is the target itself or a name of the writer's beside it,
        // so a record never acts on any other file.
        if (!e.target.is_absolute() || !e.target.has_filename()) return false;
        if (has_kept(e.kind) != !e.kept.empty() || (has_kept(e.kind) && !is_tagged_beside(e.kept, e.target, true)))
            return false;
        if (!e.part.empty() && (!has_made(e.kind) || !is_tagged_beside(e.part, e.target, false))) return false;
        if (std::none_of(r.folders.begin(), r.folders.end(),
                         [&](const RecordFolder& f) { return f.folder == e.target.parent_path(); }))
            return false;
        r.entries.push_back(std::move(e));
    }
    return true;
}

bool is_record_name(std::string_view name) {
    if (name.substr(0, kStem.size() - 1) != kStem.substr(0, kStem.size() - 1)) return false;
    if (ends_with(name, kDoneExt)) name.remove_suffix(kDoneExt.size());
    return ends_with(name, kExt);
}

namespace {

// The number in a record's name (0 for an earlier version's name).
unsigned long record_number(std::string_view name) {
    if (name.substr(0, kStem.size()) != kStem) return 0;
    name.remove_prefix(kStem.size());
    unsigned long n = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    return ec == std::errc() && end - name.data() == kNumberWidth && *end == '.' ? n : 0;
}

std::vector<fs::path> records_in(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (is_record_name(it->path().filename().native()) && it->is_regular_file(kind)) out.push_back(it->path());
    }
    return out;
}

}  // namespace

fs::path new_record_name(const fs::path& folder) {
    unsigned long last = 0;
    for (const fs::path& p : records_in(folder)) last = std::max(last, record_number(p.filename().native()));
    char number[kNumberWidth + 1];
    std::snprintf(number, sizeof number, "%0*lu", kNumberWidth, last + 1);
    return folder / (std::string(kStem) + number + "." + random_tag() + std::string(kExt));
}

fs::path done_name(const fs::path& record) {
    fs::path done = record;
    done += kDoneExt;
    return done;
}

fs::path undone_name(const fs::path& record) {
    fs::path undone = record;
    undone += kUndoneExt;
    return undone;
}

namespace {

FolderStatHook& folder_stat_hook() {
    static FolderStatHook hook;
    return hook;
}

// The folder at `at`, through the test seam; false when it is no folder.
bool stat_folder(const fs::path& at, struct stat& sb) {
    if (::stat(at.c_str(), &sb) != 0) return false;
    if (folder_stat_hook()) folder_stat_hook()(at, sb);
    return S_ISDIR(sb.st_mode);
}

struct Entry {
    bool there = false;
    struct stat sb {};
};

Entry look(const fs::path& p) {
    Entry e;
    e.there = ::lstat(p.c_str(), &e.sb) == 0;
    return e;
}

// True when the file at `p` is the commit's own new file.
bool is_made(const RecordEntry& e, const fs::path& p, const Entry& now) {
    if (!e.written.known || !now.there || !S_ISREG(now.sb.st_mode) ||
        static_cast<std::uint64_t>(now.sb.st_size) != e.written.size)
        return false;
    return same_file(e.written, identity_of(p));
}

// True when `now` and `kept` are two links of one file: no rename reached the target.
bool linked(const Entry& now, const Entry& kept) {
    return now.there && kept.there && kept.sb.st_dev == now.sb.st_dev && kept.sb.st_ino == now.sb.st_ino;
}

// True when the files at `a` and `b` hold the same bytes (the earlier file and its kept
// copy, where the file system made no link and no rename reached the target).
bool same_bytes(const fs::path& a, const Entry& ea, const fs::path& b, const Entry& eb) {
    if (!S_ISREG(ea.sb.st_mode) || !S_ISREG(eb.sb.st_mode) || ea.sb.st_size != eb.sb.st_size) return false;
    const FileIdentity ia = identity_of(a), ib = identity_of(b);
    return ia.known && ib.known && ia.size == ib.size && ia.hash == ib.hash;
}

// Where `f` of the record stands now: the folder itself, or one of `others` that shows the
// commit's files (the same folder under another path). Empty when none shows it.
fs::path place_of(const CommitRecord& r, const RecordFolder& f, const std::vector<fs::path>& others) {
    auto shows = [&](const fs::path& at) {
        struct stat sb {};
        if (!stat_folder(at, sb)) return false;
        if (sb.st_dev == f.dev && sb.st_ino == f.ino) return true;
        for (const RecordEntry& e : r.entries) {
            if (e.target.parent_path() != f.folder) continue;
            if (!e.kept.empty() && look(at / e.kept.filename()).there) return true;
            if (!e.part.empty() && look(at / e.part.filename()).there) return true;
            const fs::path t = at / e.target.filename();
            if (has_made(e.kind) && is_made(e, t, look(t))) return true;
        }
        return false;
    };
    if (shows(f.folder)) return f.folder;
    for (const fs::path& at : others)
        if (at != f.folder && shows(at)) return at;
    return {};
}

int rename_error(const fs::path& from, const fs::path& to) {
    if (const int err = injected(WriteStep::PutBack, to)) return err;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Why a put-back failed: a file or folder that went meanwhile is a folder away.
CommitOutcome::Standing standing(const fs::path& target, const fs::path& kept, int err) {
    if (err == ENOENT || err == ENOTDIR) return {target, kept, StandingWhy::Away, 0};
    return {target, kept, StandingWhy::Refused, err};
}

}  // namespace

CommitOutcome put_back_commit(const CommitRecord& r, const fs::path& record_file,
                              const std::vector<fs::path>& other_folders) {
    CommitOutcome out;
    out.record = record_file;
    out.subject = r.subject;
    std::vector<fs::path> places;
    for (const RecordFolder& f : r.folders) places.push_back(place_of(r, f, other_folders));
    auto place = [&](const RecordEntry& e) {
        for (size_t i = 0; i < r.folders.size(); ++i)
            if (r.folders[i].folder == e.target.parent_path()) return places[i];
        return fs::path();
    };

    std::vector<fs::path> drop_with_record;  // kept files of later work, and work copies
    for (const RecordEntry& e : r.entries) {
        const fs::path at = place(e);
        const fs::path t = at.empty() ? e.target : at / e.target.filename();
        const fs::path k = e.kept.empty() || at.empty() ? e.kept : at / e.kept.filename();
        if (e.kind != RecordEntry::WorkCopy) out.targets.push_back(t);
        if (at.empty()) {
            if (e.kind != RecordEntry::WorkCopy) out.not_put_back.push_back({t, k, StandingWhy::Away, 0});
            continue;
        }
        if (!e.part.empty()) ::unlink((at / e.part.filename()).c_str());
        const Entry target = look(t);
        if (e.kind == RecordEntry::WorkCopy) {
            drop_with_record.push_back(t);
            continue;
        }
        if (e.kind == RecordEntry::Created) {
            if (!is_made(e, t, target)) {
                if (target.there) out.later_work.push_back({t, {}});
                continue;
            }
            if (::unlink(t.c_str()) == 0 || errno == ENOENT) out.removed.push_back(t);
            else out.not_put_back.push_back(standing(t, {}, errno));
            continue;
        }
        const Entry kept = look(k);
        if (!kept.there) {
            if (!target.there) out.not_put_back.push_back({t, k, StandingWhy::Away, 0});
            else if (e.kind == RecordEntry::Replaced && is_made(e, t, target))
                out.kept_gone.push_back(t);
            else out.put_back.push_back(t);  // put back already (or later work over it)
            continue;
        }
        if (!target.there || (e.kind == RecordEntry::Replaced && !linked(target, kept) && is_made(e, t, target))) {
            if (const int err = rename_error(k, t)) out.not_put_back.push_back(standing(t, k, err));
            else out.put_back.push_back(t);
            continue;
        }
        if (!linked(target, kept) && !same_bytes(t, target, k, kept)) {
            out.later_work.push_back({t, k});
            drop_with_record.push_back(k);
            continue;
        }
        // Never replaced: the kept link or copy only goes.
        if (::unlink(k.c_str()) == 0 || errno == ENOENT) out.put_back.push_back(t);
        else out.not_put_back.push_back(standing(t, k, errno));
    }
    for (const fs::path& p : places)
        if (!p.empty()) sync_folder(p / ".");  // the folder of an entry in it
    if (out.stands()) return out;
    for (const fs::path& p : drop_with_record) ::unlink(p.c_str());
    if (!record_file.empty()) {
        ::unlink(record_file.c_str());
        sync_folder(record_file);
    }
    return out;
}

namespace {

// A commit that reached its end left only its kept files (in each folder that shows it): they
// go, then the record. The record stays while a folder is away.
void finish_done(const CommitRecord& r, const fs::path& done, const std::vector<fs::path>& others) {
    bool all_gone = true;
    for (const RecordFolder& f : r.folders) {
        const fs::path at = place_of(r, f, others);
        for (const RecordEntry& e : r.entries) {
            if (e.target.parent_path() != f.folder || e.kept.empty()) continue;
            if (at.empty()) all_gone = false;
            else ::unlink((at / e.kept.filename()).c_str());
        }
    }
    if (all_gone) ::unlink(done.c_str());
}

// The record at `p`, or why it cannot be used.
bool load(const fs::path& p, CommitRecord& r, std::vector<DamagedRecord>& damaged) {
    std::string text;
    try {
        text = read_whole_file(p);
    } catch (const fs::filesystem_error& e) {
        damaged.push_back({p, DamagedRecord::Unreadable, e.code().value(), {}, {}});
        return false;
    }
    if (read_record(text, r)) return true;
    const bool old = std::any_of(std::begin(kOldHeads), std::end(kOldHeads),
                                 [&](std::string_view head) { return text.starts_with(head); });
    damaged.push_back({p, old ? DamagedRecord::OldVersion : DamagedRecord::NotWhole, 0, {}, {}});
    return false;
}

fs::path normal(const fs::path& p) {
    std::error_code ec;
    const fs::path whole = fs::absolute(p, ec);
    return (ec ? p : whole).lexically_normal();
}

}  // namespace

std::vector<CommitOutcome> Recovery::standing() const {
    std::vector<CommitOutcome> out;
    for (const CommitOutcome& c : commits)
        if (c.stands()) out.push_back(c);
    return out;
}

std::vector<CommitOutcome> Recovery::touching(const std::vector<fs::path>& files) const {
    std::vector<CommitOutcome> out;
    for (const CommitOutcome& c : commits) {
        if (!c.stands()) continue;
        const bool touches = std::any_of(c.targets.begin(), c.targets.end(), [&](const fs::path& t) {
            return std::any_of(files.begin(), files.end(), [&](const fs::path& f) { return normal(f) == normal(t); });
        });
        if (touches) out.push_back(c);
    }
    return out;
}

bool CommitOutcome::changed_or_tells() const {
    return !put_back.empty() || !removed.empty() || !later_work.empty() || !kept_gone.empty() ||
           !not_put_back.empty() || !moved.empty();
}

bool Recovery::to_tell() const {
    return !damaged.empty() ||
           std::any_of(commits.begin(), commits.end(), [](const CommitOutcome& c) { return c.changed_or_tells(); });
}

void forget_told(const CommitOutcome& c) {
    if (c.stands() || c.record.empty()) return;
    if (::unlink(undone_name(c.record).c_str()) == 0) sync_folder(c.record);
}

void forget_told(const Recovery& r) {
    for (const CommitOutcome& c : r.commits) forget_told(c);
}

Recovery recover_commits(const fs::path& folder, const std::vector<fs::path>& other_folders) {
    Recovery out;
    if (folder.empty()) return out;
    std::vector<fs::path> records = records_in(folder);
    // The newest first: a later commit's kept files are what an earlier one left.
    std::sort(records.begin(), records.end(), [](const fs::path& a, const fs::path& b) {
        const auto na = record_number(a.filename().native()), nb = record_number(b.filename().native());
        return na != nb ? na > nb : a > b;
    });
    for (const fs::path& p : records) {
        if (!ends_with(p.native(), kDoneExt)) continue;
        CommitRecord r;
        if (load(p, r, out.damaged)) finish_done(r, p, other_folders);
    }
    for (const fs::path& p : records) {
        if (ends_with(p.native(), kDoneExt)) continue;
        CommitRecord r;
        if (load(p, r, out.damaged)) out.commits.push_back(put_back_commit(r, p, other_folders));
    }
    return out;
}

void set_folder_stat_hook(FolderStatHook hook) { folder_stat_hook() = std::move(hook); }

CommitFailed::CommitFailed(const WriteError& cause, CommitOutcome put_back)
    : WriteError(cause), put_back_(std::move(put_back)) {}

StandingCommitError::StandingCommitError(std::vector<CommitOutcome> standing)
    : InputError(standing.empty() || standing.front().not_put_back.empty()
                     ? std::string()
                     : path_text(standing.front().not_put_back.front().target),
                 0, "前回の変換が途中で止まったファイルを、変換前に戻せていません"),
      standing_(std::move(standing)) {}

}  // namespace wavecart
