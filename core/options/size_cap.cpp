/*
 * Caps width and height separately; with a least width of 12000, an outer width of 13000 comes
 * back as 12000, not 10770.
 */
#include "core/options/size_cap.h"

#include <algorithm>

namespace wavecart {

TwipsSize main_window_size_cap(TwipsSize outer, TwipsSize least) {
    const long max_w = std::max(kMainWindowMaxSize.width, least.width);
    const long max_h = std::max(kMainWindowMaxSize.height, least.height);
    return {std::min(outer.width, max_w), std::min(outer.height, max_h)};
}

}  // namespace wavecart
