/*
 * Keeps the remarks phrase files: a header line, then one phrase per line. A save goes through
 * save_rmks2, which appends the current remarks as plain last lines and then has dupe_chk read the
 * file back and rebuild it trimmed, sorted and without repeats. The phrase editor's pair,
 * read_rmk_list and write_rmk_list, works apart from that path: the reader checks the header and
 * characters, and the writer keeps the order it is given. All writers put rmk_header first,
 * because both readers treat the first line as no phrase.
 */
#include "core/settings/remarks_history.h"

#include "core/frame/text_lines.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace wavecart {

namespace {


// Stops the program when a history file is missing.
void require(SettingsStore& st, const char* name) {
    if (gfFileExists(st.strPath / name)) return;
    const std::string folder = dir_text(st.strPath);
    st.ui.msgbox(folder + name + " がありません！\r\n" + folder + " にコピーして下さい！", vbOKOnly, vbNoIcon,
                 kProgramTitle);
    forced_end(st, 1);
}

// The phrase lands after the last line, out of order and possibly a repeat, so a dupe_chk on the
// same file has to follow. An empty phrase leaves the file untouched.
void add_phrase(SettingsStore& st, const char* name, const std::string& phrase) {
    if (phrase.empty()) return;
    const fs::path path = st.strPath / name;
    std::vector<std::string> lines = read_lines(path);
    lines.push_back(phrase);
    write_lines_atomic(path, lines);
}

}  // namespace

std::string rmk_header(const std::string& file_name) {
    return file_name + "  for Wavecart.exe  ver " + kProgramVersion;
}

// The first line is dropped without being checked, unlike in read_rmk_list; an empty file gives an
// empty list.
std::vector<std::string> read_rmk_phrases(const fs::path& path) {
    std::vector<std::string> lines = read_lines(path);
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

RmkList read_rmk_list(const fs::path& path) {
    RmkList out;
    const std::string name = path.filename().string();
    if (!gfFileExists(path)) {
        out.problem = name + SJ(" がありません。");
        return out;
    }
    std::vector<std::string> lines = read_lines(path);
    // The header starts with the file's own name; anything else is not a phrase file.
    const std::string head = name + "  for ";
    // Only the part up to "for" is compared, with both sides in upper case, so a header written by
    // another program version still passes.
    if (!lines.empty() && upper_cp932(lines[0]).compare(0, head.size(), upper_cp932(head)) != 0) {
        out.problem = name + SJ(" の 1 行目が不良です。");
        return out;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        // A control character other than a tab is no phrase: a binary or damaged file.
        for (unsigned char c : lines[i])
            if (c < 0x20 && c != '\t') {
                out.problem = name + SJ(" の ") + std::to_string(i + 1) + SJ(" 行目が不良です。");
                out.phrases.clear();
                return out;
            }
        out.phrases.push_back(std::move(lines[i]));
    }
    return out;
}

void write_rmk_list(const fs::path& path, const std::vector<std::string>& phrases, bool trim) {
    std::vector<std::string> out{rmk_header(path.filename().string())};
    for (const auto& p : phrases) out.emplace_back(trim ? std::string(Trim(p)) : p);
    write_lines_atomic(path, out);
}

void dupe_chk(SettingsStore& st, const fs::path& path) {
    guarded(st, "Public Sub dupe_chk()", [&] {
        std::vector<std::string> phrases;
        for (const auto& line : read_rmk_phrases(path)) {
            std::string_view t = Trim(line);
            if (!t.empty()) phrases.emplace_back(t);
        }
        // Character-code order: the Unicode order of the characters, which UTF-8 bytes keep.
        std::vector<std::pair<std::string, std::string>> keyed;
        keyed.reserve(phrases.size());
        // The move is only a cast until the pair is built, and the UTF-8 key is already made by
        // then, so the key comes from the intact phrase.
        for (auto& p : phrases) keyed.emplace_back(cp932_to_utf8(p), std::move(p));
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> out{rmk_header(path.filename().string())};
        // Sorting has put equal phrases side by side, so comparing with the last one written is
        // enough: B, A, B sorts to A, B, B and leaves A, B. The size test keeps the first phrase
        // from being compared with the header. Phrases differing only in case both stay.
        for (auto& k : keyed)
            if (out.size() == 1 || out.back() != k.second) out.push_back(std::move(k.second));
        write_lines_atomic(path, out);
    });
}

void save_rmks2(SettingsStore& st, const std::string& Rmks1_comment, const std::string& Rmks2_comment) {
    guarded(st, "Public Sub save_rmks2()", [&] {
        // Both files are checked before either is changed, so a missing second file is reported
        // while the first is still untouched.
        require(st, "Wavecart.rmk1");
        require(st, "Wavecart.rmk2");
        add_phrase(st, "Wavecart.rmk1", Rmks1_comment);
        dupe_chk(st, st.strPath / "Wavecart.rmk1");
        add_phrase(st, "Wavecart.rmk2", Rmks2_comment);
        dupe_chk(st, st.strPath / "Wavecart.rmk2");
        gfDeleteFile(st.strPath / "rmk_??.txt");
    });
}

}  // namespace wavecart
