// The window-position store: each window's state and normal rectangle in the file
// "Wavecart_posi.ini" of the program folder, one section "Position_<window>" per window with
// the keys WindowState, Left, Top, Width and Height, the rectangle in twips
// (twips = pixels x 1440 / logical DPI). The window side (reading and applying a real
// window's placement) lives with the windows; this is the part without a screen.
#pragma once
#include "core/settings/settings_store.h"

#include <optional>
#include <string>
#include <string_view>

namespace wavecart {

inline constexpr const char* kPositionFile = "Wavecart_posi.ini";

// Window states as the file stores them.
enum WindowStateCode : int { kWindowNormal = 0, kWindowMinimized = 1, kWindowMaximized = 2 };

// What the window system says about a window: its state and its normal (restored)
// rectangle in pixels, and the screen's logical dots per inch.
struct WindowPlacement {
    int state = kWindowNormal;
    int left = 0, top = 0, width = 0, height = 0;
    double dpi_x = 96.0, dpi_y = 96.0;
};

// A window's normal rectangle in twips.
struct FormRect {
    float Left = 0, Top = 0, Width = 0, Height = 0;
};

// The normal rectangle of a placement in twips.
// Loads the position file into a fresh shared instance; a section that occurs twice in the
// file is not used (its window keeps its design place) and a trace line says so.
CIniFile& fresh_m_ini(SettingsStore& st);

FormRect GetFormNormalRect(const WindowPlacement& placement);

// What a restore applies: each item only when the file holds a usable value for it.
struct RestoredPosition {
    std::optional<int> WindowState;  // 0, 1 or 2
    std::optional<long> Width, Height, Left, Top;  // twips, within -32768..32767
};

// The section name of a window: "Position_" followed by its name.
std::string position_section(std::string_view window_name);

// Saves a window's state ("0" when minimised) and normal rectangle into its section; the
// other sections stay as they are.
void SavePos(SettingsStore& st, std::string_view window_name, const WindowPlacement& placement);

// Reads what a window's restore applies from its section.
RestoredPosition LoadPos(SettingsStore& st, std::string_view window_name);

// Twips to pixels at a given logical DPI (rounded to the nearest pixel).
int twips_to_pixels(long twips, double dpi);

}  // namespace wavecart
