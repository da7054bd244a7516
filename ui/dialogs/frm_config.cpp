/*
 * Edits the path settings, marks and options, and enables Save only while each path field passes
 * its check or is marked not used. One field index f ties the parts together: it selects a row of
 * kFields, the controls from box(), caption() and picker(), and a place in sp_flag. Values run
 * from the settings to the boxes in set_read_cfg2 and back in cmdSave_Click. A changed path goes
 * through path_Change to field_Chk and sp_flag_Chk, which adds up the failures and switches the
 * buttons. cmdOK_Click unloads the window first and then runs the startup steps.
 */
#include "ui/dialogs/frm_config.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/run/required_files.h"
#include "core/run/startup.h"
#include "core/settings/ini.h"
#include "ui/controls.h"
#include "ui/dialogs/grid_editor.h"
#include "ui/dialogs/read_master.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"
#include "ui/window_pos.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wavecart {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
// Settings hold CP932 bytes while Qt's texts are made from UTF-8 here, so stored values go through
// q() and literals through u().
QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }

constexpr const char* kNotUsed = "使用しない";

// The largest size the window takes, in twips.
constexpr int kMaxWidthTwips = 11295;
constexpr int kMaxHeightTwips = 8700;

// One path field: its controls' names and captions, its setting, how it passes, and its
// picker's filter.
struct FieldInfo {
    const char* box;
    const char* label;
    const char* label_caption;
    const char* picker;
    // A pointer to member lets the same code read and write each field's string as
    // settings.*setting, so no function needs a case per field.
    std::string Settings::*setting;
    bool folder;  // the picker stores the chosen file's folder (else the file itself)
    FieldRule rule;
    const char* filter;
    bool picker_clears_colour;  // the picker first sets the box's text colour back to black
    const char* change_trace;
    const char* picker_trace;
    const char* check_trace;
};

// The order here must match the arrays in the constructor, row_of included, and those in box(),
// caption() and picker(), because the same f indexes them all. A row moved in one place only would
// check one path and store another.
const FieldInfo kFields[frmConfig::kFieldCount] = {
    {"txtZlog_dat", "lblZlog_dat", "フォルダ\u3000：\u3000 CTY ．ｄａｔ 他 ﾌｧｲﾙ", "cmdZlog_dat", &Settings::zlog_dat_dir,
     true, FieldRule::kNotBlank, "CT 用 CTY.dat 他 ﾌｧｲﾙ ( *.dat )|*.dat", false, "Private sub txtZlog_dat_Change()",
     "Private sub cmdZlog_dat_Click()", "Private sub Zlog_dat_Chk()"},
    {"txtProv_mas_dat", "lblProv_mas_dat", "\u3000フォルダ\u3000：\u3000 個\u3000  \u3000別    ｄａｔ  ﾌｧｲﾙ",
     "cmdProv_mas_dat", &Settings::Prov_mas_dat_dir, true, FieldRule::kNotBlank,
     "zLog 用 各種 dat ﾌｧｲﾙ ( PACC.dat 等 )|*.dat", true, "Private sub txtprov_mas_dat_Change()",
     "Private sub cmdProv_mas_dat_Click()", "Private sub prov_mas_dat_Chk()"},
    {"txtName_mas", "lblName_mas", "フォルダ\u3000：\u3000NAME_MAS．TXT", "cmdName_mas", &Settings::name_mas_dir, true,
     FieldRule::kNotBlank, "name_mas.txt  ( name_mas.txt ; name_mas?.txt )|name_mas.txt;name_mas?.txt", false,
     "Private sub txtName_mas_Change()", "Private sub cmdName_mas_Click()", "Private sub name_mas_Chk()"},
    {"txtQth_mas", "lblQth_mas", "フォルダ\u3000：\u3000QTH_MAS．TXT", "cmdQth_mas", &Settings::qth_mas_dir, true,
     FieldRule::kNotBlank, "qth_mas.txt  ( qth_mas.txt )|qth_mas.txt", false, "Private sub txtQth_mas_Change()",
     "Private sub cmdQth_mas_Click()", "Private sub qth_mas_Chk()"},
    {"txtMng_z_full_txt", "lblMng_z_full_txt", "ファイル\u3000：\u3000ＭＮＧ__Wavecart_full ．ｔｘｔ",
     "cmdMng_z_full_txt", &Settings::mng_z_full_txt_dir, false, FieldRule::kFileFound,
     "MNG_Wavecart_full.txt )|MNG_Wavecart_full.txt", false, "Private sub txtmng_z_full_txt_Change()",
     "Private sub cmdmng_z_full_txt_Click()", "Private sub mng_z_full_txt_Chk()"},
    {"txtHamlog_hdb", "lblHamlog_hdb", "ファイル\u3000：\u3000ハムログの ＊．hｄｂ\u3000常用", "cmdHamlog_hdb",
     &Settings::hamlog_hdb_dir, false, FieldRule::kFileFoundInFolder, "Hamlog の *.hdb ﾌｧｲﾙ\u3000常用( *.hdb )|*.hdb",
     false, "Private sub txtHamlog_hdb_Change()", "Private sub cmdHamlog_hdb_Click()", "Private sub hamlog_hdb_Chk()"},
    {"txtHamlog_hdb_2", "lblHamlog_hdb_2", "ファイル\u3000：\u3000ハムログの ＊．hｄｂ\u3000印刷用", "cmdHamlog_hdb_2",
     &Settings::hamlog_hdb_2_dir, false, FieldRule::kFileFoundInFolder,
     "Hamlog の *.hdb ﾌｧｲﾙ\u3000印刷用( *.hdb )|*.hdb", false, "Private sub txtHamlog_hdb_2_Change()",
     "Private sub cmdHamlog_hdb_2_Click()", "Private sub hamlog_hdb_2_Chk()"},
    {"txtZloDir", "lblZloDir", "フォルダ\u3000： 拡張子 ＺＬＯ ファイル", "cmdGetZloDir", &Settings::zlo_dir, true,
     FieldRule::kNotBlank, "zLog のﾊﾞｲﾅﾘｰ･ﾌｧｲﾙ  ( *.zlo )|*.zlo", true, "Private sub txtZlodir_Change()",
     "Private sub cmdGetZloDir_Click()", "Private sub zlodir_Chk()"},
    {"txtAllDir", "lblAllDir", "フォルダ\u3000： 拡張子 ALL , TXT ﾌｧｲﾙ", "cmdGetAllDir", &Settings::all_dir, true,
     FieldRule::kNotBlank, "zLog のﾃｷｽﾄ･ﾌｧｲﾙ  ( *.all ; *.txt )|*.all;*.txt", true, "Private sub txtAlldir_Change()",
     "Private sub cmdGetAllDir_Click()", "Private sub alldir_Chk()"},
    {"txtLogDir", "lblLogDir", "フォルダ\u3000： RTCL の LOG ﾌｧｲﾙ", "cmdGetLogDir", &Settings::log_dir, true,
     FieldRule::kFileFoundInFolder, "RTCL の ﾃｷｽﾄ･ﾌｧｲﾙ  ( *.log )|*.log", true, "Private sub txtlogdir_Change()",
     "Private sub cmdGetLogDir_Click()", "Private sub logdir_Chk()"},
};

}  // namespace

// Creates and wires the controls but leaves the values to Form_Load. The widgets are children of
// central, which the scroll area takes over, and the inner layouts pass to the outer one, so
// nothing is deleted by hand.
frmConfig::frmConfig(Forms& forms) : Form(forms, "frmConfig") {
    setWindowTitle(u("［ 環境設定 ］"));
    auto* central = new QWidget;
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    auto make_box = [&](const char* name) {
        auto* b = new QLineEdit(central);
        b->setObjectName(name);
        b->setMinimumWidth(150);
        return b;
    };
    auto make_label = [&](const char* name, const char* caption) {
        auto* l = new QLabel(u(caption), central);
        l->setObjectName(name);
        return l;
    };
    auto make_button = [&](const char* name, const char* caption, const char* tip = nullptr) {
        auto* b = new QPushButton(u(caption), central);
        b->setObjectName(name);
        if (tip) b->setToolTip(u(tip));
        return b;
    };
    auto make_check = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(u(caption), central);
        c->setObjectName(name);
        return c;
    };

    QLineEdit** boxes[kFieldCount] = {&txtZlog_dat,       &txtProv_mas_dat, &txtName_mas,     &txtQth_mas,
                                      &txtMng_z_full_txt, &txtHamlog_hdb,   &txtHamlog_hdb_2, &txtZloDir,
                                      &txtAllDir,         &txtLogDir};
    QLabel** labels[kFieldCount] = {&lblZlog_dat,       &lblProv_mas_dat, &lblName_mas,     &lblQth_mas,
                                    &lblMng_z_full_txt, &lblHamlog_hdb,   &lblHamlog_hdb_2, &lblZloDir,
                                    &lblAllDir,         &lblLogDir};
    QPushButton** pickers[kFieldCount] = {&cmdZlog_dat,       &cmdProv_mas_dat, &cmdName_mas,     &cmdQth_mas,
                                          &cmdMng_z_full_txt, &cmdHamlog_hdb,   &cmdHamlog_hdb_2, &cmdGetZloDir,
                                          &cmdGetAllDir,      &cmdGetLogDir};
    const char* kNotUsedTip = "使用する予定が無い時は [ レ点マーク ] を付けて下さい。";
    // These boxes are made before the field loop because it calls not_used_box(f), which returns
    // the members as they stand.
    chkNo_name = make_check("chkNo_name", "無用");
    chkNo_qth = make_check("chkNo_qth", "無用");
    chkNo_rtcl = make_check("chkNo_rtcl", "無用");
    for (QCheckBox* c : {chkNo_name, chkNo_qth, chkNo_rtcl}) c->setToolTip(u(kNotUsedTip));
    // Rows in the order the user reads them: the data folders, the masters, the databases, the logs.
    const int row_of[kFieldCount] = {0, 9, 1, 2, 3, 4, 5, 6, 7, 8};
    // row_of moves only the position on screen: field 1 goes to row 9, the last one, while its
    // index stays 1. The fourth column is filled just for the three fields that can be marked not
    // used.
    for (int f = 0; f < kFieldCount; ++f) {
        const FieldInfo& field = kFields[f];
        *labels[f] = make_label(field.label, field.label_caption);
        *boxes[f] = make_box(field.box);
        *pickers[f] = make_button(field.picker, "参照");
        grid->addWidget(*labels[f], row_of[f], 0);
        grid->addWidget(*boxes[f], row_of[f], 1);
        grid->addWidget(*pickers[f], row_of[f], 2);
        if (QCheckBox* no = not_used_box(f)) grid->addWidget(no, row_of[f], 3);
    }

    Label1 = make_label("Label1", "QSL 転送先マーク N を置きかえる文字");
    Text1 = make_box("Text1");
    Text1->setMinimumWidth(40);
    Text1->setMaximumWidth(60);
    Label2 = make_label("Label2", "画面上での表示や処理中は N ですが最終出力ファイルでは指定文字に置換します。");
    Label4 = make_label("Label4", "QSL ビューロー記号が Ｘ か － の時に強制的に書き込む転送先マーク");
    Text2 = make_box("Text2");
    Text2->setMinimumWidth(40);
    Text2->setMaximumWidth(60);
    Chk_inet = make_check("Chk_inet", "ＭＮＧ検索する為の常時接続しているインターネット環境がある");
    Check1 = make_check("Check1", "DXCC_mas.txt の５５桁目を参照し処理する。");
    auto* marks = new QGridLayout;
    marks->addWidget(Label1, 0, 0);
    marks->addWidget(Text1, 0, 1);
    marks->addWidget(Label2, 1, 0, 1, 3);
    marks->addWidget(Label4, 2, 0);
    marks->addWidget(Text2, 2, 1);
    marks->addWidget(Chk_inet, 3, 0, 1, 3);
    marks->addWidget(Check1, 4, 0, 1, 3);

    lblMsg = make_label("lblMsg", "");
    lblMsg2 = make_label("lblMsg2", "");
    lblMsg1 = make_label("lblMsg1", "");
    cmdSave = make_button("cmdSave", "保 存", "現在の内容を保存します。");
    cmdOK = make_button("cmdOK", "Ｏ Ｋ", "メイン画面に戻ります。");
    cmdEnd = make_button("cmdEnd", "強制終了");
    auto* messages = new QVBoxLayout;
    messages->addWidget(lblMsg);
    messages->addWidget(lblMsg2);
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(messages, 1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdEnd);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(grid);
    layout->addLayout(marks);
    layout->addStretch(1);
    layout->addWidget(lblMsg1);
    layout->addLayout(buttons);
    // The controls scroll inside the window, so that a stored size smaller than the
    // controls need is kept as it was.
    auto* scroll = new QScrollArea(this);
    // Lets central grow with the window; when the window is smaller than central's minimum, scroll
    // bars appear instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(central);
    setCentralWidget(scroll);
    resize(740, 580);
    const double dx = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double dy = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // At 96 dpi the limit is 753 by 580 pixels, so the 740 by 580 set above just fits. At a higher
    // dpi the limit grows in step, as 1440 twips make an inch.
    setMaximumSize(static_cast<int>(kMaxWidthTwips * dx / 1440), static_cast<int>(kMaxHeightTwips * dy / 1440));

    // Handlers are attached after the controls exist, since path_Change leads to a check of every
    // box and label. Each lambda copies f, because the loop variable is gone by the time a handler
    // runs.
    for (int f = 0; f < kFieldCount; ++f) {
        on_change(box(f), [this, f] { path_Change(f); });
        on_click(static_cast<QAbstractButton*>(picker(f)), [this, f] { picker_Click(f); });
    }
    on_click(chkNo_name, [this] { chkNo_Click(kNameMas); });
    on_click(chkNo_qth, [this] { chkNo_Click(kQthMas); });
    on_click(chkNo_rtcl, [this] { chkNo_Click(kLogDir); });
    on_click(Check1, [this] { Check1_Click(); });
    on_click(Chk_inet, [this] { Chk_inet_Click(); });
    on_change(Text1, [this] { Text1_Change(); });
    on_change(Text2, [this] { Text2_Change(); });
    on_click(static_cast<QAbstractButton*>(cmdSave), [this] { cmdSave_Click(); });
    on_click(static_cast<QAbstractButton*>(cmdOK), [this] { cmdOK_Click(); });
    on_click(static_cast<QAbstractButton*>(cmdEnd), [this] { cmdEnd_Click(); });
}

QLineEdit* frmConfig::box(int f) const {
    QLineEdit* const all[kFieldCount] = {txtZlog_dat,       txtProv_mas_dat, txtName_mas,     txtQth_mas, txtMng_z_full_txt,
                                         txtHamlog_hdb,     txtHamlog_hdb_2, txtZloDir,       txtAllDir,  txtLogDir};
    return all[f];
}

QLabel* frmConfig::caption(int f) const {
    QLabel* const all[kFieldCount] = {lblZlog_dat,   lblProv_mas_dat, lblName_mas, lblQth_mas, lblMng_z_full_txt,
                                      lblHamlog_hdb, lblHamlog_hdb_2, lblZloDir,   lblAllDir,  lblLogDir};
    return all[f];
}

QPushButton* frmConfig::picker(int f) const {
    QPushButton* const all[kFieldCount] = {cmdZlog_dat,   cmdProv_mas_dat, cmdName_mas,  cmdQth_mas,   cmdMng_z_full_txt,
                                           cmdHamlog_hdb, cmdHamlog_hdb_2, cmdGetZloDir, cmdGetAllDir, cmdGetLogDir};
    return all[f];
}

// A null result means that the field cannot be marked not used. The constructor and field_Chk test
// for it; the other callers pass only the three fields listed here.
QCheckBox* frmConfig::not_used_box(int f) const {
    switch (f) {
        case kNameMas: return chkNo_name;
        case kQthMas: return chkNo_qth;
        case kLogDir: return chkNo_rtcl;
        default: return nullptr;
    }
}

// Any field other than the two masters maps to slot 2, so the result only has a meaning for fields
// with a not-used box.
int frmConfig::not_used_slot(int f) const { return f == kNameMas ? 0 : f == kQthMas ? 1 : 2; }

// ---------------------------------------------------------------- opening and closing

void frmConfig::Form_Load() {
    guarded(st(), "Private sub Form_Load()", [&] {
        AppState& s = st();
        Settings& set = s.settings;
        ini::LoadPos_frmConfig(s, *this);

        // cmdSave_Click sets the flag to "1", and from then on a blank mark is a choice to keep,
        // held as one space. With the flag empty or "0" the mark falls back to N.
        if (set.No_QSL_moji_set_flag.empty() || set.No_QSL_moji_set_flag == "0")
            set.No_QSL_moji = "N";
        else if (Trim(set.No_QSL_moji).empty())
            set.No_QSL_moji = " ";

        if (set.inet_flag.empty()) set.inet_flag = "NO";
        if (set.inet_flag == "OK") {
            set_value(Chk_inet, 1);
            set_fore_qb(Chk_inet, 9);
        } else {
            set_value(Chk_inet, 0);
            set_fore_qb(Chk_inet, 0);
        }

        // Unlike the mark above, a blank one is not kept here: it becomes N.
        if (Trim(set.buro_QSL_moji).empty()) set.buro_QSL_moji = "N";
        // An empty setting shows an unticked box and is then stored as No, the value Check1_Click
        // writes for that state.
        set_value(Check1, set.DXCC_mas_txt_55_use == "Yes" ? 1 : 0);
        if (set.DXCC_mas_txt_55_use.empty()) set.DXCC_mas_txt_55_use = "No";

        set_text(Text1, q(set.No_QSL_moji));
        set_text(Text2, q(set.buro_QSL_moji));

        // An existing file is read before the boxes are filled and is then written again.
        // Otherwise make_Wavecart_cfg_ini runs first and the boxes show the settings held in
        // memory, without a call to ini_read_cfg.
        if (gfFileExists(s.strPath / ini::kCfgFile)) {
            setWindowTitle(u("［ 環境設定 ］ Wavecart_ｃfg．ｉｎｉ を編集・作成します。"));
            set_read_cfg1();
            s.trace.line("   write_Wavecart_cfg_ini");
            write_Wavecart_cfg_ini(s);
        } else {
            setWindowTitle(u("［ 環境設定 ］ Wavecart_ｃｆｇ.ini を新規作成します。"));
            s.trace.line("frmConfig.Caption  :  " + u8(windowTitle()));
            ini::make_Wavecart_cfg_ini(s);
            set_read_cfg2();
        }
        sp_flag_Chk();
        lblMsg1->setText(u("ファイル\u3000の場合には\u3000指定ファイルを指定する。\n\n"
                           "フォルダ\u3000の場合には\u3000グループのどれか一つを指定する。"));
        // The splash is closed last, after the fields are filled and checked; the test covers the
        // case where it is not loaded.
        if (auto* splash = forms().find<read_master>()) splash->unload();
    });
}

void frmConfig::Form_Unload(int& Cancel) {
    (void)Cancel;
    guarded_untraced(st(), [&] {
        // Back to the main window, loaded first when it is not.
        Wavecart* main = forms().find<Wavecart>();
        if (main && main->is_unloading()) return;
        forms().get<Wavecart>()->show();
    });
}

void frmConfig::save_position() { ini::SavePos_frmConfig(st(), *this); }

void frmConfig::set_read_cfg1() {
    guarded(st(), "Private sub set_read_cfg1()", [&] {
        // The read must come first, as set_read_cfg2 only copies what the settings already hold.
        ini::ini_read_cfg(st());
        set_read_cfg2();
    });
}

void frmConfig::set_read_cfg2() {
    guarded(st(), "Private sub set_read_cfg2()", [&] {
        Settings& set = st().settings;
        auto fill = [&](int f) { set_text(box(f), q(set.*kFields[f].setting)); };
        auto not_used = [&](int f) {
            // The tick follows the text in the box, so fill(f) has to run before not_used(f). A
            // stored 使用しない shows as that text, ticks the box and, for a master, sets its use flag
            // to 0.
            const bool ticked = u8(box(f)->text()) == kNotUsed;
            set_value(not_used_box(f), ticked ? 1 : 0);
            return ticked;
        };
        fill(kZlogDat);
        fill(kNameMas);
        set.name_mas_use_flag = not_used(kNameMas) ? 0 : 1;
        fill(kQthMas);
        set.qth_mas_use_flag = not_used(kQthMas) ? 0 : 1;
        fill(kMngFull);
        fill(kHamlogHdb);
        fill(kHamlogHdb2);
        fill(kLogDir);
        not_used(kLogDir);
        fill(kZloDir);
        fill(kAllDir);
        fill(kProvMasDat);
        // Run at the end, when all boxes and ticks are in place: a check made while they were
        // being filled would have judged a half-loaded window.
        sp_flag_Chk();
    });
}

// ---------------------------------------------------------------- checks

void frmConfig::field_Chk(int f) {
    guarded(st(), kFields[f].check_trace, [&] {
        // The text in the box is judged, not the stored setting, so unsaved typing counts at once.
        const bool passes = field_passes(kFields[f].rule, u8(box(f)->text()));
        QCheckBox* no = not_used_box(f);
        const bool not_used = no && value(no) == 1;
        // A failing RTCL folder keeps its label's colour while the folder is marked not used.
        if (!(f == kLogDir && not_used && !passes)) set_fore_qb(caption(f), passes ? 0 : 12);
        // A field marked not used never blocks saving, even when its text fails the rule; it gives
        // 0, like one that passes.
        sp_flag[f] = passes || not_used ? 0 : 1;
    });
}

void frmConfig::all_flag_chk() {
    guarded(st(), "Private sub all_flag_chk()", [&] {
        // Overwrites every entry of sp_flag, so the sum taken in sp_flag_Chk rests on no old
        // result.
        for (int f = 0; f < kFieldCount; ++f) field_Chk(f);
    });
}

void frmConfig::sp_flag_Chk() {
    guarded(st(), "Private sub sp_flag_Chk()", [&] {
        all_flag_chk();
        // The total is a member and keeps its last value, so it is cleared before adding. Two
        // failing fields give 2, which disables both buttons; here only 0 enables them.
        sp_flag_total = 0;
        for (int flag : sp_flag) sp_flag_total += flag;
        const bool ready = sp_flag_total == 0;
        cmdOK->setEnabled(ready);
        cmdSave->setEnabled(ready);
        if (ready) {
            lblMsg->setText(u("作成可能"));
            lblMsg2->setText(u("「保存」を押して下さい。\u3000「ＯＫ」でメイン画面に戻ります。"));
        } else {
            lblMsg->setText(u("空白あり"));
            lblMsg2->setText(u("空白項目がある場合には保存出来ません！"));
        }
        set_fore_qb(lblMsg, ready ? 9 : 12);
        set_fore_qb(lblMsg2, ready ? 9 : 12);
    });
}

// ---------------------------------------------------------------- path fields

void frmConfig::path_Change(int f) {
    // Typing updates only the checks and the buttons. The settings get the text in cmdSave_Click,
    // whereas picker_Click stores its choice at once.
    guarded(st(), kFields[f].change_trace, [&] {
        field_Chk(f);
        sp_flag_Chk();
    });
}

void frmConfig::picker_Click(int f) {
    guarded(st(), kFields[f].picker_trace, [&] {
        const FieldInfo& field = kFields[f];
        // chkNo_Click gives a box marked not used colour 2 and on unticking restores only the two
        // masters, so the RTCL box gets black back here, even if no file is then chosen.
        if (field.picker_clears_colour) set_fore_qb(box(f), 0);
        OpenDialogInfo info;
        info.Filter = field.filter;
        // A zero result or an empty list leaves both the setting and the box as they were; of
        // several files only the first is used.
        if (ShowOpenDialog(st().ui, info) == 0 || info.FileNames.empty()) return;
        const std::string& chosen = info.FileNames.front();
        // A folder is kept whole, however long its name.
        const std::string value = field.folder ? picked_folder(chosen) : chosen;
        st().settings.*field.setting = path_to_cp932(std::filesystem::path(value));  // refused when CP932 cannot hold it
        set_text(box(f), qs(value));
    });
}

void frmConfig::chkNo_Click(int f) {
    const char* trace = f == kNameMas ? "Private sub chkNo_name_Click()"
                        : f == kQthMas ? "Private sub chkNo_qth_Click()"
                                       : "Private sub chkNo_rtcl_Click()";
    guarded(st(), trace, [&] {
        Settings& set = st().settings;
        // The text replaced by the marker is kept per field in this member, so that a later untick
        // can bring it back.
        std::string& saved = no_use_saved_text[not_used_slot(f)];
        QLineEdit* b = box(f);
        const bool master = f == kNameMas || f == kQthMas;
        if (value(not_used_box(f)) == 1) {
            set_fore_qb(b, 2);
            // Must precede set_text, or the marker would be saved in place of the user's path.
            saved = u8(b->text());
            set_text(b, u(kNotUsed));
            picker(f)->setEnabled(false);
            if (f == kNameMas) set.name_mas_use_flag = 0;
            if (f == kQthMas) set.qth_mas_use_flag = 0;
            // field_Chk leaves this label alone when the folder fails its rule and is marked not
            // used, so a colour 12 from before has to be cleared here.
            if (f == kLogDir) set_fore_qb(lblLogDir, 0);
        } else {
            if (master) set_fore_qb(b, 0);
            // A saved path comes back unchanged. If the saved text is itself the marker, removing
            // it leaves an empty box instead of showing 使用しない without a tick.
            set_text(b, qs(saved).remove(u(kNotUsed)));
            b->setFocus();
            picker(f)->setEnabled(true);
            if (f == kNameMas) set.name_mas_use_flag = 1;
            if (f == kQthMas) set.qth_mas_use_flag = 1;
        }
        field_Chk(f);
        sp_flag_Chk();
    });
}

// ---------------------------------------------------------------- marks and options

void frmConfig::Text1_Change() {
    // Only what first_mark_character returns goes to the setting, as CP932. The swap of an empty
    // mark for a space is left to cmdSave_Click.
    guarded_untraced(st(), [&] { st().settings.No_QSL_moji = utf8_to_cp932(first_mark_character(u8(Text1->text()))); });
}

void frmConfig::Text2_Change() {
    guarded_untraced(st(), [&] { st().settings.buro_QSL_moji = utf8_to_cp932(first_mark_character(u8(Text2->text()))); });
}

void frmConfig::Check1_Click() {
    guarded_untraced(st(), [&] { st().settings.DXCC_mas_txt_55_use = value(Check1) == 1 ? "Yes" : "No"; });
}

void frmConfig::Chk_inet_Click() {
    guarded_untraced(st(), [&] {
        // The main window follows this box: Check18 and mnuGet_MNG are enabled with the tick and
        // disabled without it. Ticking makes Check18 available but does not tick it.
        const bool on = value(Chk_inet) == 1;
        st().settings.inet_flag = on ? "OK" : "NO";
        set_fore_qb(Chk_inet, on ? 9 : 0);
        Wavecart* main = forms().get<Wavecart>();
        if (on) {
            main->Check18->setEnabled(true);
        } else {
            // Cleared as well as disabled, since the user could not untick a disabled box.
            set_value(main->Check18, 0);
            main->Check18->setEnabled(false);
            set_fore_qb(main->Check18, 0);
        }
        main->mnuGet_MNG->setEnabled(on);
    });
}

// ---------------------------------------------------------------- commands

void frmConfig::cmdSave_Click() {
    guarded(st(), "Private sub cmdSave_Click()", [&] {
        AppState& s = st();
        Settings& set = s.settings;
        // The flag is cleared with the delete, so later saves do not remove the file again unless
        // it is set anew.
        if (s.old_cfg_flag == 1) {
            gfDeleteFile(s.strPath / ini::kCfgFile);
            s.old_cfg_flag = 0;
        }
        // Every path first: one that CP932 cannot hold is refused before anything is saved.
        std::vector<std::string> paths;
        // Two loops keep the paths together: if the eighth path is refused, the first seven
        // settings have not been touched yet.
        for (int f = 0; f < kFieldCount; ++f) paths.push_back(path_to_cp932(std::filesystem::path(u8(box(f)->text()))));
        for (int f = 0; f < kFieldCount; ++f) set.*kFields[f].setting = paths[static_cast<size_t>(f)];
        set.No_QSL_moji = utf8_to_cp932(first_mark_character(u8(Text1->text())));
        // With the flag set to "1" below, Form_Load keeps this space as a blank mark.
        if (set.No_QSL_moji.empty()) set.No_QSL_moji = " ";
        // An empty mark is not replaced here; Form_Load turns a blank one into N.
        set.buro_QSL_moji = utf8_to_cp932(first_mark_character(u8(Text2->text())));
        set.No_QSL_moji_set_flag = "1";
        set.inet_flag = value(Chk_inet) == 1 ? "OK" : "NO";
        ini::ini_write_cfg(s);
        s.trace.line("    Private sub cmdSave_Click()_frmConfig");
        write_Wavecart_cfg_ini(s);
        lblMsg->setText(u("保存完了"));
        lblMsg2->setText(u("「ＯＫ」でメイン画面に戻ります。"));
        set_fore_qb(lblMsg, 9);
        set_fore_qb(lblMsg2, 9);
        cmdOK->setEnabled(true);
    });
}

void frmConfig::cmdOK_Click() {
    guarded(st(), "Private sub cmdOK_Click()", [&] {
        AppState& s = st();
        set_fore_qb(lblMsg2, 2);
        lblMsg2->setText(u("\u3000\u3000\u3000\u3000\u3000\u3000\u3000メイン画面に戻ります．．．．．．"));
        lblMsg->clear();
        // repaint draws at once. Without it the new message would wait for the event loop, which
        // is not reached before unload.
        repaint();
        // The unload saves the position and brings the main window back; the window is
        // gone afterwards, so only the run's state is used below.
        unload();
        file_Chk_use_file_2(s);
        get_need_files1(s);
        Main2_bas_2(s);
    });
}

void frmConfig::cmdEnd_Click() {
    guarded(st(), "Private sub cmdEnd_Click()", [&] {
        // A grid editor open beside the window asks about its unsaved edits first.
        if (settle_grid_edits(forms())) st().ui.end_program(0);
    });
}

}  // namespace wavecart
