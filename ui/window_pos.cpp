#include "ui/window_pos.h"

#include <QWidget>

namespace wavecart {

WindowPlacement placement_of(const QWidget& window) {
    WindowPlacement p;
    p.state = window.isMinimized() ? kWindowMinimized : window.isMaximized() ? kWindowMaximized : kWindowNormal;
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

FormRect GetFormNormalRect(const QWidget& window) { return GetFormNormalRect(placement_of(window)); }

void SavePos(AppState& st, const QWidget& window) {
    SavePos(st, window.objectName().toStdString(), placement_of(window));
}

void LoadPos(AppState& st, QWidget& window) {
    const RestoredPosition r = LoadPos(st, window.objectName().toStdString());
    const double dx = window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
    const double dy = window.logicalDpiY() > 0 ? window.logicalDpiY() : 96;
    QRect g = window.normalGeometry();
    if (!g.isValid()) g = window.geometry();
    if (r.Width) g.setWidth(twips_to_pixels(*r.Width, dx));
    if (r.Height) g.setHeight(twips_to_pixels(*r.Height, dy));
    if (r.Left) g.moveLeft(twips_to_pixels(*r.Left, dx));
    if (r.Top) g.moveTop(twips_to_pixels(*r.Top, dy));
    if (r.Width || r.Height || r.Left || r.Top) window.setGeometry(g);
    if (r.WindowState) {
        Qt::WindowStates s = window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        if (*r.WindowState == kWindowMaximized) s |= Qt::WindowMaximized;
        if (*r.WindowState == kWindowMinimized) s |= Qt::WindowMinimized;
        window.setWindowState(s);
    }
}

}  // namespace wavecart
