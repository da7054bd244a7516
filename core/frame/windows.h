// The windows that start-up and the end sequence bring up, reached through callbacks the
// window side fills in (core has no windows of its own). An empty callback does nothing.
#pragma once
#include <functional>

namespace wavecart {

struct Windows {
    std::function<void()> show_read_master;  // the splash window, shown without waiting
    std::function<void()> show_frmConfig;    // the settings window, shown without waiting
    std::function<void()> show_Wavecart;     // the main window, shown without waiting
};

}  // namespace wavecart
