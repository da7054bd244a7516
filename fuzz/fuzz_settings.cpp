// The settings files and the window-position file of the program folder on any bytes. The
// input is
//   <mask> <Wavecart_cfg.ini> \x01 <Wavecart_new.ini> \x01 <Wavecart.ini> \x01
//   <Wavecart_fdt.ini> \x01 <Wavecart_Zone_moji.ini> \x01 <Wavecart_posi.ini>
// where bit k of the mask says whether file k is there at all. The start-up runs on that
// folder (it reads, migrates and rewrites the files; without the history file it ends at
// the required-file check), then the window positions are read and saved, and the remarks
// layout and the captions are made from the settings read. Bad files may only fall back to
// defaults: the fatal-error path aborts.
#include "core/frame/atomic_file.h"
#include "core/options/remarks_layout.h"
#include "core/run/main_window_rules.h"
#include "core/run/startup.h"
#include "core/settings/ini.h"
#include "core/settings/window_pos.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace wavecart;

const char* const kFiles[] = {ini::kCfgFile, ini::kNewFile, ini::kWorkFile, ini::kFdtFile, ini::kZoneFile,
                              kPositionFile};

// The remarks layout of the settings, as the main window's load and its width display make it.
void remarks_layout(Settings& s) {
    RmksStoredLists lists{s.Rmks1_cfg, s.Rmks2_cfg, s.Rmks1_cfg_len, s.Rmks2_cfg_len};
    RemarksLayout layout;
    if (!lists.Rmks1_cfg.empty() && !lists.Rmks2_cfg.empty()) layout.Disp_Rmks_cfg_bas(lists);
    const bool any_empty = lists.Rmks1_cfg.empty() || lists.Rmks2_cfg.empty() || lists.Rmks1_cfg_len.empty() ||
                           lists.Rmks2_cfg_len.empty();
    if (!any_empty && !rmks_lists_well_formed(lists)) lists = rmks_rebuild_defaults();
    (void)layout.get_item_len(lists, "memo");
    layout.compact(1, lists);
    layout.compact(2, lists);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const fuzz::OwnFolder own("fuzz-settings");
    const fs::path& prog = own.path();
    fuzz::empty_folder(prog);
    const uint8_t mask = data[0];
    const auto parts = fuzz::split_parts(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), '\x01',
                                         std::size(kFiles));
    for (size_t k = 0; k < parts.size(); ++k)
        if (mask & (1u << k)) write_file_atomic(prog / kFiles[k], parts[k]);

    fuzz::EndingUi ui;
    AppState st(ui);
    try {
        Main(st, prog);
    } catch (const ProgramEnded&) {
        // The required-file check ended the program: the settings were read.
    }
    for (const char* window : {"Wavecart", "frmConfig", "Grid4frm", "Position_"}) {
        const RestoredPosition r = LoadPos(st, window);
        if (r.WindowState && (*r.WindowState < 0 || *r.WindowState > 2)) std::abort();
        for (const auto& v : {r.Width, r.Height, r.Left, r.Top})
            if (v && (*v < -32768 || *v > 32767)) std::abort();
    }
    SavePos(st, "frmDate", WindowPlacement{kWindowMaximized, 10, 20, 300, 200});
    const RestoredPosition back = LoadPos(st, "frmDate");
    if (back.WindowState != kWindowMaximized || back.Width != 4500) std::abort();

    Settings& s = st.settings;
    remarks_layout(s);
    (void)hdb_short_name_of(s.hamlog_hdb_dir);
    (void)load_caption(s.Start_date, s.End_date);
    (void)start_Get_Date(st);
    return 0;
}
