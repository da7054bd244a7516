// The last-change date and time of a file, as the program keeps it in text (the stamps of
// Wavecart_fdt.ini, the report windows). Tests set the date a file reports.
#pragma once
#include "core/frame/clock.h"

#include <filesystem>
#include <optional>
#include <string>

namespace wavecart {

// The file's last-change date and time in local time; nothing when there is no such file.
std::optional<DateTime> file_date(const std::filesystem::path& path);

// The same as text, "yyyy/mm/dd hh:mm:ss"; empty when there is no such file.
std::string file_date_text(const std::filesystem::path& path);

// Fixes the date `path` reports (std::nullopt gives the file's own date back).
void set_file_date(const std::filesystem::path& path, std::optional<DateTime> fixed);

}  // namespace wavecart
