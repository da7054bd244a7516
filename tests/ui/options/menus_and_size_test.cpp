// The window's size cap and the two menu toggles that ask Convert for the other zLog form.
#include "tests/ui/options/options_fixture.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace wavecart {
namespace {

using namespace test;

long twips(int pixels, int dpi) { return std::lround(pixels * 1440.0 / dpi); }
int pixels(long twips, int dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

// The window never grows beyond the cap; where its widgets need more than the design's
// 10770 by 8745 twips, beyond what they need.
TEST_F(OptionsWindow, TheWindowDoesNotGrowBeyondTheCap) {
    Wavecart* w = load();
    w->show();
    QApplication::processEvents();
    const int dx = w->logicalDpiX(), dy = w->logicalDpiY();
    const QSize frame = w->frameGeometry().size() - w->size();
    const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize()) + frame;
    const long max_w = std::max(10770L, twips(least.width(), dx));
    const long max_h = std::max(8745L, twips(least.height(), dy));

    w->resize(pixels(max_w + 3000, dx) - frame.width(), pixels(max_h + 2000, dy) - frame.height());
    QApplication::processEvents();
    EXPECT_NEAR(twips(w->frameGeometry().width(), dx), max_w, 15);
    EXPECT_NEAR(twips(w->frameGeometry().height(), dy), max_h, 15);

    // A maximized window keeps the size its state gives it.
    w->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(w->isMaximized());
    w->hide();
}

TEST_F(OptionsWindow, ZlogFormTogglesFlipTheirMarkAndSettingAndWriteTheWorkingCopy) {
    Wavecart* w = load();
    struct Case {
        QAction* entry;
        std::string Settings::*setting;
    } cases[] = {{w->mnuMake_a2t, &Settings::Make_a2t}, {w->mnuMake_t2a, &Settings::Make_t2a}};
    for (const auto& c : cases) {
        ASSERT_FALSE(c.entry->isChecked());
        forget_settings_files();
        c.entry->trigger();
        EXPECT_TRUE(c.entry->isChecked());
        EXPECT_EQ(st.settings.*c.setting, "1");
        EXPECT_EQ(stored(work_copy(), c.setting), "1");
        EXPECT_FALSE(fs::exists(saved_set()));

        forget_settings_files();
        c.entry->trigger();
        EXPECT_FALSE(c.entry->isChecked());
        EXPECT_EQ(st.settings.*c.setting, "0");
        EXPECT_EQ(stored(work_copy(), c.setting), "0");
    }
    // The handler called by itself inverts the mark just as the menu does.
    w->mnuMake_a2t_Click();
    EXPECT_TRUE(w->mnuMake_a2t->isChecked());
    EXPECT_EQ(st.settings.Make_a2t, "1");
}

TEST_F(OptionsWindow, StoredTogglesMarkTheMenuAtLoad) {
    edit_saved_set([](Settings& s) { s.Make_t2a = "1"; });
    Wavecart* w = load();
    EXPECT_FALSE(w->mnuMake_a2t->isChecked());
    EXPECT_TRUE(w->mnuMake_t2a->isChecked());
    w->mnuMake_t2a->trigger();
    EXPECT_EQ(st.settings.Make_t2a, "0");
    EXPECT_FALSE(w->mnuMake_t2a->isChecked());
}

}  // namespace
}  // namespace wavecart
