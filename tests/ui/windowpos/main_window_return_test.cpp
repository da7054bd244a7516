// The main window comes back where the user left it after a command hid it and the
// window that took its place was closed.
#include "tests/support/starter_program.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/frm_disp.h"
#include "ui/mainwindow/wavecart.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <functional>

namespace wavecart::test {
namespace {

struct HidingCommand {
    const char* name;
    // Runs the command, which hides the main window, then closes the window it opened.
    std::function<void(Program&, Wavecart*)> run_and_close;
};

// Closes the viewer with its "メイン画面" button.
void back_from_viewer(Program& p) {
    frmDisp* v = p.forms.find<frmDisp>();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->isVisible());
    v->cmdOK->click();
}

// Names a file for a display command, runs the command and closes its viewer.
void view_then_back(Program& p, fs::path& file, const char* name, const std::function<void()>& command) {
    file = p.P / name;
    write_file(file, "JA1ABC\r\n");
    command();
    back_from_viewer(p);
}

const HidingCommand kCommands[] = {
    {"WavecartIniThenMainWindow",
     [](Program& p, Wavecart* main) {
         main->mnuDisp_Wavecart_ini_Click();
         back_from_viewer(p);
     }},
    {"Settings",
     [](Program& p, Wavecart* main) {
         main->mnuConfig->trigger();
         frmConfig* config = p.forms.find<frmConfig>();
         ASSERT_NE(config, nullptr);
         // The close box: on a fresh folder no logbook database is set, so Ｏ Ｋ stays off.
         config->close();
     }},
    {"GetMngResult",
     [](Program& p, Wavecart* main) {
         view_then_back(p, p.st.input.Get_Mng_result_name, "contestmng_rslt",
                        [main] { main->mnuDisp_Get_Mng_result_Click(); });
     }},
    {"ConversionReport",
     [](Program& p, Wavecart* main) {
         view_then_back(p, p.st.main.Henkan_Result_name, "Henkan_Result.txt",
                        [main] { main->cmdDisp_Henkan_Result_Click(); });
     }},
};

void PrintTo(const HidingCommand& c, std::ostream* os) { *os << c.name; }

class MainWindowReturn : public testing::TestWithParam<HidingCommand> {};

TEST_P(MainWindowReturn, ComesBackWhereItWasMoved) {
    Program p;
    ASSERT_TRUE(p.start());
    Wavecart* main = p.forms.find<Wavecart>();
    ASSERT_NE(main, nullptr);
    // The user moves it: the window system, not the program, states the new place.
    main->move(200, 100);
    main->setAttribute(Qt::WA_Moved, false);
    QApplication::processEvents();
    const QSize size = main->size();

    GetParam().run_and_close(p, main);
    QApplication::processEvents();

    ASSERT_EQ(p.forms.find<Wavecart>(), main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->pos(), QPoint(200, 100));
    // A window shown again without a stated place is placed anew by many window systems:
    // the program states where it was.
    EXPECT_TRUE(main->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(main->size(), size);
    EXPECT_TRUE(p.ui.boxes.empty());
    p.forms.unload_all();
}

INSTANTIATE_TEST_SUITE_P(HidingCommands, MainWindowReturn, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<HidingCommand>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wavecart::test
