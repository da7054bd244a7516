// A commit's record as text, and whether it can be trusted: its lines and their hash, the
// names records go by, the checks a record must pass before it is acted on (its owner alone,
// every path absolute and normal, every file in a folder it lists, every file it would remove
// with its identity), what a damaged record's readable lines still say, and the outcome a
// resolved record keeps until it was told.
#include "core/frame/commit_record.h"
#include "core/frame/commit_outcome.h"
#include "core/frame/commit_record_parts.h"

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

using namespace record_parts;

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

namespace record_parts {

// The number in a record's name (0 for an earlier version's name).
unsigned long record_number(std::string_view name) {
    if (name.substr(0, kStem.size()) != kStem) return 0;
    name.remove_prefix(kStem.size());
    unsigned long n = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    return ec == std::errc() && end - name.data() == kNumberWidth && *end == '.' ? n : 0;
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

// A record's file written for its owner alone, whole or not at all.
void write_owned(const fs::path& p, const std::string& text) { write_file_atomic(p, text, Flush::Lasting, Access::OwnerOnly); }

}  // namespace record_parts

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

}  // namespace

namespace record_parts {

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
    for (const OutcomeKind& k : outcome_kinds())
        for (const OutcomeItem& i : k.list.items(c)) {
            if (k.list.two_paths) put_line(text, k.letter, {}, {i.first.native(), i.second.native()});
            else put_line(text, k.letter, {}, {i.first.native()});
        }
    for (const fs::path& p : c.targets) put_line(text, 'T', {}, {p.native()});
    return sealed(std::move(text));
}

bool read_outcome(std::string_view text, CommitOutcome& c) {
    const std::optional<std::string_view> body = hashed_body(text);
    if (!body || !body->starts_with(kOutcomeHead)) return false;
    LineReader in(body->substr(kOutcomeHead.size()));
    const auto kind_of = [](char letter) -> const OutcomeKind* {
        for (const OutcomeKind& k : outcome_kinds())
            if (k.letter == letter) return &k;
        return nullptr;
    };
    auto texts_of = [&](char letter) {
        if (letter == 'S' || letter == 'T') return 1;
        const OutcomeKind* k = kind_of(letter);
        return k ? (k->list.two_paths ? 2 : 1) : -1;
    };
    Line line;
    while (!in.done()) {
        if (!in.next(texts_of, line) || !line.numbers.empty()) return false;
        if (line.kind == 'S') c.subject = line.texts[0];
        else if (line.kind == 'T') c.targets.emplace_back(line.texts[0]);
        else kind_of(line.kind)->list.add(c, {line.texts[0], line.texts.size() > 1 ? fs::path(line.texts[1]) : fs::path()});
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

}  // namespace record_parts

}  // namespace wavecart
