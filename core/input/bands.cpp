/*
 * Sorts a frequency in kHz into a contest band by searching a fixed table of ranges.
 */
#include "core/input/bands.h"

#include <array>

namespace wavecart {

std::string band_of_khz(double khz) {
    struct Range {
        double from, to;
        const char* band;
    };
    static constexpr std::array<Range, 15> kBands{{
        {1000, 2000, "1.9"},
        {3000, 4000, "3.5"},
        {7000, 8000, "7"},
        {9000, 11000, "10"},
        {13000, 15000, "14"},
        {17000, 19000, "18"},
        {20000, 22000, "21"},
        {23000, 25000, "24"},
        {27000, 30000, "28"},
        {49000, 54000, "50"},
        {143000, 146000, "144"},
        {429000, 440000, "430"},
        {1119000, 1300000, "1200"},
        {2399000, 2450000, "2400"},
        {5399000, 5850000, "5600"},
    }};
    // Both limits belong to a range: 7000 and 8000 give "7", while 8500 falls in a gap and gives
    // an empty string. The ranges do not overlap, so their order does not matter.
    for (const Range& r : kBands)
        if (khz >= r.from && khz <= r.to) return r.band;
    return {};
}

}  // namespace wavecart
