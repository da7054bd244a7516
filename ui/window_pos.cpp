/*
 * Carries a window's place, size and state to and from its stored position, and finds a centred
 * spot on a screen. Saving measures pixels together with the DPI; restoring turns twips back into
 * pixels, applies just the values present and marks the window with two properties that can be
 * asked for later.
 */
#include "ui/window_pos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace wavecart {

namespace {
// Dynamic properties that tell what a restore applied.
constexpr const char* kPositionRestored = "wavecart_position_restored";
constexpr const char* kSizeRestored = "wavecart_size_restored";
}  // namespace

WindowPlacement placement_of(const QWidget& window) {
    WindowPlacement p;
    p.state = window.isMinimized() ? kWindowMinimized : window.isMaximized() ? kWindowMaximized : kWindowNormal;
    // The normal geometry leaves out maximizing, so the size to go back to is kept; without a
    // valid one the current geometry serves.
    QRect r = window.normalGeometry();
    if (!r.isValid()) r = window.geometry();
    p.left = r.left();
    p.top = r.top();
    p.width = r.width();
    p.height = r.height();
    p.dpi_x = window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
    p.dpi_y = window.logicalDpiY() > 0 ? window.logicalDpiY() : 96;
    return p;
}

void SavePos(AppState& st, std::string_view window_name, const QWidget& window) {
    SavePos(st, window_name, placement_of(window));
}

void LoadPos(AppState& st, std::string_view window_name, QWidget& window) {
    const RestoredPosition r = LoadPos(st, window_name);
    const double dx = window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
    const double dy = window.logicalDpiY() > 0 ? window.logicalDpiY() : 96;
    QRect g = window.normalGeometry();
    if (!g.isValid()) g = window.geometry();
    if (r.Width) g.setWidth(twips_to_pixels(*r.Width, dx));
    if (r.Height) g.setHeight(twips_to_pixels(*r.Height, dy));
    // Moving keeps the size set above, where setLeft would stretch the rectangle.
    if (r.Left) g.moveLeft(twips_to_pixels(*r.Left, dx));
    if (r.Top) g.moveTop(twips_to_pixels(*r.Top, dy));
    if (r.Width || r.Height || r.Left || r.Top) window.setGeometry(g);
    window.setProperty(kPositionRestored, r.Left.has_value() || r.Top.has_value());
    window.setProperty(kSizeRestored, r.Width.has_value() || r.Height.has_value());
    if (r.WindowState) {
        // Both bits are cleared first, so a stored normal state undoes them.
        Qt::WindowStates s = window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        if (*r.WindowState == kWindowMaximized) s |= Qt::WindowMaximized;
        if (*r.WindowState == kWindowMinimized) s |= Qt::WindowMinimized;
        window.setWindowState(s);
    }
}

// False too for a window LoadPos never handled, as an unset property reads as false.
bool position_restored(const QWidget& window) { return window.property(kPositionRestored).toBool(); }

bool size_restored(const QWidget& window) { return window.property(kSizeRestored).toBool(); }

QPoint centred_place(const QSize& frame, const QRect& over) {
    QScreen* screen = over.isEmpty() ? nullptr : QGuiApplication::screenAt(over.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), frame);
    const QPoint centre = over.isEmpty() ? room.center() : over.center();
    QPoint at(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
    // The outer max wins when the frame exceeds the room: with room from 0 to 1000 and a frame
    // 1200 wide, min gives -200 and max brings it to 0, keeping the left edge in sight.
    at.setX(std::max(room.left(), std::min(at.x(), room.left() + room.width() - frame.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.top() + room.height() - frame.height())));
    return at;
}

}  // namespace wavecart
