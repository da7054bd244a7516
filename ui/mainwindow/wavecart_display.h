// Helpers of the main window's display commands.
#pragma once
#include <filesystem>

namespace wavecart {

// The dupe list of an input: its name with the extension "dup" (C:\LOG\CQWW.ALL gives
// C:\LOG\CQWW.dup).
std::filesystem::path dupe_list_path(const std::filesystem::path& in_name);

// The property of a display entry that names a file of the input which holds its design
// caption, the caption it shows while no log is open.
inline constexpr const char* kDesignCaption = "designCaption";

}  // namespace wavecart
