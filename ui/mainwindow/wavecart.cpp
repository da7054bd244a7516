// The main window's controls, their layout and the wiring of every handler.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/fatal.h"
#include "ui/dialogs/grid_editor.h"
#include "ui/mainwindow/elided_label.h"
#include "ui/mainwindow/wavecart_display.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace wavecart {

namespace {

// The window's design measures are in twips; 15 twips make one pixel at 96 dots per inch.
int px(int twips) { return twips / 15; }

// Sets the object name and hands the same pointer back, so a control can be created, named and
// stored in a member in one expression. It works for widgets, menus, actions and timers alike.
// Ownership stays with the Qt parent given at creation; the members only point at the objects.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

// Captions in these helpers are decoded as UTF-8 because the literals hold Japanese text; building
// the QString another way could garble them. Without a caption the label starts empty, as
// lblIn_name does.
QLabel* label(QWidget* parent, const char* name, const char* caption = "") {
    auto* l = named(new QLabel(QString::fromUtf8(caption), parent), name);
    return l;
}

// A label whose text the program sets while it runs: a long text is cut with "…" rather
// than widening the window.
QLabel* live_label(QWidget* parent, const char* name) { return named(new ElidedLabel(parent), name); }

// A label without a name of its own: a fixed caption beside a control.
QLabel* note(QWidget* parent, const char* caption) { return new QLabel(QString::fromUtf8(caption), parent); }

QCheckBox* check(QWidget* parent, const char* name, const char* caption) {
    return named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

// A tip left out stays a null pointer and is never passed on, so such a button simply has no tool
// tip.
QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* tip = nullptr) {
    auto* b = named(new QPushButton(QString::fromUtf8(caption), parent), name);
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

QLineEdit* textbox(QWidget* parent, const char* name) { return named(new QLineEdit(parent), name); }

QGroupBox* frame(QWidget* parent, const char* name, const char* caption) {
    return named(new QGroupBox(QString::fromUtf8(caption), parent), name);
}

// Creates a radio button and registers it in the group under index, but does not place it: the
// caller still has to add it to a layout. The index is the key by which code such as Option3(1)
// finds the button, so it must stay the same even when the order on the screen changes.
QRadioButton* option(OptionArray& group, int index, QWidget* parent, const char* caption, const char* tip = nullptr) {
    auto* b = group.add(index, new QRadioButton(QString::fromUtf8(caption), parent));
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

// The menu creates the action and owns it, so the returned pointer is good for as long as the menu
// lives. Nothing is connected yet; connect_handlers() does that later through the member that
// keeps this pointer.
QAction* entry(QMenu* menu, const char* name, const char* caption) {
    auto* a = named(menu->addAction(QString::fromUtf8(caption)), name);
    return a;
}

// A display entry that shows a file of the input: its design caption is kept, as the caption
// it shows again while no log is open.
QAction* file_entry(QMenu* menu, const char* name, const char* caption) {
    auto* a = entry(menu, name, caption);
    // The property travels with the action, so code that replaces the text by another one can go
    // back to the design caption without a separate table.
    a->setProperty(kDesignCaption, a->text());
    return a;
}

// A submenu consists of two objects, the QMenu and the action that stands for it in its parent
// menu. Both get the same name, so a search by name has to state the type too: QMenu for the
// contents, QAction for the entry that opens them.
QMenu* submenu(QMenu* parent, const char* name, const char* caption) {
    auto* m = named(parent->addMenu(QString::fromUtf8(caption)), name);
    m->menuAction()->setObjectName(QString::fromUtf8(name));
    return m;
}

void set_tip(QWidget* w, const char* tip) { w->setToolTip(QString::fromUtf8(tip)); }

}  // namespace

// Builds the complete window, then wires it. The control members are plain pointers that get their
// value in the step that creates them, so the order counts: menus, toolbar, tabs and remarks panel
// first, then the result grid, then connect_handlers(), which reads nearly all of these pointers.
// Forms::get() calls load() only after this constructor has returned, so Form_Load finds every
// control in place.
Wavecart::Wavecart(Forms& forms)
    : Form(forms, "Wavecart"),
      Option01("Option01", this),
      Option04("Option04", this),
      Option10("Option10", this),
      Option1("Option1", this),
      Option5("Option5", this),
      Option2("Option2", this),
      Option05("Option05", this),
      Option02("Option02", this),
      Option6("Option6", this),
      Option7("Option7", this),
      Option08("Option08", this),
      Option3("Option3", this),
      Option4("Option4", this),
      Command1("Command1"),
      lblRmks1("lblRmks1"),
      lblRmks2("lblRmks2") {
    // The design's Japanese fonts stand in for the Windows ones.
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ ゴシック"), "VL Gothic");
    // Substitutions hold for the whole program, not just this window, and Qt falls back on them
    // only where the named font is not installed. They are entered before the first control is
    // made, so that each font asked for by these names can already use them.
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "VL PGothic");

    // Menu bar and toolbar belong to the window itself rather than to the central widget.
    // Form::needed_size() therefore adds their room separately, and they can be built before the
    // central area exists.
    build_menus();
    build_toolbar();

    // Everything between the toolbar and the bottom edge goes into this widget, stacked from top
    // to bottom by one vertical layout: input, tabs, remarks panel, commands, status.
    auto* central = new QWidget(this);
    auto* main = new QVBoxLayout(central);
    main->setContentsMargins(6, 4, 6, 4);
    main->setSpacing(4);

    // The chosen input.
    auto* input = new QGridLayout;
    lblIn_name = label(central, "lblIn_name");
    // The input name wraps at word breaks, so it can take several lines, while the counts beneath
    // it are live labels that stay on one line and are cut with "…".
    lblIn_name->setWordWrap(true);
    input->addWidget(note(central, "入力ﾌｧｲﾙ ："), 0, 0);
    input->addWidget(lblIn_name, 0, 1, 1, 5);
    input->addWidget(note(central, "入力件数"), 1, 0);
    Label37 = live_label(central, "Label37");
    // The least width of an ElidedLabel is little more than that of "…", whatever its text. This
    // explicit minimum keeps room for a count of several digits when the row gets tight.
    Label37->setMinimumWidth(60);
    input->addWidget(Label37, 1, 1);
    Label39 = live_label(central, "Label39");
    Label39->setMinimumWidth(60);
    input->addWidget(Label39, 1, 2);
    lblCon_No = live_label(central, "lblCon_No");
    input->addWidget(lblCon_No, 1, 3, 1, 3);
    // Column 5 alone takes the spare width. The name spans columns 1 to 5 and lblCon_No columns 3
    // to 5, so both gain from a wider window, while the two counts in columns 1 and 2 keep their
    // own width.
    input->setColumnStretch(5, 1);
    main->addLayout(input);

    auto* tabs = new QHBoxLayout;
    // Equal stretch factors share the width evenly between the two tab widgets, as far as the
    // least widths of their pages allow it.
    tabs->addWidget(build_tab1(), 1);
    tabs->addWidget(build_tab2(), 1);
    main->addLayout(tabs);

    main->addWidget(build_remarks());

    // QSL marks, display buttons and Convert.
    auto* commands = new QHBoxLayout;
    commands->addWidget(note(central, "転送先"));
    txtQSL_Q = textbox(central, "txtQSL_Q");
    txtQSL_Q->setFixedWidth(32);
    commands->addWidget(txtQSL_Q);
    commands->addWidget(note(central, "発行済"));
    txtQSL_S = textbox(central, "txtQSL_S");
    txtQSL_S->setFixedWidth(32);
    commands->addWidget(txtQSL_S);
    commands->addSpacing(12);
    cmdDisp_in = button(central, "cmdDisp_in", "入力ﾌｧｲﾙ");
    cmdDisp_con_n_new = button(central, "cmdDisp_con_n_new", "出力ﾌｧｲﾙ　１");
    cmdDisp_ham_n_new = button(central, "cmdDisp_ham_n_new", "出力ﾌｧｲﾙ　2");
    cmdDisp_Get_Mng_result = button(central, "cmdDisp_Get_Mng_result", "Get Mng result");
    for (auto* b : {cmdDisp_in, cmdDisp_con_n_new, cmdDisp_ham_n_new, cmdDisp_Get_Mng_result}) commands->addWidget(b);
    // The stretch pushes Convert and Stop to the right edge, away from the display buttons.
    commands->addStretch(1);
    cmdStart = button(central, "cmdStart", "変 換");
    cmdStart->setMinimumWidth(90);
    // Starting from a copy of the button's own font keeps its family and size and changes nothing
    // but the weight.
    QFont bold = cmdStart->font();
    bold.setBold(true);
    cmdStart->setFont(bold);
    cmdStop = button(central, "cmdStop", "Stop");
    commands->addWidget(cmdStart);
    commands->addWidget(cmdStop);
    main->addLayout(commands);

    // The status line and the progress bar.
    auto* status = new QHBoxLayout;
    lblShori = live_label(central, "lblShori");
    lblShori->setFrameShape(QFrame::StyledPanel);
    lblShori->setMinimumHeight(22);
    // The stretch factors 3 and 2 split the row: of 500 pixels the status text gets about 300 and
    // the bar about 200. As a live label, the status line does not push the bar aside when a long
    // message is set.
    status->addWidget(lblShori, 3);
    ProgressBar1 = named(new QProgressBar(central), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    // The bar shows no percentage of its own; the text belongs in lblShori beside it.
    ProgressBar1->setTextVisible(false);
    status->addWidget(ProgressBar1, 2);
    main->addLayout(status);

    // From here on the window owns the central widget, and Form::needed_size() measures its layout
    // to find the least size that shows every control. That is why texts that change at run time
    // sit in live labels: an ordinary label with a long text would raise this minimum and widen
    // the window.
    setCentralWidget(central);

    // The timer is only prepared, not started. While it runs, it calls Timer1_Timer() every 100
    // milliseconds, about ten times a second; Form_Unload() stops it.
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(100);

    // The window's design state of the option groups.
    Option2(0)->setChecked(true);
    // These defaults are set while no handler is connected, so checking them cannot run the Click
    // code. Moving them below connect_handlers() would give that up.
    Option05(0)->setChecked(true);
    Option3(0)->setChecked(true);
    Option6(0)->setChecked(true);

    build_result_grid();
    // The tables inside copy the control pointers as they are at this moment, so every control has
    // to exist by now; one created later would be entered with a pointer that is not set.
    connect_handlers();
    install_rmks_editor();

    // The user interface in the application state need not be the Qt one. With another kind the
    // cast gives null and the window simply does without the link. With QtUi the status label and
    // the bar are handed over by pointer, and Form_Unload() takes them back before they are
    // destroyed.
    if (auto* qt = dynamic_cast<QtUi*>(&st().ui)) qt->attach_status(lblShori, ProgressBar1);
}

// Fills the menu bar and keeps each entry in its member. An entry added here has no effect until
// it also gets a row in the menus table of connect_handlers(). Menus that only open, such as
// mnuDisp, need no such row.
void Wavecart::build_menus() {
    QMenuBar* bar = menuBar();
    mnuFile = named(bar->addMenu(QString::fromUtf8("ファイル")), "mnuFile");
    mnuFile->menuAction()->setObjectName("mnuFile");
    mnuOpen = entry(mnuFile, "mnuOpen", "zLog ( ＊．ALL , ＊．TXT ) ﾌｧｲﾙを選ぶ");
    mnuOpen_all_txt_set = entry(mnuFile, "mnuOpen_all_txt_set", "zLog ( ＊．ALL , ＊．TXT ) を 指定フォルダから選ぶ");
    mnuOpen_z = entry(mnuFile, "mnuOpen_z", "               ( ＊．ZLO ) ﾌｧｲﾙを選ぶ");
    mnuOpen_z_set = entry(mnuFile, "mnuOpen_z_set", "               ( ＊．ZLO ) を 指定フォルダから選ぶ");
    mnuFile->addSeparator();
    // These captions are shared by the RTCL submenus. The CSV one appears in all four; the TXT and
    // ALL ones only in the first two, since the submenus for 4.00 and 4.30 offer a single entry
    // for the conversion to zLog instead.
    const char* rtcl_csv = "RTCLのデータ ( ＊．LOG ) を指定フォルダから選ぶ （ Hamlog 用　 ＊．ｃｓｖ　への変換 ）";
    const char* rtcl_txt = "RTCLのデータ ( ＊．LOG ) を指定フォルダから選ぶ （ ZLOG の ＊．TXT 作成のみ ）";
    const char* rtcl_all = "RTCLのデータ ( ＊．LOG ) を指定フォルダから選ぶ （ ZLOG の ＊．ALL 作成のみ ）";
    mnu_rtcl_old = submenu(mnuFile, "mnu_rtcl_old", "RTCL 旧  　(　ver 3.00 より前　)");
    mnuOpen_rtcl_log_set = entry(mnu_rtcl_old, "mnuOpen_rtcl_log_set", rtcl_csv);
    mnu_rtcl_log2txt = entry(mnu_rtcl_old, "mnu_rtcl_log2txt", rtcl_txt);
    mnu_rtcl_log2all = entry(mnu_rtcl_old, "mnu_rtcl_log2all", rtcl_all);
    // Entries with the same caption are not interchangeable: each version range has its own
    // members and its own handlers, for example mnuOpen_rtcl_log_set_Click for the old logs and
    // mnuOpen_rtcl_log_set_new_Click for these. The submenu the user opens is what selects the
    // version.
    mnu_rtcl_new = submenu(mnuFile, "mnu_rtcl_new", "RTCL 新  　(　ver 3.00 以降　)");
    mnuOpen_rtcl_log_set_new = entry(mnu_rtcl_new, "mnuOpen_rtcl_log_set_new", rtcl_csv);
    mnu_rtcl_log2txt_new = entry(mnu_rtcl_new, "mnu_rtcl_log2txt_new", rtcl_txt);
    mnu_rtcl_log2all_new = entry(mnu_rtcl_new, "mnu_rtcl_log2all_new", rtcl_all);
    mnu_rtcl_new4 = submenu(mnuFile, "mnu_rtcl_new4", "RTCL 新  　(　ver 4.00 以降　)");
    mnuOpen_rtcl_log_set_new4 = entry(mnu_rtcl_new4, "mnuOpen_rtcl_log_set_new4", rtcl_csv);
    // The underscore at the end tells this entry from the submenu mnu_rtcl_new4 that holds it. Its
    // handler is mnu_rtcl_new4_Click, which reads as if it belonged to the submenu; the 4.30 pair
    // below is named the same way.
    mnu_rtcl_new4_ = entry(mnu_rtcl_new4, "mnu_rtcl_new4_", "RTCL 新  　(　ver 4.00 以降　)    zLog への変換");
    mnu_rtcl_new430 = submenu(mnuFile, "mnu_rtcl_new430", "RTCL 新  　(　ver 4.30 以降　)");
    mnuOpen_rtcl_log_set_new430 = entry(mnu_rtcl_new430, "mnuOpen_rtcl_log_set_new430", rtcl_csv);
    mnu_rtcl_new430_ = entry(mnu_rtcl_new430, "mnu_rtcl_new430_", "RTCL 新  　(　ver 4.30 以降　)    zLog への変換");
    mnuFile->addSeparator();
    mnuOpen_Cabrillo = entry(mnuFile, "mnuOpen_Cabrillo", "Cabrillo  ( ＊．ｌｏｇ　，　＊．ｃｂｒ　，＊．ｔｘｔ ) ﾌｧｲﾙを選ぶ");
    mnuOpen_ADIF = entry(mnuFile, "mnuOpen_ADIF", "ADIF     ( ＊．ａｄｉ ) ﾌｧｲﾙを選ぶ");
    // Unlike its neighbours this is a submenu, so it has no handler of its own. The two entries
    // inside are connected, to mnuOpen_MDB_dxlog_Click and mnuOpen_MDB_CurrentContest_Click.
    mnuOpen_MDB = submenu(mnuFile, "mnuOpen_MDB", "Vesker Logger ( ＊．mdb )ﾌｧｲﾙ を選ぶ");
    mnuMDB_dxlog = entry(mnuOpen_MDB, "mnuMDB_dxlog", "すべてのデータ ： DXLOG");
    mnuMDB_CurrentContest = entry(mnuOpen_MDB, "mnuMDB_CurrentContest", "CurrentContest");
    mnuOpen_Ctestwin = entry(mnuFile, "mnuOpen_Ctestwin", "Ctestwin ( ＊．lg8 )ﾌｧｲﾙ を選ぶ");
    mnuFile->addSeparator();
    mnuMake_z2a = entry(mnuFile, "mnuMake_z2a", "＊．.zLo  => ＊．all 作成 ");
    mnuDisp_z2a = entry(mnuFile, "mnuDisp_z2a", "＊．.zLo  => ＊．all 表示");
    mnuMake_a2t = entry(mnuFile, "mnuMake_a2t", "変換時に zLog の ＊．.all  から ＊．txt を作成する。");
    // Qt flips the mark of a checkable action before it reports the click, so code that then asks
    // isChecked() sees the new state, not the one before the click.
    mnuMake_a2t->setCheckable(true);
    mnuMake_t2a = entry(mnuFile, "mnuMake_t2a", "変換時に zLog の ＊．.txt  から ＊．all を作成する。");
    mnuMake_t2a->setCheckable(true);
    mnuQSOBank = entry(mnuFile, "mnuQSOBank", "QSOBank");
    mnuFile->addSeparator();
    makeIni = entry(mnuFile, "makeIni", "ini 作成");

    mnuDisp = named(bar->addMenu(QString::fromUtf8("表示")), "mnuDisp");
    mnuDisp->menuAction()->setObjectName("mnuDisp");
    mnuDisp->setToolTipsVisible(true);  // an entry that names a file shows its folder in its tip
    mnuDisp_in = entry(mnuDisp, "mnuDisp_in", "入力ﾌｧｲﾙ");
    // From here to mnuDisp_log2a the entries remember their design caption, so their text may be
    // replaced and restored. The input entry above and the settings entries below are made by
    // entry() and have no stored caption to return to.
    mnuDisp_con_n_new = file_entry(mnuDisp, "mnuDisp_con_n_new", "hamlog_c ．csv");
    mnuDisp_ham_n_new = file_entry(mnuDisp, "mnuDisp_ham_n_new", "hamlog_h ．csv");
    mnuDisp_Get_Mng_result = file_entry(mnuDisp, "mnuDisp_Get_Mng_result", "Get_Mng_result");
    mnuDisp_dup = file_entry(mnuDisp, "mnuDisp_dup", "          * ．dup");
    mnuDisp_l2t = file_entry(mnuDisp, "mnuDisp_l2t", "      *_l2z ．txt");
    mnuDisp_l2a = file_entry(mnuDisp, "mnuDisp_l2a", "      *_l2z ．all");
    mnuDisp_zt2a = file_entry(mnuDisp, "mnuDisp_zt2a", "    *_zt2a ．all");
    mnuDisp_za2t = file_entry(mnuDisp, "mnuDisp_za2t", "    *_za2t ．txt");
    mnuDisp_log2a = file_entry(mnuDisp, "mnuDisp_log2a", "    *_log2a ．all");
    mnuDisp->addSeparator();
    mnuDisp_Wavecart_ini = entry(mnuDisp, "mnuDisp_Wavecart_ini", "Wavecart ．ini");
    mnuDisp_Wavecart_new_ini = entry(mnuDisp, "mnuDisp_Wavecart_new_ini", "Wavecart_new ．ini");
    mnuDisp_Wavecart_Rireki_cfg = entry(mnuDisp, "mnuDisp_Wavecart_Rireki_cfg", "Wavecart_Rireki ．cfg");
    mnuDisp_Wavecart_rmk1 = entry(mnuDisp, "mnuDisp_Wavecart_rmk1", "Wavecart ．rmk1");
    mnuDisp_Wavecart_rmk2 = entry(mnuDisp, "mnuDisp_Wavecart_rmk2", "Wavecart ．rmk2");
    mnuDisp->addSeparator();
    mnuDisp_QSOBank = entry(mnuDisp, "mnuDisp_QSOBank", "QSOBank");

    // These actions sit directly on the menu bar, so one click runs the handler at once instead of
    // opening a menu. They are connected through the same table as the entries inside the menus.
    auto top = [&](const char* name, const char* caption) {
        auto* a = named(bar->addAction(QString::fromUtf8(caption)), name);
        return a;
    };
    mnuConfig = top("mnuConfig", "環境設定");
    mnuEdit_Rmks = top("mnuEdit_Rmks", "Rmks 履歴");
    mnuMode = top("mnuMode", "Mode 変換");
    mnuGet_MNG = top("mnuGet_MNG", "MNG 取得");
    mnuGet_Entity = top("mnuGet_Entity", "get_Entity");
    mnuardx_sep = top("mnuardx_sep", "ardx_sep");
    mnuDownload = top("mnuDownload", "Download");

    mnuDispHelp = named(bar->addMenu("Help"), "mnuDispHelp");
    mnuDispHelp->menuAction()->setObjectName("mnuDispHelp");
    mnuWavecart_hlp = entry(mnuDispHelp, "mnuWavecart_hlp", "Wavecart.hlp");
    // Hidden, but connected like any other entry, so making it visible is all it takes to offer
    // it.
    mnuWavecart_hlp->setVisible(false);
    mnuHomepage = entry(mnuDispHelp, "mnuHomepage", "Homepage");
    mnuDisp_Pelk = entry(mnuDispHelp, "mnuDisp_Pelk", "ReadMe");
}

// Makes one action per table row and files it under its key. There is no handler per button: a
// single connection in connect_handlers() covers the whole toolbar and passes the key on to
// Toolbar1_ButtonClick(), so a new row here also needs its key to be known there.
void Wavecart::build_toolbar() {
    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    // The caption is what the user reads, the key is what the code goes by, and the two often
    // differ: the button "in file" has the key "入力ﾌｧｲﾙ". A caption can be changed freely, a key
    // only together with the code that looks it up.
    struct Button {
        const char* caption;
        const char* key;
        const char* tip;
    };
    static const Button buttons[] = {
        {"開 t , a", "開く", "zLog の　拡張子 ALL or TXT 入力ﾌｧｲﾙを指定します。"},
        {"開 zlo", "開 z", "zLog の　拡張子 ZLO 入力ﾌｧｲﾙを指定します。"},
        {"ini 作成", "ini 作成", "現在の設定状況をWavecart_new．iniに保存します"},
        {"変換", "変換", "ﾌﾟﾛｸﾞﾗﾑの実行を開始します"},
        {"in file", "入力ﾌｧｲﾙ", "入力ﾌｧｲﾙの表示"},
        {"z2a作成", "z2a作成", "zLo ﾊﾞｲﾅﾘｰ･ﾌｧｲﾙをALL形式に変換する。"},
        {"z2a表示", "z2a表示", "z2aで作成したALL形式ﾌｧｲﾙを表示する。"},
        {"cont_n", "contest_n", "contest_nの表示"},
        {"hamlog_n", "hamlog_n", "hamlog_nの表示"},
        {"*.dup", "＊．ｄｕｐ", "*.dupの表示"},
        {"終了", "終了", "ﾌﾟﾛｸﾞﾗﾑを終了します"},
    };
    for (const auto& b : buttons) {
        const QString key = QString::fromUtf8(b.key);
        QAction* a = Toolbar1->addAction(QString::fromUtf8(b.caption));
        // The name looks like that of an indexed control; the fourth button, for instance, becomes
        // "Toolbar1(変換)".
        a->setObjectName("Toolbar1(" + key + ")");
        a->setToolTip(QString::fromUtf8(b.tip));
        a->setData(key);
        // Keys have to be unique. A repeated one would replace the earlier entry in this map while
        // both buttons stayed on the toolbar, and the first could no longer be reached by its key.
        toolbar_buttons_[key] = a;
    }
}

// Finds a button by its key, never by its caption. The comparison is exact, down to full-width and
// half-width characters: "＊．ｄｕｐ" finds its button, while "*.dup", the caption of the same button,
// does not. An unknown key is a mistake in the calling code, so it throws AppFault instead of
// returning null, and callers can use the result without a check.
QAction* Wavecart::Toolbar1_Buttons(const QString& key) const {
    auto it = toolbar_buttons_.find(key);
    if (it == toolbar_buttons_.end())
        throw AppFault(kErrInvalidCall, "no toolbar button with the key " + key.toStdString());
    return it->second;
}

// Builds the left tab widget and returns it for the constructor to place. Each page is created
// without a parent and belongs to nobody until addTab() at the end of its block takes it over.
// Controls are made with their page or frame as parent, and the layouts then only arrange them.
QWidget* Wavecart::build_tab1() {
    SSTab1 = named(new QTabWidget(this), "SSTab1");

    // Page 0: No QSL.
    auto* p0 = new QWidget;
    auto* g0 = new QVBoxLayout(p0);
    g0->setSpacing(3);
    Check7 = check(p0, "Check7", "起動時に最上部表示する。");
    g0->addWidget(Check7);
    Frame01 = frame(p0, "Frame01", " 該当する局には No QSL                        参照する入力ファイル ");
    {
        auto* l = new QHBoxLayout(Frame01);
        // Option04 gets a frame of its own because Qt, by default, lets radio buttons under one
        // parent exclude each other. Placed straight into Frame01, these four would be siblings of
        // Option01(0), and choosing one could clear the other.
        Frame09 = frame(Frame01, "Frame09", "");
        auto* l9 = new QVBoxLayout(Frame09);
        option(Option04, 0, Frame09, "この機能は無視する");
        option(Option04, 1, Frame09, "Q S O   済みの局", "すでにＱＳＯ済みの局。");
        option(Option04, 2, Frame09, "QSL発行済みの局", "すでにＱＳＬカード発行済みの局。");
        option(Option04, 3, Frame09, "QSL受領済みの局", "すでにＱＳＬカード受領済みの局。");
        // option() only created and registered the buttons; this loop puts them on the screen. The
        // same pattern returns for the other groups that are shown in index order.
        for (const auto& [i, b] : Option04) l9->addWidget(b);
        l->addWidget(Frame09);
        auto* right = new QVBoxLayout;
        auto* hdb = new QHBoxLayout;
        option(Option01, 0, Frame01, "新 Hamlog.hdb");
        hdb->addWidget(Option01(0));
        // The start-up callback mark_hdb_missing writes "なし" into this label, so it must exist
        // even when there is no file to report on.
        lblH_r = live_label(Frame01, "lblH_r");
        hdb->addWidget(lblH_r);
        hdb->addStretch(1);
        right->addLayout(hdb);
        Check04 = check(Frame01, "Check04", "同バンド");
        Check05 = check(Frame01, "Check05", "同モード");
        auto* bm = new QHBoxLayout;
        bm->addWidget(Check04);
        bm->addWidget(Check05);
        bm->addStretch(1);
        right->addLayout(bm);
        Label27 = label(Frame01, "Label27", "同一コールのデータは全て");
        right->addWidget(Label27);
        Check3 = check(Frame01, "Check3", " N --> J");
        Check4 = check(Frame01, "Check4", " J --> N");
        auto* nj = new QHBoxLayout;
        nj->addWidget(Check3);
        nj->addWidget(Check4);
        nj->addStretch(1);
        right->addLayout(nj);
        right->addStretch(1);
        l->addLayout(right, 1);
    }
    g0->addWidget(Frame01);
    auto* cty = new QHBoxLayout;
    // These three controls work as one setting: the check box turns the rule on, the text box
    // names the entities it applies to, and the button checks whether those names are valid.
    Check09 = check(p0, "Check09", "指定ctyはNo QSL");
    set_tip(Check09, "右の記入欄のエンティテーへのＱＳＬ転送先マークはＮとする。");
    txtNo_qsl_cty = textbox(p0, "txtNo_qsl_cty");
    set_tip(txtNo_qsl_cty, "No QSL としたいエンティテー名を入力する。");
    cmdNG = button(p0, "cmdNG", "cty  有効・無効の確認", "No QSL としたいエンティテー名が正しいか確認する。");
    cty->addWidget(Check09);
    cty->addWidget(txtNo_qsl_cty, 1);
    cty->addWidget(cmdNG);
    g0->addLayout(cty);
    Label3 = live_label(p0, "Label3");
    g0->addWidget(Label3);
    auto* more = new QGridLayout;
    Check9 = check(p0, "Check9", "QSL MNG がいても　Ｎ");
    Check10 = check(p0, "Check10", "No QSL とする ");
    set_tip(Check10, "JA のクラブ局");
    Check14 = check(p0, "Check14", "フル ・ コールで処理");
    Check2 = check(p0, "Check2", "/ の左右の文字の桁数の少ない方");
    Check19 = check(p0, "Check19", "変換の度に参照ファイルから再読み込みをする");
    more->addWidget(Check9, 0, 0);
    more->addWidget(Check10, 0, 1);
    more->addWidget(Check14, 1, 0);
    more->addWidget(Check2, 1, 1);
    // The longest caption of this group spans both columns, so that it does not widen the first
    // one and push the right-hand boxes away.
    more->addWidget(Check19, 2, 0, 1, 2);
    g0->addLayout(more);
    auto* cmds0 = new QHBoxLayout;
    cmdDate = button(p0, "cmdDate", "参照抽出期間");
    cmdCheck_bak_qso_mas = button(p0, "cmdCheck_bak_qso_mas", "bak_qso.mas確認",
                                  "bak_qso.mas＊　ファイルのサイズ、件数の確認が出来ます。");
    cmds0->addWidget(cmdDate);
    cmds0->addWidget(cmdCheck_bak_qso_mas);
    cmds0->addStretch(1);
    g0->addLayout(cmds0);
    g0->addStretch(1);
    SSTab1->addTab(p0, "No QSL");

    // Page 1: MNG検索.
    auto* p1 = new QWidget;
    auto* g1 = new QVBoxLayout(p1);
    g1->setSpacing(3);
    Check8 = check(p1, "Check8", "起動時に最上部表示する");
    g1->addWidget(Check8);
    Frame1 = frame(p1, "Frame1", " Web にての ＭＮＧ 検索 ");
    {
        auto* l = new QGridLayout(Frame1);
        l->setVerticalSpacing(2);
        Check18 = check(Frame1, "Check18", "Web よりMng 取得をする");
        l->addWidget(Check18, 0, 0, 1, 2);
        Label13 = label(Frame1, "Label13", "検索間隔 ( sec )");
        Combo1 = named(new QComboBox(Frame1), "Combo1");
        // The interval can be typed as well as picked from the list, which is why
        // connect_handlers() gives this box both a Change and a Click handler. The list starts
        // without values; none are added while the window is built.
        Combo1->setEditable(true);
        Combo1->setMinimumWidth(56);
        auto* interval = new QHBoxLayout;
        interval->addWidget(Label13);
        interval->addWidget(Combo1);
        interval->addStretch(1);
        l->addLayout(interval, 0, 2, 1, 2);
        Label26 = label(Frame1, "Label26", "Web サーチして下記条件");
        l->addWidget(Label26, 1, 0, 1, 4);
        option(Option10, 0, Frame1, "Web 検索のみ使用する");
        option(Option10, 1, Frame1, "MNGファイルを優先し、WEB検索で補完する");
        option(Option10, 2, Frame1, "WEB検索を優先し、MNGファイルで補完する");
        // The row follows from the index: option 0 lands in row 2, option 1 in row 3 and option 2
        // in row 4. Row 5 is taken by Label29, so a fourth option would need the rows below to
        // move down.
        for (const auto& [i, b] : Option10) l->addWidget(b, 2 + i, 0, 1, 4);
        Label29 = live_label(Frame1, "Label29");
        l->addWidget(Label29, 5, 0, 1, 4);
        Check22 = check(Frame1, "Check22", "N でも検索");
        Check23 = check(Frame1, "Check23", "N でも転記");
        l->addWidget(Check22, 6, 0, 1, 2);
        l->addWidget(Check23, 6, 2, 1, 2);
        Text2 = textbox(Frame1, "Text2");
        Text1 = textbox(Frame1, "Text1");
        // Read-only stops typing, not setText() from the program, so the box can serve to show a
        // text while Text2 beside it takes the input. Its Change handler is connected like those
        // of the other boxes.
        Text1->setReadOnly(true);
        l->addWidget(note(Frame1, "Call"), 7, 0);
        l->addWidget(Text2, 7, 1);
        l->addWidget(Text1, 7, 2);
        cmdSubmit = button(Frame1, "cmdSubmit", "Submit");
        l->addWidget(cmdSubmit, 7, 3);
        Label41 = label(Frame1, "Label41", "Searching for : ");
        Label42 = label(Frame1, "Label42", "MNG : ");
        Label43 = label(Frame1, "Label43", "Date : ");
        Label44 = label(Frame1, "Label44", "Source : ");
        // The value labels are not numbered in the order of their captions. The pairs are Label41
        // with Label33, Label42 with Label34, Label43 with Label31 and Label44 with Label32, as
        // the placing below shows.
        Label33 = live_label(Frame1, "Label33");
        Label34 = live_label(Frame1, "Label34");
        Label31 = live_label(Frame1, "Label31");
        Label32 = live_label(Frame1, "Label32");
        l->addWidget(Label41, 8, 0);
        l->addWidget(Label33, 8, 1);
        l->addWidget(Label42, 8, 2);
        l->addWidget(Label34, 8, 3);
        l->addWidget(Label43, 9, 0);
        l->addWidget(Label31, 9, 1);
        l->addWidget(Label44, 9, 2);
        l->addWidget(Label32, 9, 3);
        Label28 = live_label(Frame1, "Label28");
        Label30 = live_label(Frame1, "Label30");
        Label45 = live_label(Frame1, "Label45");
        // Wrapping also switches off the cutting with "…", since ElidedLabel::paintEvent() leaves
        // wrapped text to QLabel.
        Label45->setWordWrap(true);  // a failed look-up's reason is read whole, on a second line
        Label35 = live_label(Frame1, "Label35");
        l->addWidget(Label28, 10, 0, 1, 2);
        l->addWidget(Label30, 10, 2, 1, 2);
        l->addWidget(Label45, 11, 0, 1, 2);
        l->addWidget(Label35, 11, 2, 1, 2);
        // Columns 1 and 3, which hold the values, take the spare width; the captions in columns 0
        // and 2 stay as narrow as their text.
        l->setColumnStretch(1, 1);
        l->setColumnStretch(3, 1);
    }
    g1->addWidget(Frame1);
    option(Option1, 0, p1, "MNG_Wavecart_full ．txt");
    g1->addWidget(Option1(0));
    g1->addStretch(1);
    SSTab1->addTab(p1, QString::fromUtf8("MNG検索"));

    // Page 2: 結 果.
    auto* p2 = new QWidget;
    auto* g2 = new QVBoxLayout(p2);
    Check11 = check(p2, "Check11", "起動時に最上部表示する。");
    g2->addWidget(Check11);
    // The size of 7 rows by 3 columns is repeated as plain numbers in the loops and the fixed size
    // of build_result_grid(), so a change here has to be made there too.
    MSFlexGrid1 = named(new QTableWidget(7, 3, p2), "MSFlexGrid1");
    g2->addWidget(MSFlexGrid1);
    auto* r = new QHBoxLayout;
    Check21 = check(p2, "Check21", "変換結果保存");
    cmdDisp_Henkan_Result = button(p2, "cmdDisp_Henkan_Result", "変換結果ファイル");
    r->addWidget(Check21);
    r->addStretch(1);
    r->addWidget(cmdDisp_Henkan_Result);
    g2->addLayout(r);
    g2->addStretch(1);
    SSTab1->addTab(p2, QString::fromUtf8("結 果"));
    return SSTab1;
}

// Builds the right tab widget in the same way as build_tab1(). Each page begins with one Option5
// button whose index equals the page number, 0 to 3, by which the user picks the page shown on top
// at start-up. Moving or inserting a page therefore means renumbering these too. The four buttons
// have different parents, so Qt's default exclusion among siblings does not reach across the
// pages.
QWidget* Wavecart::build_tab2() {
    SSTab2 = named(new QTabWidget(this), "SSTab2");

    // Page 0: 入力ﾌｧｲﾙ.
    auto* p0 = new QWidget;
    auto* g0 = new QVBoxLayout(p0);
    g0->setSpacing(3);
    option(Option5, 0, p0, "起動時Top");
    g0->addWidget(Option5(0));
    auto* time = new QHBoxLayout;
    Frame08 = frame(p0, "Frame08", " 入力時刻 ");
    set_tip(Frame08, "元ﾃﾞｰﾀ zLog の時刻の種別です。");
    {
        auto* l = new QVBoxLayout(Frame08);
        option(Option2, 0, Frame08, "UTC");
        option(Option2, 1, Frame08, "J ST");
        for (const auto& [i, b] : Option2) l->addWidget(b);
        l->addStretch(1);
    }
    time->addWidget(Frame08);
    // Option2 states which time the input is in, Option05 what to turn it into. The constructor
    // checks index 0 of both, so the window starts with UTC input and no conversion.
    Frame2 = frame(p0, "Frame2", " UTC <--> JST の変換 ");
    {
        auto* l = new QVBoxLayout(Frame2);
        option(Option05, 0, Frame2, "無変換");
        option(Option05, 1, Frame2, "全てJ ST");
        option(Option05, 2, Frame2, "全てUTC");
        option(Option05, 3, Frame2, "JA 局は J ST");
        for (const auto& [i, b] : Option05) l->addWidget(b);
    }
    time->addWidget(Frame2, 1);
    // The two time frames share one row; stretch 1 on Frame2 alone gives it the spare width.
    g0->addLayout(time);
    Frame12 = frame(p0, "Frame12", " ｺﾝﾃｽﾄ 開催 ");
    {
        auto* l = new QHBoxLayout(Frame12);
        txtYYYY = textbox(Frame12, "txtYYYY");
        txtYYYY->setFixedWidth(60);
        cmdNow = button(Frame12, "cmdNow", "Now", "クリックすると今年の西暦がセットされます");
        l->addWidget(txtYYYY);
        l->addWidget(note(Frame12, "年"));
        l->addWidget(cmdNow);
        l->addStretch(1);
    }
    g0->addWidget(Frame12);
    Check17 = check(p0, "Check17", "Freq 取得");
    Check16 = check(p0, "Check16", "Ｂａｎｄ　 ： １．９ は １．８　に置換する。");
    g0->addWidget(Check17);
    g0->addWidget(Check16);
    g0->addStretch(1);
    SSTab2->addTab(p0, QString::fromUtf8("入力ﾌｧｲﾙ"));

    // Page 1: Sort/Zone.
    auto* p1 = new QWidget;
    auto* g1 = new QVBoxLayout(p1);
    g1->setSpacing(3);
    option(Option5, 1, p1, "起動時に最上部表示する");
    g1->addWidget(Option5(1));
    Frame04 = frame(p1, "Frame04", " 出力ﾌｧｲﾙ　１ の Ｓｏｒｔ 順の指定 ");
    set_tip(Frame04, "出力ファイルのソートキーの優先順を指定する。");
    {
        auto* l = new QVBoxLayout(Frame04);
        l->setSpacing(1);
        option(Option02, 0, Frame04, "Call > Band > Mode > Date > Time");
        option(Option02, 1, Frame04, "Call > Date > Time > Band > Mode");
        option(Option02, 2, Frame04, "Mng  > Call > Band > Mode > Date > Time");
        option(Option02, 3, Frame04, "Mng  > Call > Date > Time > Band > Mode");
        // This order is offered only in combination with Option08(1), "分けない", on the memo page, as
        // the tip tells the user. Building the controls does not link the two groups, so the
        // condition has to be kept in mind when either is changed.
        option(Option02, 4, Frame04, "zLog の入力順のままで変更しない",
               "「memo単複」の中の「単数回 QSO ／ 複数回 QSO に 」「分けない」にレ点がある時のみ有効。");
        for (const auto& [i, b] : Option02) l->addWidget(b);
    }
    g1->addWidget(Frame04);
    Frame16 = frame(p1, "Frame16", "  指定位置の数字は Ｚｏｎｅ と  ：  Zone 前置文字列");
    set_tip(Frame16, "Rmks1 または Rmks2 に Zone を転記する場合の前置文字列の指定です。");
    {
        auto* l = new QGridLayout(Frame16);
        l->setVerticalSpacing(2);
        // The inner frame separates Option7, which picks the left or right two digits, from
        // Option6, which picks the text put before them. Under one parent, Qt's default would let
        // a choice in one group clear the choice in the other. It fills rows 0 to 2 beside the
        // prefix controls.
        Frame11 = frame(Frame16, "Frame11", "");
        auto* l11 = new QVBoxLayout(Frame11);
        Check6 = check(Frame11, "Check6", "する");
        l11->addWidget(Check6);
        option(Option7, 0, Frame11, "ｒｃｖｄ の 左側の２ 桁 ");
        option(Option7, 1, Frame11, "ｒｃｖｄ の 右側の２ 桁 ");
        for (const auto& [i, b] : Option7) l11->addWidget(b);
        l->addWidget(Frame11, 0, 0, 3, 1);
        option(Option6, 0, Frame16, "Z");
        option(Option6, 1, Frame16, "CQ = ");
        option(Option6, 2, Frame16, "ITU = ");
        option(Option6, 3, Frame16, "任意", "任意の文字列を指定・転記出来ます。");
        auto* opts = new QHBoxLayout;
        for (const auto& [i, b] : Option6) opts->addWidget(b);
        l->addLayout(opts, 0, 1, 1, 3);
        txtZone_moji = textbox(Frame16, "txtZone_moji");
        l->addWidget(txtZone_moji, 1, 1, 1, 3);
        cmdDisp = button(Frame16, "cmdDisp", "確認");
        cmdDel = button(Frame16, "cmdDel", "消去");
        cmdZone_moji_save = button(Frame16, "cmdZone_moji_save", "保存");
        l->addWidget(cmdDisp, 2, 1);
        l->addWidget(cmdDel, 2, 2);
        l->addWidget(cmdZone_moji_save, 2, 3);
        // The free prefix box and its buttons keep their place while hidden, so choosing
        // "任意" lays nothing wider than the window already is.
        for (QWidget* c : {static_cast<QWidget*>(txtZone_moji), static_cast<QWidget*>(cmdDisp),
                           static_cast<QWidget*>(cmdDel)}) {
            // sizePolicy() returns a copy, so the changed policy has to be set again to take
            // effect. Changing the copy also leaves the widget's other size settings as they were.
            QSizePolicy p = c->sizePolicy();
            p.setRetainSizeWhenHidden(true);
            c->setSizePolicy(p);
        }
        Label9 = label(Frame16, "Label9", "実際の前置文字列　： ");
        // Runs over three columns so that a long prefix has the full width beside its caption
        // before it is cut.
        Label10 = live_label(Frame16, "Label10");
        l->addWidget(Label9, 3, 0);
        l->addWidget(Label10, 3, 1, 1, 3);
    }
    g1->addWidget(Frame16);
    Check12 = check(p1, "Check12", "取得した Zone は空白にしない");
    g1->addWidget(Check12);
    g1->addStretch(1);
    SSTab2->addTab(p1, "Sort/Zone");

    // Page 2: memo単複.
    auto* p2 = new QWidget;
    auto* g2 = new QVBoxLayout(p2);
    g2->setSpacing(3);
    option(Option5, 2, p2, "起動時 Top");
    g2->addWidget(Option5(2));
    Frame21 = frame(p2, "Frame21", "");
    {
        auto* l = new QHBoxLayout(Frame21);
        Label4 = label(Frame21, "Label4", "単数回 QSO ／ 複数回 QSO に ");
        // Index 0 means split and index 1 means leave as is. The unsorted output order,
        // Option02(4) on the Sort/Zone page, counts on index 1.
        option(Option08, 0, Frame21, "分ける", "単数回のデータ、複数回のデータの順に分けて出力する。");
        option(Option08, 1, Frame21, "分けない", "特別な処理をしないでそのままとする。");
        l->addWidget(Label4);
        for (const auto& [i, b] : Option08) l->addWidget(b);
        l->addStretch(1);
    }
    g2->addWidget(Frame21);
    Check02 = check(p2, "Check02", "指定 O P 名 のみの ﾃﾞｰﾀ を読み込む");
    set_tip(Check02, "memo 欄 の中から　指定した Op が運用したデータ行のみ読み込み、変換処理します。");
    txtOp_name = textbox(p2, "txtOp_name");
    auto* op = new QHBoxLayout;
    op->addWidget(Check02);
    op->addWidget(txtOp_name, 1);
    g2->addLayout(op);
    auto* memo = new QHBoxLayout;
    Check20 = check(p2, "Check20", "メモ欄 転記");
    memo->addWidget(Check20);
    // The fixed gap sets apart two unrelated settings that share this row: copying the memo field
    // on the left, writing the duplicate list on the right.
    memo->addSpacing(16);
    memo->addWidget(note(p2, "重複チェックリスト ( ＊．dup )"));
    Check06 = check(p2, "Check06", "作成する");
    memo->addWidget(Check06);
    memo->addStretch(1);
    g2->addLayout(memo);
    Frame10 = frame(p2, "Frame10", "name_mas．txt");
    {
        auto* l = new QHBoxLayout(Frame10);
        Check15 = check(Frame10, "Check15", "QRA 取得");
        cmdCount = button(Frame10, "cmdCount", "件数 確認", "name_mas ．txt の件数を数えます");
        l->addWidget(Check15);
        l->addStretch(1);
        l->addWidget(cmdCount);
    }
    g2->addWidget(Frame10);
    Frame15 = frame(p2, "Frame15", " ＱＴＨ_ＭＡＳ．ｔｘｔ よりの取得 ");
    {
        auto* l = new QGridLayout(Frame15);
        l->setVerticalSpacing(2);
        // Check29 turns the QTH master on as a whole, and the four boxes after it choose which
        // fields are taken from it. As the note below says, a portable station gets no Code, QTH
        // or G・L, so of the four only Name is left for it.
        Check29 = check(Frame15, "Check29", "使用する");
        Check25 = check(Frame15, "Check25", "Code");
        Check26 = check(Frame15, "Check26", "G ・L");
        Check27 = check(Frame15, "Check27", "Name");
        Check28 = check(Frame15, "Check28", "QTH");
        l->addWidget(Check29, 0, 0);
        l->addWidget(Check25, 0, 1);
        l->addWidget(Check26, 0, 2);
        l->addWidget(Check27, 0, 3);
        l->addWidget(Check28, 0, 4);
        l->addWidget(note(Frame15, "但し、移動局なら Code , QTH , G・L は取得しない"), 1, 0, 1, 5);
    }
    g2->addWidget(Frame15);
    g2->addStretch(1);
    SSTab2->addTab(p2, QString::fromUtf8("memo単複"));

    // Page 3: Province.
    auto* p3 = new QWidget;
    auto* g3 = new QVBoxLayout(p3);
    g3->setSpacing(3);
    option(Option5, 3, p3, "起動時に最上部表示する");
    g3->addWidget(Option5(3));
    Check5 = check(p3, "Check5", "RCVD より Provinces の取得をする。");
    Check13 = check(p3, "Check13", "Rcvd の数字は有効");
    auto* c5 = new QHBoxLayout;
    c5->addWidget(Check5);
    c5->addWidget(Check13);
    c5->addStretch(1);
    g3->addLayout(c5);
    auto* frames = new QHBoxLayout;
    Frame13 = frame(p3, "Frame13", " 転記場所 ");
    {
        auto* l = new QVBoxLayout(Frame13);
        option(Option3, 0, Frame13, "Ｒｍｋｓ１");
        option(Option3, 1, Frame13, "Ｒｍｋｓ２");
        for (const auto& [i, b] : Option3) l->addWidget(b);
        l->addStretch(1);
    }
    frames->addWidget(Frame13);
    Frame14 = frame(p3, "Frame14", " 前置 挿入文字列 ");
    {
        auto* l = new QGridLayout(Frame14);
        l->setVerticalSpacing(1);
        option(Option4, 0, Frame14, "Province = ");
        option(Option4, 1, Frame14, "Oblast = ");
        option(Option4, 2, Frame14, "無し");
        option(Option4, 3, Frame14, "任 意 文字列");
        option(Option4, 4, Frame14, "State = ");
        // Placed one by one instead of in a loop, because the screen order is not the index order:
        // 0, 1 and 4 form the left column, 2 and 3 the right one. Renumbering the buttons to match
        // the screen would change the index that their Click handler works with.
        l->addWidget(Option4(0), 0, 0);
        l->addWidget(Option4(1), 1, 0);
        l->addWidget(Option4(4), 2, 0);
        l->addWidget(Option4(2), 0, 1);
        l->addWidget(Option4(3), 1, 1);
        txtProv_moji = textbox(Frame14, "txtProv_moji");
        cmdDelProv = button(Frame14, "cmdDelProv", "消去");
        // The free text and its clear button share one cell right under Option4(3), the choice for
        // a free text, so that they read as part of it.
        auto* pm = new QHBoxLayout;
        pm->addWidget(txtProv_moji, 1);
        pm->addWidget(cmdDelProv);
        l->addLayout(pm, 2, 1);
    }
    frames->addWidget(Frame14, 1);
    g3->addLayout(frames);
    auto* mas = new QHBoxLayout;
    // The start-up callback set_prov_same_dir changes this caption to "Master ファイルの指定" and hides
    // cmdSetMas_dat, so neither the text nor the pair of buttons can be taken as fixed.
    cmdSetMas_mas = button(p3, "cmdSetMas_mas", "Master ＊．ｍａｓ の指定", "Master ファイル *.mas の指定をします。");
    cmdSetMas_dat = button(p3, "cmdSetMas_dat", "Master ＊．ｄａｔ の指定");
    cmdDisp_mas_dat = button(p3, "cmdDisp_mas_dat", "mas , dat 表示", "選択・指定したマスターファイルの内容を表示・確認出来ます。");
    mas->addWidget(cmdSetMas_mas);
    mas->addWidget(cmdSetMas_dat);
    mas->addWidget(cmdDisp_mas_dat);
    mas->addStretch(1);
    g3->addLayout(mas);
    lblMas_dat = label(p3, "lblMas_dat");
    // Both master labels wrap, so a long text makes them grow downwards where it has word breaks,
    // instead of being cut as in a live label.
    lblMas_dat->setWordWrap(true);
    lblMas_dat_zlo = label(p3, "lblMas_dat_zlo");
    lblMas_dat_zlo->setWordWrap(true);
    g3->addWidget(lblMas_dat);
    g3->addWidget(lblMas_dat_zlo);
    g3->addStretch(1);
    SSTab2->addTab(p3, "Province");
    return SSTab2;
}

// Builds the remarks panel on a grid of 15 columns: column 0 for row captions, 1 to 12 for the
// positions, 13 for lblLen and 14 left empty as a filler. The palette, the command buttons and the
// text boxes each span all 15, and the two message labels share them as 7 and 8. A change in the
// number of positions shifts all of these numbers.
QWidget* Wavecart::build_remarks() {
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(box);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(3);
    g->setContentsMargins(6, 4, 6, 4);

    // The palette of the 14 remarks items.
    auto* palette = new QHBoxLayout;
    palette->setSpacing(2);
    palette->addWidget(note(box, "項目"));
    // The buttons get no caption here. Their index, 0 to 13, is what connect_handlers() later
    // passes to Command1_Click().
    for (int i = 0; i < 14; ++i) {
        auto* b = Command1.add(i, new QPushButton(box));
        // With gaps of 2 pixels, fourteen buttons need at least 14 × 44 + 13 × 2 = 642 pixels, and
        // the caption in front comes on top. The row thus helps to set the least width of the
        // whole window, which is worth checking before this number is raised.
        b->setMinimumWidth(44);
        b->setMaximumWidth(64);
        palette->addWidget(b);
    }
    palette->addStretch(1);
    g->addLayout(palette, 0, 0, 1, 15);

    // The two rows of 12 positions.
    g->addWidget(note(box, "Rmks1"), 1, 0);
    g->addWidget(note(box, "Rmks2"), 2, 0);
    const QFont row1(QString::fromUtf8("ＭＳ ゴシック"), 9);
    const QFont row2(QString::fromUtf8("ＭＳ Ｐゴシック"), 9);
    for (int i = 0; i < 12; ++i) {
        // Both rows are filled in the same pass, so the same index stands in the same column above
        // and below: position 0 in grid column 1, position 11 in column 12.
        for (int row = 1; row <= 2; ++row) {
            auto& arr = row == 1 ? lblRmks1 : lblRmks2;
            auto* l = arr.add(i, new QLabel(box));
            l->setFrameShape(QFrame::Box);
            l->setAlignment(Qt::AlignCenter);
            // px() drops the fraction, so 680 twips become 45 pixels and 260 twips become 17, to
            // which 2 are added: each position measures 45 by 19 pixels. The fixed size keeps the
            // rows in line whatever text a position shows.
            l->setFixedSize(px(680), px(260) + 2);
            set_back(l, button_face());
            g->addWidget(l, row, 1 + i);
        }
    }
    auto* side = new QVBoxLayout;
    lblLen = live_label(box, "lblLen");
    lblLen->setMinimumWidth(30);
    side->addWidget(lblLen);
    // Spans grid rows 1 and 2, so the label stands beside both remarks rows rather than at the end
    // of one.
    g->addLayout(side, 1, 13, 2, 1);

    auto* cmds = new QHBoxLayout;
    cmdAll_Sort = button(box, "cmdAll_Sort", "整列", "指定の途中の空白を除き左に寄せます。");
    cmdAll_Redo = button(box, "cmdAll_Redo", "戻す", "元の配置状態に戻します。");
    cmdRireki = button(box, "cmdRireki", "履歴", "項目の並び順の履歴から選択します。");
    cmdKetasu = button(box, "cmdKetasu", "桁数", "桁数の変更、履歴の保存をします。");
    Check1 = check(box, "Check1", "空白有り");
    // The list mixes push buttons with a check box. The casts give all its elements the type
    // QWidget*, without which the compiler could not work out the type of the list.
    for (QWidget* w : {static_cast<QWidget*>(cmdAll_Sort), static_cast<QWidget*>(cmdAll_Redo),
                       static_cast<QWidget*>(cmdRireki), static_cast<QWidget*>(cmdKetasu),
                       static_cast<QWidget*>(Check1)})
        cmds->addWidget(w);
    lblDX1 = live_label(box, "lblDX1");
    lblDX2 = live_label(box, "lblDX2");
    cmds->addWidget(lblDX1);
    cmds->addWidget(lblDX2);
    cmds->addStretch(1);
    g->addLayout(cmds, 3, 0, 1, 15);

    auto* texts = new QGridLayout;
    texts->addWidget(note(box, "Rmks1 :"), 0, 0);
    txtRmks1 = textbox(box, "txtRmks1");
    texts->addWidget(txtRmks1, 0, 1);
    cmdCl_rmk1 = button(box, "cmdCl_rmk1", "消す");
    texts->addWidget(cmdCl_rmk1, 0, 2);
    texts->addWidget(note(box, "Rmks2 :"), 0, 3);
    txtRmks2 = textbox(box, "txtRmks2");
    texts->addWidget(txtRmks2, 0, 4);
    cmdCl_rmk2 = button(box, "cmdCl_rmk2", "消す");
    texts->addWidget(cmdCl_rmk2, 0, 5);
    // Equal stretch on columns 1 and 4 keeps the two text boxes the same width as the window
    // grows; captions and clear buttons keep their size.
    texts->setColumnStretch(1, 1);
    texts->setColumnStretch(4, 1);
    g->addLayout(texts, 4, 0, 1, 15);

    lblMsg1 = live_label(box, "lblMsg1");
    lblMsg2 = live_label(box, "lblMsg2");
    g->addWidget(lblMsg1, 5, 0, 1, 7);
    g->addWidget(lblMsg2, 5, 7, 1, 8);
    // The empty last column absorbs the spare width. Without it the grid would spread that width
    // over the position columns and pull the fixed-size labels apart.
    g->setColumnStretch(14, 1);
    return box;
}

// Turns the table into a plain display that only the program writes to: no headers, no editing, no
// selection and no keyboard focus. It needs MSFlexGrid1 from build_tab1(), so it runs after the
// tabs are built.
void Wavecart::build_result_grid() {
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    MSFlexGrid1->setFocusPolicy(Qt::NoFocus);
    // Each width is rounded down by itself: 1900, 800 and 400 twips give 126, 53 and 26 pixels,
    // together 205.
    MSFlexGrid1->setColumnWidth(0, px(1900));
    MSFlexGrid1->setColumnWidth(1, px(800));
    MSFlexGrid1->setColumnWidth(2, px(400));
    for (int r = 0; r < 7; ++r) {
        MSFlexGrid1->setRowHeight(r, px(500));
        // A new QTableWidget has no items, and item(r, c) returns null until one is set. Filling
        // all 21 cells here lets later code write to a cell without creating it first. The table
        // owns the items.
        for (int c = 0; c < 3; ++c) MSFlexGrid1->setItem(r, c, new QTableWidgetItem);
    }
    // Rounding the sum of 3100 twips gives 206 pixels, one more than the 205 of the single
    // columns, so the table becomes 210 wide and 33 × 7 + 4 = 235 high. The 4 extra pixels leave
    // room for the frame, which would otherwise cover part of the cells and bring up scroll bars.
    MSFlexGrid1->setFixedSize(px(1900 + 800 + 400) + 4, px(500) * 7 + 4);
}

// Links the controls to the member functions that handle them, mostly through tables that pair a
// pointer with a handler; a new control needs one more row. Call it once, after all controls
// exist: a second call would connect Timer1 again, for example, and run Timer1_Timer() twice per
// tick.
void Wavecart::connect_handlers() {
    // Check boxes.
    const std::pair<QCheckBox*, void (Wavecart::*)()> checks[] = {
        {Check1, &Wavecart::Check1_Click},   {Check2, &Wavecart::Check2_Click},
        {Check3, &Wavecart::Check3_Click},   {Check4, &Wavecart::Check4_Click},
        {Check5, &Wavecart::Check5_Click},   {Check6, &Wavecart::Check6_Click},
        {Check7, &Wavecart::Check7_Click},   {Check8, &Wavecart::Check8_Click},
        {Check9, &Wavecart::Check9_Click},   {Check10, &Wavecart::Check10_Click},
        {Check11, &Wavecart::Check11_Click}, {Check12, &Wavecart::Check12_Click},
        {Check13, &Wavecart::Check13_Click}, {Check14, &Wavecart::Check14_Click},
        {Check15, &Wavecart::Check15_Click}, {Check16, &Wavecart::Check16_Click},
        {Check17, &Wavecart::Check17_Click}, {Check18, &Wavecart::Check18_Click},
        {Check19, &Wavecart::Check19_Click}, {Check20, &Wavecart::Check20_Click},
        {Check21, &Wavecart::Check21_Click}, {Check22, &Wavecart::Check22_Click},
        {Check23, &Wavecart::Check23_Click}, {Check25, &Wavecart::Check25_Click},
        {Check26, &Wavecart::Check26_Click}, {Check27, &Wavecart::Check27_Click},
        {Check28, &Wavecart::Check28_Click}, {Check29, &Wavecart::Check29_Click},
        {Check02, &Wavecart::Check02_Click}, {Check04, &Wavecart::Check04_Click},
        {Check05, &Wavecart::Check05_Click}, {Check06, &Wavecart::Check06_Click},
        {Check09, &Wavecart::Check09_Click},
    };
    // The capture copies the handler pointer into the lambda. The table is a local array that is
    // gone when this function returns, long before the first click, so a reference into it would
    // dangle.
    for (const auto& [box, h] : checks) on_click(box, [this, h = h] { (this->*h)(); });

    // Option groups.
    const std::pair<OptionArray*, void (Wavecart::*)(int)> groups[] = {
        {&Option02, &Wavecart::Option02_Click}, {&Option04, &Wavecart::Option04_Click},
        {&Option05, &Wavecart::Option05_Click}, {&Option08, &Wavecart::Option08_Click},
        {&Option1, &Wavecart::Option1_Click},   {&Option2, &Wavecart::Option2_Click},
        {&Option3, &Wavecart::Option3_Click},   {&Option4, &Wavecart::Option4_Click},
        {&Option5, &Wavecart::Option5_Click},   {&Option6, &Wavecart::Option6_Click},
        {&Option7, &Wavecart::Option7_Click},   {&Option10, &Wavecart::Option10_Click},
    };
    // A group needs only one row, because its handler takes the index as an argument instead of
    // there being one function per button.
    for (const auto& [g, h] : groups) on_click(*g, [this, h = h](int i) { (this->*h)(i); });

    // Text boxes and the interval box.
    const std::pair<QLineEdit*, void (Wavecart::*)()> texts[] = {
        {txtQSL_Q, &Wavecart::txtQSL_Q_Change},       {txtQSL_S, &Wavecart::txtQSL_S_Change},
        {txtYYYY, &Wavecart::txtYYYY_Change},         {txtRmks1, &Wavecart::txtRmks1_Change},
        {txtRmks2, &Wavecart::txtRmks2_Change},       {txtZone_moji, &Wavecart::txtZone_moji_Change},
        {txtOp_name, &Wavecart::txtOp_name_Change},   {txtNo_qsl_cty, &Wavecart::txtNo_qsl_cty_Change},
        {Text1, &Wavecart::Text1_Change},             {Text2, &Wavecart::Text2_Change},
        {txtProv_moji, &Wavecart::txtProv_moji_Change},
    };
    for (const auto& [box, h] : texts) on_change(box, [this, h = h] { (this->*h)(); });
    // The interval box is no QLineEdit, so it cannot stand in the table above and is connected by
    // itself, here for its text and further down for its clicks.
    on_change(Combo1, [this] { Combo1_Change(); });
    // Enter in the call box is its key press 13.
    connect(Text2, &QLineEdit::returnPressed, this, [this] {
        // The key code sits in a variable of its own, as a handler that takes it by reference
        // needs; whatever value is left in it is dropped when the lambda ends.
        int KeyAscii = 13;
        Text2_KeyPress(KeyAscii);
    });
    on_click(Combo1, [this] { Combo1_Click(); });

    // Command buttons.
    const std::pair<QPushButton*, void (Wavecart::*)()> buttons[] = {
        {cmdStart, &Wavecart::cmdStart_Click},
        {cmdStop, &Wavecart::cmdStop_Click},
        {cmdDisp_in, &Wavecart::cmdDisp_in_Click},
        {cmdDisp_con_n_new, &Wavecart::cmdDisp_con_n_new_Click},
        {cmdDisp_ham_n_new, &Wavecart::cmdDisp_ham_n_new_Click},
        {cmdDisp_Get_Mng_result, &Wavecart::cmdDisp_Get_Mng_result_Click},
        {cmdDisp_Henkan_Result, &Wavecart::cmdDisp_Henkan_Result_Click},
        {cmdDisp_mas_dat, &Wavecart::cmdDisp_mas_dat_Click},
        {cmdSetMas_mas, &Wavecart::cmdSetMas_mas_Click},
        {cmdSetMas_dat, &Wavecart::cmdSetMas_dat_Click},
        {cmdNG, &Wavecart::cmdNG_Click},
        {cmdDate, &Wavecart::cmdDate_Click},
        {cmdCheck_bak_qso_mas, &Wavecart::cmdCheck_bak_qso_mas_Click},
        {cmdCount, &Wavecart::cmdCount_Click},
        {cmdNow, &Wavecart::cmdNow_Click},
        {cmdDisp, &Wavecart::cmdDisp_Click},
        {cmdDel, &Wavecart::cmdDel_Click},
        {cmdZone_moji_save, &Wavecart::cmdZone_moji_save_Click},
        {cmdDelProv, &Wavecart::cmdDelProv_Click},
        {cmdAll_Sort, &Wavecart::cmdAll_Sort_Click},
        {cmdAll_Redo, &Wavecart::cmdAll_ReDo_Click},
        {cmdRireki, &Wavecart::cmdRireki_Click},
        {cmdKetasu, &Wavecart::cmdKetasu_Click},
        {cmdCl_rmk1, &Wavecart::cmdCl_rmk1_Click},
        {cmdCl_rmk2, &Wavecart::cmdCl_rmk2_Click},
        {cmdSubmit, &Wavecart::cmdSubmit_Click},
    };
    // The cast names the on_click() overload for buttons in general, the same one the palette loop
    // below uses.
    for (const auto& [b, h] : buttons) on_click(static_cast<QAbstractButton*>(b), [this, h = h] { (this->*h)(); });
    for (const auto& [i, b] : Command1) {
        // Each palette button gets a lambda with its own copy of the index, so the button with
        // index 5 calls Command1_Click(5) however far the loop has moved on.
        const int index = i;
        on_click(static_cast<QAbstractButton*>(b), [this, index] { Command1_Click(index); });
    }

    // Menu entries.
    const std::pair<QAction*, void (Wavecart::*)()> menus[] = {
        {mnuOpen, &Wavecart::mnuOpen_Click},
        {mnuOpen_all_txt_set, &Wavecart::mnuOpen_all_txt_set_Click},
        {mnuOpen_z, &Wavecart::mnuOpen_z_Click},
        {mnuOpen_z_set, &Wavecart::mnuOpen_z_set_Click},
        {mnuOpen_rtcl_log_set, &Wavecart::mnuOpen_rtcl_log_set_Click},
        {mnuOpen_rtcl_log_set_new, &Wavecart::mnuOpen_rtcl_log_set_new_Click},
        {mnuOpen_rtcl_log_set_new4, &Wavecart::mnuOpen_rtcl_log_set_new4_Click},
        {mnuOpen_rtcl_log_set_new430, &Wavecart::mnuOpen_rtcl_log_set_new430_Click},
        {mnu_rtcl_log2txt, &Wavecart::mnu_rtcl_log2txt_Click},
        {mnu_rtcl_log2all, &Wavecart::mnu_rtcl_log2all_Click},
        {mnu_rtcl_log2txt_new, &Wavecart::mnu_rtcl_log2txt_new_Click},
        {mnu_rtcl_log2all_new, &Wavecart::mnu_rtcl_log2all_new_Click},
        {mnu_rtcl_new4_, &Wavecart::mnu_rtcl_new4_Click},
        {mnu_rtcl_new430_, &Wavecart::mnu_rtcl_new430_Click},
        {mnuOpen_Cabrillo, &Wavecart::mnuOpen_Cabrillo_Click},
        {mnuOpen_ADIF, &Wavecart::mnuOpen_ADIF_Click},
        {mnuMDB_dxlog, &Wavecart::mnuOpen_MDB_dxlog_Click},
        {mnuMDB_CurrentContest, &Wavecart::mnuOpen_MDB_CurrentContest_Click},
        {mnuOpen_Ctestwin, &Wavecart::mnuOpen_Ctestwin_Click},
        {mnuMake_z2a, &Wavecart::mnuMake_z2a_Click},
        {mnuDisp_z2a, &Wavecart::mnuDisp_z2a_Click},
        {mnuMake_a2t, &Wavecart::mnuMake_a2t_Click},
        {mnuMake_t2a, &Wavecart::mnuMake_t2a_Click},
        {mnuQSOBank, &Wavecart::mnuQSOBank_Click},
        {makeIni, &Wavecart::makeIni_Click},
        {mnuDisp_in, &Wavecart::mnuDisp_in_Click},
        {mnuDisp_con_n_new, &Wavecart::mnuDisp_con_n_new_Click},
        {mnuDisp_ham_n_new, &Wavecart::mnuDisp_ham_n_new_Click},
        {mnuDisp_Get_Mng_result, &Wavecart::mnuDisp_Get_Mng_result_Click},
        {mnuDisp_dup, &Wavecart::mnuDisp_dup_Click},
        {mnuDisp_l2t, &Wavecart::mnuDisp_l2t_Click},
        {mnuDisp_l2a, &Wavecart::mnuDisp_l2a_Click},
        {mnuDisp_zt2a, &Wavecart::mnuDisp_zt2a_Click},
        {mnuDisp_za2t, &Wavecart::mnuDisp_za2t_Click},
        {mnuDisp_log2a, &Wavecart::mnuDisp_log2a_Click},
        {mnuDisp_Wavecart_ini, &Wavecart::mnuDisp_Wavecart_ini_Click},
        {mnuDisp_Wavecart_new_ini, &Wavecart::mnuDisp_Wavecart_new_ini_Click},
        {mnuDisp_Wavecart_Rireki_cfg, &Wavecart::mnuDisp_Wavecart_Rireki_cfg_Click},
        {mnuDisp_Wavecart_rmk1, &Wavecart::mnuDisp_Wavecart_rmk1_Click},
        {mnuDisp_Wavecart_rmk2, &Wavecart::mnuDisp_Wavecart_rmk2_Click},
        {mnuDisp_QSOBank, &Wavecart::mnuDisp_QSOBank_Click},
        {mnuConfig, &Wavecart::mnuConfig_Click},
        {mnuEdit_Rmks, &Wavecart::mnuEdit_Rmks_Click},
        {mnuMode, &Wavecart::mnuMode_Click},
        {mnuGet_MNG, &Wavecart::mnuGet_MNG_Click},
        {mnuGet_Entity, &Wavecart::mnuGet_Entity_Click},
        {mnuardx_sep, &Wavecart::mnuardx_sep_Click},
        {mnuDownload, &Wavecart::mnuDownload_Click},
        {mnuWavecart_hlp, &Wavecart::mnuWavecart_hlp_Click},
        {mnuHomepage, &Wavecart::mnuHomepage_Click},
        {mnuDisp_Pelk, &Wavecart::mnuDisp_Pelk_Click},
    };
    // Only actions that do something stand in this table. Entries that open a submenu, such as
    // mnu_rtcl_old, are left to Qt.
    for (const auto& [a, h] : menus) on_click(a, [this, h = h] { (this->*h)(); });
    // Opening the File menu runs its click handler.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { mnuFile_Click(); });
    // Qt sends this signal whenever the menu closes, with or without an entry chosen, so each
    // mnuFile_Click() on opening has its mnuFile_closed().
    connect(mnuFile, &QMenu::aboutToHide, this, [this] { mnuFile_closed(); });

    // The toolbar reports every button through this one signal. build_toolbar() stored the key as
    // the action's data, so a click on the button captioned "cont_n" arrives in the handler as
    // "contest_n".
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* a) { Toolbar1_ButtonClick(a->data().toString()); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

// The close box: hides the window and unloads every window. Saves nothing but what the user
// asks to keep of a grid editor's unsaved edits; when that save failed, nothing closes.
void Wavecart::Form_Unload(int& Cancel) {
    // Asked before anything is touched, so that a refusal leaves the window as it was. With Cancel
    // set, Form::unload() returns false and closeEvent() ignores the close request.
    if (!settle_grid_edits(forms())) {
        Cancel = 1;
        return;
    }
    // The window object lives on until the event loop deletes it, so the timer is stopped by hand;
    // otherwise its handler could still run on a window that is already unloaded.
    Timer1->stop();
    // The status label and the bar go away together with this window, while the user interface
    // object belongs to the application state. Passing null pointers undoes the link made in the
    // constructor, before the two controls are gone.
    if (auto* qt = dynamic_cast<QtUi*>(&st().ui)) qt->attach_status(nullptr, nullptr);
    st().main.disp_return_flag = 0;
    // Hiding first lets Form::hide() record the main window's place while it is still visible. By
    // the time Form::unload() calls keep_place() itself, the window is hidden and that call does
    // nothing.
    hide();
    // Unloads the other windows, the last loaded first. This window is still registered, but
    // unload_all() skips it because is_unloading() is already true; Form::unload() completes it
    // after this function returns. The result of each unload is not looked at, so a window that
    // cancels its own stays loaded while the main window closes.
    sFormAllUnload(forms());
}

}  // namespace wavecart
