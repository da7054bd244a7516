/*
 * Checks how window places are saved to and restored from Wavecart_posi.ini, one [Position_...]
 * section for each window. SavePos turns a placement in pixels into twips and replaces that
 * window's section; LoadPos hands back optional values, where an empty one means that the stored
 * value was missing or not usable. The tests also cover the file being absent and a section
 * standing twice. Env supplies a fresh folder and application state.
 */
#include "core/run/app_state.h"
#include "core/frame/codepage.h"
#include "core/settings/window_pos.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

struct Env {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Env() {
        st.strPath = tmp.path();
        st.trace.open(tmp / "trace.txt");
    }
    std::filesystem::path posi() { return tmp / "Wavecart_posi.ini"; }
};

TEST(WindowPosition, SaveWritesStateAndNormalRectangleInTwips) {
    struct Case {
        int state;
        double dpi;
        const char* stored_state;
        const char* rect;
    } cases[] = {
        {kWindowNormal, 96, "0", "Left=150\r\nTop=300\r\nWidth=6000\r\nHeight=4500\r\n"},
        {kWindowMinimized, 96, "0", "Left=150\r\nTop=300\r\nWidth=6000\r\nHeight=4500\r\n"},
        {kWindowMaximized, 96, "2", "Left=150\r\nTop=300\r\nWidth=6000\r\nHeight=4500\r\n"},
        {kWindowNormal, 120, "0", "Left=120\r\nTop=240\r\nWidth=4800\r\nHeight=3600\r\n"},
        {kWindowNormal, 110, "0", "Left=131\r\nTop=262\r\nWidth=5236\r\nHeight=3927\r\n"},
    };
    for (const auto& c : cases) {
        Env e;
        write_file(e.posi(), "[Config]\r\nversion=5.44\r\n\r\n");
        SavePos(e.st, "frmDate", WindowPlacement{c.state, 10, 20, 400, 300, c.dpi, c.dpi});
        EXPECT_EQ(read_file(e.posi()), std::string("[Config]\r\nversion=5.44\r\n\r\n[Position_frmDate]\r\nWindowState=") +
                                           c.stored_state + "\r\n" + c.rect)
            << c.state << " " << c.dpi;
        EXPECT_EQ(e.st.m_ini, nullptr);
    }
}

TEST(WindowPosition, SavingOneWindowLeavesTheOthersAlone) {
    Env e;
    write_file(e.posi(), "[Config]\r\nversion=5.44\r\n\r\n[Position_frmDisp]\r\nWindowState=2\r\nLeft=-15\r\n"
                         "[Position_frmDate]\r\nWindowState=0\r\nLeft=1\r\nTop=1\r\nWidth=1\r\nHeight=1\r\n"
                         "[Position_Grid4frm]\r\nLeft=7\r\n");
    // At 15 twips a pixel, 1, 2, 3, 4 become 15, 30, 45, 60. The section is replaced where it
    // stands, between its two neighbours, and not moved to the end.
    SavePos(e.st, "frmDate", WindowPlacement{kWindowNormal, 1, 2, 3, 4, 96, 96});
    EXPECT_EQ(read_file(e.posi()),
              "[Config]\r\nversion=5.44\r\n\r\n[Position_frmDisp]\r\nWindowState=2\r\nLeft=-15\r\n"
              "[Position_frmDate]\r\nWindowState=0\r\nLeft=15\r\nTop=30\r\nWidth=45\r\nHeight=60\r\n"
              "[Position_Grid4frm]\r\nLeft=7\r\n");
}

TEST(WindowPosition, RestoreTakesOnlyUsableValues) {
    struct Case {
        std::string body;
        std::optional<int> state;
        std::optional<long> width, height, left, top;
    } cases[] = {
        {"WindowState=0\r\nLeft=150\r\nTop=300\r\nWidth=6000\r\nHeight=4500\r\n", 0, 6000, 4500, 150, 300},
        {"WindowState=2\r\n", 2, {}, {}, {}, {}},
        {"WindowState=1\r\n", 1, {}, {}, {}, {}},
        {"WindowState=3\r\n", {}, {}, {}, {}, {}},
        {"WindowState=02\r\n", {}, {}, {}, {}, {}},
        {"WindowState=\r\n", {}, {}, {}, {}, {}},
        // Beyond 32767 twips (a second monitor) the left edge stays as designed.
        {"Left=32768\r\nTop=-32768\r\nWidth=abc\r\nHeight=12.6\r\n", {}, {}, 13, {}, -32768},
        {"left=-15\r\nTOP=32767\r\n", {}, {}, {}, -15, 32767},
    };
    for (const auto& c : cases) {
        Env e;
        write_file(e.posi(), "[Config]\r\nversion=5.44\r\n[Position_frmKetasu]\r\n" + c.body);
        const RestoredPosition r = LoadPos(e.st, "frmKetasu");
        EXPECT_EQ(r.WindowState, c.state) << c.body;
        EXPECT_EQ(r.Width, c.width) << c.body;
        EXPECT_EQ(r.Height, c.height) << c.body;
        EXPECT_EQ(r.Left, c.left) << c.body;
        EXPECT_EQ(r.Top, c.top) << c.body;
        // LoadPos keeps the loaded file in m_ini, whereas the save test above expects m_ini to be
        // null after SavePos.
        ASSERT_NE(e.st.m_ini, nullptr);
    }
}

TEST(WindowPosition, MissingFileRestoresNothingAndTheFirstSaveCreatesIt) {
    Env e;
    const RestoredPosition r = LoadPos(e.st, "frmMode");
    // This asks whether the values are present, not whether they are zero: an optional that holds
    // 0 would count as true here.
    EXPECT_FALSE(r.WindowState || r.Width || r.Height || r.Left || r.Top);
    EXPECT_FALSE(std::filesystem::exists(e.posi()));
    SavePos(e.st, "frmMode", WindowPlacement{kWindowNormal, 0, 0, 100, 100, 96, 96});
    EXPECT_EQ(read_file(e.posi()),
              "[Position_frmMode]\r\nWindowState=0\r\nLeft=0\r\nTop=0\r\nWidth=1500\r\nHeight=1500\r\n");
}

TEST(WindowPosition, ASectionTwiceGivesTheDesignPlaceAndATraceLine) {
    Env e;
    write_file(e.posi(), "[Position_frmDate]\r\nLeft=150\r\n[Position_frmDisp]\r\nLeft=30\r\n[Position_frmDate]\r\nLeft=300\r\n");
    // A doubled section is not used at all, neither its first nor its last Left, while other
    // windows in the same file still get their values.
    EXPECT_FALSE(LoadPos(e.st, "frmDate").Left.has_value());
    EXPECT_EQ(LoadPos(e.st, "frmDisp").Left, 30);
    EXPECT_NE(cp932_to_utf8(read_file(e.tmp / "trace.txt")).find("Wavecart_posi.ini : [Position_frmDate] が重複しているため使いません"),
              std::string::npos);
    // The next save of that window mends the file.
    SavePos(e.st, "frmDate", WindowPlacement{kWindowNormal, 1, 1, 1, 1, 96, 96});
    // The new value is seen although the file was loaded before the save, so a save must not leave
    // an older loaded copy in use. One pixel at 96 dpi gives the 15.
    EXPECT_EQ(LoadPos(e.st, "frmDate").Left, 15);
}

TEST(WindowPosition, TwipsAndPixels) {
    // Horizontal and vertical resolution differ: across, a pixel is 15 twips, so -10 gives -150;
    // down, at 192 dpi, it is 7.5, so 5 gives 37.5. The rectangle keeps fractions; whole numbers
    // appear only in the stored file.
    const FormRect r = GetFormNormalRect(WindowPlacement{kWindowMaximized, -10, 5, 800, 600, 96, 192});
    EXPECT_FLOAT_EQ(r.Left, -150);
    EXPECT_FLOAT_EQ(r.Top, 37.5f);
    EXPECT_FLOAT_EQ(r.Width, 12000);
    EXPECT_FLOAT_EQ(r.Height, 4500);
    EXPECT_EQ(twips_to_pixels(6000, 96), 400);
    EXPECT_EQ(twips_to_pixels(-150, 96), -10);
    EXPECT_EQ(twips_to_pixels(4500, 192), 600);
}

}  // namespace
