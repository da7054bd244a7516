/*
 * Caps a window at a size given in twips, 1440 to the inch, converted at the window's own DPI.
 */
#include "ui/size_cap.h"

#include <QWidget>

namespace wavecart {

void cap_size_twips(QWidget& window, long width_twips, long height_twips) {
    // At the fallback of 96, 7200 twips give 480 pixels.
    const double dx = window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
    const double dy = window.logicalDpiY() > 0 ? window.logicalDpiY() : 96;
    window.setMaximumSize(static_cast<int>(width_twips * dx / 1440), static_cast<int>(height_twips * dy / 1440));
}

}  // namespace wavecart
