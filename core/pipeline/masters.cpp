#include "core/pipeline/masters.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/paths.h"
#include "core/run/required_files.h"
#include "core/frame/text_lines.h"
#include "core/input/rtcl_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <memory>

namespace wavecart {

namespace {

// Cuts contiguous byte columns (1-based starts, lengths) of one line in one walk, as the
// byte-position substring does it: a column begins at the first character that starts at
// or after its first byte and takes the whole characters that end within it; each value
// is trimmed of blanks. A line shorter than a column gives it empty.
//
// Runs of eight single-byte characters (bytes below 0x80) are stepped over at once: the
// blanks that fill the columns make up most of a master.
template <size_t N>
std::array<std::string_view, N> cut_columns(std::string_view line, const std::array<std::pair<size_t, size_t>, N>& cols) {
    std::array<std::string_view, N> out{};
    const char* p = line.data();
    const size_t n = line.size();
    // Steps from character start `i` over whole characters that end at or before `end`
    // (at most the line's size); with `any_end`, over every character that starts before it.
    auto step = [&](size_t i, size_t end, bool any_end) {
        while (i < end) {
            while (i + 8 <= end) {
                uint64_t w;
                std::memcpy(&w, p + i, 8);
                if (w & 0x8080808080808080ULL) break;
                i += 8;
            }
            if (i >= end) break;
            const size_t len = char_len_at(line, i);
            if (!any_end && i + len > end) break;
            i += len;
        }
        return i;
    };
    size_t i = 0;
    for (size_t c = 0; c < N; ++c) {
        const size_t first = cols[c].first - 1;
        const size_t limit = first + cols[c].second;
        i = step(i, std::min(first, n), true);
        if (i >= n) break;
        const size_t begin = i;
        i = step(i, std::min(limit, n), false);
        out[c] = Trim(line.substr(begin, i - begin));
    }
    return out;
}

constexpr std::array<std::pair<size_t, size_t>, 2> kManagerColumns{{{2, 20}, {22, 20}}};
constexpr std::array<std::pair<size_t, size_t>, 5> kPersonColumns{{{2, 6}, {8, 12}, {20, 6}, {26, 28}, {54, 54}}};

// Room for the lines of a text, so that the tables do not grow line by line.
size_t line_count(std::string_view text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

bool has_small_letter(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The index key of a call: trimmed and upper-cased. `room` holds it when the case changes.
std::string_view key_of(std::string_view call, std::string& room) {
    const std::string_view t = Trim(call);
    if (!has_small_letter(t)) return t;  // nothing to upper-case
    room = upper_cp932(t);
    return room;
}

// The store a loaded master's texts are copied into, so that its tables hold views and a
// master of many thousand lines allocates a few times instead of once per value. It is
// sized once for the whole text and never moves, so the views stay valid; untouched room
// costs nothing.
class TextStore {
public:
    explicit TextStore(size_t capacity) : bytes_(new char[capacity + 1]), capacity_(capacity) {}
    std::string_view keep(std::string_view v) {
        if (v.empty()) return {};
        if (v.size() > capacity_ - used_) throw std::length_error("master store full");
        char* at = bytes_.get() + used_;
        std::memcpy(at, v.data(), v.size());
        used_ += v.size();
        return {at, v.size()};
    }
    // The upper-cased form of a kept call: the call itself when it has no small letter.
    std::string_view keep_key(std::string_view kept_call) {
        if (!has_small_letter(kept_call)) return kept_call;
        const std::string up = upper_cp932(kept_call);
        return up == kept_call ? kept_call : keep(up);
    }
    std::shared_ptr<const char[]> release() { return std::move(bytes_); }

private:
    std::shared_ptr<char[]> bytes_;
    size_t capacity_;
    size_t used_ = 0;
};

// Calls `each` with every line after the two header lines.
template <class Each>
void each_data_line(std::string_view text, Each each) {
    TextLines lines(text);
    std::string_view line;
    while (lines.next(line))
        if (lines.number() > 2) each(line);
}

std::unique_ptr<MappedFile> read_master(const std::filesystem::path& path) {
    try {
        return std::make_unique<MappedFile>(path);
    } catch (const std::exception&) {
        throw InputError(path_text(path), 0, "ファイルを読めません");
    }
}

bool in_use(const std::string& folder_setting) {
    return !Trim(folder_setting).empty() && folder_setting != SJ("使用しない");
}

std::filesystem::path in_folder(const std::string& folder_setting, const char* name) {
    const fs::path dir = setting_path(Trim(folder_setting));
    if (auto hit = find_nocase(dir, name)) return *hit;
    return dir / name;
}

// The common frame of the three loaders.
template <class Table>
void load_master(AppState& st, const char* trace, const char* caption, const std::filesystem::path& path,
                 Table& table, bool& loaded) {
    st.trace.line(trace);
    st.ui.status(caption, 0);
    Table fresh;
    try {
        fresh.load_text(read_master(path)->text());
    } catch (...) {
        st.ui.status("", 0);
        throw;
    }
    table = std::move(fresh);
    loaded = true;
    st.ui.status("", 0);
}

}  // namespace

void ManagerMaster::load_text(std::string_view text) {
    managers_.clear();
    keys_.clear();
    index_ = CallIndex();
    const size_t lines = line_count(text);
    // The columns of a line take no more than the line, and its upper-cased call no more
    // than its call column.
    TextStore store(2 * text.size());
    managers_.reserve(lines);
    keys_.reserve(lines);
    each_data_line(text, [&](std::string_view line) {
        const auto cols = cut_columns(line, kManagerColumns);
        keys_.push_back(store.keep_key(store.keep(cols[0])));
        managers_.push_back(store.keep(cols[1]));
    });
    index_.build(keys_.size(), [&](size_t i) { return keys_[i]; });
    store_ = store.release();
}

std::string_view ManagerMaster::find(std::string_view call) const {
    std::string room;
    const size_t at = index_.find(key_of(call, room), [&](size_t i) { return keys_[i]; });
    return at == CallIndex::npos ? std::string_view() : managers_[at];
}

void ManagerMaster::prefetch(std::string_view call) const {
    std::string room;
    index_.prefetch(key_of(call, room));
}

std::string ManagerMaster::get_mng_mas(std::string_view call) const { return std::string(find(call)); }

void PersonMaster::load_text(std::string_view text) {
    entries_.clear();
    keys_.clear();
    index_ = CallIndex();
    const size_t lines = line_count(text);
    // The columns of a line take no more than the line, and its upper-cased call no more
    // than its call column.
    TextStore store(2 * text.size());
    entries_.reserve(lines);
    keys_.reserve(lines);
    each_data_line(text, [&](std::string_view line) {
        const auto cols = cut_columns(line, kPersonColumns);
        const std::string_view call = store.keep(cols[0]);
        keys_.push_back(store.keep_key(call));
        entries_.push_back(PersonEntry{call, store.keep(cols[1]), store.keep(cols[2]), store.keep(cols[3]),
                                       store.keep(cols[4])});
    });
    index_.build(keys_.size(), [&](size_t i) { return keys_[i]; });
    store_ = store.release();
}

const PersonEntry* PersonMaster::find(std::string_view call) const {
    std::string room;
    const size_t at = index_.find(key_of(call, room), [&](size_t i) { return keys_[i]; });
    return at == CallIndex::npos ? nullptr : &entries_[at];
}

namespace {

// The first 6 characters of a base call.
std::string_view first6(std::string_view base_call) {
    size_t end = 0;
    for (int k = 0; k < 6 && end < base_call.size(); ++k) end += char_len_at(base_call, end);
    return base_call.substr(0, end);
}

}  // namespace

const PersonEntry* PersonMaster::find_base_call(std::string_view base_call) const { return find(first6(base_call)); }

void PersonMaster::prefetch_base_call(std::string_view base_call) const {
    std::string room;
    index_.prefetch(key_of(first6(base_call), room));
}

std::filesystem::path mng_master_path(const Settings& s) { return setting_path(Trim(s.mng_z_full_txt_dir)); }

std::optional<std::filesystem::path> name_master_path(const Settings& s) {
    if (!in_use(s.name_mas_dir)) return std::nullopt;
    return in_folder(s.name_mas_dir, "name_mas.txt");
}

std::optional<std::filesystem::path> qth_master_path(const Settings& s) {
    if (!in_use(s.qth_mas_dir)) return std::nullopt;
    return in_folder(s.qth_mas_dir, "qth_mas.txt");
}

void read_MNG_z_full_mp(AppState& st, MasterTables& m) {
    load_master(st, "Private sub read_MNG_z_full_mp()", "\u3000MNG_Wavecart_full.txt を読込中 ．．．",
                resolve_nocase(mng_master_path(st.settings)), m.mng, m.mng_mas_loaded);
    st.mng_mas_loaded = true;
}

void read_name_mas_txt(AppState& st, MasterTables& m) {
    const auto path = name_master_path(st.settings);
    if (!path) return;
    load_master(st, "Private sub read_name_mas_txt()", "\u3000name_mas.txt を読込中 ．．．", *path, m.name,
                m.name_mas_loaded);
}

void read_qth_mas_txt(AppState& st, MasterTables& m) {
    const auto path = qth_master_path(st.settings);
    if (!path) return;
    load_master(st, "Private sub read_qth_mas_txt()", "\u3000qth_mas.txt を読込中 ．．．", *path, m.qth,
                m.qth_mas_loaded);
}

bool load_masters_for_convert(AppState& st, MasterTables& m) {
    const Settings& s = st.settings;
    if (!m.mng_mas_loaded) {
        st.trace.line("    Private sub Henkan_txt() : read_MNG_z_full_mp");
        read_MNG_z_full_mp(st, m);
    }
    struct Step {
        bool wanted;
        bool loaded;
        bool qth;
    } steps[] = {
        {s.Check15 == "1" && in_use(s.name_mas_dir), m.name_mas_loaded, false},
        {s.Check29 == "1" && in_use(s.qth_mas_dir), m.qth_mas_loaded, true},
    };
    for (const auto& step : steps) {
        if (!step.wanted || step.loaded) continue;
        st.trace.line(step.qth ? "    Private sub Henkan_txt() : read_qth_mas_txt"
                               : "    Private sub Henkan_txt() : read_name_mas_txt");
        const auto path = step.qth ? qth_master_path(s) : name_master_path(s);
        if (!gfFileExists(*path)) {
            const BoxText box = missing_person_master_message(s, step.qth);
            st.ui.msgbox(box.text, vbOKOnly, vbCritical, box.title);
            return false;
        }
        if (step.qth) read_qth_mas_txt(st, m);
        else read_name_mas_txt(st, m);
    }
    return true;
}

}  // namespace wavecart
