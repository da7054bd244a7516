// A settings file that cannot be saved, over a whole start and a Convert through the real
// windows (offscreen): each command tells the user once per failing file.
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/run/startup.h"
#include "core/settings/ini.h"
#include "tests/support/convert_folder.h"
#include "tests/support/refused_writes.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/starter_program.h"
#include "ui/frame/startup_windows.h"
#include "ui/mainwindow/wavecart.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cerrno>

namespace wavecart {
namespace {

// The boxes that tell `file` could not be written.
int write_boxes(const test::ScriptedUi& ui, const fs::path& file) {
    const std::string text = "ファイルに書き込めません。\r\n\r\n" + path_text(file) + "\r\n\r\n";
    int n = 0;
    for (const auto& b : ui.boxes) n += b.text.starts_with(text) ? 1 : 0;
    return n;
}

// The working copy Wavecart.ini is refused every write (a read-only file or a full disk
// would refuse it so): the start, which saves it many times, tells it once; a Convert, which
// saves it again several times, tells it once more; so does a later click that saves it.
TEST(SaveFailure, ARefusedWorkingCopyIsToldOncePerCommand) {
    set_now(DateTime{2024, 3, 10, 8, 30, 15});
    test::ScriptedUi ui;
    AppState st{ui};
    test::ConvertFolder folder;
    folder.lay(st);
    // Every required path set and the history files there, so the start opens the main window.
    Settings& s = st.settings;
    s.hamlog_hdb_2_dir = s.hamlog_hdb_dir;
    s.zlo_dir = s.all_dir = utf8_to_cp932(dir_text(folder.logs()));
    s.log_dir = SJ("使用しない");
    s.Prov_mas_dat_dir = utf8_to_cp932(dir_text(folder.prog() / "Prov"));
    ini::ini_write_cfg(st);
    for (const char* f : {"Wavecart_Rireki.cfg", "cont_name_zlo.cfg"})
        fs::copy_file(test::source_root() / "data" / f, folder.prog() / f);
    Forms forms{st};
    connect_windows(forms);
    const fs::path working_copy = folder.prog() / ini::kWorkFile;
    const test::RefusedWrites refused(ini::kWorkFile, WriteStep::Create, EROFS);

    ui.answer(vbOK);
    Main(st, folder.prog());
    Wavecart* w = forms.find<Wavecart>();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(write_boxes(ui, working_copy), 1);
    EXPECT_TRUE(ui.answers.empty());

    ui.boxes.clear();
    ui.choose_files({path_text(folder.log("cq6.all"))});
    ui.answer(vbOK);
    w->mnuOpen->trigger();
    ui.answer(vbOK);
    w->cmdStart->click();
    EXPECT_EQ(write_boxes(ui, working_copy), 2);  // the opener, then the Convert
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(w->lblShori->text(), QString::fromUtf8("　処理終了"));  // the run went to its end
    EXPECT_TRUE(fs::exists(st.input.out_name_ham_n));

    ui.boxes.clear();
    ui.answer(vbOK);
    w->Combo1_Click();
    EXPECT_EQ(write_boxes(ui, working_copy), 1);
    EXPECT_EQ(ui.boxes.size(), 1u);
    set_now(std::nullopt);
}

}  // namespace
}  // namespace wavecart
