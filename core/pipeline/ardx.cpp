/*
 * Turns two grouped text files into one sorted code-to-name table, kept on disk and in memory.
 * Each group, a name line followed by code lines, is flattened into one fixed-column record per
 * code, and both files feed the same list. That list passes through two work files around the
 * sort, then repeated lines are dropped while the master text and the lookup table are filled
 * together. Lookups find nothing until a build has succeeded, and they fold case the same way as
 * the build.
 */
#include "core/pipeline/ardx.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/text_lines.h"
#include "core/pipeline/fixed_text.h"
#include "core/platform/sort.h"

namespace wavecart {

namespace {

struct DataFile {
    const char* name;
    // Must hold at least one entry when end_line_required is set, because the missing-end error
    // quotes the first.
    std::vector<std::string_view> end_lines;
    bool end_line_required;
};

// Reads one code line and appends a record for each code: "'", the code fitted to 24
// characters and the group's name. True when the line ended the group (";").
bool ardx_split_codes(std::string_view line, const std::string& name, std::string& out) {
    // Local to one line, so a code counts only once a comma or semicolon on that same line closes
    // it.
    std::string collected;
    auto record = [&] {
        out += '\'';
        // The quote and 24 single-byte characters fill bytes 1 to 25, so the name starts at byte
        // 26, where ardx_sep cuts it out.
        out += fit_chars(collected, 24);
        out += name;
        out += "\r\n";
        collected.clear();
    };
    const std::string_view t = Trim(line);
    for (size_t i = 0; i < t.size(); i += char_len_at(t, i)) {
        const std::string_view c = t.substr(i, char_len_at(t, i));
        if (c == ",") {
            record();
        } else if (c == ";") {
            // The semicolon also closes the last code: "A,B;" gives two records, and text after it
            // is ignored.
            record();
            return true;
        } else {
            collected += c;
        }
    }
    return false;
}

// The groups of one data file appended to `out`.
void read_data_file(const fs::path& dir, const DataFile& f, std::string& out) {
    const auto path = find_nocase(dir, f.name);
    if (!path || !gfFileExists(*path)) throw InputError(path_text(dir / f.name), 0, dir_text(dir) + f.name + "\u3000がありません。");
    std::string text;
    try {
        text = read_whole_file(*path);
    } catch (const fs::filesystem_error&) {
        throw InputError(path_text(*path), 0, "ファイルを読めません。");
    }
    TextLines lines(text);
    std::string_view line;
    lines.next(line);  // the title line
    while (true) {
        if (!lines.next(line)) {
            if (f.end_line_required)
                throw InputError(path_text(*path), lines.number() + 1, "終わりの行 \"" + std::string(f.end_lines[0]) + "\" がありません。");
            return;
        }
        if (line.find('\0') != std::string_view::npos)
            throw InputError(path_text(*path), lines.number(), "テキストではないデータがあります。");
        for (auto end : f.end_lines)
            if (line == end) return;
        // Copied out because the code lines below are read into the same view.
        const std::string name = fit_chars(line, 30);
        const long name_line = lines.number();
        bool ended = false;
        // A group takes at most 11 code lines; without a semicolon by then, the next line is read
        // as a new group's name.
        for (int k = 0; k < 11 && !ended; ++k) {
            if (!lines.next(line))
                throw InputError(path_text(*path), name_line, "コードの並びが \";\" で終わらないうちにファイルが終わりました。");
            ended = ardx_split_codes(line, name, out);
        }
    }
}

}  // namespace

void ardx_sep(AppState& st, ArdxTable& t) {
    st.trace.line("Private sub ardx_sep()");
    const std::string_view dir_setting = Trim(st.settings.zlog_dat_dir);
    if (dir_setting.empty()) throw InputError("zlog_dat_dir", 0, "zLog のデータフォルダが設定されていません。");
    const fs::path dir = cp932_to_utf8(dir_setting);

    st.trace.line("Private sub ardx_sep()_1");
    std::string list;
    read_data_file(dir, {"ARDX.DAT", {"end of file ardx.dat"}, true}, list);
    st.trace.line("Private sub ardx_sep()_2");
    read_data_file(dir, {"ARRL10.DAT", {"end of file arrl10.dat", "end of file ardx.dat"}, false}, list);
    const fs::path f001 = st.drive_path / "ardx_dat.001";
    const fs::path f002 = st.drive_path / "ardx_dat.002";
    write_file_atomic(f001, list, Flush::RunWork);

    st.trace.line("Private sub ardx_sep()_3_sort");
    sort_(st.trace, "/k(1:10)", f001, f002);

    st.trace.line("Private sub ardx_sep()_4");
    const std::string sorted = read_whole_file(f002);
    std::string mas = SJ(" Dx_mastS.txt        <=ﾀｲﾄﾙ,         [  929行]") + "\r\n" +
                      SJ("ｺｰﾙｻｲﾝ|__氏  名___|ｺｰﾄﾞ_|26___Ｑ  Ｔ  Ｈ____________|____備    考________________________________________") +
                      "\r\n";
    ArdxTable loaded;
    TextLines lines(sorted);
    std::string_view line, before;
    bool first = true;
    while (lines.next(line)) {
        // Only whole lines that match the one before are dropped, so a code listed under two names
        // keeps both rows.
        if (!first && line == before) continue;
        first = false;
        before = line;
        mas.append(line);
        mas.append("\r\n");
        loaded.code.emplace_back(Trim(MidB_ansi(line, 2, 6)));
        loaded.name.emplace_back(Trim(MidB_ansi(line, 26, 28)));
        // emplace leaves an existing key alone, so the first row in sorted order answers for a
        // repeated code.
        loaded.index.emplace(upper_cp932(loaded.code.back()), loaded.code.size() - 1);
    }
    write_file_atomic(dir / "ardx_dat.mas", mas);
    // Replaced last, so an exception in any earlier step leaves the caller's table untouched.
    t = std::move(loaded);
}

std::string ardx_lookup(const ArdxTable& t, std::string_view qso_rcvd) {
    // The cut comes before the trim: "ma 100" stays "MA 100" and does not match the code "MA".
    const std::string key = upper_cp932(Trim(mid_chars(qso_rcvd, 1, 6)));
    // An empty exchange names no state, even when a code list left an empty code.
    if (key.empty()) return {};
    auto it = t.index.find(key);
    return it != t.index.end() ? t.name[it->second] : std::string();
}

}  // namespace wavecart
