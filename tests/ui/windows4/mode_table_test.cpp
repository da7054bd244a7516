// The mode table window: it shows the rows held in memory, edits reach the rows at once,
// Save writes the 30 keys to the working settings file and they come back on the next read.
#include "tests/ui/options/options_fixture.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_mode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace wavecart {
namespace {

using namespace test;

const QColor kLightBlue(0, 0, 255);

class ModeTable : public OptionsWindow {
protected:
    frmMode* open() {
        load()->mnuMode->trigger();
        return forms.find<frmMode>();
    }
    std::array<ModeRow, 10> stored_rows() {
        AppState s(ui);
        prepare(s);
        ini::ini_read(s);
        return s.settings.mode;
    }
};

TEST_F(ModeTable, RowsShowEditAndSaveThroughTheSettingsFile) {
    Wavecart* w = load();
    // Rows in memory that the working file does not hold yet: the window shows them.
    st.settings.mode[0] = {"RTY", "RTTY", "1"};
    st.settings.mode[1] = {"FT8", "DATA", "0"};
    st.settings.mode[2] = {"SSB", "LSB", ""};
    w->mnuMode->trigger();
    frmMode* m = forms.find<frmMode>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->Text(1, 0)->text(), "RTY");
    EXPECT_EQ(m->Text(1, 0)->objectName(), "Text1(0)");
    EXPECT_EQ(m->Text(2, 1)->text(), "DATA");
    EXPECT_EQ(value(m->Check(1)), 1);
    EXPECT_EQ(fore(m->Check(1)), kLightBlue);
    EXPECT_EQ(value(m->Check(2)), 0);
    EXPECT_EQ(value(m->Check(3)), 0);
    EXPECT_EQ(fore(m->Check(3)), kBlack);

    // Edits reach the rows at once; a tick changes only its own row.
    set_value(m->Check(3), 1);
    EXPECT_EQ(st.settings.mode[2].mode_chk, "1");
    EXPECT_EQ(st.settings.mode[1].mode_chk, "0");
    set_value(m->Check(1), 0);
    EXPECT_EQ(st.settings.mode[0].mode_chk, "0");
    EXPECT_EQ(fore(m->Check(1)), kBlack);
    set_text(m->Text(10, 0), u("  ＣＷ  "));
    set_text(m->Text(10, 1), u("   "));
    set_value(m->Check(10), 1);
    EXPECT_EQ(st.settings.mode[9].mode_0_txt, sj("  ＣＷ  "));

    m->Command2->click();
    EXPECT_TRUE(forms.is_loaded<frmMode>());
    const std::array<ModeRow, 10> rows = stored_rows();
    EXPECT_EQ(rows[0], (ModeRow{"RTY", "RTTY", "0"}));
    EXPECT_EQ(rows[1], (ModeRow{"FT8", "DATA", "0"}));
    EXPECT_EQ(rows[2], (ModeRow{"SSB", "LSB", "1"}));
    EXPECT_EQ(rows[9], (ModeRow{sj("ＣＷ"), "", "1"}));  // stored trimmed; blanks alone are empty
    for (int i = 3; i < 9; ++i) EXPECT_EQ(rows[i], (ModeRow{"", "", "0"})) << i;

    m->Command1->click();
    EXPECT_FALSE(forms.is_loaded<frmMode>());
}

}  // namespace
}  // namespace wavecart
