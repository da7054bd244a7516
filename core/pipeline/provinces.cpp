/*
 * Turns a province master into a table of codes and names and looks a received exchange up in it.
 * read_prov_master picks the reader by the path, the reader loads the whole text, and a parser
 * adds the entries in file order. get_prov_mas then cleans each contact's exchange, finds the name
 * and hands it to ContactRemarks::append, so it has to run between the building of the remarks and
 * their finishing.
 */
#include "core/pipeline/provinces.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/text_lines.h"

#include <algorithm>

namespace wavecart {

void ProvinceTable::add(std::string code, std::string name) {
    // The position is taken before the push, so it is that of the new entry. A repeated code is
    // still listed in codes_ and names_, but try_emplace leaves the index on the first one.
    index_.try_emplace(code, codes_.size());
    codes_.push_back(std::move(code));
    names_.push_back(std::move(name));
}

void ProvinceTable::clear() {
    codes_.clear();
    names_.clear();
    index_.clear();
}

// The pointer leads into names_, so a later add or clear can leave it dangling.
const std::string* ProvinceTable::find(std::string_view code) const {
    auto it = index_.find(std::string(code));
    return it == index_.end() ? nullptr : &names_[it->second];
}

ProvinceTable parse_prov_mas(std::string_view text, TraceLog& trace) {
    ProvinceTable t;
    TextLines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (!line.empty() && line[0] == ';') continue;
        if (Trim(line).empty()) continue;
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) {
            trace.line("    read_prov_mas : \",\" のない行を飛ばしました (" + std::to_string(lines.number()) +
                       " 行目)");
            continue;
        }
        // A second comma ends the name: "13,Tokyo,x" gives code "13" and name "Tokyo". Neither
        // part is trimmed, so a code typed with a blank beside it does not match the trimmed
        // exchange.
        const size_t next = line.find(',', comma + 1);
        t.add(std::string(line.substr(0, comma)),
              std::string(line.substr(comma + 1, next == std::string_view::npos ? std::string_view::npos
                                                                                : next - comma - 1)));
    }
    return t;
}

ProvinceTable parse_prov_dat(std::string_view text) {
    ProvinceTable t;
    TextLines lines(text);
    std::string_view raw;
    while (lines.next(raw)) {
        if (!raw.empty() && raw[0] == ';') continue;
        // This ends the parse, so whatever follows the closing mark is ignored, while a line
        // holding ".DAT" in either case is merely passed over.
        if (contains_cp932(raw, "end of file")) break;
        if (contains_cp932(upper_cp932(raw), ".DAT")) continue;
        // Double blanks, full-width blanks and tabs become plain blanks, so that one search finds
        // the end of the code list. Blanks still left before the name fall to its Trim.
        std::string line = replace_cp932(raw, "  ", " ");
        line = replace_cp932(line, SJ("　"), " ");
        line = replace_cp932(line, "\t", " ");
        const size_t blank = find_cp932(line, " ");
        if (blank == std::string::npos) {
            // A line without a blank, even an empty one, is kept as a name with an empty code.
            // get_prov_mas never reaches it, as it gives up on an empty exchange.
            t.add(std::string(), line);
            continue;
        }
        const std::string codes(Trim(std::string_view(line).substr(0, blank)));
        const std::string name(Trim(std::string_view(line).substr(blank + 1)));
        size_t start = 0;
        while (true) {
            // Each code of the list gets its own entry with the same name: "01,02 North" adds "01"
            // and "02", both "North".
            const size_t comma = codes.find(',', start);
            t.add(codes.substr(start, comma == std::string::npos ? std::string::npos : comma - start), name);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return t;
}

namespace {

std::string read_master(TraceLog& trace, const char* name, const std::filesystem::path& path) {
    // Both lines are written before the read, so the log names the path even when the file cannot
    // be read.
    trace.line(name);
    trace.line("mas_dat_name ： " + path_text(path));
    try {
        return read_whole_file(path);
    } catch (const std::exception&) {
        throw InputError(path_text(path), 0, "ファイルを読めません");
    }
}

}  // namespace

ProvinceTable read_prov_mas(TraceLog& trace, const std::filesystem::path& path) {
    return parse_prov_mas(read_master(trace, "Private sub read_prov_mas()", path), trace);
}

ProvinceTable read_prov_dat_all(TraceLog& trace, const std::filesystem::path& path) {
    return parse_prov_dat(read_master(trace, "Private sub read_prov_dat_all()", path));
}

ProvMasterKind prov_master_kind(const std::filesystem::path& path) {
    // The search covers the whole path, folders included, and ".mas" is tried first, so a path
    // holding both is Mas.
    std::string lower = path_text(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (lower.find(".mas") != std::string::npos) return ProvMasterKind::Mas;
    if (lower.find(".dat") != std::string::npos) return ProvMasterKind::Dat;
    return ProvMasterKind::None;
}

ProvinceTable read_prov_master(TraceLog& trace, const std::filesystem::path& path) {
    switch (prov_master_kind(path)) {
    case ProvMasterKind::Mas: return read_prov_mas(trace, path);
    case ProvMasterKind::Dat: return read_prov_dat_all(trace, path);
    case ProvMasterKind::None: break;
    }
    return {};
}

bool get_prov_mas(const ProvinceTable& t, std::string& rcvd, const ProvLookupOptions& o, ContactRemarks& r) {
    // Bytes can be removed singly because the digits never occur as the second byte of a CP932
    // character. "KN12" becomes "KN", while "25" becomes empty and finds nothing. The caller's
    // text stays changed even when the result is false.
    if (!o.Check13) rcvd.erase(std::remove_if(rcvd.begin(), rcvd.end(), [](char c) { return c >= '0' && c <= '9'; }),
                               rcvd.end());
    rcvd = std::string(Trim(rcvd));
    if (rcvd.empty()) return false;
    const std::string* name = t.find(rcvd);
    if (!name) return false;
    // With column 0 append does nothing, yet the result is still true, since the name was found.
    r.append(o.column, o.prefix + *name);
    return true;
}

}  // namespace wavecart
