// The largest size of a window that cannot be enlarged beyond its design size, in twips.
#pragma once

class QWidget;

namespace wavecart {

// The window grows no wider than `width_twips` and no taller than `height_twips`.
void cap_size_twips(QWidget& window, long width_twips, long height_twips);

}  // namespace wavecart
