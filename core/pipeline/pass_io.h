// What a conversion pass reaches besides its files: the trace log and the screen seam
// (status caption, progress bar), as every procedure that traps errors reaches them.
#pragma once
#include "core/frame/program_context.h"

namespace wavecart {

// Colour of the status caption while a pass runs (classic palette: green).
inline constexpr int kStatusGreen = 2;

}  // namespace wavecart
