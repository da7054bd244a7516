// The province master chosen by hand with cmdSetMas_mas and cmdSetMas_dat: the dialog, the
// label, the reading into the table the conversion looks provinces up in, the notes on the
// fit to the input and the Convert gate; and the No-QSL entity list check behind cmdNG.
#include "core/frame/paths.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/ui/options/options_fixture.h"

#include <QLineEdit>
#include <algorithm>

namespace wavecart {
namespace {

using namespace test;

class ProvinceMasterWindow : public OptionsWindow {
protected:
    void SetUp() override {
        OptionsWindow::SetUp();
        fs::create_directories(prov);
        fs::create_directories(dats);
        fs::create_directories(logs);
        write_file(prov / "ve.mas", "; provinces\r\nON,Ontario\r\nQC,Quebec\r\n");
        write_file(dats / "VE.DAT", "ON,OT  Ontario\r\nQC\tQuebec\r\nBC" + sj("　") + "British Columbia\r\n");
        write_file(dir.path() / "cont_name_zlo.cfg", "contest,master,note,no\r\nRAC,VE.DAT,x,1\r\n");
        edit_cfg([&](Settings& s) { s.Prov_mas_dat_dir = utf8_to_cp932(dats.string() + "/"); });
    }

    // Chooses an input as an opener does and ticks the province option.
    Wavecart* with_input(const char* name, const char* f_type, const char* header_contest = "") {
        Wavecart* w = load();
        st.input.in_name = logs / name;
        st.input.f_type = f_type;
        if (std::string(f_type) == "zlo") write_file(logs / name, zlo_file(zlo_header(header_contest), {}));
        w->Check5->click();
        return w;
    }

    fs::path prov = dir.path() / "Prov";
    fs::path dats = dir.path() / "dats";
    fs::path logs = dir.path() / "logs";
};

TEST_F(ProvinceMasterWindow, MasButtonChoosesReadsAndShowsTheMaster) {
    Wavecart* w = with_input("JA1ZZZ.all", "all");
    EXPECT_FALSE(w->cmdStart->isEnabled());
    ui.choose_files({(prov / "ve.mas").string()});
    w->cmdSetMas_mas->click();

    ASSERT_EQ(ui.dialogs_shown.size(), 1u);
    const OpenDialogInfo& d = ui.dialogs_shown[0];
    std::string upper = dir_text(prov);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(d.DialogTitle, "\u3000" + upper + "\u3000の ＊．ｍａｓ ファイルを  開く ....");
    EXPECT_EQ(d.Filter, "\u3000Provinces_マスターファイル ( *.mas )|*.mas|");
    EXPECT_EQ(d.InitialDir, dir_text(prov));

    EXPECT_EQ(st.prov.mas_dat_name, prov / "ve.mas");
    EXPECT_EQ(w->lblMas_dat->text(), qs(ShortenPath40(path_text(prov / "ve.mas"))));
    EXPECT_EQ(fore(w->lblIn_name), kBlue);
    const ProvinceTable& t = forms.prov_table;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(*t.find("QC"), "Quebec");
    EXPECT_EQ(w->lblMas_dat_zlo->text(), u("各項目を取得出来るかどうかは各自で判断して下さい。"));
    EXPECT_EQ(fore(w->lblMas_dat_zlo), kGreen);
    EXPECT_EQ(w->lblShori->text(), u("マスターファイルを読み込みました : 2 件"));
    EXPECT_EQ(st.prov.mas_dat_ng_flag, 0);
    EXPECT_TRUE(w->cmdStart->isEnabled());
    EXPECT_FALSE(w->cmdDisp_mas_dat->isEnabled());  // not chosen by the contest table
}

TEST_F(ProvinceMasterWindow, CancelledDialogLeavesNoMaster) {
    Wavecart* w = with_input("JA1ZZZ.all", "all");
    ui.choose_files({(prov / "ve.mas").string()});
    w->cmdSetMas_mas->click();
    ui.choose_files({});
    w->cmdSetMas_mas->click();
    EXPECT_TRUE(st.prov.mas_dat_name.empty());
    EXPECT_EQ(w->lblMas_dat->text(), u("マスターは未選択です。"));
    EXPECT_EQ(fore(w->lblMas_dat), kRed);
    EXPECT_FALSE(w->cmdStart->isEnabled());
}

TEST_F(ProvinceMasterWindow, AMissingMasterIsShownAndConvertStaysOff) {
    Wavecart* w = with_input("JA1ZZZ.all", "all");
    ui.choose_files({(prov / "gone.mas").string()});
    w->cmdSetMas_mas->click();
    EXPECT_EQ(w->lblMas_dat_zlo->text(), u("マスターファイル無し、Province 取得は不可能かも知れない"));
    EXPECT_EQ(fore(w->lblMas_dat_zlo), kRed);
    EXPECT_EQ(w->lblMas_dat->text(), qs(ShortenPath40(path_text(prov / "gone.mas"))));
    EXPECT_EQ(fore(w->lblMas_dat), kRed);
    EXPECT_EQ(forms.prov_table.size(), 0u);
    EXPECT_FALSE(w->cmdStart->isEnabled());
}

// A zLog binary log is read like every other input; a master other than the one the contest
// table chose is reported and keeps Convert off.
TEST_F(ProvinceMasterWindow, DatButtonOnAZlogBinaryLog) {
    Wavecart* w = with_input("JA1ZZZ.zlo", "zlo", "RAC");
    EXPECT_EQ(st.prov.mas_dat_name_sel, dats / "VE.DAT");
    EXPECT_EQ(forms.prov_table.size(), 4u);  // the contest table's choice, read at once
    EXPECT_EQ(w->lblMas_dat_zlo->text(), u("入力ﾌｧｲﾙ名より推測して指定しました。不適切なら再選択のこと"));

    // The same master chosen by hand, in other letter case.
    ui.choose_files({(dats / "ve.dat").string()});
    w->cmdSetMas_dat->click();
    EXPECT_EQ(ui.dialogs_shown.back().Filter, "\u3000Provinces_マスターファイル ( *.dat )|*.dat|");
    EXPECT_EQ(forms.prov_table.size(), 4u);
    EXPECT_EQ(*forms.prov_table.find("OT"), "Ontario");
    EXPECT_EQ(*forms.prov_table.find("BC"), "British Columbia");
    EXPECT_TRUE(w->lblMas_dat_zlo->text().isEmpty());
    EXPECT_EQ(st.prov.mas_dat_ng_flag, 0);
    EXPECT_TRUE(w->cmdStart->isEnabled());

    // Another master: read, but the better one is named and Convert stays off.
    write_file(dats / "OTHER.DAT", "XX Somewhere\r\n");
    ui.choose_files({(dats / "OTHER.DAT").string()});
    w->cmdSetMas_dat->click();
    EXPECT_EQ(forms.prov_table.size(), 1u);
    EXPECT_EQ(w->lblMas_dat_zlo->text(), u(" よりは下記ファイルの使用が最適です。"));
    EXPECT_EQ(fore(w->lblMas_dat_zlo), kRed);
    EXPECT_EQ(w->lblMas_dat->text(), qs(ShortenPath40(path_text(dats / "VE.DAT"))));
    EXPECT_EQ(fore(w->lblMas_dat), kGreen);
    EXPECT_EQ(st.prov.mas_dat_ng_flag, 1);
    EXPECT_FALSE(w->cmdStart->isEnabled());
    EXPECT_TRUE(w->cmdDisp_mas_dat->isEnabled());
}

TEST_F(ProvinceMasterWindow, WithoutTheProvinceOptionNothingIsRead) {
    Wavecart* w = with_input("JA1ZZZ.all", "all");
    w->Check5->click();  // off again
    w->cmdSetMas_mas->setEnabled(true);
    ui.choose_files({(prov / "ve.mas").string()});
    w->cmdSetMas_mas->click();
    EXPECT_EQ(st.prov.mas_dat_name, prov / "ve.mas");
    EXPECT_EQ(forms.prov_table.size(), 0u);
    EXPECT_TRUE(w->cmdStart->isEnabled());
}

TEST_F(ProvinceMasterWindow, LoadClearsTheContestName) {
    st.input.cont_name_h = "PACC (DX)";
    load();
    EXPECT_EQ(st.input.cont_name_h, "");
}

// ---- the No-QSL entity list ----

std::string dxcc_line(const char* prefix, const char* code, const char* name) {
    auto pad = [](std::string s, size_t n) { return s + std::string(n - s.size(), ' '); };
    return " " + pad(prefix, 7) + pad("", 11) + pad(code, 6) + pad(name, 28) + " \r\n";
}

TEST_F(ProvinceMasterWindow, ListCheckShowsEntriesThatMatchNoEntity) {
    write_file(dir.path() / "dxcc_mas.txt",
               "header\r\nheader\r\n" + dxcc_line("JA", "339", "Japan") + dxcc_line("UA9", "015", "Asiatic Russia"));
    Wavecart* w = load();
    w->txtNo_qsl_cty->setText(u("ja, xx,ua9 ,yy"));
    w->Check09->click();
    EXPECT_EQ(w->Label3->text(), u("無 : XX , YY , "));
    EXPECT_EQ(fore(w->Label3), kRed);
    EXPECT_EQ(w->txtNo_qsl_cty->text(), u("JA, XX,UA9 ,YY"));

    // All known: the label is emptied; the working copy is written by every check.
    forget_settings_files();
    w->txtNo_qsl_cty->setText(u("JA,UA9"));
    w->cmdNG->click();
    EXPECT_TRUE(w->Label3->text().isEmpty());
    EXPECT_EQ(stored(work_copy(), &Settings::No_qsl_cty), "JA,UA9");

    // An empty list is not checked.
    w->txtNo_qsl_cty->setText(u("   "));
    w->cmdNG->click();
    EXPECT_TRUE(w->Label3->text().isEmpty());
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace wavecart
