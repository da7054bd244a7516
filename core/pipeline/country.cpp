#include "core/pipeline/country.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/frame/text_lines.h"
#include "core/pipeline/fixed_text.h"
#include "core/run/required_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace wavecart {

namespace {

constexpr const char* kCtyDat = "cty.dat";
constexpr const char* kCtyConv = "cty_conv.txt";
constexpr const char* kCtyDat0 = "cty_dat0.txt";
constexpr const char* kCtyDat1 = "cty_dat1.txt";
constexpr const char* kCtyDat3 = "cty_dat3.txt";
constexpr const char* kMastL = "cty_mastL.txt";
constexpr const char* kMastS = "cty_mastS.txt";

// A reference file of the program folder, found without regard to case; the plain name
// when it is not there.
fs::path program_file(const AppState& st, const char* name) {
    if (auto found = find_nocase(st.strPath, name)) return *found;
    return st.strPath / name;
}

// The message of a missing file: its folder, then the name and "　がありません。".
InputError missing_file(const fs::path& dir, const char* name) {
    return InputError(path_text(dir / name), 0, dir_text(dir) + name + "\u3000がありません。");
}

std::string read_reference(const fs::path& path) {
    try {
        return read_whole_file(path);
    } catch (const fs::filesystem_error&) {
        throw InputError(path_text(path), 0, "ファイルを読めません。");
    }
}

// The text before the first ":" of `field`, trimmed; nothing when it holds none.
std::optional<std::string> before_colon(std::string_view field) {
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return std::string(Trim(field.substr(0, colon)));
}

// Header line of an entity: name, primary prefix and continent text.
struct CtyHeader {
    std::string name;
    std::string primary;
    std::string continent;
};

CtyHeader parse_header(std::string_view line, const fs::path& file, long number) {
    CtyHeader h;
    auto name = before_colon(line.substr(0, std::min<size_t>(30, line.size())));
    if (!name) throw InputError(path_text(file), number, "国名の行の 30 文字以内に \":\" がありません。");
    h.name = *name;
    h.continent = continent_text(line.size() > 36 ? line.substr(36, 2) : std::string_view{});
    auto primary = before_colon(line.size() > 69 ? line.substr(69, 7) : std::string_view{});
    if (!primary) throw InputError(path_text(file), number, "国名の行の 70 文字目からの 7 文字に \":\" がありません。");
    h.primary = *primary;
    return h;
}

// An alias of a prefix line: cut before its "(" override, then before its "[" override,
// upper-cased and fitted to 10 characters. A full call ("=" in front) longer than that is
// kept whole: the full-call table must match the whole call, and the sort that orders the
// records reads only their first 10 bytes.
std::string alias_text(std::string_view alias) {
    size_t cut = find_cp932(alias, "(");
    if (cut != std::string_view::npos) alias = alias.substr(0, cut);
    cut = find_cp932(alias, "[");
    if (cut != std::string_view::npos) alias = alias.substr(0, cut);
    std::string up = upper_cp932(alias);
    if (!up.empty() && up[0] == '=' && char_count(up) > 10) return up;
    return fit_chars(up, 10);
}

std::vector<CtyConvPair> read_cty_conv(const fs::path& path) {
    std::vector<CtyConvPair> pairs;
    const std::string text = read_reference(path);
    TextLines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (!line.empty() && line[0] == ';') continue;
        if (Trim(line).empty()) continue;
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            throw InputError(path_text(path), lines.number(), "\",\" のない行です。");
        std::string_view rest = line.substr(comma + 1);
        const size_t second = rest.find(',');
        if (second != std::string_view::npos) rest = rest.substr(0, second);
        pairs.push_back({std::string(line.substr(0, comma)), std::string(rest)});
    }
    return pairs;
}

void index_conv(CountryTables& t) {
    t.conv_index.clear();
    for (const auto& p : t.cty_conv_tbl) t.conv_index.emplace(p.from, p.to);
}

// The key of a full-call record: its alias without any "=", trimmed.
std::string full_call_key(std::string_view alias) {
    std::string key;
    for (char c : alias)
        if (c != '=') key += c;
    return std::string(Trim(key));
}

// The lines of a text, and the order that puts them in descending byte order of their
// first 10 bytes, stable; a line shorter than that compares as if its missing bytes sorted
// first. Each line's head is packed once into two numbers that compare as the bytes do:
// the bytes big-endian, missing ones zero, and the head's length last (a head that is a
// prefix of another sorts first).
std::vector<uint32_t> descending_by_head(std::string_view text, std::vector<std::string_view>& lines) {
    struct Key {
        uint64_t high;
        uint32_t low;
        uint32_t at;
    };
    std::vector<Key> keys;
    keys.reserve(text.size() / 40 + 16);
    lines.clear();
    lines.reserve(text.size() / 40 + 16);
    TextLines reader(text);
    std::string_view line;
    while (reader.next(line)) {
        unsigned char head[10] = {};
        const size_t n = std::min<size_t>(10, line.size());
        std::memcpy(head, line.data(), n);
        uint64_t high = 0;
        for (int i = 0; i < 8; ++i) high = high << 8 | head[i];
        const uint32_t low = uint32_t(head[8]) << 16 | uint32_t(head[9]) << 8 | uint32_t(n);
        keys.push_back({high, low, static_cast<uint32_t>(lines.size())});
        lines.push_back(line);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.high != b.high ? a.high > b.high : a.low > b.low;
    });
    std::vector<uint32_t> order;
    order.reserve(keys.size());
    for (const Key& k : keys) order.push_back(k.at);
    return order;
}

// Appends the text padded with blanks or cut to `width` characters (fit_chars without a
// string of its own).
void append_fitted(std::string& out, std::string_view s, size_t width) {
    const std::string_view cut = mid_chars(s, 1, width);
    out.append(cut);
    const size_t have = char_count(cut);
    if (have < width) out.append(width - have, ' ');
}

}  // namespace

std::string continent_text(std::string_view two) {
    static const std::array<std::pair<std::string_view, std::string_view>, 6> kContinents{{
        {"AF", "AF 1"}, {"AS", "AS 2"}, {"EU", "EU 3"}, {"NA", "NA 4"}, {"OC", "OC 5"}, {"SA", "SA 6"}}};
    for (const auto& [from, to] : kContinents)
        if (two == from) return std::string(to);
    return std::string(two);
}

namespace {

// What step 1 wrote as "cty_dat1.txt": its text, and the values of each of its lines (the
// alias and the entity's header), which step 2 then takes without parsing them again.
struct DatRow {
    uint32_t alias_end;  // where the alias ends in `aliases` (it begins where the last one ends)
    uint32_t entity;     // into `headers`
};
struct Dat1 {
    std::string text;
    std::vector<CtyHeader> headers;
    std::string aliases;  // the aliases one after another
    std::vector<DatRow> rows;

    std::string_view alias(size_t i) const {
        const uint32_t begin = i ? rows[i - 1].alias_end : 0;
        return std::string_view(aliases).substr(begin, rows[i].alias_end - begin);
    }
};

// Step 1 after its trace line.
Dat1 separate_cty_dat(AppState& st, CountryTables& t) {
    const auto cty = find_nocase(cty_dat_folder(st), kCtyDat);
    if (!cty) throw missing_file(cty_dat_folder(st), kCtyDat);
    const std::string text = read_reference(*cty);

    // Every line end (CR LF, lone CR, bare LF) becomes CR LF in "cty_dat0.txt".
    std::string dat0;
    dat0.reserve(text.size() + text.size() / 16);
    Dat1 out;
    std::string& dat1 = out.text;
    dat1.reserve(text.size() * 4);
    out.rows.reserve(text.size() / 10);
    out.aliases.reserve(text.size());

    bool in_entity = false;
    long header_number = 0;
    long entities = 0;
    std::vector<CtyHeader>& headers = out.headers;
    std::string collected;
    TextLines lines(text);
    std::string_view line;
    auto emit = [&] {
        const CtyHeader& header = headers.back();
        const std::string alias = alias_text(collected);
        const std::string_view values[] = {alias, header.name, header.primary, header.continent};
        append_record_views(dat1, values, 4);
        out.aliases.append(alias);
        out.rows.push_back({static_cast<uint32_t>(out.aliases.size()), static_cast<uint32_t>(headers.size() - 1)});
        collected.clear();
    };
    while (lines.next(line)) {
        dat0.append(line);
        dat0.append("\r\n");
        if (line.find('\0') != std::string_view::npos)
            throw InputError(path_text(*cty), lines.number(), "テキストではないデータがあります。");
        if (!in_entity) {
            if (Trim(line).empty()) continue;
            headers.push_back(parse_header(line, *cty, lines.number()));
            header_number = lines.number();
            in_entity = true;
            ++entities;
            continue;
        }
        // A prefix line: aliases ended by "," and the entity's last one by ";".
        collected.clear();
        for (char c : Trim(line)) {
            if (c == ',') {
                emit();
            } else if (c == ';') {
                emit();
                in_entity = false;
                break;
            } else {
                collected += c;
            }
        }
    }
    if (in_entity)
        throw InputError(path_text(*cty), header_number, "国の別名の並びが \";\" で終わらないうちにファイルが終わりました。");
    if (entities == 0) throw InputError(path_text(*cty), 0, "国の行がありません。");

    std::vector<CtyConvPair> conv;
    const auto conv_path = find_nocase(st.strPath, kCtyConv);
    if (!conv_path) throw missing_file(st.strPath, kCtyConv);
    conv = read_cty_conv(*conv_path);

    write_file_atomic(st.drive_path / kCtyDat0, dat0, Flush::RunWork);
    write_file_atomic(st.drive_path / kCtyDat1, dat1, Flush::RunWork);
    t.cty_conv_tbl = std::move(conv);
    index_conv(t);
    return out;
}

// The key and primary prefix a full-call record gives the full-call index.
void add_full_call(TextMap<std::string>& full, std::string_view alias, std::string_view primary) {
    full.emplace(full_call_key(alias), std::string(Trim(primary)));
}

// The two prefix tables as written, and the full-call index the long one gives.
struct MastTexts {
    std::string l;
    std::string s;
    TextMap<std::string> full;
};

// Step 2 on what step 1 wrote as "cty_dat1.txt" (its text and the values of its lines, which
// are not parsed again); gives the texts it wrote.
MastTexts make_masts(AppState& st, const Dat1& dat1) {
    const std::string_view dat1_text = dat1.text;
    const fs::path dat3 = st.drive_path / kCtyDat3;
    // The records in descending order of their first 10 bytes (the opening quote and nine
    // alias characters), records of equal keys in file order: what the sort command line
    // "/k(1:10) /r" gives, done in memory.
    std::vector<std::string_view> lines;
    const std::vector<uint32_t> order = descending_by_head(dat1_text, lines);
    {
        AtomicFile file(dat3, Flush::RunWork);
        std::string piece;
        piece.reserve(1 << 17);
        for (uint32_t i : order) {
            piece.append(lines[i]);
            piece.append("\r\n");
            if (piece.size() >= 1 << 16) {
                file.write(piece);
                piece.clear();
            }
        }
        file.write(piece);
        file.commit();
    }
    MastTexts m;
    m.l.reserve(dat1_text.size() + dat1_text.size() / 64);
    m.s.reserve(dat1_text.size() / 2);
    m.full.reserve(lines.size());
    std::string fitted;  // the fitted name and primary prefix of a full-call record
    auto take = [&](std::string_view alias, std::string_view name, std::string_view primary,
                    std::string_view continent) {
        if (!primary.empty() && primary[0] == '*') return;
        if (alias.find('=') != std::string_view::npos || char_count(Trim(alias)) >= 7) {
            fitted.clear();
            append_fitted(fitted, name, 26);
            const size_t name_end = fitted.size();
            append_fitted(fitted, primary, 7);
            const std::string_view f = fitted;
            const std::string_view values[] = {alias, f.substr(0, name_end), f.substr(name_end), continent};
            append_record_views(m.l, values, 4);
            add_full_call(m.full, alias, values[2]);
        } else {
            m.s += '\'';
            append_fitted(m.s, alias, 7);
            append_fitted(m.s, primary, 11);
            append_fitted(m.s, continent, 6);
            append_fitted(m.s, name, 28);
            m.s += "\r\n";
        }
    };
    // One row of step 1 stands on each line of its text (no value holds a line end).
    for (uint32_t i : order) {
        const CtyHeader& h = dat1.headers[dat1.rows[i].entity];
        take(dat1.alias(i), h.name, h.primary, h.continent);
    }
    write_file_atomic(st.strPath / kMastL, m.l);
    write_file_atomic(st.strPath / kMastS, m.s);
    return m;
}

// Step 3: the short-prefix table from the text of "cty_mastS.txt", with the full-call index
// read before.
void take_mast_tables(CountryTables& t, std::string_view s_text, TextMap<std::string> full) {
    const size_t s_lines = std::count(s_text.begin(), s_text.end(), '\n') + 1;
    std::vector<std::string> prefix, primary;
    prefix.reserve(s_lines);
    primary.reserve(s_lines);
    TextMap<std::string> short_index;
    short_index.reserve(s_lines);
    TextLines lines(s_text);
    std::string_view line;
    while (lines.next(line)) {
        prefix.emplace_back(Trim(mid_chars(line, 2, 7)));
        primary.emplace_back(Trim(mid_chars(line, 9, 9)));
        short_index.emplace(prefix.back(), primary.back());
    }
    size_t longest = 0;
    for (const auto& p : prefix) longest = std::max(longest, p.size());
    t.longest_short_prefix = longest;
    t.cty_prefix = std::move(prefix);
    t.cty_primary = std::move(primary);
    t.short_index = std::move(short_index);
    t.full_call_index = std::move(full);
}

// What the build steps hand one another in memory: each file is written once and not
// read back.
struct BuildHandoff {
    Dat1 dat1;
    MastTexts masts;
};

// Step 1: "cty.dat" to "cty_dat0.txt" and "cty_dat1.txt"; "cty_conv.txt" into the
// conversion table.
void cty_dat_sep(AppState& st, CountryTables& t, BuildHandoff& h) {
    st.trace.line("Public Sub cty_dat_sep()");
    h.dat1 = separate_cty_dat(st, t);
}

// Step 2: the records of step 1 sorted into "cty_dat3.txt", then split into "cty_mastL.txt"
// and "cty_mastS.txt".
void make_dx_mas2_new(AppState& st, BuildHandoff& h) {
    st.trace.line("Public Sub make_dx_mas2_new()");
    h.masts = make_masts(st, h.dat1);
    h.dat1 = Dat1{};
}

// Step 3: the short-prefix table and the full-call index from what step 2 wrote.
void cty_mas_read(AppState& st, CountryTables& t, BuildHandoff& h) {
    st.trace.line("Public Sub cty_mas_read()");
    take_mast_tables(t, h.masts.s, std::move(h.masts.full));
}

}  // namespace

void make_dxcc_mas(AppState& st, CountryTables& t) {
    st.trace.line("Public Sub make_dxcc_mas()");
    fs::path path = st.dxcc_mas_file.empty() ? program_file(st, "dxcc_mas.txt") : resolve_nocase(st.dxcc_mas_file);
    if (!gfFileExists(path)) throw InputError(path_text(path), 0, path_text(path) + "\u3000がありません。");
    const std::string text = read_reference(path);
    std::vector<DxccEntry> entries;
    TextLines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (lines.number() <= 2) continue;
        if (line.empty()) continue;
        if (line.find('\0') != std::string_view::npos)
            throw InputError(path_text(path), lines.number(), "テキストではないデータがあります。");
        if (line.size() < 26)
            throw InputError(path_text(path), lines.number(), "行が短すぎます (国名の列 26 バイト目に届きません)。");
        entries.push_back({MidB_ansi(line, 2, 7), MidB_ansi(line, 20, 6), MidB_ansi(line, 26, 28),
                           MidB_ansi(line, 55, 1)});
    }
    t.dxcc = std::move(entries);
    t.dxcc_prefix_index.clear();
    t.dxcc_code_index.clear();
    t.dxcc_upper_index.clear();
    for (size_t i = 0; i < t.dxcc.size(); ++i) {
        const auto& e = t.dxcc[i];
        t.dxcc_prefix_index.emplace(std::string(Trim(e.prefix)), i);
        t.dxcc_code_index.emplace(std::string(Trim(e.code)), i);
        t.dxcc_upper_index.emplace(std::string(Trim(upper_cp932(e.prefix))), i);
    }
}

void build_country_tables(AppState& st, CountryTables& t, std::string_view step_mark) {
    auto mark = [&](const char* step) {
        if (!step_mark.empty()) st.trace.line(std::string(step_mark) + step);
    };
    // Built aside and taken only when every step succeeded: a failed rebuild leaves the
    // tables of the last good build in use.
    CountryTables fresh;
    // The steps hand their tables on in memory: each file is written once and not read
    // back (the program-folder tables are then found under their exact names).
    BuildHandoff handoff;
    mark("cty_dat_sep");
    cty_dat_sep(st, fresh, handoff);
    mark("make_dx_mas2_new");
    make_dx_mas2_new(st, handoff);
    mark("cty_mas_read");
    cty_mas_read(st, fresh, handoff);
    mark("make_dxcc_mas");
    make_dxcc_mas(st, fresh);
    t = std::move(fresh);
}

// ---- look-ups ----

namespace {

// The longest text the short table can hold (no limit for tables filled by hand).
size_t search_cap(const CountryTables& t) {
    return t.longest_short_prefix ? t.longest_short_prefix : std::string_view::npos;
}

// First hit of the short table for the first n bytes of `part`, n from `longest` down to 1;
// each candidate trimmed. Gives the primary prefix and the matched prefix's length.
bool short_search(const CountryTables& t, std::string_view part, size_t longest, std::string& entity,
                  size_t& matched) {
    // Without a blank no candidate changes when trimmed: the heads are searched at once.
    if (part.find(' ') == std::string_view::npos && longest <= decltype(t.short_index)::kMaxHead) {
        const std::string* hit = t.short_index.find_longest_head(part, std::min(longest, search_cap(t)), matched);
        if (hit) entity = *hit;
        return hit != nullptr;
    }
    for (size_t n = std::min(longest, part.size()); n >= 1; --n) {
        const std::string_view cand = Trim(part.substr(0, n));
        if (cand.size() > search_cap(t)) continue;
        if (const std::string* hit = t.short_index.find(cand)) {
            entity = *hit;
            matched = cand.size();
            return true;
        }
    }
    return false;
}

bool is_suffix_word(std::string_view right) {
    if (right.empty()) return true;
    if (right[0] >= '0' && right[0] <= '9') return true;
    static constexpr std::string_view kWords[] = {"MM", "mm", "M", "m", "P", "p", "R", "r"};
    return std::find(std::begin(kWords), std::end(kWords), right) != std::end(kWords);
}

std::string upper(std::string_view s) { return upper_cp932(s); }

}  // namespace

std::string entity_by_full_call(const CountryTables& t, std::string_view lookup_call, bool& found) {
    const size_t slash = lookup_call.find('/');
    const std::string* hit = nullptr;
    if (slash == std::string_view::npos) {
        hit = t.full_call_index.find(lookup_call);
    } else {
        std::string key(Trim(lookup_call.substr(0, slash)));
        key += '/';
        key += Trim(lookup_call.substr(slash + 1));
        hit = t.full_call_index.find(key);
    }
    found = hit != nullptr;
    return found ? *hit : std::string();
}

std::string entity_by_prefix(const CountryTables& t, std::string_view call) {
    const size_t most = std::min(call.size(), search_cap(t));
    if (most <= decltype(t.short_index)::kMaxHead) {
        size_t matched = 0;
        const std::string* hit = t.short_index.find_longest_head(call, most, matched);
        return hit ? *hit : std::string();
    }
    for (size_t n = std::min(call.size(), search_cap(t)); n >= 1; --n) {
        if (const std::string* hit = t.short_index.find(call.substr(0, n))) return *hit;
    }
    return {};
}

std::string entity_by_portable(const CountryTables& t, std::string_view lookup_call) {
    const size_t slash = lookup_call.find('/');
    const std::string_view left = lookup_call.substr(0, slash);
    const std::string_view right = Trim(lookup_call.substr(slash + 1));

    // entity_left_part
    std::string left_entity;
    size_t left_matched = 0;
    bool left_found = short_search(t, left, left.size(), left_entity, left_matched);
    const bool left_whole = left_found && left_matched == left.size();

    // entity_right_part
    const bool suffix = is_suffix_word(right);
    if (right == "MM" || right == "mm" || right == "M" || right == "m") left_found = false;
    std::string right_entity;
    bool right_found = false, right_whole = false;
    if (!suffix) {
        const size_t k = std::min<size_t>(right.size(), 6);
        size_t matched = 0;
        right_found = short_search(t, right, k, right_entity, matched);
        right_whole = right_found && matched == k;
    }

    std::string result;
    if (suffix) {
        if (left_found) result = upper(left_entity);
    } else if (left_whole) {
        result = upper(left_entity);
    } else if (right_whole) {
        result = upper(right_entity);
    } else if (left_found && left.size() < right.size()) {
        result = upper(left_entity);
    } else if (right_found && left.size() > right.size()) {
        result = upper(right_entity);
    } else if (right_found) {
        result = right_entity;
    } else if (left_found) {
        result = left_entity;
    }
    // Rotuma is written "3D2/r" in the logbook's table.
    if (left_found && upper(left_entity) == "3D2" && right == "R") result = "3D2/r";
    return result;
}

std::string get_entity(const CountryTables& t, std::string_view lookup_call) {
    bool found = false;
    std::string full = entity_by_full_call(t, lookup_call, found);
    if (found) return full;
    if (lookup_call.find('/') == std::string_view::npos) return entity_by_prefix(t, lookup_call);
    return entity_by_portable(t, lookup_call);
}

std::string cty_conv_lookup(const CountryTables& t, std::string_view qso_dxcc) {
    const std::string* hit = t.conv_index.find(qso_dxcc);
    return hit ? *hit : std::string(qso_dxcc);
}

const DxccEntry* get_dxcc_mas(const CountryTables& t, std::string& prefix) {
    const std::string_view trimmed = Trim(prefix);
    const size_t lead = static_cast<size_t>(trimmed.data() - prefix.data());
    prefix.erase(lead + trimmed.size());
    prefix.erase(0, lead);
    // No entity never takes the data of a line with a blank prefix.
    if (prefix.empty()) return nullptr;
    const size_t* at = t.dxcc_prefix_index.find(prefix);
    return at ? &t.dxcc[*at] : nullptr;
}

std::string get_dxcc_buro(const CountryTables& t, std::string_view code) {
    const size_t* at = t.dxcc_code_index.find(code);
    if (!at) return {};
    return std::string(Trim(t.dxcc[*at].col55));
}

std::string check_dxcc_prefix(const CountryTables& t, std::string_view text, long& no_qsl_cty_count) {
    std::string key(Trim(upper_cp932(text)));
    if (t.dxcc_upper_index.contains(key)) {
        ++no_qsl_cty_count;
        return {};
    }
    return key;
}

}  // namespace wavecart
