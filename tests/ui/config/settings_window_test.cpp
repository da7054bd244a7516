// The settings window driven offscreen on a new installation: the fields that fail are
// marked, Save and OK follow the checks, the pickers store a folder or a file, the not-used
// boxes keep what the field held, Save writes Wavecart_cfg.ini and OK brings up the main
// window.
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/run/startup.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/read_master.h"
#include "ui/frame/startup_windows.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// An empty program folder (a first start) and the settings window start-up opens on it.
struct FirstStart {
    TempDir tmp;
    TempDir home;
    std::string saved_home;
    fs::path P;
    std::string Pt;
    ScriptedUi ui;
    AppState st{ui};
    Forms forms{st};
    frmConfig* config = nullptr;

    // `files` are laid into the program folder before the start.
    explicit FirstStart(const std::vector<std::string>& files = {}) {
        P = fs::canonical(tmp.path());
        Pt = dir_text(P);
        for (const auto& f : files) write_file(P / f, "x\r\n");
        if (const char* h = std::getenv("HOME")) saved_home = h;
        setenv("HOME", home.path().c_str(), 1);
        connect_windows(forms);
        Main(st, P);
        config = forms.find<frmConfig>();
    }
    ~FirstStart() {
        setenv("HOME", saved_home.c_str(), 1);
        Forms::destroy_unloaded();
    }
    QString path(const std::string& rel) const { return qs(Pt + rel); }
};

// The ten field labels that fail on a new installation, by the field's index.
std::vector<int> red_fields(const frmConfig& c) {
    std::vector<int> out;
    for (int f = 0; f < frmConfig::kFieldCount; ++f)
        if (fore(c.caption(f)) == palette_colour(12)) out.push_back(f);
    return out;
}

TEST(SettingsWindow, ANewInstallationMarksEveryFieldStillToFill) {
    FirstStart s;
    ASSERT_NE(s.config, nullptr);
    frmConfig& c = *s.config;
    EXPECT_TRUE(c.isVisible());
    EXPECT_FALSE(s.forms.is_loaded<read_master>());
    EXPECT_FALSE(s.forms.is_loaded<Wavecart>());
    EXPECT_EQ(c.windowTitle(), u("［ 環境設定 ］ Wavecart_ｃｆｇ.ini を新規作成します。"));
    EXPECT_EQ(c.txtLogDir->text(), u("使用しない"));
    EXPECT_EQ(value(c.chkNo_rtcl), 1);
    EXPECT_FALSE(c.cmdGetLogDir->isEnabled());
    EXPECT_EQ(c.txtMng_z_full_txt->text(), s.path("MNG_Wavecart_full.txt"));
    EXPECT_EQ(c.Text1->text(), "N");
    EXPECT_EQ(c.Text2->text(), "N");
    EXPECT_EQ(value(c.Chk_inet), 0);
    EXPECT_EQ(value(c.Check1), 0);
    // Blank folders, masters not in the program folder, a manager list that is not there,
    // no database: all but the RTCL folder (not used) fail.
    EXPECT_EQ(red_fields(c), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(fore(c.lblLogDir), palette_colour(0));
    EXPECT_EQ(c.sp_flag_total, 9);
    EXPECT_EQ(c.lblMsg->text(), u("空白あり"));
    EXPECT_EQ(c.lblMsg2->text(), u("空白項目がある場合には保存出来ません！"));
    EXPECT_EQ(fore(c.lblMsg), palette_colour(12));
    EXPECT_FALSE(c.cmdSave->isEnabled());
    EXPECT_FALSE(c.cmdOK->isEnabled());
    EXPECT_TRUE(s.ui.boxes.empty());
    EXPECT_FALSE(fs::exists(s.P / "Wavecart_cfg.ini"));
}

TEST(SettingsWindow, FilledInSavedAndOkBringsUpTheMainWindow) {
    FirstStart s({"name_mas.txt", "MNG_Wavecart_full.txt", "Wavecart_Rireki.cfg", "cont_name_zlo.cfg", "dxcc_mas.txt",
                  "Wavecart.rmk1", "Wavecart.rmk2", "CTY.DAT", "zLog/CTY.DAT", "zLog/ardx.dat", "zLog/ARRL10.DAT",
                  "Hamlog/Hamlog.hdb", "Hamlog/Hamlog.mst", "Prov/EA_prov.mas", "qth/qth_mas.txt"});
    ASSERT_NE(s.config, nullptr);
    frmConfig& c = *s.config;
    // The masters in the program folder are found by default; the rest is to fill.
    EXPECT_EQ(c.txtName_mas->text(), qs(s.Pt));
    EXPECT_EQ(red_fields(c), (std::vector<int>{0, 1, 3, 5, 6, 7, 8}));

    // A folder picker stores the chosen file's folder, in the setting at once.
    s.ui.choose_files({s.Pt + "zLog/CTY.DAT"});
    c.cmdZlog_dat->click();
    ASSERT_EQ(s.ui.dialogs_shown.size(), 1u);
    EXPECT_EQ(s.ui.dialogs_shown[0].Filter, "CT 用 CTY.dat 他 ﾌｧｲﾙ ( *.dat )|*.dat");
    EXPECT_EQ(s.ui.dialogs_shown[0].DialogTitle, "");
    EXPECT_EQ(s.ui.dialogs_shown[0].InitialDir, "");
    EXPECT_EQ(c.txtZlog_dat->text(), s.path("zLog/"));
    EXPECT_EQ(s.st.settings.zlog_dat_dir, s.Pt + "zLog/");
    // A file picker stores the file; a cancelled one changes nothing.
    s.ui.choose_files({s.Pt + "Hamlog/Hamlog.hdb"});
    c.cmdHamlog_hdb->click();
    EXPECT_EQ(c.txtHamlog_hdb->text(), s.path("Hamlog/Hamlog.hdb"));
    s.ui.choose_files({});
    c.cmdHamlog_hdb_2->click();
    EXPECT_EQ(c.txtHamlog_hdb_2->text(), "");

    // Typed texts are checked as they are typed.
    set_text(c.txtQth_mas, s.path("qth/"));
    set_text(c.txtHamlog_hdb_2, u("Hamlog.hdb"));  // no folder: fails
    set_text(c.txtZloDir, s.path("Logs/"));
    set_text(c.txtAllDir, s.path("Logs/"));
    EXPECT_EQ(red_fields(c), (std::vector<int>{1, 6}));
    EXPECT_FALSE(c.cmdSave->isEnabled());
    set_text(c.txtHamlog_hdb_2, s.path("Hamlog/Hamlog.hdb"));
    set_text(c.txtProv_mas_dat, s.path("Prov/"));
    EXPECT_TRUE(red_fields(c).empty());
    EXPECT_EQ(c.lblMsg->text(), u("作成可能"));
    EXPECT_EQ(c.lblMsg2->text(), u("「保存」を押して下さい。\u3000「ＯＫ」でメイン画面に戻ります。"));
    EXPECT_EQ(fore(c.lblMsg2), palette_colour(9));
    EXPECT_TRUE(c.cmdSave->isEnabled());
    EXPECT_TRUE(c.cmdOK->isEnabled());

    // One blank typed into a folder box fails it again.
    set_text(c.txtZloDir, u(" "));
    EXPECT_EQ(red_fields(c), (std::vector<int>{7}));
    EXPECT_EQ(c.lblMsg->text(), u("空白あり"));
    EXPECT_FALSE(c.cmdOK->isEnabled());
    set_text(c.txtZloDir, s.path("Logs/"));

    // The marks take the first character, made half-width.
    set_text(c.Text1, u("ｎ"));
    EXPECT_EQ(s.st.settings.No_QSL_moji, "n");
    set_text(c.Text2, u("Ｘ"));
    EXPECT_EQ(s.st.settings.buro_QSL_moji, "X");
    set_value(c.Check1, 1);
    EXPECT_EQ(s.st.settings.DXCC_mas_txt_55_use, "Yes");

    c.cmdSave->click();
    const std::string P = s.Pt;
    const std::string expected = utf8_to_cp932(
        "[Wavecart_cfg.ini]\r\nversion=5.44\r\nzlog_dat_dir=" + P + "zLog/\r\nname_mas_dir=" + P +
        "\r\nqth_mas_dir=" + P + "qth/\r\nmng_z_full_txt_dir=" + P + "MNG_Wavecart_full.txt\r\nhamlog_hdb_dir=" + P +
        "Hamlog/Hamlog.hdb\r\nhamlog_hdb_2_dir=" + P + "Hamlog/Hamlog.hdb\r\nzlo_dir=" + P + "Logs/\r\nall_dir=" + P +
        "Logs/\r\nlog_dir=使用しない\r\nProv_mas_dat_dir=" + P +
        "Prov/\r\nNo_QSL_moji=n\r\nNo_QSL_moji_set_flag=1\r\nburo_QSL_moji=X\r\ninet_flag=NO\r\n"
        "mng_search_url=callbook.example.net\r\nDXCC_mas_txt_55_use=Yes\r\n"
        "qsl_route_url=\r\ncallbook_url=\r\ncty_site_url=\r\nzlog_dx_url=\r\n");
    EXPECT_EQ(read_file(s.P / "Wavecart_cfg.ini"), expected);
    EXPECT_EQ(c.lblMsg->text(), u("保存完了"));
    EXPECT_EQ(c.lblMsg2->text(), u("「ＯＫ」でメイン画面に戻ります。"));
    EXPECT_EQ(s.st.old_cfg_flag, 0);
    const std::string trace = cp932_to_utf8(read_file(s.st.trace_log_path));
    EXPECT_NE(trace.find("    Private sub cmdSave_Click()_frmConfig\r\n[Wavecart_cfg.ini]\r\nversion=5.44\r\n"),
              std::string::npos);

    c.cmdOK->click();
    Forms::destroy_unloaded();
    EXPECT_FALSE(s.forms.is_loaded<frmConfig>());
    Wavecart* main = s.forms.find<Wavecart>();
    ASSERT_TRUE(main && main->isVisible());
    EXPECT_EQ(main->Option01(0)->text(), "Hamlog.hdb");
    EXPECT_EQ(main->lblH_r->text(), "");
    EXPECT_TRUE(s.ui.boxes.empty());
    EXPECT_NE(read_file(s.P / "Wavecart_posi.ini").find("[Position_frmConfig]"), std::string::npos);
}

TEST(SettingsWindow, OkRunsTheChecksOnTheSettingsInMemory) {
    FirstStart s({"MNG_Wavecart_full.txt", "Hamlog/Hamlog.hdb", "cty.dat", "z/cty.dat"});
    frmConfig& c = *s.config;
    s.ui.choose_files({s.Pt + "z/cty.dat"});
    c.cmdZlog_dat->click();
    for (QLineEdit* b : {c.txtProv_mas_dat, c.txtZloDir, c.txtAllDir}) set_text(b, s.path("z/"));
    for (QLineEdit* b : {c.txtHamlog_hdb, c.txtHamlog_hdb_2}) set_text(b, s.path("Hamlog/Hamlog.hdb"));
    set_value(c.chkNo_name, 1);
    set_value(c.chkNo_qth, 1);
    ASSERT_TRUE(c.cmdOK->isEnabled());
    // Without Save, OK writes no configuration; the state lists are missing where the picked
    // folder says, and without the internet option both answers end the program.
    s.ui.answer(vbNo);
    EXPECT_THROW(c.cmdOK_Click(), ProgramEnded);
    EXPECT_FALSE(fs::exists(s.P / "Wavecart_cfg.ini"));
    ASSERT_EQ(s.ui.boxes.size(), 1u);
    EXPECT_EQ(s.ui.boxes[0].title, "\u3000\u3000下記の必要なファイルがありません！");
    EXPECT_EQ(s.ui.boxes[0].text.rfind("ardx ．dat が有りません。\r\n" + s.Pt + "z/\u3000にコピーして下さい。", 0), 0u);
}

TEST(SettingsWindow, NotUsedBoxesKeepWhatTheFieldHeld) {
    FirstStart s;
    frmConfig& c = *s.config;
    set_text(c.txtName_mas, s.path("names/"));
    set_text(c.txtQth_mas, s.path("qths/"));

    set_value(c.chkNo_name, 1);
    EXPECT_EQ(c.txtName_mas->text(), u("使用しない"));
    EXPECT_EQ(fore(c.txtName_mas), palette_colour(2));
    EXPECT_FALSE(c.cmdName_mas->isEnabled());
    EXPECT_EQ(s.st.settings.name_mas_use_flag, 0);
    EXPECT_EQ(c.sp_flag[frmConfig::kNameMas], 0);
    EXPECT_EQ(fore(c.lblName_mas), palette_colour(0));

    set_value(c.chkNo_qth, 1);
    set_value(c.chkNo_name, 0);
    EXPECT_EQ(c.txtName_mas->text(), s.path("names/"));
    EXPECT_EQ(fore(c.txtName_mas), palette_colour(0));
    EXPECT_TRUE(c.cmdName_mas->isEnabled());
    EXPECT_EQ(s.st.settings.name_mas_use_flag, 1);
    EXPECT_EQ(c.txtQth_mas->text(), u("使用しない"));

    // The RTCL folder opened as not used: cleared, the field is empty and fails.
    set_value(c.chkNo_rtcl, 0);
    EXPECT_EQ(c.txtLogDir->text(), "");
    EXPECT_TRUE(c.cmdGetLogDir->isEnabled());
    EXPECT_EQ(c.sp_flag[frmConfig::kLogDir], 1);
    EXPECT_EQ(fore(c.lblLogDir), palette_colour(12));
    // A folder that is there but holds no file still fails; one log in it passes.
    fs::create_directories(s.P / "rtcl");
    set_text(c.txtLogDir, s.path("rtcl/"));
    EXPECT_EQ(c.sp_flag[frmConfig::kLogDir], 1);
    write_file(s.P / "rtcl" / "cq.log", "x");
    set_text(c.txtLogDir, s.path("rtcl"));
    set_text(c.txtLogDir, s.path("rtcl/"));
    EXPECT_EQ(c.sp_flag[frmConfig::kLogDir], 0);
    // Ticked again, the failing text is replaced and the label keeps its colour.
    set_text(c.txtLogDir, s.path("none/"));
    set_value(c.chkNo_rtcl, 1);
    EXPECT_EQ(c.sp_flag[frmConfig::kLogDir], 0);
    EXPECT_EQ(fore(c.lblLogDir), palette_colour(0));
}

TEST(SettingsWindow, TheInternetOptionReachesTheMainWindow) {
    FirstStart s;
    frmConfig& c = *s.config;
    set_value(c.Chk_inet, 1);
    EXPECT_EQ(s.st.settings.inet_flag, "OK");
    EXPECT_EQ(fore(c.Chk_inet), palette_colour(9));
    Wavecart* main = s.forms.find<Wavecart>();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->Check18->isEnabled());
    EXPECT_TRUE(main->mnuGet_MNG->isEnabled());
    set_value(main->Check18, 1);

    set_value(c.Chk_inet, 0);
    EXPECT_EQ(s.st.settings.inet_flag, "NO");
    EXPECT_EQ(value(main->Check18), 0);
    EXPECT_FALSE(main->Check18->isEnabled());
    EXPECT_FALSE(main->mnuGet_MNG->isEnabled());
}

TEST(SettingsWindow, ForcedEndWritesNothing) {
    FirstStart s;
    EXPECT_THROW(s.config->cmdEnd_Click(), ProgramEnded);
    EXPECT_FALSE(fs::exists(s.P / "Wavecart_cfg.ini"));
}

TEST(SettingsWindow, CannotGrowBeyondItsLimit) {
    FirstStart s;
    s.config->resize(5000, 5000);
    const double dx = s.config->logicalDpiX(), dy = s.config->logicalDpiY();
    EXPECT_LE(s.config->width(), static_cast<int>(11295 * dx / 1440));
    EXPECT_LE(s.config->height(), static_cast<int>(8700 * dy / 1440));
}

}  // namespace
