#include "core/options/layout_history.h"

#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/frame/text_lines.h"
#include "core/settings/settings.h"

namespace wavecart {

// `pos` may equal the length, which is how a trailing comma yields one more empty field: "A,"
// gives "A" and "", then `pos` is 3, past the length 2, and the line is refused.
std::optional<HistoryRecord> parse_history_record(const std::string& line) {
    HistoryRecord r;
    r.line = line;
    size_t pos = 0;
    for (int i = 0; i < kHistoryFields; ++i) {
        if (pos > line.size()) return std::nullopt;
        size_t comma = line.find(',', pos);
        if (comma == std::string::npos) comma = line.size();
        r.fields[i] = line.substr(pos, comma - pos);
        pos = comma + 1;
    }
    return r;
}

HistoryRead read_layout_history(const std::filesystem::path& path) {
    HistoryRead out;
    const std::vector<std::string> lines = read_lines(path);
    for (size_t n = 1; n < lines.size(); ++n) {
        ++out.record_lines;
        if (auto r = parse_history_record(lines[n]))
            out.records.push_back(std::move(*r));
        else
            out.bad_lines.push_back(static_cast<long>(n) + 1);
    }
    return out;
}

RmksStoredLists history_lists(const HistoryRecord& r) {
    RmksStoredLists l;
    std::string* lists[4] = {&l.Rmks1_cfg, &l.Rmks2_cfg, &l.Rmks1_cfg_len, &l.Rmks2_cfg_len};
    // Field 0 is the name, so list k starts at 1 + 12k: the row 1 widths (k = 2) are fields 25 to
    // 36.
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < kRmksPositions; ++i) *lists[k] += r.fields[1 + k * kRmksPositions + i] + ",";
    return l;
}

std::string history_line(const std::string& save_name, const RmksStoredLists& lists) {
    const std::string wide_comma = SJ("，");
    std::string name;
    for (char c : save_name) {
        if (c == ',')
            name += wide_comma;
        else
            name += c;
    }
    // The lists are joined without separators, so each must end in its own comma, or its last
    // field would merge with the next list's first.
    return name + "," + lists.Rmks1_cfg + lists.Rmks2_cfg + lists.Rmks1_cfg_len + lists.Rmks2_cfg_len;
}

std::string history_header_window() { return std::string(kHistoryFile) + "  ver " + kProgramVersion; }
std::string history_header_widths() { return std::string(kHistoryFile) + "  " + kProgramVersion; }

void write_layout_history(const std::filesystem::path& path, const std::vector<HistoryRecord>& records) {
    std::vector<std::string> lines{history_header_window()};
    for (const auto& r : records) lines.push_back(r.line);
    write_lines_atomic(path, lines);
}

void append_layout_history(const std::filesystem::path& path, const std::string& line) {
    std::vector<std::string> lines;
    if (gfFileExists(path)) lines = read_lines(path);
    if (lines.empty())
        lines.push_back(history_header_widths());
    else
        lines[0] = history_header_widths();
    lines.push_back(line);
    write_lines_atomic(path, lines);
}

}  // namespace wavecart
