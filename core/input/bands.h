// The contest bands by frequency: the closed kHz ranges the contest logs' frequencies are
// sorted into.
#pragma once
#include <string>

namespace wavecart {

// The band (MHz text "1.9" ... "5600") of a frequency in kHz; empty when it lies in no band.
std::string band_of_khz(double khz);

}  // namespace wavecart
