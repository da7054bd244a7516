// The main window's load: the settings read and put onto the controls, the input and
// output state, the start-up pages, the caption and the result grid.
#include "ui/mainwindow/wavecart.h"
#include "ui/mainwindow/wavecart_menus.h"

#include "core/frame/bytes.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/run/main_window_rules.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/settings/ini.h"
#include "ui/qt_ui.h"
#include "ui/window_pos.h"

#include <QAction>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <climits>
#include <filesystem>

namespace wavecart {

namespace {

// Colours of this window: blue, red and black captions.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Settings and run texts are held in code page 932, so they pass through UTF-8 on the way to a
// QString. Text that is already UTF-8 goes through qs alone.
QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }

// Strips blanks and tabs at both ends, so " ab " gives "ab". Text of blanks alone returns empty
// early, because substr from npos would throw.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The remarks item table: captions and the internal names the conversion uses.
constexpr const char* kItemCaptions[14] = {"MNG",  "$DX",  "Calls", "ｺﾝﾃｽﾄ", "memo", "memo=", "OP",
                                           "OP %", "IOTA", "Zone",  "州名",  "Rcvd", "Rmks1", "Rmks2"};
// Runs parallel to kItemCaptions: one index picks the caption and its internal name, as index 3
// gives "ｺﾝﾃｽﾄ" and "cont_name_h". An item added, removed or moved in one table needs the same
// change in the other.
constexpr const char* kItemInternal[14] = {"MNG",  "$DX",  "Calls", "cont_name_h", "memo", "memo=", "OP",
                                           "OP %", "IOTA", "ZONE",  "s_name",      "Rcvd", "rmk1",  "rmk2"};

// The rows of the result grid: label and counter.
struct GridRow {
    const char* label;
    // A pointer to member rather than a value, so that show_counters reads the current figure from
    // the run's counters each time.
    long RunCounters::*counter;
};
// The position here is the row in the grid. Form_Load and show_counters both loop over exactly
// seven rows, so a change in the number of rows must reach those loops too.
constexpr GridRow kGridRows[7] = {
    {" 今回の処理数は", &RunCounters::shori_kazu},   {" 複数の局の数は", &RunCounters::fuku_kazu},
    {" 単数の局の数は", &RunCounters::tan_kazu},     {" 複 ・単の合計数", &RunCounters::tan_fuku_kazu},
    {" No QSL 局の数", &RunCounters::no_qsl_kazu},   {" 転送先 Ｍ の数", &RunCounters::mng_kazu},
    {" Name 取得の数", &RunCounters::name_kazu},
};

// The number a stored check or option text stands for: the leading number, rounded half
// to even; nothing when it lies outside what a control can take.
std::optional<long long> stored_number(const std::string& text) {
    const double v = Val(text);
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused as well. The range is checked before rounding: 2.5 becomes 2 and 1.5 becomes 2,
    // while 40000 gives nothing.
    if (!(v > static_cast<double>(SHRT_MIN) - 1 && v < static_cast<double>(SHRT_MAX) + 1)) return std::nullopt;
    return round_half_even(v);
}

}  // namespace

// Loads in a fixed order: settings are read, put onto the controls, and then Form_Load_2 sets up
// the input and output state and Form_Load_3 the dependent controls and pages. The later steps
// read what the earlier ones stored, so they cannot be swapped. The result grid comes last, with
// its counters at zero.
void Wavecart::Form_Load() {
    guarded(st(), "Private sub Form_Load()", [&] {
        AppState& s = st();
        Settings& set = s.settings;

        mnuQSOBank->setVisible(false);
        // The display commands set this flag to 0 when they hide the main window; loading starts
        // from 1, with no viewer to return from.
        s.main.disp_return_flag = 1;
        LoadPos_Wavecart();
        lblShori->clear();
        set_text(txtYYYY, QString::number(now().year));
        set_text(txtNo_qsl_cty, q(set.No_qsl_cty));
        // Gives the letter its default once. Setting the flag to "1" and writing it at once, ahead
        // of the reads below, keeps later loads from replacing a letter chosen since then.
        if (set.No_QSL_moji_set_flag.empty() || set.No_QSL_moji_set_flag == "0") {
            set.No_QSL_moji = "N";
            set.No_QSL_moji_set_flag = "1";
            ini::ini_write_cfg(s);
        }

        // The item table has to be filled before the button loop below, which takes its captions
        // from it.
        for (int i = 0; i < 14; ++i) {
            rmks_item_caption[i] = kItemCaptions[i];
            rmks_item_internal[i] = kItemInternal[i];
        }
        rmks_item_last = 13;
        rmks_last_pos = 11;
        const QFont gothic(QString::fromUtf8("ＭＳ ゴシック"), 9);
        const QFont pgothic(QString::fromUtf8("ＭＳ Ｐゴシック"), 9);
        for (const auto& [i, b] : Command1) {
            b->setText(qs(rmks_item_caption[i]));
            b->setFont(gothic);
        }
        for (const auto& [i, l] : lblRmks1) l->setFont(gothic);
        for (const auto& [i, l] : lblRmks2) l->setFont(pgothic);

        // The first load of a run reads through ini_read_new and ini_read_cfg, a later one through
        // ini_read. The flag that tells them apart is set only after the settings have reached the
        // controls.
        if (s.main.main_loaded_flag != 1) {
            ini::ini_read_new(s);
            ini::ini_read_cfg(s);
        } else {
            ini::ini_read(s);
        }
        // The stored year is the one of the last run; the box, set to this year above, wins.
        take_year_from_box();
        set_text(txtQSL_Q, q(set.QSL_Q));
        set_text(txtQSL_S, q(set.QSL_S));
        set_main_form_controls();
        settings_applied();
        s.main.main_loaded_flag = 1;

        Form_Load_2();
        Form_Load_3();

        // The result grid, its counters cleared.
        RunCounters& c = s.counters;
        c.shori_kazu = c.fuku_kazu = c.tan_kazu = c.tan_fuku_kazu = c.no_qsl_kazu = c.mng_kazu = c.name_kazu = 0;
        // The grid must be built before the loop, which writes through the item pointers without
        // testing them.
        build_result_grid();
        for (int r = 0; r < 7; ++r) {
            MSFlexGrid1->item(r, 0)->setText(QString::fromUtf8(kGridRows[r].label));
            MSFlexGrid1->item(r, 1)->setForeground(kBlue);
            MSFlexGrid1->item(r, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MSFlexGrid1->item(r, 2)->setText(QString::fromUtf8("件"));
        }
        show_counters();
        if (set.mng_search_url.empty()) set.mng_search_url = kCallLookupService;
        Timer1->start();
    });
}

// Fills only the middle column; labels and units are set once in Form_Load, which must have built
// the grid first. The direct repaint shows the figures at once, without waiting for the event
// loop.
void Wavecart::show_counters() {
    const RunCounters& c = st().counters;
    for (int r = 0; r < 7; ++r) MSFlexGrid1->item(r, 1)->setText(QString::number(c.*kGridRows[r].counter));
    MSFlexGrid1->repaint();
}

// Brings the window in line with the input, the output files found, the master folders and the log
// database. It can run with no input chosen, in which case the log-dependent entries are disabled
// and the user is asked to choose a file.
void Wavecart::Form_Load_2() {
    guarded(st(), "Private sub Form_Load_2()", [&] {
        AppState& s = st();
        Settings& set = s.settings;
        InputDescription& in = s.input;
        QAction* convert = Toolbar1_Buttons(QString::fromUtf8("変換"));

        update();
        Label33->clear();
        clear_hensu();
        set_fore(lblIn_name, kBlue);
        lblIn_name->setText(qs(s.main.lblIn_name_caption));

        // The name master controls follow one setting as a group, and any value other than 0 turns
        // them on.
        const bool names = set.name_mas_use_flag != 0;
        Frame10->setEnabled(names);
        Check15->setEnabled(names);
        cmdCount->setEnabled(names);

        // in_name can also hold a refusal text instead of a path, so a test for an empty name
        // would not be enough.
        const bool chosen = is_path_text(in.in_name);
        // Converting needs both an input and a master path. With an input but no master path
        // neither branch runs: the buttons keep their state and the caption set above stays.
        if (chosen && is_path_text(s.prov.mas_dat_name)) {
            cmdStart->setEnabled(true);
            convert->setEnabled(true);
            // The window shows the log that stays open again: what was counted when it was
            // opened still belongs to it.
            const ReceivedAnalysis scanned = s.rcvd;
            Disp_in_name();
            s.rcvd = scanned;
        } else if (!chosen) {
            set_fore(lblIn_name, kRed);
            lblIn_name->setText(QString::fromUtf8("ﾒﾆｭｰより入力ﾌｧｲﾙを指定して下さい。"));
            cmdStart->setEnabled(false);
            convert->setEnabled(false);
        }
        mnuDisp_QSOBank->setEnabled(chosen);
        mnuHomepage->setEnabled(!homepage_url(s.settings.homepage_url).isEmpty());

        const OutputFiles out = find_output_files(s);
        if (out.out_dir_set) {
            mnuDisp->setEnabled(true);
            mnuDisp->menuAction()->setEnabled(true);
            // Turns the whole group on first, then narrows the contest, hamlog and dupe entries to
            // the files actually found. Called after them, it would enable entries whose file is
            // absent. The entries for the input itself stay on.
            disp_enable_t();
            for (QObject* c : {static_cast<QObject*>(mnuDisp_con_n_new), static_cast<QObject*>(cmdDisp_con_n_new),
                               static_cast<QObject*>(Toolbar1_Buttons("contest_n"))})
                c->setProperty("enabled", out.con_n);
            for (QObject* c : {static_cast<QObject*>(mnuDisp_ham_n_new), static_cast<QObject*>(cmdDisp_ham_n_new),
                               static_cast<QObject*>(Toolbar1_Buttons("hamlog_n"))})
                c->setProperty("enabled", out.ham_n);
            mnuDisp_dup->setEnabled(out.dup);
            Toolbar1_Buttons(QString::fromUtf8("＊．ｄｕｐ"))->setEnabled(out.dup);
        } else {
            // This also turns off mnuDisp_log2a, but show_written_copies runs afterwards and
            // decides that entry again by whether its file exists.
            disp_enable_f();
        }

        // The log-to-log results of this input.
        show_written_copies();

        // Edited remarks replace the stored ones only when they are not empty, and they do so
        // before the text boxes are filled from them below.
        if (!s.main.Rmks1_comment_edit.empty()) s.Rmks1_comment = s.main.Rmks1_comment_edit;
        if (!s.main.Rmks2_comment_edit.empty()) s.Rmks2_comment = s.main.Rmks2_comment_edit;
        set_text(txtOp_name, q(s.reader.op_name_filter));
        set_text(txtRmks1, q(s.Rmks1_comment));
        set_text(txtRmks2, q(s.Rmks2_comment));
        set_text(txtNo_qsl_cty, q(set.No_qsl_cty));

        const bool zlo = chosen && in.f_type == "zlo";
        mnuMake_z2a->setEnabled(zlo);
        Toolbar1_Buttons(QString::fromUtf8("z2a作成"))->setEnabled(zlo);
        // The ZLO copy can be shown only if the input is a ZLO log, the copy is marked as made and
        // the file is still on disk. A copy deleted since then leaves the entry off.
        const bool z2a = zlo && in.z2a_made_flag == 1 && gfFileExists(resolve_nocase(in.out_name_z2a));
        mnuDisp_z2a->setEnabled(z2a);
        Toolbar1_Buttons(QString::fromUtf8("z2a表示"))->setEnabled(z2a);

        // The year can be entered only for a text log or while no input type is known.
        const bool year = in.f_type == "txt" || in.f_type.empty();
        Frame12->setEnabled(year);
        txtYYYY->setEnabled(year);

        // During a full load this title is replaced by the one Form_Load_3 sets from the date
        // range.
        setWindowTitle(qs(start_Get_Date(s)));

        // Appending the empty part gives the default folder a trailing separator.
        if (s.prov_mas_path.empty()) s.prov_mas_path = s.strPath / "Prov" / "";
        // The two folders are compared as text. When they are equal the flag is 1, one button sets
        // both master files and the separate .dat button is disabled; otherwise each file has its
        // own button.
        s.prov.prov_same_dir_flag =
            dir_text(s.prov_mas_path) == dir_text(path_from_cp932(set.Prov_mas_dat_dir)) ? 1 : 0;
        if (s.prov.prov_same_dir_flag == 1) {
            cmdSetMas_mas->setText(QString::fromUtf8("Master ファイルの指定"));
            cmdSetMas_mas->setToolTip(QString::fromUtf8("Master ファイル *.mas 及び *.dat の指定をします。"));
            cmdSetMas_dat->setEnabled(false);
        } else {
            cmdSetMas_mas->setText(QString::fromUtf8("Master ＊．ｍａｓ の指定"));
            cmdSetMas_mas->setToolTip(QString::fromUtf8("Master ファイル *.mas の指定をします。"));
            cmdSetMas_dat->setEnabled(true);
        }

        ReDisp_Rmks_color();
        s.main.today_yyyymmdd = format_yyyymmdd(now());

        // A name already known is shown without looking at the disk. Otherwise disp_hdb_name tries
        // to derive one, and only if that is still blank does the placeholder appear together with
        // the message about the database setting.
        if (!trim(s.main.hdb_short_name).empty()) {
            Option01(0)->setText(q(s.main.hdb_short_name));
        } else {
            disp_hdb_name();
            if (trim(s.main.hdb_short_name).empty()) {
                Option01(0)->setText("Hamlog.hdb");
                s.ui.msgbox(cp932_to_utf8(set.hamlog_hdb_dir) + " が有りません！ 環境設定を確認して下さい。");
            }
        }
        set_text(txtQSL_Q, q(set.QSL_Q));
        set_text(txtQSL_S, q(set.QSL_S));
        Option01(0)->setToolTip(q(set.hamlog_hdb_dir));

        // The manager look-up result file of the input.
        if (!chosen) {
            mnuDisp_Get_Mng_result->setEnabled(false);
            cmdDisp_Get_Mng_result->setEnabled(false);
            return;
        }
        // If the input name cannot be split, the result name keeps its previous value, which may
        // be empty; the test below allows for that.
        if (auto parts = SetFileParts(in.in_name)) in.Get_Mng_result_name = parts->file_stem + "mng_rslt";
        std::error_code ec;
        const fs::path result = resolve_nocase(in.Get_Mng_result_name);
        // An empty result file counts as no result. The error code form of file_size does not
        // throw, but on failure it returns the largest value, which would pass the size test, so
        // ec is checked after it.
        if (!in.Get_Mng_result_name.empty() && gfFileExists(result) && fs::file_size(result, ec) > 0 && !ec) {
            set_fore(Label33, kBlue);
            Label33->setText(QString::fromUtf8("検索済み "));
            mnuDisp_Get_Mng_result->setEnabled(true);
            cmdDisp_Get_Mng_result->setEnabled(true);
            cmdDisp_Get_Mng_result->setToolTip(qs(path_text(in.Get_Mng_result_name)));
            // Leaves before the lines that disable the two entries for an input without a result.
            return;
        }
        mnuDisp_Get_Mng_result->setEnabled(false);
        cmdDisp_Get_Mng_result->setEnabled(false);
    });
}

// Finishes the load from the values Form_Load has put onto the controls: it runs their handlers,
// picks the start pages, fills in missing settings and then writes the settings. What depends on
// internet use is settled after that write.
void Wavecart::Form_Load_3() {
    guarded(st(), "Private sub Form_Load_3()", [&] {
        AppState& s = st();
        Settings& set = s.settings;

        // Check16 from its setting, which the general restore does not apply.
        if (set.Check16 == "0") {
            // Colour and state together tell three cases apart: "0" is unchecked and black, "1" is
            // checked and blue, and any other text, empty included, is checked and black.
            set_value(Check16, 0);
            set_fore(Check16, kBlack);
        } else if (set.Check16 == "1") {
            set_value(Check16, 1);
            set_fore(Check16, kBlue);
        } else {
            set_value(Check16, 1);
            set_fore(Check16, kBlack);
        }

        // These handlers are called directly and work on the restored control values, so this
        // block has to stay behind set_main_form_controls.
        Op2_Chk_();
        Op2_Chk();
        Op02_Chk();
        Op04_Chk();
        Op08_Chk();
        Check04_Click();
        Check05_Click();
        Op3_Chk();
        Op4_Chk();
        Op4_Chk_();
        Op05_Chk_();
        Op05_Chk();
        Op6_Chk();
        Op7_Chk();
        Check5_Click();
        Op10_Chk();
        Check18_Click();
        Check9_Click();
        Check21_Click();
        Check22_Click();
        Check23_Click();
        Check25_Click();
        Check26_Click();
        Check27_Click();
        Check28_Click();
        Check29_Click();

        // The remark layouts are shown only when both are stored; one alone is passed over.
        if (!set.Rmks2_cfg.empty() && !set.Rmks1_cfg.empty()) Disp_Rmks_cfg_bas();
        Set_Rmks_Len();

        chk_disp_top_sstab();
        cmdDisp_mas_dat->setEnabled(false);
        // chk_disp_top_sstab has brought the setting into 0 to 2 by now. The test against the real
        // page count still guards a tab control with fewer pages.
        if (set.disp_top_SSTab >= 0 && set.disp_top_SSTab < SSTab1->count()) SSTab1->setCurrentIndex(set.disp_top_SSTab);
        set_Option5();
        // set_Option5 leaves the index alone when the saved choice is out of range, so the index
        // is checked here before it selects a page.
        if (s.main.Option5_index >= 0 && s.main.Option5_index < SSTab2->count())
            SSTab2->setCurrentIndex(s.main.Option5_index);

        // Reduces the stored text to on or off: "2", which put_check accepts as it stands, ends as
        // 1 here.
        set_value(Check15, (set.Check15 == "0" || set.Check15.empty()) ? 0 : 1);
        if (set.Check6 != "0" && !set.Check6.empty()) {
            set_value(Check6, 1);
            // Checking Check6 also selects the second Option7 button; clearing it leaves Option7
            // unchanged.
            select(Option7, 1);
        } else {
            set_value(Check6, 0);
        }
        if (set.Check12.empty()) set_value(Check12, 0);
        if (set.Check14.empty()) set_value(Check14, 0);
        if (set.Check19.empty()) set_value(Check19, 0);
        mnuMake_a2t->setChecked(set.Make_a2t == "1");
        mnuMake_t2a->setChecked(set.Make_t2a == "1");

        // Only missing dates are filled in. A stored End_date stays fixed and does not move on
        // with the day.
        if (set.Start_date.empty()) set.Start_date = "19600101";
        if (set.End_date.empty()) set.End_date = format_yyyymmdd(now());
        if (set.GetMng_Interval.empty()) set.GetMng_Interval = "2";
        set_text(Combo1, q(set.GetMng_Interval));
        Option1(0)->setToolTip(q(set.mng_z_full_txt_dir));

        const int masters = name_master_count(set.name_mas_dir);
        // Without a caption from name_master_caption the frame keeps the title it has.
        if (auto caption = name_master_caption(set.name_mas_dir, masters)) Frame10->setTitle(qs(*caption));

        cmdDate->setToolTip(qs("Start Date : " + cp932_to_utf8(set.Start_date) + " ，End Date : " +
                               cp932_to_utf8(set.End_date)));
        setWindowTitle(qs(load_caption(set.Start_date, set.End_date)));

        set_text(Combo1, q(set.GetMng_Interval));
        // Written after the defaults above have been filled in, so that the write sees them and
        // not the empty values.
        ini::ini_write(s);

        // Only the exact text "OK" allows internet use. With anything else Check18 is cleared even
        // if it was stored as on, and the manager look-up and download commands are disabled.
        const bool inet = set.inet_flag == "OK";
        if (!inet) {
            set_value(Check18, 0);
            Check18->setEnabled(false);
            set_fore(Check18, kBlack);
            mnuGet_MNG->setEnabled(false);
        } else {
            Check18->setEnabled(true);
            mnuGet_MNG->setEnabled(true);
            Form_Load_GetMng();
        }

        cmdDisp_Henkan_Result->setEnabled(false);
        for (Form* f : forms().loaded())
            if (f->objectName() == "read_master") f->unload();

        load_time = format_datetime(now());

        select(Option01, 0);
        // Check14 ends up checked here whatever put_check and the empty test above made of its
        // stored text.
        set_value(Check14, 1);
        Command1(1)->setEnabled(false);
        mnuQSOBank->setEnabled(gfFileExists(resolve_nocase(s.drive_path / "zlog_1.txt")));
        mnuDownload->setEnabled(inet);
        Frame15->setTitle(q(set.qth_mas_dir));
        // A saved zone text replaces the current one only if it holds more than blanks. The trim
        // serves the test alone; the text is taken over with its blanks.
        if (!trim(set.Zone_moji_save).empty()) {
            set_text(txtZone_moji, q(set.Zone_moji_save));
            set.Zone_moji = set.Zone_moji_save;
        }
    });
}

// Puts the stored texts onto the check boxes and option groups. Check7, Check8 and Check11 are not
// among them, since they follow from the start page in chk_disp_top_sstab, and Check16 is set in
// Form_Load_3.
void Wavecart::set_main_form_controls() {
    AppState& s = st();
    Settings& set = s.settings;
    s.trace.line("Public Sub set_main_form_controls()");

    // A stored number a control cannot take falls back to the control's default, so that an
    // edited settings file does not stop every start.
    auto put_check = [&](QCheckBox* box, const std::string& text, int fallback) {
        auto n = stored_number(text);
        int v = fallback;
        // A check box takes 0, 1 or 2. So "1.5" rounds to 2 and is accepted, while "3" or "-1"
        // leaves the fallback in place and adds a trace line naming the box.
        if (n && *n >= 0 && *n <= 2)
            v = static_cast<int>(*n);
        else
            s.trace.line("設定値 " + u8(box->objectName()) + " = " + cp932_to_utf8(text) + " は使えないため " +
                         std::to_string(fallback) + " とします");
        set_value(box, v);
    };
    auto put_option = [&](OptionArray& group, const std::string& text, int fallback) {
        auto n = stored_number(text);
        int v = fallback;
        // The group itself is asked whether it has a button with that index, so a number without a
        // button falls back instead of reaching select.
        if (n && *n >= 0 && group.exists(static_cast<int>(*n)))
            v = static_cast<int>(*n);
        else
            s.trace.line("設定値 " + u8(group.name()) + " = " + cp932_to_utf8(text) + " は使えないため " +
                         std::to_string(fallback) + " とします");
        select(group, v);
    };

    put_check(Check02, set.Check02, 0);
    put_check(Check04, set.Check04, 1);
    put_check(Check05, set.Check05, 1);
    put_check(Check06, set.Check06, 0);
    put_check(Check09, set.Check09, 0);
    put_check(Check1, set.Check1, 1);
    put_check(Check2, set.Check2, 1);
    put_check(Check3, set.Check3, 0);
    put_check(Check4, set.Check4, 0);
    put_check(Check5, set.Check5, 0);
    put_check(Check6, set.Check6, 1);
    // Unlike its neighbours, this value comes from the run state in s.main and not from the
    // settings.
    put_check(Check9, s.main.Check9, 0);
    put_check(Check10, set.Check10, 0);
    put_check(Check12, set.Check12, 0);
    put_check(Check14, set.Check14, 1);
    put_check(Check15, set.Check15, 0);
    put_check(Check17, set.Check17, 0);
    put_check(Check18, set.Check18, 0);
    put_check(Check19, set.Check19, 0);
    put_check(Check20, set.Check20, 0);
    put_check(Check21, set.Check21, 0);
    put_check(Check22, set.Check22, 0);
    put_check(Check23, set.Check23, 0);
    put_check(Check25, set.Check25, 0);
    put_check(Check26, set.Check26, 0);
    put_check(Check27, set.Check27, 0);
    put_check(Check28, set.Check28, 0);
    put_check(Check29, set.Check29, 0);
    put_option(Option02, set.Option02, 0);
    put_option(Option04, set.Option04, 0);
    put_option(Option08, set.Option08, 0);
    put_option(Option1, set.Option1, 0);
    put_option(Option2, set.Option2, 1);  // any text but "0" is "J ST"
    put_option(Option3, set.Option3, 0);
    put_option(Option4, set.Option4, 2);
    put_option(Option6, set.Option6, 0);
    put_option(Option10, set.Option10, 0);
    mnuMake_a2t->setChecked(set.Make_a2t == "1");
    mnuMake_t2a->setChecked(set.Make_t2a == "1");
}

// Turns the stored start page into three boxes of which exactly one is checked. A stored 5 is
// traced and becomes 0, so Check7 is set and the other two are cleared. The corrected number stays
// in the settings, where Form_Load_3 reads it to select the page.
void Wavecart::chk_disp_top_sstab() {
    guarded(st(), "Public Sub chk_disp_top_sstab()", [&] {
        // A stored page that SSTab1 does not have falls back to the first page.
        if (st().settings.disp_top_SSTab < 0 || st().settings.disp_top_SSTab > 2) {
            st().trace.line("設定値 disp_top_SSTab = " + std::to_string(st().settings.disp_top_SSTab) +
                            " は使えないため 0 とします");
            st().settings.disp_top_SSTab = 0;
        }
        switch (st().settings.disp_top_SSTab) {
            case 0:
                set_value(Check7, 1);
                set_value(Check8, 0);
                set_value(Check11, 0);
                break;
            case 1:
                set_value(Check7, 0);
                set_value(Check8, 1);
                set_value(Check11, 0);
                break;
            case 2:
                set_value(Check7, 0);
                set_value(Check8, 0);
                set_value(Check11, 1);
                break;
            default: break;
        }
    });
}

// A saved choice outside 0 to 3 changes neither the buttons nor Option5_index. With 2, button 2 is
// set, the others are cleared and the index becomes 2, which Form_Load_3 then uses as the page of
// SSTab2.
void Wavecart::set_Option5() {
    const int k = st().main.Option5_saved;
    if (k < 0 || k > 3) return;
    set_value(Option5(k), true);
    for (const auto& [i, b] : Option5)
        if (i != k) set_value(b, false);
    st().main.Option5_index = k;
}

void Wavecart::LoadPos_Wavecart() { ini::LoadPos_Wavecart(st(), *this); }

// If the database exists, its name is derived from the setting. If it is missing, a name already
// held is kept, and with none held the name is derived from an empty text; Form_Load_2 tests for a
// blank result and then shows its message.
void Wavecart::disp_hdb_name() {
    AppState& s = st();
    const fs::path hdb = path_from_cp932(s.settings.hamlog_hdb_dir);
    // A database that is not there keeps the name of the last one found.
    if (gfFileExists(hdb) || s.main.hdb_short_name.empty())
        s.main.hdb_short_name = hdb_short_name_of(gfFileExists(hdb) ? s.settings.hamlog_hdb_dir : std::string());
    Option01(0)->setText(q(s.main.hdb_short_name));
}

}  // namespace wavecart
