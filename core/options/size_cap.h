// The main window's size cap: the window is never made larger than its design, 10770 by
// 8745 twips (outer size), each dimension by itself.
#pragma once

namespace wavecart {

struct TwipsSize {
    long width = 0;
    long height = 0;
    bool operator==(const TwipsSize&) const = default;
};

inline constexpr TwipsSize kMainWindowMaxSize{10770, 8745};

// The outer size a window dragged to `outer` keeps: a dimension above the cap is brought
// down to it, a smaller one stays. The cap never goes below `least`, the size the window's
// content needs, so the window stays usable where its widgets are larger than the design's.
TwipsSize main_window_size_cap(TwipsSize outer, TwipsSize least);

}  // namespace wavecart
