// The window side of the position store: reads a real window's state and normal rectangle
// and applies a restored one. A window's section is "Position_" followed by its objectName.
#pragma once
#include "core/settings/window_pos.h"

class QWidget;

namespace wavecart {

// The window's state and normal (restored) rectangle in pixels, with the screen's logical DPI.
WindowPlacement placement_of(const QWidget& window);

// The window's normal rectangle in twips.
FormRect GetFormNormalRect(const QWidget& window);

// Saves the window's position into its section (the closing commands call this).
void SavePos(AppState& st, const QWidget& window);

// Restores the window's size, place and state from its section (the load handlers call
// this). The normal rectangle is applied first, then a stored state, so that a window
// restored maximised comes back to its normal place when it is restored.
void LoadPos(AppState& st, QWidget& window);

}  // namespace wavecart
