#include "core/frame/commit_record.h"

#include "core/frame/paths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace wavecart {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHead = "Wavecart commit record 4\r\n";
// Version 3 kept no earlier file's identity; its records are still read and acted on.
constexpr std::string_view kVersion3Head = "Wavecart commit record 3\r\n";
constexpr std::string_view kVersion2Head = "Wavecart commit record 2\r\n";
constexpr std::string_view kVersion1Head = "Wavecart commit journal\r\n";
// What a resolved record did, kept until the user was told.
constexpr std::string_view kOutcomeHead = "Wavecart commit outcome 1\r\n";
constexpr std::string_view kEnd = "end ";
// "Wavecart_commit.<number>.<tag>.jnl"; ".done" after it once the renames are over, ".undone"
// once it was put back. Earlier versions used "Wavecart_commit.<tag>.jnl" and
// "Wavecart_commit.jnl".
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

// The files' lines: a letter, numbers, then the byte length of each text on that line; the
// texts follow it, back to back, and a line end. A path may hold any byte (a line end too).
struct Line {
    char kind = 0;
    std::vector<std::string_view> numbers;  // the numbers before the lengths
    std::vector<std::string> texts;
};

void put_line(std::string& out, char kind, const std::vector<std::string>& numbers,
              const std::vector<std::string_view>& texts) {
    out += kind;
    for (const std::string& n : numbers) out += ' ' + n;
    for (std::string_view t : texts) out += ' ' + std::to_string(t.size());
    out += "\r\n";
    for (std::string_view t : texts) out += t;
    out += "\r\n";
}

// The text up to its last line, when that line is "end <hash of the text before it>".
std::optional<std::string_view> hashed_body(std::string_view text) {
    const size_t end_at = text.rfind(kEnd);
    if (end_at == std::string_view::npos) return std::nullopt;
    const std::string_view body = text.substr(0, end_at);
    if (text.substr(end_at) != std::string(kEnd) + hex(hash_of(body)) + "\r\n") return std::nullopt;
    return body;
}

std::string sealed(std::string body) {
    body += std::string(kEnd) + hex(hash_of(body)) + "\r\n";
    return body;
}

// A line whose numbers are all text lengths (a record's subject line: the log, then its outputs).
constexpr int kAllTexts = 1 << 20;

// Reads lines one after the other. `texts_of(kind)` says how many of a line's numbers are text
// lengths (its last ones; kAllTexts: every one, at least one), -1 for a letter that starts no
// line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool done() const { return text_.empty(); }
    template <class TextsOf>
    bool next(TextsOf texts_of, Line& line) {
        line = {};
        if (text_.empty()) return false;
        line.kind = text_[0];
        const int texts = texts_of(line.kind);
        if (texts < 0) return false;
        const size_t eol = text_.find("\r\n");
        if (eol == std::string_view::npos) return false;
        std::string_view head = text_.substr(1, eol - 1);
        std::vector<std::string_view> all;
        while (!head.empty()) {
            if (head[0] != ' ') return false;
            head.remove_prefix(1);
            const size_t sp = std::min(head.find(' '), head.size());
            if (sp == 0) return false;
            all.push_back(head.substr(0, sp));
            head.remove_prefix(sp);
        }
        if (texts == kAllTexts && all.empty()) return false;
        const size_t text_count = texts == kAllTexts ? all.size() : static_cast<size_t>(texts);
        if (all.size() < text_count) return false;
        std::string_view rest = text_.substr(eol + 2);
        const size_t first_text = all.size() - text_count;
        for (size_t i = first_text; i < all.size(); ++i) {
            size_t n = 0;
            if (!number(all[i], n) || n > rest.size()) return false;
            line.texts.emplace_back(rest.substr(0, n));
            rest.remove_prefix(n);
        }
        if (rest.substr(0, 2) != "\r\n") return false;
        line.numbers.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(first_text));
        text_ = rest.substr(2);
        return true;
    }

    template <class T>
    static bool number(std::string_view s, T& n) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        return ec == std::errc() && end == s.data() + s.size();
    }

private:
    std::string_view text_;
};

bool has_kept(RecordEntry::Kind k) { return k == RecordEntry::Replaced || k == RecordEntry::Removed; }
bool has_written(RecordEntry::Kind k) { return k != RecordEntry::Removed; }
bool is_entry_kind(char k) {
    return k == RecordEntry::Replaced || k == RecordEntry::Created || k == RecordEntry::Removed ||
           k == RecordEntry::WorkCopy;
}

// How many texts a record line of `version` ends with (-1: no record line). From version 4 on,
// the subject line names the command's outputs after the log, so a record whose other lines
// are lost still says which files it is about.
int record_texts(int version, char kind) {
    if (kind == 'S') return version >= 4 ? kAllTexts : 1;
    if (kind == 'F') return version >= 3 ? 2 : 1;
    return is_entry_kind(kind) ? 3 : -1;
}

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
    std::vector<std::string_view> subject{r.subject};
    for (const RecordEntry& e : r.entries)
        if (e.kind != RecordEntry::WorkCopy) subject.push_back(e.target.native());
    put_line(text, 'S', {}, subject);
    for (const RecordFolder& f : r.folders)
        put_line(text, 'F',
                 {std::to_string(f.dev), std::to_string(f.ino), std::to_string(f.birth_ns), std::to_string(f.found_dev),
                  std::to_string(f.found_ino), std::to_string(f.found_birth_ns)},
                 {f.folder.native(), f.found.native()});
    for (const RecordEntry& e : r.entries)
        put_line(text, static_cast<char>(e.kind),
                 {std::to_string(int{e.written.known}), std::to_string(e.written.size), std::to_string(e.written.hash),
                  std::to_string(int{e.earlier.known}), std::to_string(e.earlier.size), std::to_string(e.earlier.hash)},
                 {e.target.native(), e.kept.native(), e.part.native()});
    return sealed(std::move(text));
}

bool read_record(std::string_view text, CommitRecord& r) {
    r = {};
    const std::optional<std::string_view> body = hashed_body(text);
    if (!body) return false;
    const int version = body->starts_with(kHead) ? 4 : body->starts_with(kVersion3Head) ? 3 : 0;
    if (version == 0) return false;
    LineReader in(body->substr(kHead.size()));
    auto texts_of = [&](char kind) { return record_texts(version, kind); };
    Line line;
    if (!in.next(texts_of, line) || line.kind != 'S' || !line.numbers.empty()) return false;
    r.subject = line.texts[0];
    while (!in.done()) {
        if (!in.next(texts_of, line)) return false;
        if (line.kind == 'S') return false;
        if (line.kind == 'F') {
            // The found folder's device, inode and birth time follow where the writer gave them.
            RecordFolder f;
            const size_t n = line.numbers.size();
            if ((n != 3 && n != 6) || !r.entries.empty() || !LineReader::number(line.numbers[0], f.dev) ||
                !LineReader::number(line.numbers[1], f.ino) || !LineReader::number(line.numbers[2], f.birth_ns))
                return false;
            if (n == 6 && (!LineReader::number(line.numbers[3], f.found_dev) ||
                           !LineReader::number(line.numbers[4], f.found_ino) ||
                           !LineReader::number(line.numbers[5], f.found_birth_ns)))
                return false;
            f.folder = line.texts[0];
            f.found = line.texts[1];
            r.folders.push_back(std::move(f));
            continue;
        }
        RecordEntry e;
        e.kind = static_cast<RecordEntry::Kind>(line.kind);
        // The written file's identity; from version 4 on, the earlier file's after it.
        const auto identity = [&](size_t at, FileIdentity& id) {
            int known = 0;
            if (!LineReader::number(line.numbers[at], known) || known < 0 || known > 1 ||
                !LineReader::number(line.numbers[at + 1], id.size) || !LineReader::number(line.numbers[at + 2], id.hash))
                return false;
            id.known = known != 0;
            return true;
        };
        if (line.numbers.size() != (version >= 4 ? 6u : 3u) || !identity(0, e.written) ||
            (version >= 4 && !identity(3, e.earlier)))
            return false;
        e.target = line.texts[0];
        e.kept = line.texts[1];
        e.part = line.texts[2];
        // A kept name exactly where the entry keeps an earlier file, a temporary only where it
        // writes a new one.
        if (has_kept(e.kind) != !e.kept.empty() || (!e.part.empty() && (e.kind == RecordEntry::Removed ||
                                                                          e.kind == RecordEntry::WorkCopy)))
            return false;
        r.entries.push_back(std::move(e));
    }
    return true;
}

bool is_record_name(std::string_view name) {
    if (name.substr(0, kStem.size() - 1) != kStem.substr(0, kStem.size() - 1)) return false;
    if (ends_with(name, kDoneExt)) name.remove_suffix(kDoneExt.size());
    else if (ends_with(name, kUndoneExt)) name.remove_suffix(kUndoneExt.size());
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

// The birth time of the folder at `at` where the file system gives one, else 0.
std::int64_t birth_of(const fs::path& at) {
    struct statx sx {};
    if (::statx(AT_FDCWD, at.c_str(), 0, STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME)) return 0;
    return static_cast<std::int64_t>(sx.stx_btime.tv_sec) * 1'000'000'000 + sx.stx_btime.tv_nsec;
}

// Every entry of `folder` with a record's name but a folder (a link or anything else is
// judged when it is opened).
std::vector<fs::path> records_in(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (is_record_name(it->path().filename().native()) && it->symlink_status(kind).type() != fs::file_type::directory)
            out.push_back(it->path());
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

RecordFolder record_folder(const fs::path& folder) {
    RecordFolder f;
    f.folder = folder;
    struct stat sb {};
    if (::stat(folder.c_str(), &sb) == 0) {
        f.dev = sb.st_dev;
        f.ino = sb.st_ino;
        f.birth_ns = birth_of(folder);
    }
    return f;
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

// A record's file written for its owner alone, whole or not at all.
void write_owned(const fs::path& p, const std::string& text) { write_file_atomic(p, text, Flush::Lasting, Access::OwnerOnly); }

bool normal_path(const fs::path& p) {
    if (!p.is_absolute() || p != p.lexically_normal()) return false;
    if (!p.has_filename() && p != p.root_path()) return false;  // a trailing separator
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == "." || part == ".."; });
}

// Why a whole record may not be acted on, or nothing.
std::optional<DamagedRecord::Why> untrusted(const CommitRecord& r) {
    for (const RecordFolder& f : r.folders)
        if (!normal_path(f.folder) || (!f.found.empty() && !normal_path(f.found))) return DamagedRecord::PathNotNormal;
    for (const RecordEntry& e : r.entries)
        for (const fs::path* p : {&e.target, &e.kept, &e.part})
            if (!p->empty() && (!normal_path(*p) || !p->has_filename())) return DamagedRecord::PathNotNormal;
    for (const RecordEntry& e : r.entries) {
        const bool listed = std::any_of(r.folders.begin(), r.folders.end(),
                                        [&](const RecordFolder& f) { return f.folder == e.target.parent_path(); });
        // Beside the target, only the writer's own names for it.
        const bool kept_beside = e.kept.empty() || (e.kept.parent_path() == e.target.parent_path() &&
                                                     is_kept_of(e.kept.filename().native(), e.target));
        const bool part_beside = e.part.empty() || (e.part.parent_path() == e.target.parent_path() &&
                                                    is_temporary_of(e.part.filename().native(), e.target));
        if (!listed || !kept_beside || !part_beside) return DamagedRecord::NotInItsFolder;
    }
    for (const RecordEntry& e : r.entries)
        if (has_written(e.kind) && !e.written.known) return DamagedRecord::NoIdentity;
    return std::nullopt;
}

// The subject and the files the readable lines of a damaged record name, for telling.
void readable_lines(std::string_view text, DamagedRecord& d) {
    int version = 4;
    if (text.starts_with(kHead)) {
        text.remove_prefix(kHead.size());
    } else if (text.starts_with(kVersion3Head)) {
        version = 3;
        text.remove_prefix(kVersion3Head.size());
    } else if (text.starts_with(kVersion2Head)) {
        version = 2;
        text.remove_prefix(kVersion2Head.size());
    } else {
        return;  // no lines of a known form
    }
    LineReader in(text);
    Line line;
    while (in.next([&](char kind) { return record_texts(version, kind); }, line)) {
        if (line.kind == 'S') {
            d.subject = line.texts[0];
            d.outputs.assign(line.texts.begin() + 1, line.texts.end());
        }
        else if (line.kind != 'F' && !line.texts[0].empty()) d.files.emplace_back(line.texts[0]);
    }
}

// The text of a record's file, read only when it is the running user's own regular file that
// nobody else may write; otherwise the reason goes to `damaged` (nothing for a file that went
// meanwhile).
std::optional<std::string> read_trusted(const fs::path& p, std::vector<DamagedRecord>& damaged) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return std::nullopt;
        if (err == ELOOP) damaged.push_back({p, DamagedRecord::NotOwned, 0, {}, {}, {}});  // a link
        else damaged.push_back({p, DamagedRecord::Unreadable, err, {}, {}, {}});
        return std::nullopt;
    }
    struct stat sb {};
    std::optional<DamagedRecord::Why> why;
    int err = 0;
    if (::fstat(fd, &sb) != 0) err = errno;
    else if (!S_ISREG(sb.st_mode) || sb.st_uid != ::geteuid()) why = DamagedRecord::NotOwned;
    else if (sb.st_mode & 022) why = DamagedRecord::OthersMayWrite;
    std::string text;
    if (err == 0) {
        char buf[1 << 16];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) text.append(buf, static_cast<size_t>(n));
        if (n < 0) err = errno;
    }
    ::close(fd);
    if (err != 0) {
        damaged.push_back({p, DamagedRecord::Unreadable, err, {}, {}, {}});
        return std::nullopt;
    }
    if (why) {
        DamagedRecord d{p, *why, 0, {}, {}, {}};
        readable_lines(text, d);
        damaged.push_back(std::move(d));
        return std::nullopt;
    }
    return text;
}

// The record at `p`, or why it is not acted on.
bool load(const fs::path& p, CommitRecord& r, std::vector<DamagedRecord>& damaged) {
    const std::optional<std::string> text = read_trusted(p, damaged);
    if (!text) return false;
    std::optional<DamagedRecord::Why> why;
    if (!read_record(*text, r)) {
        const bool whole_earlier = text->starts_with(kVersion1Head) ||
                                   (text->starts_with(kVersion2Head) && hashed_body(*text));
        why = whole_earlier ? DamagedRecord::OldVersion : DamagedRecord::NotWhole;
    } else {
        why = untrusted(r);
    }
    if (!why) return true;
    DamagedRecord d{p, *why, 0, {}, {}, {}};
    readable_lines(*text, d);
    damaged.push_back(std::move(d));
    return false;
}

// What a resolved record did, and back (the record's own path is not in it: it is the name
// the outcome is kept under, without ".undone").
std::string outcome_text(const CommitOutcome& c) {
    std::string text(kOutcomeHead);
    put_line(text, 'S', {}, {c.subject});
    for (const fs::path& p : c.put_back) put_line(text, 'B', {}, {p.native()});
    for (const fs::path& p : c.removed) put_line(text, 'X', {}, {p.native()});
    for (const auto& l : c.later_work) put_line(text, 'L', {}, {l.target.native(), l.kept.native()});
    for (const fs::path& p : c.kept_gone) put_line(text, 'G', {}, {p.native()});
    for (const fs::path& p : c.earlier_gone) put_line(text, 'E', {}, {p.native()});
    for (const fs::path& p : c.absent) put_line(text, 'A', {}, {p.native()});
    for (const auto& m : c.moved) put_line(text, 'M', {}, {m.recorded.native(), m.found.native()});
    for (const fs::path& p : c.copy_at_path) put_line(text, 'C', {}, {p.native()});
    for (const fs::path& p : c.targets) put_line(text, 'T', {}, {p.native()});
    return sealed(std::move(text));
}

bool read_outcome(std::string_view text, CommitOutcome& c) {
    const std::optional<std::string_view> body = hashed_body(text);
    if (!body || !body->starts_with(kOutcomeHead)) return false;
    LineReader in(body->substr(kOutcomeHead.size()));
    auto texts_of = [](char kind) {
        switch (kind) {
            case 'S': case 'B': case 'X': case 'G': case 'E': case 'A': case 'C': case 'T': return 1;
            case 'L': case 'M': return 2;
        }
        return -1;
    };
    Line line;
    while (!in.done()) {
        if (!in.next(texts_of, line) || !line.numbers.empty()) return false;
        const fs::path a = line.texts[0];
        const fs::path b = line.texts.size() > 1 ? fs::path(line.texts[1]) : fs::path();
        switch (line.kind) {
            case 'S': c.subject = line.texts[0]; break;
            case 'B': c.put_back.push_back(a); break;
            case 'X': c.removed.push_back(a); break;
            case 'L': c.later_work.push_back({a, b}); break;
            case 'G': c.kept_gone.push_back(a); break;
            case 'E': c.earlier_gone.push_back(a); break;
            case 'A': c.absent.push_back(a); break;
            case 'C': c.copy_at_path.push_back(a); break;
            case 'M': c.moved.push_back({a, b}); break;
            case 'T': c.targets.push_back(a); break;
        }
    }
    return true;
}

// The outcome kept at `undone` (a resolved record's), or why it cannot be told.
bool load_outcome(const fs::path& undone, CommitOutcome& c, std::vector<DamagedRecord>& damaged) {
    const std::optional<std::string> text = read_trusted(undone, damaged);
    if (!text) return false;
    c = {};
    c.record = fs::path(undone.native().substr(0, undone.native().size() - kUndoneExt.size()));
    if (read_outcome(*text, c)) return true;
    damaged.push_back({undone, DamagedRecord::NotWhole, 0, {}, {}, {}});
    return false;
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

// True when the file at `p` is the file the entry's commit wrote.
bool is_written(const RecordEntry& e, const fs::path& p, const Entry& now) {
    if (!e.written.known || !now.there || !S_ISREG(now.sb.st_mode) ||
        static_cast<std::uint64_t>(now.sb.st_size) != e.written.size)
        return false;
    return same_file(e.written, identity_of(p));
}

// True when the file at `p` is the entry's earlier file as the commit found it.
bool is_earlier(const RecordEntry& e, const fs::path& p, const Entry& now) {
    if (!e.earlier.known || !now.there || !S_ISREG(now.sb.st_mode) ||
        static_cast<std::uint64_t>(now.sb.st_size) != e.earlier.size)
        return false;
    return same_file(e.earlier, identity_of(p));
}

// True when `now` and `kept` are two links of one file: no rename reached the target.
bool linked(const Entry& now, const Entry& kept) {
    return now.there && kept.there && kept.sb.st_dev == now.sb.st_dev && kept.sb.st_ino == now.sb.st_ino;
}

// True when the files at `a` and `b` hold the same bytes (the earlier file and its kept
// copy, where the file system made no link and no rename reached the target).
bool same_bytes(const fs::path& a, const Entry& ea, const fs::path& b, const Entry& eb) {
    if (!S_ISREG(ea.sb.st_mode) || !S_ISREG(eb.sb.st_mode) || ea.sb.st_size != eb.sb.st_size) return false;
    return same_file(identity_of(a), identity_of(b));
}

// True when the folder at `at` holds a file of the record's folder `f`: a kept earlier file
// or a temporary of the record's names, or a target that is the commit's own new file.
bool shows_commit(const CommitRecord& r, const RecordFolder& f, const fs::path& at) {
    struct stat sb {};
    if (!stat_folder(at, sb)) return false;
    for (const RecordEntry& e : r.entries) {
        if (e.target.parent_path() != f.folder) continue;
        if (!e.kept.empty() && look(at / e.kept.filename()).there) return true;
        if (!e.part.empty() && look(at / e.part.filename()).there) return true;
    }
    for (const RecordEntry& e : r.entries) {
        if (e.target.parent_path() != f.folder || (e.kind != RecordEntry::Replaced && e.kind != RecordEntry::Created))
            continue;
        const fs::path t = at / e.target.filename();
        if (is_written(e, t, look(t))) return true;
    }
    return false;
}

// A path given by the caller as the record writes paths: absolute, normal, with no separator
// at its end.
fs::path plain(const fs::path& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(folder, ec).lexically_normal();
    if (ec) p = folder.lexically_normal();
    return p.has_filename() || p == p.root_path() ? p : p.parent_path();
}

struct Place {
    fs::path at;           // empty: not found
    bool evident = false;  // it shows the commit's files now
};

// Where the record's folder `f` stands now: the folder a put-back already found, when it shows
// the commit's files; else, of the folder at its path and those of `others` that show them,
// the one with the recorded device, inode and birth time first (a folder made again at the
// path can hold a file with the commit's bytes while the folder itself, renamed, stands under
// another path), then the one at its path; else, once a put-back found it, see below.
Place place_of(const CommitRecord& r, const RecordFolder& f, const std::vector<fs::path>& others) {
    if (!f.found.empty() && shows_commit(r, f, f.found)) return {f.found, true};
    Place best;
    int best_rank = -1;
    const auto consider = [&](const fs::path& at, int rank) {
        if (!shows_commit(r, f, at)) return;
        struct stat sb {};
        stat_folder(at, sb);
        if (sb.st_dev == f.dev && sb.st_ino == f.ino) {
            const std::int64_t birth = birth_of(at);
            if (birth != 0 && f.birth_ns != 0) rank = birth == f.birth_ns ? 3 : rank;
            else rank = 2;
        }
        if (rank > best_rank) best = {at, true}, best_rank = rank;
    };
    consider(f.folder, 1);
    for (const fs::path& given : others) {
        const fs::path at = plain(given);
        if (at != f.folder && at != f.found) consider(at, 0);
    }
    if (!best.at.empty() || f.found.empty()) return best;
    // A put-back found it before by its files, and its steps may have left none to find it by:
    // the folder it found, or that folder moved under one of `others`, known by the device,
    // inode and birth time the put-back wrote beside it (a record that has none beside it: the
    // recorded ones). A folder at the found path that is not that folder (made again there) is
    // never taken.
    const bool noted = f.found_ino != 0;
    const std::uint64_t dev = noted ? f.found_dev : f.dev, ino = noted ? f.found_ino : f.ino;
    const std::int64_t born = noted ? f.found_birth_ns : f.birth_ns;
    auto same_folder = [&](const fs::path& at) {
        struct stat sb {};
        if (!stat_folder(at, sb) || sb.st_dev != dev || sb.st_ino != ino) return false;
        const std::int64_t birth = birth_of(at);
        return birth == 0 || born == 0 || birth == born;
    };
    if (same_folder(f.found)) return {f.found, false};
    for (const fs::path& given : others) {
        const fs::path at = plain(given);
        if (same_folder(at)) return {at, false};
    }
    return {};
}

// False when the folder at `at` is known not to be the recorded folder `f` itself: its device or
// inode differ, or its birth time where both are known (a copy, a drive mounted again, a folder
// made again). A record that gives no numbers says nothing either way.
bool is_recorded_folder(const RecordFolder& f, const fs::path& at) {
    struct stat sb {};
    if (f.ino == 0 || !stat_folder(at, sb)) return true;
    if (sb.st_dev != f.dev || sb.st_ino != f.ino) return false;
    const std::int64_t birth = birth_of(at);
    return birth == 0 || f.birth_ns == 0 || birth == f.birth_ns;
}

// `r` with where each folder was found (`places`) written beside it; false when nothing new
// was found.
bool mark_found(CommitRecord& r, const std::vector<Place>& places) {
    bool newly = false;
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].at.empty() || r.folders[i].found == places[i].at) continue;
        const RecordFolder at = record_folder(places[i].at);
        RecordFolder& f = r.folders[i];
        f.found = places[i].at;
        f.found_dev = at.dev;
        f.found_ino = at.ino;
        f.found_birth_ns = at.birth_ns;
        newly = true;
    }
    return newly;
}

// The device and inode of the folder at `at` (never through the test seam: two paths are one
// folder only by what the file system says).
struct Node {
    bool there = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

Node node_of(const fs::path& at) {
    struct stat sb {};
    if (at.empty() || ::stat(at.c_str(), &sb) != 0) return {};
    return {true, sb.st_dev, sb.st_ino};
}

bool same_node(const Node& a, const Node& b) { return a.there && b.there && a.dev == b.dev && a.ino == b.ino; }

// Where each folder of the record stands now. Two folders of one record are never put back in
// one: a folder found under another path that is another of the record's folders (at its
// path, or by the device and inode the record gives it), or where one listed before it was
// found, counts as not found (its entries then stand), so no entry acts on the files of
// another folder's entries.
std::vector<Place> places_of(const CommitRecord& r, const std::vector<fs::path>& others) {
    std::vector<Place> places;
    std::vector<Node> at_path, recorded, found;
    for (const RecordFolder& f : r.folders) {
        places.push_back(place_of(r, f, others));
        at_path.push_back(node_of(f.folder));
        recorded.push_back({f.ino != 0, static_cast<dev_t>(f.dev), static_cast<ino_t>(f.ino)});
        found.push_back(node_of(places.back().at));
    }
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].at.empty() || places[i].at == r.folders[i].folder || same_node(found[i], at_path[i])) continue;
        for (size_t j = 0; j < places.size(); ++j) {
            if (j == i) continue;
            const bool taken = places[i].at == r.folders[j].folder || same_node(found[i], at_path[j]) ||
                               (same_node(found[i], recorded[j]) && !same_node(found[i], recorded[i])) ||
                               (j < i && (places[i].at == places[j].at || same_node(found[i], found[j])));
            if (taken) {
                places[i] = {};
                found[i] = {};
                break;
            }
        }
    }
    return places;
}

// A later record that did not resolve: the records before it that name one of its files wait.
struct Later {
    fs::path record;
    bool unknown = false;          // its files cannot be read: every record before it waits
    std::vector<fs::path> files;   // its files, where it names them and where they are now
    struct InFolder {
        std::uint64_t dev = 0, ino = 0;
        std::int64_t birth_ns = 0;
        fs::path name;
    };
    std::vector<InFolder> by_folder;  // its files by their folder's device, inode and birth time
};

Later later_of(const CommitRecord& r, const CommitOutcome& c) {
    Later l;
    l.record = c.record;
    l.files = c.targets;
    for (const RecordEntry& e : r.entries) {
        l.files.push_back(e.target);
        for (const RecordFolder& f : r.folders) {
            if (f.folder != e.target.parent_path()) continue;
            if (!f.found.empty()) l.files.push_back(f.found / e.target.filename());
            l.by_folder.push_back({f.dev, f.ino, f.birth_ns, e.target.filename()});
        }
    }
    return l;
}

// A damaged record's files as its readable lines name them, made plain (an untrusted record may
// name a file with "." or ".." parts).
Later later_of(const DamagedRecord& d) {
    Later l{d.record, d.files.empty(), {}, {}};
    for (const fs::path& p : d.files) l.files.push_back(p.lexically_normal());
    return l;
}

// The later record the entry `e` (in the record's folder `f`, found at `place`) waits for (none:
// no later record), and the file of the entry it names (empty: it names none it can be read
// for, and holds every earlier record).
struct Wait {
    const Later* later = nullptr;
    fs::path file;
};

Wait waits_for(const RecordEntry& e, const RecordFolder& f, const Place& place, const std::vector<Later>& later) {
    const fs::path name = e.target.filename();
    std::vector<fs::path> at{e.target};
    if (!f.found.empty()) at.push_back(f.found / name);
    if (!place.at.empty()) at.push_back(place.at / name);
    const Node now = node_of(place.at);
    for (const Later& l : later) {
        if (l.unknown) return {&l, {}};
        for (const fs::path& a : at)
            if (std::find(l.files.begin(), l.files.end(), a) != l.files.end()) return {&l, a};
        for (const Later::InFolder& n : l.by_folder) {
            if (n.name != name || n.ino == 0) continue;
            const bool recorded_there = n.dev == f.dev && n.ino == f.ino &&
                                        (n.birth_ns == 0 || f.birth_ns == 0 || n.birth_ns == f.birth_ns);
            if (recorded_there || (now.there && now.dev == n.dev && now.ino == n.ino))
                return {&l, place.at.empty() ? e.target : place.at / name};
        }
    }
    return {};
}

// The put-back's own steps go through the write seam as the entry's PutBack.
int put_back_rename(const fs::path& from, const fs::path& to) {
    if (const int err = injected(WriteStep::PutBack, to)) return err;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int put_back_remove(const fs::path& p, const fs::path& target) {
    if (const int err = injected(WriteStep::PutBack, target)) return err;
    return ::unlink(p.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// An entry's target at `t` that stands, for `why`: its kept earlier file is named only while
// it is there (a folder away, or made again, holds none).
CommitOutcome::Standing standing_entry(const RecordEntry& e, const fs::path& t, StandingWhy why, int err = 0,
                                       const fs::path& later_record = {}) {
    const fs::path k = e.kept.empty() ? fs::path() : t.parent_path() / e.kept.filename();
    return {t, !k.empty() && look(k).there ? k : fs::path(), why, err, later_record, !e.kept.empty()};
}

// Why a put-back failed: a file or folder that went meanwhile is a folder away.
CommitOutcome::Standing standing(const RecordEntry& e, const fs::path& t, int err) {
    if (err == ENOENT || err == ENOTDIR) return standing_entry(e, t, StandingWhy::Away);
    return standing_entry(e, t, StandingWhy::Refused, err);
}

// One entry's put-back in the folder at `place`.
void put_back_entry(const RecordEntry& e, const Place& place, CommitOutcome& out) {
    const fs::path t = place.at / e.target.filename();
    const fs::path k = e.kept.empty() ? fs::path() : place.at / e.kept.filename();
    if (e.kind != RecordEntry::WorkCopy) out.targets.push_back(t);
    if (!e.part.empty()) ::unlink((place.at / e.part.filename()).c_str());
    const Entry target = look(t);
    if (e.kind == RecordEntry::WorkCopy) {
        // Only the run's own work copy: a file of the user's by that name stays.
        if (is_written(e, t, target) && put_back_remove(t, t) == 0) out.removed.push_back(t);
        return;
    }
    if (e.kind == RecordEntry::Created) {
        if (is_written(e, t, target)) {
            if (const int err = put_back_remove(t, t)) out.not_put_back.push_back(standing(e, t, err));
            else out.removed.push_back(t);
        } else if (target.there) {
            out.later_work.push_back({t, {}});
        }
        return;
    }
    const Entry kept = look(k);
    if (!kept.there) {
        // The kept file is gone: back in its place (a put-back cut short after its rename), or
        // deleted by the user. Only the target's bytes tell which (a record of the version
        // before earlier files' identities: a target still there is taken as back).
        if (target.there && e.kind == RecordEntry::Replaced && is_written(e, t, target))
            out.kept_gone.push_back(t);  // the target is still the cut run's file
        else if (target.there && (!e.earlier.known || is_earlier(e, t, target)))
            out.put_back.push_back(t);
        else if (target.there)
            out.earlier_gone.push_back(t);  // later work, its earlier file gone: left as it is
        else if (place.evident)
            out.absent.push_back(t);  // the earlier file and the target both deleted
        else
            out.not_put_back.push_back(standing_entry(e, t, StandingWhy::Away));
        return;
    }
    if (!target.there || (!linked(target, kept) && e.kind == RecordEntry::Replaced && is_written(e, t, target))) {
        if (const int err = put_back_rename(k, t)) out.not_put_back.push_back(standing(e, t, err));
        else out.put_back.push_back(t);
        return;
    }
    if (linked(target, kept) || same_bytes(t, target, k, kept)) {
        // Never replaced: the kept link or copy only goes.
        if (const int err = put_back_remove(k, t)) out.not_put_back.push_back(standing(e, t, err));
        else out.put_back.push_back(t);
        return;
    }
    out.later_work.push_back({t, k});  // later work: the earlier file stays beside it
}

// The folder of the record an entry is in (its index; past the end for none).
size_t folder_index(const CommitRecord& r, const RecordEntry& e) {
    size_t i = 0;
    while (i < r.folders.size() && r.folders[i].folder != e.target.parent_path()) ++i;
    return i;
}

// put_back_commit, after the `later` records that did not resolve: while one of them names a
// file of this record, the record stands untouched.
CommitOutcome put_back_after(const CommitRecord& r, const fs::path& record_file, const std::vector<fs::path>& other_folders,
                             const std::vector<Later>& later) {
    CommitOutcome out;
    out.record = record_file;
    out.subject = r.subject;
    const std::vector<Place> places = places_of(r, other_folders);

    Wait waiting;
    for (const RecordEntry& e : r.entries) {
        const size_t i = folder_index(r, e);
        if (i < places.size() && (waiting = waits_for(e, r.folders[i], places[i], later)).later) break;
    }
    if (waiting.later) {
        for (const RecordEntry& e : r.entries) {
            if (e.kind == RecordEntry::WorkCopy) continue;
            const size_t i = folder_index(r, e);
            const fs::path t = i < places.size() && !places[i].at.empty() ? places[i].at / e.target.filename() : e.target;
            out.targets.push_back(t);
            out.not_put_back.push_back(standing_entry(e, t, StandingWhy::LaterWaits, 0, waiting.later->record));
            out.not_put_back.back().later_file = waiting.file;
        }
        return out;
    }

    // Where each folder was found goes into the record before the first step: the steps take
    // away the files it was found by.
    CommitRecord found = r;
    int unrecorded = 0;
    if (mark_found(found, places) && !record_file.empty()) {
        try {
            write_owned(record_file, record_text(found));
        } catch (const WriteError& e) {
            unrecorded = e.error_number();
        }
    }

    for (const RecordEntry& e : r.entries) {
        const size_t i = folder_index(r, e);
        const Place place = i < places.size() ? places[i] : Place{};
        if (place.at.empty() || unrecorded != 0) {
            if (e.kind == RecordEntry::WorkCopy) continue;
            const fs::path t = place.at.empty() ? e.target : place.at / e.target.filename();
            out.targets.push_back(t);
            if (unrecorded != 0) out.not_put_back.push_back(standing_entry(e, t, StandingWhy::Refused, unrecorded));
            else out.not_put_back.push_back(standing_entry(e, t, StandingWhy::Away));
            continue;
        }
        put_back_entry(e, place, out);
    }
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].at.empty()) continue;
        if (unrecorded == 0) flush_folder(places[i].at);
        if (places[i].at != r.folders[i].folder) out.moved.push_back({r.folders[i].folder, places[i].at});
        else if (!is_recorded_folder(r.folders[i], places[i].at)) out.copy_at_path.push_back(places[i].at);
    }

    if (out.stands() || record_file.empty()) return out;

    // Resolved: the record gives way to what it did, kept until the user was told (nothing to
    // tell: nothing is kept).
    if (out.changed_or_tells()) {
        try {
            write_owned(undone_name(record_file), outcome_text(out));
        } catch (const WriteError&) {
            return out;  // the record stays; the next recovery finds the same again
        }
    }
    ::unlink(record_file.c_str());
    sync_folder(record_file);
    return out;
}

}  // namespace

CommitOutcome put_back_commit(const CommitRecord& r, const fs::path& record_file,
                              const std::vector<fs::path>& other_folders) {
    return put_back_after(r, record_file, other_folders, {});
}

namespace {

// A commit that reached its end left only its kept files (in each folder that shows it): they
// go, then the record. The record stays while a folder of them is not found.
void finish_done(const CommitRecord& r, const fs::path& done, const std::vector<fs::path>& others) {
    std::vector<Place> places = places_of(r, others);
    bool all_found = true;
    for (size_t i = 0; i < r.folders.size(); ++i) {
        const RecordFolder& f = r.folders[i];
        const bool keeps = std::any_of(r.entries.begin(), r.entries.end(), [&](const RecordEntry& e) {
            return !e.kept.empty() && e.target.parent_path() == f.folder;
        });
        if (!keeps) places[i] = {};
        if (keeps && places[i].at.empty()) all_found = false;
    }
    CommitRecord found = r;
    if (mark_found(found, places)) {
        try {
            write_owned(done, record_text(found));
        } catch (const WriteError&) {
            return;
        }
    }
    // A kept file that will not go (the folder refuses writes) keeps the record, so the next
    // recovery removes it: without the record nothing would ever name it again.
    for (const RecordEntry& e : r.entries) {
        if (e.kept.empty()) continue;
        const size_t i = folder_index(r, e);
        if (i < places.size() && !places[i].at.empty() && ::unlink((places[i].at / e.kept.filename()).c_str()) != 0 &&
            errno != ENOENT)
            all_found = false;
    }
    for (const Place& p : places)
        if (!p.at.empty()) flush_folder(p.at);
    if (all_found) {
        ::unlink(done.c_str());
        sync_folder(done);
    }
}


}  // namespace

bool CommitOutcome::changed_or_tells() const {
    return !put_back.empty() || !removed.empty() || !later_work.empty() || !kept_gone.empty() ||
           !earlier_gone.empty() || !absent.empty() || !not_put_back.empty() || !moved.empty() ||
           !copy_at_path.empty();
}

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
            return std::any_of(files.begin(), files.end(), [&](const fs::path& f) { return plain(f) == plain(t); });
        });
        if (touches) out.push_back(c);
    }
    return out;
}

bool Recovery::to_tell() const {
    return !damaged.empty() ||
           std::any_of(commits.begin(), commits.end(), [](const CommitOutcome& c) { return c.changed_or_tells(); });
}

Recovery recover_commits(const fs::path& record_folder, const std::vector<fs::path>& other_folders) {
    Recovery out;
    if (record_folder.empty()) return out;
    std::vector<fs::path> records = records_in(record_folder);
    // The newest first: a later commit's kept files are what an earlier one left.
    std::sort(records.begin(), records.end(), [](const fs::path& a, const fs::path& b) {
        const auto na = record_number(a.filename().native()), nb = record_number(b.filename().native());
        return na != nb ? na > nb : a > b;
    });
    auto has_suffix = [](const fs::path& p, std::string_view s) { return ends_with(p.native(), s); };
    for (const fs::path& p : records) {
        if (!has_suffix(p, kDoneExt)) continue;
        CommitRecord r;
        if (load(p, r, out.damaged)) finish_done(r, p, other_folders);
    }
    std::vector<Later> later;  // the later records that did not resolve
    for (const fs::path& p : records) {
        if (has_suffix(p, kDoneExt)) continue;
        if (has_suffix(p, kUndoneExt)) {
            // Resolved before and not yet told: told again as it was, nothing touched.
            CommitOutcome c;
            if (load_outcome(p, c, out.damaged)) {
                if (::unlink(c.record.c_str()) == 0) sync_folder(c.record);  // its record, where a kill left it
                out.commits.push_back(std::move(c));
            }
            continue;
        }
        const fs::path undone = undone_name(p);
        if (std::find(records.begin(), records.end(), undone) != records.end()) {
            CommitOutcome told;
            std::vector<DamagedRecord> unused;
            if (load_outcome(undone, told, unused)) continue;  // resolved: its outcome is told above
        }
        CommitRecord r;
        const size_t damaged_before = out.damaged.size();
        if (load(p, r, out.damaged)) {
            out.commits.push_back(put_back_after(r, p, other_folders, later));
            if (out.commits.back().stands()) later.push_back(later_of(r, out.commits.back()));
        } else if (out.damaged.size() > damaged_before) {
            later.push_back(later_of(out.damaged.back()));
        }
    }
    return out;
}

void forget_told(const CommitOutcome& c) {
    if (c.stands() || c.record.empty()) return;
    if (::unlink(undone_name(c.record).c_str()) == 0) sync_folder(c.record);
}

void forget_told(const Recovery& r) {
    for (const CommitOutcome& c : r.commits) forget_told(c);
}

void set_folder_stat_hook(FolderStatHook hook) { folder_stat_hook() = std::move(hook); }

CommitFailed::CommitFailed(const WriteError& cause, CommitOutcome put_back)
    : WriteError(cause), put_back_(std::move(put_back)) {}

}  // namespace wavecart
