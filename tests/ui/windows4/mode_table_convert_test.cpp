// The mode table through a whole Convert on the main window: a ticked row renames the mode
// in both output files, the same row unticked leaves them as they were.
#include "core/frame/clock.h"
#include "core/frame/paths.h"
#include "core/settings/ini.h"
#include "tests/support/convert_folder.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_mode.h"
#include "ui/mainwindow/wavecart.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wavecart {
namespace {

// The mode item (the 7th) of every record of an output file.
std::vector<std::string> modes(const std::string& text) {
    std::vector<std::string> out;
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = text.find("\r\n", pos);
        std::string line = text.substr(pos, end - pos);
        size_t q = 0;
        for (int item = 0; item < 6; ++item) q = line.find("\",\"", q) + 3;
        out.push_back(line.substr(q, line.find('"', q) - q));
        pos = end + 2;
    }
    return out;
}

TEST(ModeTableConvert, ATickedRowRenamesTheModeAnUntickedOneDoesNot) {
    set_now(DateTime{2024, 3, 10, 8, 30, 15});
    test::ScriptedUi ui;
    AppState st{ui};
    test::ConvertFolder folder;
    Forms forms{st};
    folder.lay(st);
    st.settings.Option04 = "1";
    st.settings.YYYY = "2024";
    ini::ini_write_new(st);
    Wavecart& w = *forms.get<Wavecart>();
    ui.choose_files({path_text(folder.log("cq6.all"))});
    w.mnuOpen->trigger();

    w.mnuMode->trigger();
    frmMode* m = forms.find<frmMode>();
    ASSERT_NE(m, nullptr);
    set_text(m->Text(4, 0), QStringLiteral("CW"));
    set_text(m->Text(4, 1), QStringLiteral("A1A"));
    set_value(m->Check(4), 1);
    m->Command2->click();

    const std::string hn = test::read_file(test::fixture("convert/cq6_hn.csv"));
    const std::string cn = test::read_file(test::fixture("convert/cq6_cn.csv"));
    w.cmdStart->click();
    for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
    // Every contact was CW. (The worked-before test then looks for the new mode, so a
    // station worked before in CW is not found; only the mode is compared here.)
    const std::vector<std::string> six(6, "A1A");
    EXPECT_EQ(modes(test::read_file(st.input.out_name_ham_n)), six);
    EXPECT_EQ(modes(test::read_file(st.input.out_name_con_n)), six);
    EXPECT_EQ(modes(hn), std::vector<std::string>(6, "CW"));

    set_value(m->Check(4), 0);
    w.cmdStart->click();
    EXPECT_EQ(test::read_file(st.input.out_name_ham_n), hn);
    EXPECT_EQ(test::read_file(st.input.out_name_con_n), cn);
    set_now(std::nullopt);
}

}  // namespace
}  // namespace wavecart
