// What a conversion pass reaches besides its files: the trace log and the screen seam
// (status caption, progress bar).
#pragma once
#include "core/frame/trace.h"
#include "core/frame/ui.h"

namespace wavecart {

struct PassIo {
    TraceLog& trace;
    Ui& ui;
};

// Colours of the status caption (classic palette).
inline constexpr int kStatusGreen = 2;

}  // namespace wavecart
