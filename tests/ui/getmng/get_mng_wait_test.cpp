// The manager retrieval window paces its web look-ups only when they fetch: with no
// address set for the call-sign service a run fetches nothing and waits for nothing.
#include "tests/ui/options/options_fixture.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_get_mng.h"

#include <QCheckBox>
#include <QTableWidget>

namespace wavecart::test {
namespace {

class GetMngWait : public OptionsWindow {
protected:
    void SetUp() override {
        OptionsWindow::SetUp();
        for (const char* f : {"contest.all", "MNG_Wavecart_full.txt"})
            fs::copy_file(fixture(std::string("getmng/") + f), dir / f);
        main = load();
        st.settings.mng_z_full_txt_dir = (dir / "MNG_Wavecart_full.txt").string();
        st.settings.Check18 = "0";
        st.settings.GetMng_Interval = "3";
        st.input.in_name = dir / "contest.all";
        st.input.f_type = "all";
        st.input.in_name_set_flag = 1;
        // Every yield to the event loop moves the window's clock on by one second.
        ui.on_yield = [this] { fake_now += std::chrono::seconds(1); };
    }

    // The clock's advance over one retrieval run.
    std::chrono::steady_clock::duration run(frmGet_MNG* g) {
        const auto start = fake_now;
        g->mnuGet_MNG->trigger();
        return fake_now - start;
    }

    Wavecart* main = nullptr;
    std::chrono::steady_clock::time_point fake_now{};
};

TEST_F(GetMngWait, WithoutAnAddressTheLookUpsWaitForNothing) {
    st.settings.callbook_url.clear();
    main->mnuGet_MNG_Click();
    frmGet_MNG* g = forms.find<frmGet_MNG>();
    ASSERT_NE(g, nullptr);
    g->clock = [this] { return fake_now; };
    ASSERT_EQ(value(g->Check1), 1);

    const auto with_web_box = run(g);
    // Every call was still looked up in the master and shown.
    EXPECT_EQ(g->MSFlexGrid1->item(3, 1)->text().toStdString(), " w1aw");
    EXPECT_EQ(g->Label1->text().toStdString(), "ＭＮＧ取得終了");

    set_value(g->Check1, 0);
    const auto without_web_box = run(g);
    EXPECT_EQ(with_web_box, without_web_box);
    EXPECT_LT(with_web_box, std::chrono::seconds(3 * 3));
}

}  // namespace
}  // namespace wavecart::test
