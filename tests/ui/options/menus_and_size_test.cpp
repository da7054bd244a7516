// The window's size cap and the two menu toggles that ask Convert for the other zLog form.
#include "tests/ui/options/options_fixture.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// Sibling controls that cover one another, named for the message.
std::vector<std::string> overlaps(QWidget* top) {
    std::vector<std::string> found;
    const QList<QWidget*> all = top->findChildren<QWidget*>();
    for (qsizetype i = 0; i < all.size(); ++i) {
        QWidget* a = all[i];
        if (!a->isVisibleTo(top) || a->isWindow()) continue;
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            QWidget* b = all[j];
            if (b->parentWidget() != a->parentWidget() || !b->isVisibleTo(top) || b->isWindow()) continue;
            if (a->geometry().intersects(b->geometry()))
                found.push_back(a->metaObject()->className() + std::string(" ") + a->objectName().toStdString() +
                                " / " + b->metaObject()->className() + " " + b->objectName().toStdString());
        }
    }
    return found;
}

// Dragged as small as the window system lets it, the window keeps the size its contents
// need: no control is squeezed below its own least size and none covers another.
TEST_F(OptionsWindow, TheWindowCannotBeShrunkUntilItsControlsOverlap) {
    Wavecart* w = load();
    // A long input path, which wraps onto more lines as the window narrows.
    std::string path = "/home/user";
    for (int i = 0; i < 12; ++i) path += "/contest logs of the year " + std::to_string(2010 + i);
    w->lblIn_name->setText(QString::fromStdString(path + "/cq.all"));
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(overlaps(w->centralWidget()).empty());
    for (const QSize small : {QSize(40, 40), QSize(2000, 40), QSize(40, 2000)}) {
        w->resize(small);
        QApplication::processEvents();
        EXPECT_GE(w->width(), w->minimumSizeHint().width());
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
        for (const std::string& o : overlaps(w->centralWidget()))
            ADD_FAILURE() << small.width() << "x" << small.height() << ": " << o;
        for (QWidget* c : w->centralWidget()->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w) || c->minimumSizeHint().isEmpty()) continue;
            // The least size a layout gives a control: its own minimum where set, else its hint.
            const int least_w = c->minimumWidth() > 0 ? c->minimumWidth() : c->minimumSizeHint().width();
            int least_h = c->minimumHeight() > 0 ? c->minimumHeight() : c->minimumSizeHint().height();
            if (c->hasHeightForWidth()) least_h = std::max(least_h, c->heightForWidth(c->width()));
            EXPECT_GE(c->width(), std::min(least_w, c->maximumWidth()))
                << small.width() << "x" << small.height() << ": " << c->objectName().toStdString();
            EXPECT_GE(c->height(), std::min(least_h, c->maximumHeight()))
                << small.width() << "x" << small.height() << ": " << c->objectName().toStdString();
        }
    }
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
