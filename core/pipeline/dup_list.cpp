#include "core/pipeline/dup_list.h"

#include "core/frame/atomic_file.h"
#include "core/frame/commit_group.h"
#include "core/frame/bytes.h"
#include "core/input/output_names.h"

#include <algorithm>
#include <array>

namespace wavecart {

namespace {

// The first `n` characters of a CP932 text, padded with blanks to `n` characters.
std::string fit_chars(std::string_view text, size_t n) {
    std::string out;
    size_t i = 0, k = 0;
    for (; i < text.size() && k < n; ++k) {
        const size_t len = char_len_at(text, i);
        out.append(text.substr(i, len));
        i += len;
    }
    out.append(n - k, ' ');
    return out;
}

// The last character of a CP932 text ("" for an empty one).
std::string last_char(std::string_view text) {
    size_t i = 0, start = 0;
    while (i < text.size()) {
        start = i;
        i += char_len_at(text, i);
    }
    return std::string(text.substr(start));
}

struct Band {
    const char* key1;  // band keys routed to the band
    const char* key2;
    const char* title;  // the band text of the page title
};
// The listed bands in page order.
constexpr std::array<Band, 6> kBands{{
    {"1.", "1.", "1.9"},
    {"3.", "3.", "3.5"},
    {"7.", "7 ", "7 "},
    {"14", "14", "14"},
    {"21", "21", "21"},
    {"28", "28", "28"},
}};

struct Line {
    std::string key;    // band key, group character, call fitted to 12 characters
    std::string group;  // group character
    std::string call;
};

// The page of one band whose records are in sorted order.
std::string band_page(const Band& band, const std::vector<const Line*>& recs) {
    std::string out;
    auto put = [&](std::string_view l) {
        out.append(l);
        out.append("\r\n");
    };
    auto cell = [](const std::string& call) { return fit_chars(call + "          ", 12); };
    put(std::string(21, ' ') + "---  Check List  Band: " + band.title + " MHz  ---");
    put("");
    std::string buffer;
    std::string group;
    int column = 0;
    for (const Line* r : recs) {
        if (buffer.empty() || r->group != group) {
            if (!buffer.empty()) {
                put(buffer);
                put("");
            }
            group = r->group;
            buffer = "[" + r->group + "] " + cell(r->call);
            column = 1;
        } else if (column == 6) {
            put(buffer);
            buffer = "    " + cell(r->call);
            column = 1;
        } else {
            buffer += cell(r->call);
            ++column;
        }
    }
    put(buffer);
    put("");
    put(std::string(28, ' ') + "---  Stations: " + std::to_string(recs.size()) + " ---");
    put("      ");
    put("      ");
    return out;
}

}  // namespace

std::string dup_list_text(const std::vector<DupEntry>& entries) {
    std::vector<Line> lines;
    lines.reserve(entries.size());
    for (const DupEntry& e : entries) {
        Line l;
        l.group = last_char(e.base_call);
        l.call = e.call;
        // The band key: the first two characters of the band text, padded with blanks.
        l.key = fit_chars(e.band, 2) + l.group + fit_chars(e.call, 12);
        lines.push_back(std::move(l));
    }
    // Sorted by the first 14 key bytes (band key, group, 11 characters of the call), stable.
    std::vector<const Line*> sorted;
    sorted.reserve(lines.size());
    for (const Line& l : lines) sorted.push_back(&l);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Line* a, const Line* b) {
        const std::string_view ka = std::string_view(a->key).substr(0, 14);
        const std::string_view kb = std::string_view(b->key).substr(0, 14);
        return ka < kb;  // std::string_view compares as unsigned bytes (char_traits<char>)
    });
    std::string out;
    for (const Band& band : kBands) {
        std::vector<const Line*> recs;
        for (const Line* l : sorted) {
            const std::string_view k = std::string_view(l->key).substr(0, 2);
            if (k == band.key1 || k == band.key2) recs.push_back(l);
        }
        if (!recs.empty()) out += band_page(band, recs);
    }
    return out;
}

std::filesystem::path dup_list_path(const std::filesystem::path& in_name) {
    return replace_extension_with(in_name, ".dup");
}

bool wpx_dupe_chk(AppState& st, const std::vector<DupEntry>& entries, const std::filesystem::path& list,
                  CommitGroup& keep) {
    st.trace.line("Private sub wpx_dupe_chk()");
    const std::string text = dup_list_text(entries);
    if (text.empty()) {
        keep.remove(list);
        return false;
    }
    AtomicFile file(list);
    file.write(text);
    keep.add(std::move(file));
    return true;
}

}  // namespace wavecart
