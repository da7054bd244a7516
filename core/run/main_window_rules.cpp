/*
 * Works out what the main window may enable and what its captions say, from the run's state and a
 * look at the disk. Most functions only read; find_output_files also renews the duplicate list's
 * name, and start_Get_Date may move End_date. Settings texts come in as CP932 and captions go out
 * as UTF-8, so byte positions are cut before the conversion.
 */
#include "core/run/main_window_rules.h"

#include "core/frame/bytes.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"

namespace wavecart {

namespace {

constexpr const char* kCaptionHead = "  Wavecart  ";

bool file_exists_nocase(const fs::path& path) { return !path.empty() && gfFileExists(resolve_nocase(path)); }

fs::path folder_of(const std::string& cp932_dir) { return path_from_cp932(cp932_dir); }

// Characters `start` (1-based) and on, `length` bytes of an ASCII-digit date text.
std::string date_piece(const std::string& date, long start, long length) {
    return cp932_to_utf8(MidB_ansi(date, start, length));
}

std::string right2(const std::string& date) {
    return cp932_to_utf8(date.size() <= 2 ? date : date.substr(date.size() - 2));
}

}  // namespace

bool is_path_text(const fs::path& path) { return path.native().find('/') != std::string::npos; }

// An empty result means that the caller leaves the button alone.
std::optional<bool> convert_gate(const AppState& st, int check5, std::string_view status_caption) {
    std::optional<bool> open;
    if (check5 == 0) {
        open = is_path_text(st.input.in_name);
    } else if (check5 == 1) {
        open = file_exists_nocase(st.prov.mas_dat_name) && is_path_text(st.prov.mas_dat_name) &&
               is_path_text(st.input.in_name) && st.prov.mas_dat_ng_flag == 0;
    }
    // Comes last so that the warning closes the gate whatever check5 gave, even for a value that
    // would otherwise yield nothing.
    if (status_caption == kStateOrProvinceWarning) open = false;
    return open;
}

OutputFiles find_output_files(AppState& st) {
    OutputFiles f;
    f.out_dir_set = is_path_text(st.input.out_dir);
    if (!f.out_dir_set) return f;
    f.con_n = file_exists_nocase(st.input.out_name_con_n);
    f.ham_n = file_exists_nocase(st.input.out_name_ham_n);
    // Has to precede the check of dup_name below, or f.dup would tell about the previous input's
    // list.
    if (auto parts = SetFileParts(st.input.in_name)) st.input.dup_name = parts->dup_name;
    f.dup = file_exists_nocase(st.input.dup_name);
    return f;
}

std::string hdb_short_name_of(const std::string& hamlog_hdb_dir) {
    // The path is split as UTF-8, because the second byte of a CP932 character can equal a
    // backslash; the six bytes are then cut in CP932. "mylog01.hdb" becomes "mylog0.hdb".
    const std::string utf8 = cp932_to_utf8(hamlog_hdb_dir);
    const std::string name = utf8_to_cp932(GetPathPart(utf8, 2));
    return MidB_ansi(name, 1, 6) + ".hdb";
}

int name_master_count(const std::string& name_mas_dir) {
    const fs::path dir = folder_of(name_mas_dir);
    int n = file_exists_nocase(dir / "name_mas.txt") ? 1 : 0;
    // A gap in the numbers does not end the count: name_mas.txt with numbers 1 and 3 gives 3.
    for (int k = 1; k <= 7; ++k)
        if (file_exists_nocase(dir / ("name_mas" + std::to_string(k) + ".txt"))) ++n;
    return n;
}

std::optional<std::string> name_master_caption(const std::string& name_mas_dir, int count) {
    const std::string dir = cp932_to_utf8(name_mas_dir);
    if (count == 1) return dir + "name_mas ．txt のみ";
    // The plain name_mas.txt carries no number, hence count - 1: five files show 4.
    if (count >= 2) return dir + "name_mas " + std::to_string(count - 1) + " ．txt\u3000まであり";
    return std::nullopt;
}

std::string start_Get_Date(AppState& st) {
    st.trace.line("Public Sub start_Get_Date()");
    Settings& s = st.settings;
    const std::string today = format_yyyymmdd(now());
    // Must run before the caption is put together, which reads End_date from the same settings.
    if (s.use_system_date_flag == 1) s.End_date = today.substr(0, 4) + today.substr(4, 2) + today.substr(6, 2);
    return std::string(kCaptionHead) + kProgramVersion + std::string(10, ' ') + "参照抽出期間 " +
           date_piece(s.Start_date, 1, 4) + " 年 " + date_piece(s.Start_date, 5, 2) + " 月 " + right2(s.Start_date) +
           " 日\u3000～  " + date_piece(s.End_date, 1, 4) + " 年 " + date_piece(s.End_date, 5, 2) + " 月 " +
           right2(s.End_date) + " 日";
}

// Uses only the dates it is given and changes no state, so End_date must already be up to date.
// The day is taken from bytes 7 and 8, where start_Get_Date takes the last two bytes.
std::string load_caption(const std::string& Start_date, const std::string& End_date) {
    auto piece = [](const std::string& d, long start, long len) { return date_piece(d, start, len); };
    return std::string(kCaptionHead) + kProgramVersion + "    " + "参照抽出期間 " + piece(Start_date, 1, 4) + " 年 " +
           piece(Start_date, 5, 2) + " 月 " + piece(Start_date, 7, 2) + " 日\u3000～  " + piece(End_date, 1, 4) +
           " 年 " + piece(End_date, 5, 2) + " 月 " + piece(End_date, 7, 2) + " 日" + "  ";
}

}  // namespace wavecart
