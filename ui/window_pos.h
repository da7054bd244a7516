// The window side of the position store: reads a real window's state and normal rectangle
// and applies a restored one. A window's section is "Position_" followed by its name.
#pragma once
#include "core/run/app_state.h"
#include "core/settings/window_pos.h"

#include <string_view>

class QPoint;
class QRect;
class QSize;
class QWidget;

namespace wavecart {

// The window's state and normal (restored) rectangle in pixels, with the screen's logical DPI.
WindowPlacement placement_of(const QWidget& window);

// Saves the window's position into the section of `window_name`.
void SavePos(AppState& st, std::string_view window_name, const QWidget& window);

// Restores the window's size, place and state from its section. The normal rectangle is
// applied first, then a stored state, so that a window restored maximised comes back to
// its normal place when the user restores it.
void LoadPos(AppState& st, std::string_view window_name, QWidget& window);

// Whether the window's last restore gave it a stored place (Left or Top) or a stored size
// (Width or Height).
bool position_restored(const QWidget& window);
bool size_restored(const QWidget& window);

// The top left corner of a window frame of `frame` pixels centred over `over`, or over the
// screen when `over` is empty, moved where needed so that the frame stays on that screen
// (its top left corner first, when the frame is larger than the screen).
QPoint centred_place(const QSize& frame, const QRect& over);

namespace ini {

// The save and restore pair of each window with a position section.
#define WAVECART_POSITION_PAIR(name)                              \
    inline void SavePos_##name(AppState& st, const QWidget& w) {  \
        ::wavecart::SavePos(st, #name, w);                        \
    }                                                             \
    inline void LoadPos_##name(AppState& st, QWidget& w) { ::wavecart::LoadPos(st, #name, w); }

WAVECART_POSITION_PAIR(Wavecart)
WAVECART_POSITION_PAIR(frmConfig)
WAVECART_POSITION_PAIR(frmDate)
WAVECART_POSITION_PAIR(frmDisp)
WAVECART_POSITION_PAIR(frmDownLoad)
WAVECART_POSITION_PAIR(frmKetasu)
WAVECART_POSITION_PAIR(frmRmk_Rireki_sel)
WAVECART_POSITION_PAIR(frmRmks_sel)
WAVECART_POSITION_PAIR(Grid4frm)
WAVECART_POSITION_PAIR(Grid5frm)
WAVECART_POSITION_PAIR(frmGet_MNG)
WAVECART_POSITION_PAIR(frmCheck_bak_qso_mas)
WAVECART_POSITION_PAIR(frmRTCL_v4)
WAVECART_POSITION_PAIR(frmDisp3)
WAVECART_POSITION_PAIR(frmDisp4)
WAVECART_POSITION_PAIR(frmMode)

#undef WAVECART_POSITION_PAIR

}  // namespace ini

}  // namespace wavecart
