// The largest size of a window that cannot be enlarged beyond its design size, in twips. The
// window's first showing raises it where the window's controls need more (Form::show).
#pragma once

class QWidget;

namespace wavecart {

// The window grows no wider than `width_twips` and no taller than `height_twips`.
void cap_size_twips(QWidget& window, long width_twips, long height_twips);

}  // namespace wavecart
