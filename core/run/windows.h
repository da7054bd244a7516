// The windows that start-up and the end sequence bring up, reached through callbacks the
// window side fills in (core has no windows of its own). An empty callback does nothing.
#pragma once
#include <functional>

namespace wavecart {

struct Windows {
    std::function<void()> show_read_master;  // the splash window, shown without waiting
    std::function<void()> show_frmConfig;    // the settings window, shown without waiting
    std::function<void()> show_Wavecart;     // the main window, shown without waiting

    // The required-file checks. The main window's pieces load the main window first
    // (without showing it) when it is not loaded.
    std::function<void()> unload_read_master;
    std::function<void()> unload_Wavecart;      // its unload unloads every window
    std::function<void()> disp_hdb_name;        // the database's short name onto Option01
    std::function<void()> mark_hdb_missing;     // Option01 grey, "なし" beside it
    std::function<void()> chk_disp_top_sstab;   // the start-page boxes of SSTab1
    std::function<void()> set_Option5;          // the start page of SSTab2
    std::function<void()> set_prov_same_dir;    // one button for the *.mas and *.dat masters
    std::function<void()> show_frmDownLoad_needed;  // download window, reference downloads ticked
};

}  // namespace wavecart
