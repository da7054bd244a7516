// The report on the three worked-before masters: each master's name, size in bytes and
// number of calls, beside the logbook database they come from and that file's date. The
// report window shows these texts (UTF-8).
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace wavecart {

struct WorkedBeforeReport {
    std::string title;                   // the window's title
    std::string database;                // row 0, column 1
    std::array<std::string, 3> masters;  // rows 2 to 4, column 1
    std::array<std::filesystem::path, 3> master_paths;
};

// The master names in their rows' order.
inline constexpr std::array<const char*, 3> kWorkedBeforeMasters = {"bak_qso.mas1_p", "bak_qso.mas2_p",
                                                                     "bak_qso.mas3_p"};

// `temp_path`: the masters' folder; `database_caption`: the database's name as Option01
// shows it (UTF-8); `hamlog_hdb_dir`: the database path (CP932).
WorkedBeforeReport worked_before_report(const std::filesystem::path& temp_path, const std::string& database_caption,
                                        const std::string& hamlog_hdb_dir);

// A number right-aligned in `width` characters; a longer one keeps its last `width`.
std::string right_aligned(std::uintmax_t value, std::size_t width);

}  // namespace wavecart
