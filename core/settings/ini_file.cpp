/*
 * Reads an INI file once through Profile into sections held in memory, answers lookups and edits
 * from there, and changes the disk only on Save. NowSection comes first: it sets the current
 * section, its name and its key list, on which reading, setting, deleting and saving all work.
 * Without a selection, reads give an empty text and deletes do nothing, but setting a value
 * throws. Saving selects the section it writes, so the selection moves with it.
 */
#include "core/settings/ini_file.h"

#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/numbers.h"
#include "core/settings/profile.h"

#include <cmath>

namespace wavecart {

namespace {

std::string lower_cp932(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size();) {
        const size_t n = char_len_at(out, i);
        // Only single-byte characters are folded: in CP932 the second byte of a double-byte
        // character can fall in the A to Z range, and changing it would make another character.
        if (n == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
        i += n;
    }
    return out;
}

// The text as a number, as the run-time's conversion reads it; nothing when it does not convert.
std::optional<double> to_number(std::string_view text) {
    if (!IsNumeric(text)) return std::nullopt;
    const double v = Val(text);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

bool whole_in_16bit(double v) {
    // This bound keeps the value well inside long long before it is rounded.
    if (!std::isfinite(v) || v > 1e15 || v < -1e15) return false;
    // The range is tested after rounding, so 32767.4 passes as 32767 while 32767.5 becomes 32768
    // and fails.
    const long long r = round_half_even(v);
    return r >= -32768 && r <= 32767;
}

}  // namespace

bool CIniFile::Load(const std::filesystem::path& path) {
    path_ = path;
    now_.clear();
    current_ = -1;
    exist_ = false;
    sections_.clear();
    names_.clear();
    keys_.clear();
    dropped_.clear();

    auto profile = Profile::load(path);
    if (!profile) return false;
    const std::vector<std::string> all = profile->section_names();
    for (const auto& name : all) {
        if (Trim(name).empty()) continue;
        int count = 0;
        for (const auto& other : all)
            if (names_equal_nocase(other, name)) ++count;
        // The repeat test must come before section_lines, which finds a section by name and would
        // give the first one's lines for each repeat. The name is listed once, in its first
        // spelling.
        if (count > 1) {
            bool listed = false;
            for (const auto& d : dropped_) listed = listed || names_equal_nocase(d, name);
            if (!listed) dropped_.push_back(name);
            continue;
        }
        Section sec{name, {}};
        for (const auto& line : profile->section_lines(name)) {
            if (Trim(line).empty()) continue;
            const size_t eq = line.find('=');
            Entry e;
            e.key = eq == std::string::npos ? line : line.substr(0, eq);
            if (eq != std::string::npos) e.value = line.substr(eq + 1);
            e.lkey = lower_cp932(e.key);
            // A later line with the same key replaces the earlier one and takes the later place:
            // "a=1", "b=2", "A=3" leaves b=2, then A=3.
            std::erase_if(sec.entries, [&](const Entry& x) { return x.lkey == e.lkey; });
            sec.entries.push_back(std::move(e));
        }
        names_.push_back(name);
        sections_.push_back(std::move(sec));
    }
    return dropped_.empty();
}

CIniFile::Section* CIniFile::current() {
    return current_ < 0 ? nullptr : &sections_[static_cast<size_t>(current_)];
}
const CIniFile::Section* CIniFile::current() const {
    return current_ < 0 ? nullptr : &sections_[static_cast<size_t>(current_)];
}

void CIniFile::NowSection(const std::string& name) {
    if (name == now_) return;
    current_ = -1;
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (names_equal_nocase(sections_[i].name, name)) {
            current_ = static_cast<int>(i);
            break;
        }
    }
    if (current_ >= 0) {
        exist_ = true;
    } else {
        sections_.push_back(Section{name, {}});
        names_.push_back(name);
        current_ = static_cast<int>(sections_.size() - 1);
        exist_ = false;
    }
    // The spelling found in the file wins over the caller's, so a later save writes under that
    // name.
    now_ = current()->name;
    keys_.clear();
    // Lines without "=" stay in the entries, where data can still find them, but are kept out of
    // the key list and so out of what SaveSection writes.
    for (const auto& e : current()->entries)
        if (e.value) keys_.push_back(e.key);
}

void CIniFile::DeleteData(const std::string& key) {
    Section* s = current();
    if (!s) return;
    const std::string lk = lower_cp932(key);
    std::erase_if(s->entries, [&](const Entry& e) { return e.lkey == lk; });
    std::erase_if(keys_, [&](const std::string& k) { return lower_cp932(k) == lk; });
}

std::string CIniFile::data(const std::string& key) const {
    const Section* s = current();
    if (!s) return {};
    const std::string lk = lower_cp932(key);
    for (const auto& e : s->entries)
        if (e.lkey == lk) return e.value ? *e.value : e.key;
    return {};
}

void CIniFile::data(const std::string& key, const std::string& value) {
    if (!current()) throw AppFault(kErrInvalidCall, "no section selected");
    // The old entry is removed in any case spelling first, so a section holds at most one entry
    // per key.
    DeleteData(key);
    current()->entries.push_back(Entry{lower_cp932(key), key, value});
    keys_.push_back(key);
}

bool CIniFile::IsLng(std::string_view text) {
    auto v = to_number(text);
    if (!v) return false;
    if (*v < -2147483648.5 || *v > 2147483647.5) return false;
    return whole_in_16bit(*v);
}

bool CIniFile::SaveSection(const std::string& section) {
    NowSection(section);
    std::vector<std::string> lines;
    for (const auto& k : keys_) lines.push_back(k + "=" + data(k));
    // The file is read again and just this section is replaced, so sections left out by Load stay
    // on disk when all are saved.
    const bool ok = WritePrivateProfileSection(now_, lines, path_);
    if (ok) exist_ = true;
    return ok;
}

bool CIniFile::Save(const std::string& section) {
    if (!section.empty()) return SaveSection(section);
    bool result = false;
    const std::vector<std::string> names = names_;
    for (const auto& n : names) {
        result = SaveSection(n);
        if (!result) break;
    }
    return result;
}

}  // namespace wavecart
