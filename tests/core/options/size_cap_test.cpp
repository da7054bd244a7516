#include "core/options/size_cap.h"

#include <gtest/gtest.h>

using namespace wavecart;

TEST(SizeCap, EachDimensionIsCappedByItself) {
    struct Case {
        TwipsSize outer, least, kept;
    } cases[] = {
        {{12000, 9000}, {0, 0}, {10770, 8745}},
        {{9000, 9000}, {0, 0}, {9000, 8745}},
        {{12000, 8000}, {0, 0}, {10770, 8000}},
        {{10770, 8745}, {0, 0}, {10770, 8745}},
        {{5000, 4000}, {0, 0}, {5000, 4000}},
        // Content larger than the design: the window may be as large as its content.
        {{14000, 9000}, {13125, 10335}, {13125, 9000}},
        {{14000, 12000}, {11000, 8000}, {11000, 8745}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(main_window_size_cap(c.outer, c.least), c.kept) << c.outer.width << " x " << c.outer.height;
}
