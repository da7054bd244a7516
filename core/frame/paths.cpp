/*
 * Takes paths apart, fits them to labels and encodings, and finds, makes, counts or deletes what
 * they name. Lookups try the exact spelling first and scan the folder only when it is missing:
 * find_nocase folds ASCII case and serves gfDeleteFile through resolve_nocase, while
 * path_from_cp932 folds characters that have two forms. In the other direction, path_text and
 * dir_text give the UTF-8 text that is then converted to CP932. Lookups and deletes swallow
 * file-system errors; make_folder, CountLines and path_to_cp932 throw.
 */
#include "core/frame/paths.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

namespace wavecart {

bool gfFileExists(const fs::path& path) {
    std::error_code ec;
    const std::string text = path.string();
    // Refused before the disk is asked, so a file whose real name holds "?" or "*" counts as
    // missing too, also for SetFileParts.
    if (text.find_first_of("?*") != std::string::npos) return false;
    return fs::is_regular_file(path, ec);
}

void make_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) return;
    // A path ending in "/" has an empty last component; its parent is the same folder without the
    // slash, so "a/b/" is reported as "a/b".
    const fs::path named = folder.has_filename() ? folder : folder.parent_path();
    // The system answers a file in the way with EEXIST or ENOTDIR, by whether the folder's
    // name ends in "/": both are the file in the way of a folder made.
    const int err = ec.value() == ENOTDIR ? EEXIST : ec.value();
    throw WriteError(named, err, FileAction::Other);
}

namespace {

// Only A to Z change. The bytes of a multi-byte UTF-8 character pass as they are, so case outside
// ASCII still counts.
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void remove_forced(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return;
    // A failure here does not stop the removal: the next call overwrites ec, and nobody reads it
    // after that.
    fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove(p, ec);
}

}  // namespace

bool equals_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

bool wildcard_match_nocase(std::string_view pattern, std::string_view name) {
    // Iterative match with back-tracking to the last "*".
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    // Tracing "a*bc" against "abbc": the "*" first takes nothing and "b" matches, but "c" meets
    // the second "b". The match goes back to just after the "*", which now takes one "b", and "bc"
    // fits the rest.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower_ascii(pattern[p]) == lower_ascii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remembers where the "*" stands and where its run begins; it starts by taking no
            // characters.
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // Lets the last "*" take one character more and tries the rest of the pattern again.
            // Earlier stars need no second try, since the last one can take up whatever they would
            // have.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up here, so only stars, which may match nothing, can be left over.
    return p == pattern.size();
}

void gfDeleteFile(const fs::path& pattern) {
    try {
        const std::string last = pattern.filename().string();
        if (last.find_first_of("?*") == std::string::npos) {
            remove_forced(resolve_nocase(pattern));
            return;
        }
        fs::path dir = pattern.parent_path();
        if (dir.empty()) dir = ".";
        std::error_code ec;
        // Matches are gathered first and deleted afterwards, so the folder does not change while
        // it is being read.
        std::vector<fs::path> hits;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (wildcard_match_nocase(last, it->path().filename().string())) hits.push_back(it->path());
        for (const auto& h : hits) remove_forced(h);
    } catch (...) {
        // A delete that cannot be done is no error.
    }
}

// "/a/b.tar.gz" gives "/a/", "b.tar.gz", "b.tar" and "gz" for parts 1 to 4, as the last dot
// decides. Another part number gives an empty text.
std::string GetPathPart(std::string_view path, int part) {
    std::string_view p = Trim(path);
    size_t slash = p.rfind('/');
    std::string_view dir = slash == std::string_view::npos ? std::string_view{} : p.substr(0, slash + 1);
    std::string_view name = slash == std::string_view::npos ? p : p.substr(slash + 1);
    size_t dot = name.rfind('.');
    std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    switch (part) {
        case 1: return std::string(dir);
        case 2: return std::string(name);
        case 3: return std::string(base);
        case 4: return std::string(ext);
        default: return {};
    }
}

// "/a/b.txt" gives the folder "/a/", the stem "/a/b." and the duplicate name "/a/b.dup". Without a
// dot the stem is the whole path.
std::optional<FileParts> SetFileParts(const fs::path& path) {
    if (!gfFileExists(path)) return std::nullopt;
    const std::string full = path_text(path);
    FileParts fp;
    size_t slash = full.rfind('/');
    fp.file_name = slash == std::string::npos ? full : full.substr(slash + 1);
    size_t dot = fp.file_name.rfind('.');
    fp.file_ext = dot == std::string::npos ? std::string{} : fp.file_name.substr(dot + 1);
    fp.file_dir = full.substr(0, full.size() - fp.file_name.size());
    if (dot == std::string::npos)
        fp.file_stem = fp.file_dir + fp.file_name;
    else
        fp.file_stem = fp.file_dir + fp.file_name.substr(0, fp.file_name.size() - fp.file_ext.size());
    fp.dup_name = fp.file_stem + "dup";
    return fp;
}

long count_text_lines(std::string_view text) {
    // CR LF, a lone CR and a bare LF each end one line.
    long lines = 1;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (; p < end; ++p) {
        // A CR counts at once and an LF right after it is passed over, so "a\r\nb" gives 2.
        if (*p == '\r') ++lines;
        else if (*p == '\n' && (p == text.data() || p[-1] != '\r')) ++lines;
    }
    // A last line without an end still counts as the line the reader ends on.
    return lines;
}

long CountLines(const fs::path& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        try {
            const MappedFile file(path);
            return count_text_lines(file.text());
        } catch (const fs::filesystem_error&) {
            // read below as a stream, as anything else is
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw fs::filesystem_error("file not found", path, std::make_error_code(std::errc::no_such_file_or_directory));
    long lines = 1;
    char buf[1 << 16];
    // Kept across reads: a CR at the end of one buffer and its LF at the start of the next are
    // still one line end.
    bool last_cr = false;
    while (in) {
        // The last read usually falls short and fails the stream, but gcount still tells how many
        // bytes came, and they are counted before the loop tests the stream again.
        in.read(buf, sizeof buf);
        std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            char c = buf[i];
            if (c == '\n') {
                if (!last_cr) ++lines;
                last_cr = false;
            } else if (c == '\r') {
                ++lines;
                last_cr = true;
            } else {
                last_cr = false;
            }
        }
    }
    return lines;
}

// The result is a view into the caller's bytes and lives no longer than they do.
std::string_view TrimAtNull(std::string_view text) {
    size_t z = text.find('\0');
    return z == std::string_view::npos ? text : text.substr(0, z);
}

namespace {

// With a width of 12, "/aaaa/bbbb/c.wc" (15 bytes) has the tail ".../c.wc" of 8 bytes, which
// leaves room for 4: "/aaa.../c.wc".
std::string shorten(std::string_view utf8_path, long width, bool blanks_to_underscore) {
    const std::string bytes = utf8_to_cp932(utf8_path);
    // A path that fits goes back untouched, blanks included.
    if (LenB_ansi(bytes) <= width) return std::string(utf8_path);
    // "/" is never the second byte of a CP932 character, so a plain byte search is enough.
    size_t slash = bytes.rfind('/');
    std::string tail = ".../" + (slash == std::string::npos ? bytes : bytes.substr(slash + 1));
    std::string result;
    long room = width - LenB_ansi(tail);
    // The last component is never cut: a long file name can make the result wider than asked.
    if (room <= 0) result = tail;
    else result = MidB_ansi(bytes, 1, room) + tail;
    if (blanks_to_underscore) {
        result = replace_cp932(result, " ", "_");
        result = replace_cp932(result, SJ("\u3000"), "_");
    }
    return cp932_to_utf8(result);
}

}  // namespace

std::string ShortenPath40(std::string_view utf8_path) { return shorten(utf8_path, 40, false); }
std::string ShortenPathN(std::string_view utf8_path, long width) { return shorten(utf8_path, width, true); }

std::optional<fs::path> find_nocase(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    fs::path exact = dir / std::string(name);
    if (fs::exists(exact, ec)) return exact;
    // An empty folder is read as ".", but the hit is joined to `dir` as given, so a relative path
    // stays without "./". Among several matches, the folder's own order decides.
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec))
        if (equals_nocase(it->path().filename().string(), name)) return dir / it->path().filename();
    return std::nullopt;
}

// Only the last component is looked up; the folders before it must already be spelled as on disk.
fs::path resolve_nocase(const fs::path& path) {
    if (auto hit = find_nocase(path.parent_path(), path.filename().string())) return *hit;
    return path;
}

namespace {

// The characters that CP932 and JIS map to different code points: the form a CP932 text
// decodes to, and the other form (what input methods on Linux type).
constexpr std::string_view kTwins[][2] = {
    {"\uFF5E", "\u301C"},  // ～ 〜
    {"\uFF0D", "\u2212"},  // － −
    {"\u2225", "\u2016"},  // ∥ ‖
    {"\uFFE0", "\u00A2"},  // ￠ ¢
    {"\uFFE1", "\u00A3"},  // ￡ £
    {"\uFFE2", "\u00AC"},  // ￢ ¬
};

// The name with each other form turned into the form CP932 decodes to.
std::string fold_twins(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    size_t i = 0;
    while (i < name.size()) {
        bool hit = false;
        // Only the second form is searched for; the first is already the wanted one and is copied
        // byte by byte. Both "a〜b" and "a～b" thus come out as "a～b".
        for (const auto& t : kTwins)
            if (name.substr(i, t[1].size()) == t[1]) {
                out += t[0];
                i += t[1].size();
                hit = true;
                break;
            }
        if (!hit) out += name[i++];
    }
    return out;
}

bool has_twin(std::string_view name) {
    // Either form counts, and a name with neither spares the caller a folder scan that could find
    // nothing new.
    for (const auto& t : kTwins)
        if (name.find(t[0]) != std::string_view::npos || name.find(t[1]) != std::string_view::npos) return true;
    return false;
}

}  // namespace

fs::path path_from_cp932(std::string_view cp932) {
    const fs::path decoded(cp932_to_utf8(cp932));
    std::error_code ec;
    if (fs::exists(decoded, ec) || !has_twin(decoded.native())) return decoded;
    // Component by component: a name that does not exist as decoded is looked for among its
    // folder's entries with the twin characters folded together.
    fs::path out = decoded.root_path();
    // With "x〜y/z.txt" on disk and "x～y/z.txt" decoded, the first part is missing, the entry "x〜y"
    // folds to the same text and is taken, and "z.txt" is then found inside it.
    for (const fs::path& part : decoded.relative_path()) {
        fs::path next = out / part;
        const std::string name = part.native();
        // A missing name without such characters is kept as it stands, so the result may still
        // name something that does not exist.
        if (name.empty() || fs::exists(next, ec) || !has_twin(name)) {
            out = std::move(next);
            continue;
        }
        const std::string want = fold_twins(name);
        bool found = false;
        // A folder that cannot be read ends the loop with nothing found, which gives the decoded
        // path.
        for (fs::directory_iterator it(out.empty() ? fs::path(".") : out, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string entry = it->path().filename().native();
            if (fold_twins(entry) == want) {
                out /= entry;
                found = true;
                break;
            }
        }
        if (!found) return decoded;  // nothing there in any form: the name as decoded
    }
    return out;
}

std::string path_to_cp932(const fs::path& path) {
    std::string unheld;
    // The exact conversion gives nothing when a character does not fit, and the message below
    // takes that character from `unheld`.
    if (auto bytes = utf8_to_cp932_exact(path_text(path), unheld)) return *std::move(bytes);
    throw InputError(path_text(path), 0,
                     "「" + unheld + "」は Shift-JIS で書けない文字です。この文字を含まないフォルダ名とファイル名にして下さい");
}

// The "/" is added before the conversion, and fs::path keeps it.
std::string dir_to_cp932(const fs::path& dir) { return path_to_cp932(fs::path(dir_text(dir))); }

std::string path_text(const fs::path& path) { return path.generic_string(); }

std::string dir_text(const fs::path& dir) {
    std::string s = dir.generic_string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

}  // namespace wavecart
