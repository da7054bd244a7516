/*
 * Gathers the database's date and each master's size and line count into fixed-width text rows; a
 * missing master still gets its row, with zeros.
 */
#include "core/pipeline/worked_before_report.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/file_date.h"
#include "core/frame/paths.h"

#include <system_error>

namespace wavecart {

std::string right_aligned(std::uintmax_t value, std::size_t width) {
    std::string s = std::to_string(value);
    if (s.size() > width) return s.substr(s.size() - width);
    return std::string(width - s.size(), ' ') + s;
}

WorkedBeforeReport worked_before_report(const std::filesystem::path& temp_path, const std::string& database_caption,
                                        const std::string& hamlog_hdb_dir) {
    WorkedBeforeReport r;
    r.title = " bak_qso.mas 確認 ：\u3000" + dir_text(temp_path) + "bak_qso_mas*";

    // The database's name blank-filled or cut to 12 bytes of its Shift-JIS form.
    std::string name = MidB_ansi(utf8_to_cp932(database_caption), 1, 12);
    // The padding is done before the return to UTF-8, where a full-width kana takes three bytes
    // instead of two and the columns would drift.
    name.resize(12, ' ');
    const std::string date = file_date_text(resolve_nocase(std::filesystem::path(cp932_to_utf8(hamlog_hdb_dir))));
    r.database = " " + cp932_to_utf8(name) + "  ( " + (date.empty() ? std::string("ファイルがありません") : date) + " )";

    for (std::size_t i = 0; i < kWorkedBeforeMasters.size(); ++i) {
        const std::filesystem::path p = temp_path / kWorkedBeforeMasters[i];
        r.master_paths[i] = p;
        std::uintmax_t size = 0;
        long count = 0;
        if (gfFileExists(p)) {
            std::error_code ec;
            size = std::filesystem::file_size(p, ec);
            // On failure file_size gives the largest uintmax_t, whose last eight digits would
            // otherwise be shown as a size.
            if (ec) size = 0;
            count = CountLines(p) - 2;
        }
        // A negative count is raised to 0 before the cast: -1, from a count of one line, would
        // become a huge unsigned number and show as 551615.
        r.masters[i] = std::string("  ") + kWorkedBeforeMasters[i] + " ｜ " + right_aligned(size, 8) + " ｜ " +
                       right_aligned(static_cast<std::uintmax_t>(count < 0 ? 0 : count), 6);
    }
    return r;
}

}  // namespace wavecart
