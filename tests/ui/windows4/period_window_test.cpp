// The reference period window: its lists from a fixed clock, the period it opens on, OK
// building the two dates and the main window's caption, and an end before the start
// refused with the period in force kept.
#include "tests/ui/options/options_fixture.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_date.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace wavecart {
namespace {

using namespace test;

class PeriodWindow : public OptionsWindow {
protected:
    frmDate* open(const std::string& start, const std::string& end, int flag) {
        Wavecart* w = load();
        st.settings.Start_date = start;
        st.settings.End_date = end;
        st.settings.use_system_date_flag = static_cast<std::int16_t>(flag);
        w->cmdDate->click();
        return forms.find<frmDate>();
    }
    static QString picked(QListWidget* l) { return l->currentItem() ? l->currentItem()->text() : QString("-"); }
    static QString shown(frmDate* d) {
        QStringList parts;
        for (int i = 1; i <= 6; ++i) parts << picked(d->list(i));
        return parts.join(' ');
    }
};

TEST_F(PeriodWindow, ListsAndTheStoredPeriodOnOpening) {
    frmDate* d = open("20230103", "2023/12/31", 0);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    // Years from the clock's year down to 1930, months 12..1, days 31..1.
    EXPECT_EQ(d->List1->count(), 2024 - 1930 + 1);
    EXPECT_EQ(d->List4->item(0)->text(), "2024");
    EXPECT_EQ(d->List4->item(d->List4->count() - 1)->text(), "1930");
    EXPECT_EQ(d->List2->item(0)->text(), "12");
    EXPECT_EQ(d->List6->count(), 31);
    EXPECT_EQ(shown(d), "2023 1 3 2023 12 31");
    EXPECT_EQ(d->start_mm, "1");  // the list's text, without the leading zero
    EXPECT_EQ(st.settings.End_date, "20231231");
    EXPECT_TRUE(d->cmdGet_date->isEnabled());
    EXPECT_EQ(value(d->Check1), 0);
    // The window cannot be enlarged beyond 4800 x 3090 twips, or what its controls need
    // where the font is wider.
    const QSize design(4800 * d->logicalDpiX() / 1440, 3090 * d->logicalDpiY() / 1440);
    EXPECT_EQ(d->maximumSize(), design.expandedTo(d->needed_size()));

    d->cmdOK->click();
    EXPECT_EQ(st.settings.Start_date, "20230103");
    EXPECT_EQ(st.settings.End_date, "20231231");
    EXPECT_EQ(forms.find<Wavecart>()->windowTitle(),
              u("  Wavecart      参照抽出期間 2023 年 01 月 03 日　～  2023 年 12 月 31 日  "));
    EXPECT_FALSE(forms.is_loaded<frmDate>());
}

TEST_F(PeriodWindow, AnEndBeforeTheStartIsRefusedAndThePeriodInForceStays) {
    frmDate* d = open("20200101", "20201231", 0);
    const QString caption = forms.find<Wavecart>()->windowTitle();
    d->List4->setCurrentRow(2024 - 2019);  // end year 2019
    d->cmdOK->click();
    EXPECT_EQ(d->Label7->text(), u("日付けの設定エラーです。 抽出開始 ＞ 抽出終了"));
    EXPECT_TRUE(forms.is_loaded<frmDate>());
    EXPECT_EQ(st.settings.Start_date, "20200101");
    EXPECT_EQ(st.settings.End_date, "20201231");
    EXPECT_EQ(forms.find<Wavecart>()->windowTitle(), caption);

    // Start and end on the same day are accepted; 31 February stands as picked.
    d->List4->setCurrentRow(2024 - 2020);
    d->List5->setCurrentRow(12 - 2);
    d->List6->setCurrentRow(0);
    d->List1->setCurrentRow(2024 - 2020);
    d->List2->setCurrentRow(12 - 2);
    d->List3->setCurrentRow(0);
    d->cmdOK->click();
    EXPECT_EQ(st.settings.Start_date, "20200231");
    EXPECT_EQ(st.settings.End_date, "20200231");
    EXPECT_FALSE(forms.is_loaded<frmDate>());
}

TEST_F(PeriodWindow, EndDateTodayAndTheDefaultStart) {
    frmDate* d = open("", "19991231", 1);
    EXPECT_EQ(shown(d), "1960 1 1 2024 3 5");
    EXPECT_EQ(value(d->Check1), 1);
    EXPECT_FALSE(d->cmdGet_date->isEnabled());
    set_value(d->Check1, 0);
    EXPECT_TRUE(d->cmdGet_date->isEnabled());
    EXPECT_EQ(st.settings.use_system_date_flag, 0);
    EXPECT_EQ(shown(d), "1960 1 1 2024 3 5");  // the end stays today

    // A stored year outside the lists leaves its list without a selection; the clock's
    // button puts today back.
    d->close();
    frmDate* again = open("18991301", "20200101", 0);
    EXPECT_EQ(shown(again), "- - 1 2020 1 1");
    again->cmdGet_date->click();
    EXPECT_EQ(shown(again), "- - 1 2024 3 5");
    // The close box builds no dates.
    again->close();
    EXPECT_EQ(st.settings.Start_date, "18991301");
    EXPECT_EQ(st.settings.End_date, "20200101");
}

}  // namespace
}  // namespace wavecart
