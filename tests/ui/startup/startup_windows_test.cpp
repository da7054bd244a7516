/*
 * Runs the whole start-up against a temporary folder and checks which window it leaves open. Each
 * test lays the ini files it needs, builds the scripted UI, the application state and the forms on
 * top of one another, connects the windows and only then calls Main. The forms registry then tells
 * which windows were loaded, and the position file carries a window's place into or out of a run.
 */
#include "core/run/startup.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/read_master.h"
#include "ui/frame/startup_windows.h"
#include "ui/mainwindow/wavecart.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

TEST(StartupWindows, AnEmptyFolderShowsTheSettingsWindow) {
    TempDir tmp;
    ScriptedUi ui;
    AppState st(ui);
    Forms forms(st);
    connect_windows(forms);
    Main(st, tmp.path());
    frmConfig* config = forms.find<frmConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->isVisible());
    EXPECT_EQ(config->objectName(), "frmConfig");
    EXPECT_FALSE(forms.is_loaded<read_master>());
    EXPECT_FALSE(forms.is_loaded<Wavecart>());
    // Its unload stores its position.
    config->unload();
    // The section header and its first key are matched as one string, so WindowState must directly
    // follow the header, with CRLF line ends.
    EXPECT_NE(read_file(tmp / "Wavecart_posi.ini").find("[Position_frmConfig]\r\nWindowState=0\r\n"), std::string::npos);
}

TEST(StartupWindows, ACompleteConfigurationShowsTheMainWindow) {
    TempDir tmp;
    const std::string P = tmp.path().string();
    // The z, n and m paths lead into the temporary folder, where the files are created below; the
    // /h, /z and /r paths are merely filled in, as nothing is created there.
    write_file(tmp / "Wavecart_cfg.ini",
               "[Wavecart_cfg.ini]\r\nversion=5.44\r\nzlog_dat_dir=" + P + "/z/\r\nname_mas_dir=" + P +
                   "/n/\r\nmng_z_full_txt_dir=" + P + "/m/x.txt\r\nhamlog_hdb_dir=/h/a.hdb\r\nhamlog_hdb_2_dir=/h/a.hdb\r\n"
                   "zlo_dir=/z/\r\nall_dir=/z/\r\nlog_dir=/r/\r\nProv_mas_dat_dir=/z/\r\n");
    // Every file the start-up checks require, where the configuration points.
    for (const char* f : {"n/name_mas.txt", "Wavecart_Rireki.cfg", "cont_name_zlo.cfg", "dxcc_mas.txt", "m/x.txt",
                          "Wavecart.rmk1", "Wavecart.rmk2", "cty.dat", "z/ardx.dat", "z/arrl10.dat"}) {
        // The n, m and z subfolders must exist before a file can be written; for names without a
        // subfolder this is the temporary folder itself, which is no error.
        std::filesystem::create_directories((tmp / f).parent_path());
        write_file(tmp / f, "x\r\n");
    }
    write_file(tmp / "Wavecart_new.ini", "[Wavecart_new.ini]\r\nversion=5.44\r\nrestart=restart\r\n");
    write_file(tmp / "Wavecart_fdt.ini", "[Wavecart_fdt.ini]\r\nversion=5.44\r\n");
    ScriptedUi ui;
    AppState st(ui);
    Forms forms(st);
    connect_windows(forms);
    Main(st, tmp.path());
    Wavecart* main = forms.find<Wavecart>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(forms.is_loaded<frmConfig>());
    EXPECT_FALSE(forms.is_loaded<read_master>());
}

TEST(StartupWindows, TheSettingsWindowComesBackWhereItWasLeft) {
    TempDir tmp;
    write_file(tmp / "Wavecart_posi.ini",
               "[Config]\r\nversion=5.44\r\n[Position_frmConfig]\r\nWindowState=0\r\nLeft=1500\r\nTop=750\r\nWidth=11250\r\nHeight=4500\r\n");
    // No paths are set here, so the start stops at the settings window instead of going on to the
    // main one.
    write_file(tmp / "Wavecart_cfg.ini", "[Wavecart_cfg.ini]\r\nversion=5.44\r\n");
    write_file(tmp / "Wavecart_new.ini", "[Wavecart_new.ini]\r\nversion=5.44\r\nrestart=restart\r\n");
    write_file(tmp / "Wavecart_fdt.ini", "[Wavecart_fdt.ini]\r\nversion=5.44\r\n");
    ScriptedUi ui;
    AppState st(ui);
    Forms forms(st);
    connect_windows(forms);
    Main(st, tmp.path());
    frmConfig* config = forms.find<frmConfig>();
    ASSERT_NE(config, nullptr);
    // Stored positions are in twips, 1440 to the inch, so the expected pixels depend on the
    // screen: at 96 dpi a width of 11250 gives 750 and a left of 1500 gives 100.
    const double dpi = config->logicalDpiX();
    // The stored width, which the user made larger than the window's design width.
    EXPECT_EQ(config->geometry().width(), static_cast<int>(std::lround(11250 * dpi / 1440)));
    EXPECT_EQ(config->geometry().left(), static_cast<int>(std::lround(1500 * dpi / 1440)));
}

}  // namespace
