/*
 * Keeps an INI file as a plain list of lines and finds sections and keys by scanning them on each
 * call, so no stored position can go stale after an edit. Untouched lines, including those before
 * the first header, keep their text, and saving writes the whole list back. The private-profile
 * functions at the end each load the file, do one read or change and, for a change, save it;
 * nothing is cached between calls. An unreadable file ends a write before anything is saved.
 */
#include "core/settings/profile.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace wavecart {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Working by bytes is enough here, since neither a space nor a tab can be the second byte of a
// CP932 character.
std::string_view trim_blanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The name of a section header line, or nothing when the line is no header. The name
// ends at the last "]" that stands on a character boundary (a trail byte can be 0x5D).
std::optional<std::string_view> header_name(std::string_view line) {
    std::string_view t = trim_blanks(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    std::string_view rest = t.substr(1);
    size_t close = std::string_view::npos;
    for (size_t i = 0; i < rest.size(); i += char_len_at(rest, i))
        if (rest[i] == ']') close = i;
    // Without a closing bracket the rest of the line is the name, and text after the last bracket
    // is dropped: "[ Main ] x" and "[Main" both give "Main".
    return trim_blanks(close == std::string_view::npos ? rest : rest.substr(0, close));
}

// Both parts are views into the line they came from and must not outlive it or a change to it.
// "k=" has an empty value, while "k" has none.
struct KeyLine {
    std::string_view key;
    std::optional<std::string_view> value;
};

// A body line split into key and value ("=" is never a trail byte); nothing for a blank line.
std::optional<KeyLine> key_line(std::string_view line) {
    std::string_view t = trim_blanks(line);
    if (t.empty()) return std::nullopt;
    // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c". A leading ";" has
    // no special meaning: such a line counts as a key line too.
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return KeyLine{t, std::nullopt};
    return KeyLine{trim_blanks(t.substr(0, eq)), trim_blanks(t.substr(eq + 1))};
}

// A value or name never carries a line break into the file.
std::string one_line(std::string_view s) {
    // Each break character becomes one space. Left in, a value such as "x", a line feed and "[B]"
    // would be read as a new section on the next load.
    std::string out(s);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

std::vector<std::string> split_lines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            // CR LF counts as one line end, a lone CR or LF also as one. Blank lines are kept as
            // empty entries, so they survive a save.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

}  // namespace

bool names_equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size();) {
        const size_t n = char_len_at(a, i);
        // Double-byte characters must match exactly; folding their second byte would make
        // different characters equal.
        if (n == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
        } else if (lower_ascii(a[i]) != lower_ascii(b[i])) {
            return false;
        }
        i += n;
    }
    return true;
}

std::optional<Profile> Profile::load(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return Profile{};
    std::ifstream in(path, std::ios::binary);
    // An unreadable file must differ from a missing one, which loads as empty: a writer may start
    // from an empty profile, but here that would replace the file's content.
    if (!in || fs::is_directory(path, ec)) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return from_text(bytes);
}

Profile Profile::from_text(std::string_view bytes) {
    Profile p;
    p.lines_ = split_lines(bytes);
    return p;
}

std::vector<Profile::SectionSpan> Profile::spans() const {
    std::vector<SectionSpan> out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = header_name(lines_[i])) {
            if (!out.empty()) out.back().end = i;
            // The end is first set to the end of the file and cut back when the next header turns
            // up. For "x", "[A]", "k=1", "[B]" this gives A header 1, end 3, and B header 3, end
            // 4.
            out.push_back(SectionSpan{std::string(*name), i, lines_.size()});
        }
    }
    return out;
}

std::optional<Profile::SectionSpan> Profile::find_section(std::string_view section) const {
    for (auto& s : spans())
        if (names_equal_nocase(s.name, section)) return s;
    return std::nullopt;
}

std::optional<std::string> Profile::get(std::string_view section, std::string_view key) const {
    auto s = find_section(section);
    if (!s) return std::nullopt;
    for (size_t i = s->header + 1; i < s->end; ++i) {
        auto kl = key_line(lines_[i]);
        if (kl && names_equal_nocase(kl->key, key)) {
            // The first line with the key decides: if it has no "=", the answer is nothing, even
            // when a later line has the same key and a value.
            if (!kl->value) return std::nullopt;
            return std::string(*kl->value);
        }
    }
    return std::nullopt;
}

namespace {
// "[name]", built step by step (a one-expression concatenation trips a false GCC 12 warning).
std::string section_header(std::string_view section) {
    std::string h(1, '[');
    h += one_line(section);
    h += ']';
    return h;
}
}  // namespace

void Profile::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string v = one_line(value);
    auto s = find_section(section);
    if (!s) {
        lines_.push_back(section_header(section));
        lines_.push_back(one_line(key) + "=" + v);
        return;
    }
    size_t last = s->header;  // the section's last non-blank line
    for (size_t i = s->header + 1; i < s->end; ++i) {
        auto kl = key_line(lines_[i]);
        if (!kl) continue;
        last = i;
        if (names_equal_nocase(kl->key, key)) {
            // The key keeps its spelling in the file, but blanks around "=" go: setting "key" to 2
            // turns "Key = 1" into "Key=2".
            lines_[i] = std::string(kl->key) + "=" + v;
            return;
        }
    }
    // A new key goes before the blank lines that end the section, so the gap to the next header
    // stays. In an empty section it lands right under the header.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), one_line(key) + "=" + v);
}

bool Profile::has_section(std::string_view section) const { return find_section(section).has_value(); }

// Repeated names are listed as often as they occur; CIniFile::Load relies on this to detect them.
std::vector<std::string> Profile::section_names() const {
    std::vector<std::string> out;
    for (auto& s : spans()) out.push_back(s.name);
    return out;
}

std::vector<std::string> Profile::section_lines(std::string_view section) const {
    std::vector<std::string> out;
    auto s = find_section(section);
    if (!s) return out;
    for (size_t i = s->header + 1; i < s->end; ++i) {
        auto kl = key_line(lines_[i]);
        if (!kl) continue;
        out.push_back(kl->value ? std::string(kl->key) + "=" + std::string(*kl->value) : std::string(kl->key));
    }
    return out;
}

void Profile::replace_section(std::string_view section, const std::vector<std::string>& lines) {
    std::vector<std::string> body;
    for (auto& l : lines) body.push_back(one_line(l));
    // Later sections of the same name go first, from the back, so positions stay valid.
    auto all = spans();
    bool first_seen = false;
    std::optional<SectionSpan> first;
    std::vector<SectionSpan> later;
    for (auto& s : all) {
        if (!names_equal_nocase(s.name, section)) continue;
        if (!first_seen) {
            first = s;
            first_seen = true;
        } else {
            later.push_back(s);
        }
    }
    // These sections all lie after the first one, so erasing them leaves its header and end
    // positions valid too.
    for (auto it = later.rbegin(); it != later.rend(); ++it)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(it->end));
    if (!first) {
        lines_.push_back(section_header(section));
        lines_.insert(lines_.end(), body.begin(), body.end());
        return;
    }
    // The body up to its last non-blank line is replaced; blank lines after it stay.
    size_t last = first->header;
    for (size_t i = first->header + 1; i < first->end; ++i)
        if (!trim_blanks(lines_[i]).empty()) last = i;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first->header + 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(last + 1));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(first->header + 1), body.begin(), body.end());
}

std::string Profile::text() const {
    std::string out;
    for (auto& l : lines_) {
        out += l;
        // Every line gets CR LF, whatever ending it was read with, and so does a last line that
        // had none.
        out += "\r\n";
    }
    return out;
}

void Profile::save(const fs::path& path) const {
    std::error_code ec;
    // A file that may not be written is not replaced behind its owner's back (the writer
    // refuses it).
    if (fs::is_directory(path, ec)) throw WriteError(path, EISDIR);
    write_file_atomic(path, text());
}

namespace {
// Saves for the private-profile functions, which answer false on any failure.
bool saved(const Profile& p, const fs::path& path) {
    try {
        p.save(path);
        return true;
    } catch (const WriteError&) {
        return false;
    }
}
}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view default_value, const fs::path& path) {
    auto p = Profile::load(path);
    if (!p) return std::string(default_value);
    auto v = p->get(section, key);
    // The default also stands in for an unreadable file, a missing section and a key without "=";
    // a key with an empty value gives the empty text instead.
    return v ? *v : std::string(default_value);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const fs::path& path) {
    auto p = Profile::load(path);
    if (!p) return false;
    p->set(section, key, value);
    return saved(*p, path);
}

bool WritePrivateProfileSection(std::string_view section, const std::vector<std::string>& lines,
                                const fs::path& path) {
    auto p = Profile::load(path);
    if (!p) return false;
    p->replace_section(section, lines);
    return saved(*p, path);
}

}  // namespace wavecart
