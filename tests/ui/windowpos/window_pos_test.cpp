/*
 * Saves a real widget's placement to the position file in a temporary folder and loads it into a
 * second widget, which must take over the first one's geometry. One test does this for a normal
 * window, the other for a maximised one, whose normal rectangle has to survive beside the
 * maximised state.
 */
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "ui/window_pos.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;

namespace {

TEST(WindowPositionOnScreen, AWindowComesBackWhereItWasLeft) {
    TempDir tmp;
    ScriptedUi ui;
    AppState st(ui);
    st.strPath = tmp.path();

    QWidget first;
    first.setObjectName("frmDate");
    first.setGeometry(40, 60, 320, 200);
    first.show();
    ini::SavePos_frmDate(st, first);
    const double dpi = first.logicalDpiX();
    const FormRect r = GetFormNormalRect(placement_of(first));
    // Pixels become twips: at 96 dpi, 320 wide is 4800.
    EXPECT_FLOAT_EQ(r.Width, static_cast<float>(320 * 1440 / dpi));
    EXPECT_NE(read_file(tmp / "Wavecart_posi.ini").find("[Position_frmDate]\r\nWindowState=0\r\n"), std::string::npos);

    QWidget second;
    second.setObjectName("frmDate");
    // A different starting rectangle, so the match below can come only from the loaded position.
    second.setGeometry(0, 0, 100, 100);
    ini::LoadPos_frmDate(st, second);
    EXPECT_EQ(second.geometry(), QRect(40, 60, 320, 200));
    EXPECT_FALSE(second.isMaximized());
}

TEST(WindowPositionOnScreen, AMaximisedWindowKeepsItsNormalRectangle) {
    TempDir tmp;
    ScriptedUi ui;
    AppState st(ui);
    st.strPath = tmp.path();

    QWidget w;
    w.setObjectName("Grid4frm");
    w.setGeometry(30, 40, 300, 200);
    w.show();
    w.showMaximized();
    ini::SavePos_Grid4frm(st, w);
    const std::string f = read_file(tmp / "Wavecart_posi.ini");
    EXPECT_NE(f.find("WindowState=2\r\n"), std::string::npos);

    QWidget again;
    again.setObjectName("Grid4frm");
    ini::LoadPos_Grid4frm(st, again);
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    again.show();
    // Leaving the maximised state brings out the normal size that was loaded.
    again.showNormal();
    EXPECT_EQ(again.normalGeometry().size(), QSize(300, 200));
}

}  // namespace
