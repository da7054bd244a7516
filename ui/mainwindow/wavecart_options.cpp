// The main window's option controls: each check box, option group, text box and the
// interval box keeps its setting in st.settings (or, for the few without a key, in
// st.main / st.reader) in step with the control, colours its caption by its state and
// writes the settings files its handler names. The conversion reads these values, never
// the widgets.
#include "ui/dialogs/frm_date.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/dialogs/frm_check_bak_qso_mas.h"
#include "ui/dialogs/frm_get_mng.h"

#include "core/frame/bytes.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/options/no_qsl_state.h"
#include "core/options/size_cap.h"
#include "core/settings/ini.h"
#include "core/settings/window_pos.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

namespace wavecart {

namespace {

// Captions carry the state of a control: blue stands for a ticked box or the chosen member of a
// group, black for the rest. Green is used for the ticked Check19 and for the captions shown while
// Check18 is off, dark red for the rule text in Label29.
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kDarkRed(128, 0, 0);

// Settings and state texts are kept as CP932 bytes while the widgets hold Unicode, so text crosses
// the border through this pair: q for showing a stored text, cp for storing a typed one. Mixing
// them up garbles Japanese text.
QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }
std::string cp(const QString& text) { return utf8_to_cp932(u8(text)); }
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Only the value 1 counts as ticked; any other value of the box is treated as off.
bool ticked(const QCheckBox* box) { return value(box) == 1; }

// The first `n` characters of a text (a character outside the basic plane counts once).
QString first_chars(const QString& text, int n) {
    // The end is counted in UTF-16 units, and a high surrogate takes its partner along, so a pair
    // is not cut in half. With n = 1, "AB" gives end = 1, while a text that starts with a
    // surrogate pair gives end = 2. A text shorter than n is returned whole.
    int end = 0;
    for (int k = 0; k < n && end < text.size(); ++k) end += text.at(end).isHighSurrogate() ? 2 : 1;
    return text.left(end);
}

// The colouring rule of an option group: the first selected member blue, the others black;
// the selected index, or -1 (nothing changed) when no member is selected. Only members
// first..last take part.
int colour_selected(OptionArray& group, int first = 0, int last = 99) {
    // Two passes are needed: the selected index must be known before a member is coloured, because
    // members ahead of it have to turn black as well.
    int k = -1;
    for (const auto& [i, b] : group) {
        if (i < first || i > last) continue;
        if (k < 0 && b->isChecked()) k = i;
    }
    // With nothing selected the colours stay as they were, and the callers take -1 as the sign to
    // leave the stored setting alone.
    if (k < 0) return -1;
    for (const auto& [i, b] : group)
        if (i >= first && i <= last) set_fore(b, i == k ? kBlue : kBlack);
    return k;
}

// The check boxes whose handler is the plain family: their setting follows the box, the
// caption is blue (green for Check19) when ticked and black when not.
struct FamilyBox {
    // A pointer to member, so a description names the box without a window; family_click joins it
    // to the window it is given.
    QCheckBox* Wavecart::*box;
    const char* trace;
    std::string Settings::*key;     // the setting of the same name, or nullptr
    std::string MainWindowRun::*run;  // a value of the run without a key, or nullptr
    bool green;
};

// Brings caption, setting and run value in line with the box as it stands now, so running it twice
// gives the same result. It changes the values in memory and writes no settings file itself.
void family_click(Wavecart& w, const FamilyBox& f, bool clear_status = true) {
    AppState& s = w.st();
    guarded(s, f.trace, [&] {
        if (clear_status) w.lblShori->clear();
        QCheckBox* box = w.*f.box;
        const bool on = ticked(box);
        set_fore(box, on ? (f.green ? kGreen : kBlue) : kBlack);
        const std::string v = on ? "1" : "0";
        // Key and run value are tested separately: a box with a key fills the setting, one without
        // a key fills the value in s.main, and a null pointer skips its assignment.
        if (f.key) s.settings.*f.key = v;
        if (f.run) s.main.*f.run = v;
    });
}

// Indexed by the selected member of Option10, 0 to 2. Callers must check the index first, since a
// group without a selection gives -1.
const char* const kWebRule[3] = {"WEB検索のみを使用する", "MNG ﾌｧｲﾙ 優先、WEB補完", "WEB優先、MNG ﾌｧｲﾙ 補完"};
// Indexed by Option6, members 0 to 2; member 3 takes its text from txtZone_moji instead and has no
// entry here.
const char* const kZonePrefix[3] = {"Z", "CQ = ", "ITU = "};

}  // namespace

// ---- the check-box family ----

void Wavecart::Check06_Click() {
    family_click(*this, {&Wavecart::Check06, "Private sub Check06_Click()", &Settings::Check06, nullptr, false});
}
void Wavecart::Check1_Click() {
    family_click(*this, {&Wavecart::Check1, "Private sub Check1_Click()", &Settings::Check1, nullptr, false});
}
void Wavecart::Check10_Click() {
    family_click(*this, {&Wavecart::Check10, "Private sub Check10_Click()", &Settings::Check10, nullptr, false});
}
void Wavecart::Check12_Click() {
    family_click(*this, {&Wavecart::Check12, "Private sub Check12_Click()", &Settings::Check12, nullptr, false});
}
// This tick is kept in st.main and has no settings key. The opener of zLog binary logs sets the
// box to 1 itself for one contest name, so the value can come from the input as well as from the
// user.
void Wavecart::Check13_Click() {
    family_click(*this, {&Wavecart::Check13, "Private sub Check13_Click()", nullptr, &MainWindowRun::Check13, false});
}
void Wavecart::Check19_Click() {
    family_click(*this, {&Wavecart::Check19, "Private sub Check19_Click()", &Settings::Check19, nullptr, true});
}
void Wavecart::Check20_Click() {
    family_click(*this, {&Wavecart::Check20, "Private sub Check20_Click()", &Settings::Check20, nullptr, false});
}
void Wavecart::Check21_Click() {
    family_click(*this, {&Wavecart::Check21, "Private sub Check21_Click()", &Settings::Check21, nullptr, false});
}
void Wavecart::Check22_Click() {
    family_click(*this, {&Wavecart::Check22, "Private sub Check22_Click()", &Settings::Check22, nullptr, false});
}
void Wavecart::Check9_Click() {
    family_click(*this, {&Wavecart::Check9, "Private sub Check9_Click()", nullptr, &MainWindowRun::Check9, false});
}
void Wavecart::Check17_Click() {
    family_click(*this, {&Wavecart::Check17, "Private sub Check17_Click()", &Settings::Check17, nullptr, false});
}
void Wavecart::Check2_Click() {
    family_click(*this, {&Wavecart::Check2, "Private sub Check2_Click()", &Settings::Check2, nullptr, false});
}
void Wavecart::Check04_Click() {
    family_click(*this, {&Wavecart::Check04, "Private sub Check04_Click()", &Settings::Check04, nullptr, false});
}
void Wavecart::Check05_Click() {
    family_click(*this, {&Wavecart::Check05, "Private sub Check05_Click()", &Settings::Check05, nullptr, false});
}

// The QTH-master take-over boxes: the same rule, their own trace lines.
void Wavecart::Check25_Click() {
    family_click(*this, {&Wavecart::Check25, "Private Sub Check25_Click()", &Settings::Check25, nullptr, false});
}
void Wavecart::Check26_Click() {
    family_click(*this, {&Wavecart::Check26, "Private Sub Check26_Click()", &Settings::Check26, nullptr, false});
}
void Wavecart::Check27_Click() {
    family_click(*this, {&Wavecart::Check27, "Private Sub Check27_Click()", &Settings::Check27, nullptr, false});
}
void Wavecart::Check28_Click() {
    family_click(*this, {&Wavecart::Check28, "Private Sub Check28_Click()", &Settings::Check28, nullptr, false});
}

void Wavecart::Check29_Click() {
    guarded(st(), "Private Sub Check29_Click()", [&] {
        lblShori->clear();
        // Read once, so that caption, setting and the enabling of the four dependent boxes all
        // follow the same state.
        const bool on = ticked(Check29);
        set_fore(Check29, on ? kBlue : kBlack);
        st().settings.Check29 = on ? "1" : "0";
        // The take-over boxes keep their ticks and settings; only their enabling follows.
        for (QCheckBox* b : {Check25, Check26, Check27, Check28}) b->setEnabled(on);
    });
}

void Wavecart::Check15_Click() {
    guarded(st(), "Private sub Check15_Click()  'QRA 取得", [&] {
        AppState& s = st();
        lblShori->clear();
        // The option starts as off and becomes "1" only when the box is ticked and the name master
        // is found. The setting, not the tick, therefore tells whether names are looked up.
        std::string v = "0";
        if (ticked(Check15)) {
            set_fore(Check15, kBlue);
            set_fore(lblShori, kBlue);
            // The folder setting is CP932 text and has to be converted before it can serve as a
            // path. The existence test then goes through resolve_nocase, so the case of the file
            // name on disk need not match.
            const fs::path master = path_from_cp932(s.settings.name_mas_dir) / "name_mas.txt";
            if (gfFileExists(resolve_nocase(master))) {
                lblShori->setText(u("　name_mas．txt を使用します。"));
                v = "1";
            } else {
                // No name master: the box stays ticked, but the option is off.
                set_fore(Check15, kBlack);
            }
        } else {
            set_fore(Check15, kBlack);
        }
        s.settings.Check15 = v;
        update();
    });
}

void Wavecart::Check02_Click() {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        // The operator name box loses its colour here whichever way the box was clicked;
        // txtOp_name_Change does the reverse and blackens Check02 when the name is edited.
        set_fore(txtOp_name, kBlack);
        const bool on = ticked(Check02);
        set_fore(Check02, on ? kBlue : kBlack);
        st().settings.Check02 = on ? "1" : "0";
    });
}

void Wavecart::Check09_Click() {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        if (ticked(Check09)) {
            // Runs while the box is already ticked, because cmdNG_ checks the entity list only
            // when it finds Check09 on.
            cmdNG_();
            cmdNG->setEnabled(true);
            // Read again from the box on purpose: cmdNG_ stored the text as typed and then
            // replaced the box's text with its upper-case form, and the setting has to hold that
            // form.
            st().settings.No_qsl_cty = cp(txtNo_qsl_cty->text());
            set_fore(Check09, kBlue);
            st().settings.Check09 = "1";
        } else {
            // Switching off clears the message about unknown entities but leaves the typed list in
            // its box, so it is there again when the option is ticked later.
            cmdNG->setEnabled(false);
            Label3->clear();
            set_fore(Check09, kBlack);
            st().settings.Check09 = "0";
        }
    });
}

// ---- the exclusive pair: full-call swaps N to J and J to N ----

namespace {

// Ticking x unticks y, but unticking x does not tick y, so both may be off while never both stay
// on. The nested run for y ends by itself: it finds y cleared and takes the other branch, which
// touches no second box.
void pair_click(Wavecart& w, QCheckBox* x, QCheckBox* y, std::string Settings::*key, const char* trace) {
    AppState& s = w.st();
    guarded(s, trace, [&] {
        w.lblShori->clear();
        if (ticked(x)) {
            set_value(y, 0);  // the other box's handler saves its "0"
            set_fore(x, kBlue);
            set_fore(y, kBlack);
            s.settings.*key = "1";
        } else {
            set_fore(x, kBlack);
            s.settings.*key = "0";
        }
        // Written after the setting has changed, in both branches. When a tick moves from one box
        // to the other, the cleared box's handler writes first with its "0" and this call then
        // writes the new "1".
        ini::ini_write_new(s);
    });
}

}  // namespace

// The two handlers are mirror images: the clicked box comes first, its partner second, and the key
// must belong to the first.
void Wavecart::Check3_Click() { pair_click(*this, Check3, Check4, &Settings::Check3, "Private sub Check3_Click()"); }
void Wavecart::Check4_Click() { pair_click(*this, Check4, Check3, &Settings::Check4, "Private sub Check4_Click()"); }

// ---- the zone item and its digits ----

void Wavecart::Check6_Click() {
    guarded(st(), "Private sub Check6_Click()", [&] {
        lblShori->clear();
        if (ticked(Check6)) {
            set_fore(Check6, kBlue);
            st().settings.Check6 = "1";
        } else {
            set_fore(Check6, kBlack);
            st().settings.Check6 = "0";
            // Without the zone item its digits choice goes back to member 1. When that changes the
            // selection, Option7's handler stores the new index.
            select(Option7, 1);
        }
    });
}

// ---- the start-up page of SSTab1: an exclusive triple ----

namespace {

// The page number is the index into boxes: 0 for Check7, 1 for Check8, 2 for Check11. The three
// handlers differ in nothing but this number and their trace line.
void page_click(Wavecart& w, int page, const char* trace) {
    AppState& s = w.st();
    QCheckBox* boxes[3] = {w.Check7, w.Check8, w.Check11};
    guarded(s, trace, [&] {
        w.lblShori->clear();
        QCheckBox* x = boxes[page];
        // This return is what makes the triple work. Ticking Check8 saves page 1 and then clears
        // Check7 and Check11; their handlers come back here with pages 0 and 2, and without the
        // test they would overwrite the saved 1.
        if (!ticked(x)) return;  // cleared: the saved page and the caption stay
        for (int i = 0; i < 3; ++i) set_fore(boxes[i], i == page ? kBlue : kBlack);
        s.settings.disp_top_SSTab = static_cast<std::int16_t>(page);
        for (int i = 0; i < 3; ++i)
            if (i != page) set_value(boxes[i], 0);
    });
}

}  // namespace

void Wavecart::Check7_Click() { page_click(*this, 0, "Private sub Check7_Click()"); }
void Wavecart::Check8_Click() { page_click(*this, 1, "Private sub Check8_Click()"); }
void Wavecart::Check11_Click() { page_click(*this, 2, "Private sub Check11_Click()"); }

// ---- boxes with their own handlers ----

void Wavecart::Check14_Click() {
    // Does not look at the state of the box: a click in either direction ends with the caption
    // blue, the setting "1" and the box ticked.
    guarded(st(), "Private sub Check14_Click()", [&] {
        lblShori->clear();
        set_fore(Check14, kBlue);
        st().settings.Check14 = "1";
        set_value(Check14, 1);  // the option cannot be switched off
    });
}

void Wavecart::Check16_Click() {
    guarded(st(), "Private sub Check16_Click()", [&] {
        const bool on = ticked(Check16);
        set_fore(Check16, on ? kBlue : kBlack);
        st().settings.Check16 = on ? "1" : "0";
        // The setting is updated first, then both settings files are written at once, unlike the
        // plain family, which leaves the writing to others.
        ini::ini_write_new(st());
        ini::ini_write(st());
    });
}

void Wavecart::Check18_Click() {
    guarded(st(), "Private sub Check18_Click()", [&] {
        lblShori->clear();
        if (ticked(Check18)) {
            set_fore(Check18, kBlue);
            st().settings.Check18 = "1";
            // The choice among the web rules makes sense only while the web search is on, so the
            // group is enabled here and disabled in the other branch; its selection survives in
            // between.
            for (const auto& [i, b] : Option10) b->setEnabled(true);
            set_fore(Label26, kBlue);
            Label26->setText(u("Web サーチして下記条件"));
            Check22->setEnabled(true);
            // Check22 is cleared whenever the web search goes off, so a ticked Check23 has to
            // bring it back here. Check23 keeps its own tick through the change.
            if (ticked(Check23)) set_value(Check22, 1);
            set_fore(Label29, kDarkRed);
            const int k = Option10.selected();
            // selected() may find no member, and the table has three entries, so the index is
            // checked before use; otherwise the caption stays as it was.
            if (k >= 0 && k <= 2) Label29->setText(u(kWebRule[k]));
        } else {
            set_fore(Check18, kBlack);
            st().settings.Check18 = "0";
            for (const auto& [i, b] : Option10) b->setEnabled(false);
            set_fore(Label26, kGreen);
            Label26->setText(u("MNG ファイルのみ有効"));
            // Disabling alone would leave the tick and its stored "1" in force. Clearing the box
            // lets its handler store "0".
            set_value(Check22, 0);
            Check22->setEnabled(false);
            set_fore(Label29, kGreen);
            Label29->setText(u("MNG ファイルのみ有効"));
        }
    });
}

void Wavecart::Check23_Click() {
    guarded(st(), "Private sub Check23_Click()", [&] {
        lblShori->clear();
        if (ticked(Check23)) {
            set_fore(Check23, kBlue);
            st().settings.Check23 = "1";
            // The counterpart of the step in Check18_Click: whichever of Check18 and Check23 is
            // ticked second, Check22 ends up ticked. Unticking Check23 leaves Check22 as it is.
            if (ticked(Check18)) set_value(Check22, 1);
        } else {
            set_fore(Check23, kBlack);
            st().settings.Check23 = "0";
        }
    });
}

// ---- option groups ----

void Wavecart::Option02_Click(int) { Op02_Chk(); }

void Wavecart::Op02_Chk() {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        const int k = colour_selected(Option02);
        if (k >= 0) st().settings.Option02 = std::to_string(k);
    });
}

void Wavecart::Option08_Click(int) {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        Op08_Chk();
    });
}

// Keeps Option02 valid for the chosen output form: member 4 is available only with Option08(1). If
// neither member is selected, nothing changes.
void Wavecart::Op08_Chk() {
    guarded_untraced(st(), [&] {
        Settings& set = st().settings;
        if (Option08(0)->isChecked()) {
            set_fore(Option08(0), kBlue);
            set_fore(Option08(1), kBlack);
            set.Option08 = "0";
            Option02(4)->setEnabled(false);
            // Input order cannot be kept while the output is split.
            if (Option02(4)->isChecked()) select(Option02, 0);
        } else if (Option08(1)->isChecked()) {
            set_fore(Option08(0), kBlack);
            set_fore(Option08(1), kBlue);
            set.Option08 = "1";
            // Only the member is offered again; a sort order that was moved from 4 to 0 by the
            // other choice is not restored.
            Option02(4)->setEnabled(true);
        }
    });
}

void Wavecart::sort_set_() {
    // The namespace prefix is required: inside this method the bare name would find the member
    // function itself, not the free function that works out the order from the two selections.
    guarded(st(), "Private sub sort_set_()",
            [&] { wavecart::sort_set_(sort_choice, Option08.selected(), Option02.selected()); });
}

void Wavecart::Option04_Click(int) {
    guarded_untraced(st(), [&] {
        // The check comes first because it updates the setting that the write then saves. Op04_Chk
        // leaves the writing to this handler, so calling it directly touches no file of its own
        // accord.
        Op04_Chk();
        ini::ini_write_new(st());
    });
}

void Wavecart::Op04_Chk() {
    guarded_untraced(st(), [&] {
        AppState& s = st();
        lblShori->clear();
        // Must run before the branches below: it may change the text of lblH_r, which decides one
        // of them, and the colour of Option01(0), which they set afterwards.
        chk_err_op04();
        if (Option04(0)->isChecked()) {
            Option01(0)->setEnabled(false);
            // Disabled but not cleared: with Option04(0) chosen these boxes keep their ticks and
            // settings, and the other choices enable them again.
            for (QCheckBox* b : {Check04, Check05, Check3, Check4}) b->setEnabled(false);
        } else {
            const fs::path hdb = path_from_cp932(s.settings.hamlog_hdb_dir);
            // The empty setting is ruled out first, since it names no file. A named file that is
            // missing falls through to the label test, and if the label does not read なし either,
            // Option01(0) keeps its present state.
            if (!s.settings.hamlog_hdb_dir.empty() && gfFileExists(resolve_nocase(hdb))) {
                Option01(0)->setEnabled(true);
                set_fore_qb(Option01(0), 9);
            } else if (lblH_r->text() == u("なし")) {
                set_fore_qb(Option01(0), 8);
                Option01(0)->setEnabled(false);
                Disp_lbl_No();
            }
            for (QCheckBox* b : {Check04, Check05, Check3, Check4}) b->setEnabled(true);
            Label27->setEnabled(true);
        }
        // Comes last and covers members 0 to 3; a member beyond these is neither coloured nor
        // stored.
        const int k = colour_selected(Option04, 0, 3);
        if (k >= 0) s.settings.Option04 = std::to_string(k);
        update();
    });
}

void Wavecart::chk_err_op04() {
    // The decision lies in the free function, which sees plain values and no widgets; this method
    // gathers them and applies the answer.
    guarded_as(st(), "Public Sub chk_err_op04()", "エラー発生  Public Sub chk_err_op04() ：\u3000", [&] {
        AppState& s = st();
        const Op04State state = wavecart::chk_err_op04(s.settings.hamlog_hdb_dir, Option04(0)->isChecked(),
                                                       Option01(0)->isChecked(), static_cast<int>(s.main.op04_err_flag));
        // The flag goes into the decision and comes back from it, so its result carries over to
        // the next call and has to be stored each time. The other parts of the answer are
        // optional, and an absent one means that the widget or value keeps its present content.
        s.main.op04_err_flag = state.op04_err_flag;
        if (state.option01_colour) set_fore_qb(Option01(0), *state.option01_colour);
        if (state.lblH_r) lblH_r->setText(QString::fromStdString(*state.lblH_r));
        if (state.op04_wk) s.main.op04_wk = *state.op04_wk;
        if (state.option01_visible) Option01(0)->setVisible(*state.option01_visible);
    });
}

void Wavecart::cmdCheck_bak_qso_mas_Click() {
    guarded(st(), "Private Sub cmdCheck_bak_qso_mas_Click()", [&] {
        // Shown without waiting; a window already open only comes forward.
        frmCheck_bak_qso_mas* w = forms().get<frmCheck_bak_qso_mas>();
        w->show();
        w->raise();
        w->activateWindow();
    });
}

void Wavecart::Disp_lbl_No() {
    guarded(st(), "Public Sub Disp_lbl_No()", [&] { cmdCount->setEnabled(false); });
}

void Wavecart::Option2_Click(int) {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        Op2_Chk();
    });
}

// Applies the input's time zone to the conversion group: members 1 and 3 go with UTC, member 2
// with Japan Standard Time, and member 0 fits both and is left enabled.
void Wavecart::Op2_Chk() {
    guarded_untraced(st(), [&] {
        const bool utc = Option2(0)->isChecked();
        // The conversions that make sense for the input's time zone.
        Option05(1)->setEnabled(utc);
        Option05(3)->setEnabled(utc);
        Option05(2)->setEnabled(!utc);
        // A conversion chosen for the former time zone may just have been disabled, so the group
        // goes back to member 0, which is valid in either case.
        select(Option05, 0);  // runs Option05's handler when the selection changes
        set_fore(Option2(0), utc ? kBlue : kBlack);
        set_fore(Option2(1), utc ? kBlack : kBlue);
        st().settings.Option2 = utc ? "0" : "1";
    });
}

void Wavecart::Op2_Chk_() {
    guarded_untraced(st(), [&] {
        // "0" is UTC; any other stored text, empty too, is Japan Standard Time.
        const int k = st().settings.Option2 == "0" ? 0 : 1;
        // The opposite direction of Op2_Chk: here the setting drives the controls. If the
        // selection changes, the click handler runs and puts Option05 back to 0, so Op05_Chk_
        // should restore its choice after this method, not before.
        select(Option2, k);
        // Coloured here as well, because no handler runs when the stored member was already the
        // selected one.
        set_fore(Option2(0), k == 0 ? kBlue : kBlack);
        set_fore(Option2(1), k == 1 ? kBlue : kBlack);
    });
}

void Wavecart::Option05_Click(int) {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        Op05_Chk();
    });
}

void Wavecart::Op05_Chk() {
    guarded_untraced(st(), [&] {
        const int k = colour_selected(Option05);
        if (k >= 0) st().settings.Option05 = std::to_string(k);
        // Both files are written even when no member was selected; in that case they carry the
        // former value.
        ini::ini_write(st());
        ini::ini_write_new(st());
    });
}

void Wavecart::Op05_Chk_() {
    guarded_untraced(st(), [&] {
        const std::string& v = st().settings.Option05;
        int k = 0;
        if (v == "0" || v == "1" || v == "2" || v == "3") {
            // The accepted texts are single digits, so subtracting '0' gives the index: "2" gives
            // 2. Longer texts such as "12" and the empty text take the fallback.
            k = v[0] - '0';
        } else {
            // A stored value that names no member falls back to the default (no conversion).
            st().trace.line("設定値 Option05 = " + cp932_to_utf8(v) + " は使えないため 0 とします");
        }
        for (const auto& [i, b] : Option05) set_fore(b, i == k ? kBlue : kBlack);
        // The index was worked out beforehand because v refers to the setting itself, which the
        // group's handler may rewrite during this call.
        select(Option05, k);
    });
}

void Wavecart::Option3_Click(int) {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        Op3_Chk();
    });
}

void Wavecart::Op3_Chk() {
    guarded_untraced(st(), [&] {
        const int k = colour_selected(Option3);
        if (k >= 0) st().settings.Option3 = std::to_string(k);
    });
}

void Wavecart::Option4_Click(int) {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        Op4_Chk();
    });
}

void Wavecart::Op4_Chk() {
    guarded_untraced(st(), [&] {
        const int k = colour_selected(Option4);
        if (k < 0) return;
        // Members 3 and 4 take their prefix from the text box, so the box and its delete button
        // are shown for these two and hidden for the others.
        const bool free_text = k == 3 || k == 4;
        cmdDelProv->setVisible(free_text);
        txtProv_moji->setVisible(free_text);
        if (free_text) txtProv_moji->setEnabled(true);
        st().settings.Option4 = std::to_string(k);
    });
}

void Wavecart::Op4_Chk_() {
    guarded_untraced(st(), [&] {
        const std::string& v = st().settings.Option4;
        // Stays -1 for the one valid value that needs no work here. So "1" selects member 1, "4"
        // returns early, and "7" or an empty text is traced and becomes 2.
        int k = -1;
        if (v == "0" || v == "1" || v == "2" || v == "3") {
            k = v[0] - '0';
        } else if (v != "4") {
            // A stored value that names no member falls back to the default (no prefix).
            st().trace.line("設定値 Option4 = " + cp932_to_utf8(v) + " は使えないため 2 とします");
            k = 2;
        }
        if (k < 0) return;  // "4": the restore has selected it already
        for (int i = 0; i <= 3; ++i) set_fore(Option4(i), i == k ? kBlue : kBlack);
        select(Option4, k);
    });
}

void Wavecart::Option6_Click(int) {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        Op6_Chk();
    });
}

void Wavecart::Op6_Chk() {
    guarded_untraced(st(), [&] {
        const int k = colour_selected(Option6);
        if (k < 0) return;
        const bool free_text = k == 3;
        txtZone_moji->setVisible(free_text);
        cmdDisp->setVisible(free_text);
        cmdDel->setVisible(free_text);
        if (free_text) {
            txtZone_moji->setEnabled(true);
            // A text of nothing but blanks counts as empty and clears the sample. Otherwise the
            // label shows the text untrimmed, so blanks at its ends remain visible between the
            // quotes.
            if (!Trim(cp(txtZone_moji->text())).empty())
                Label10->setText("'" + txtZone_moji->text() + "'");
            else
                Label10->clear();
        } else {
            // Member 3 went the other way, so k is 0 to 2 here. Member 1 shows 'CQ = ', where the
            // quotes make the trailing blank visible. A further member in the group would need its
            // own entry in kZonePrefix.
            Label10->setText("'" + u(kZonePrefix[k]) + "'");
        }
        st().settings.Option6 = std::to_string(k);
    });
}

void Wavecart::Option7_Click(int) { Op7_Chk(); }

void Wavecart::Op7_Chk() {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        const int k = colour_selected(Option7);
        if (k >= 0) st().settings.Option7 = std::to_string(k);
    });
}

void Wavecart::Option10_Click(int) { Op10_Chk(); }

void Wavecart::Op10_Chk() {
    guarded(st(), "Private sub Op10_Chk()", [&] {
        set_fore(Label29, kDarkRed);
        const int k = colour_selected(Option10);
        // The members are already coloured at this point; the range test guards the table lookup
        // and keeps the setting to "0", "1" or "2".
        if (k < 0 || k > 2) return;
        st().settings.Option10 = std::to_string(k);
        Label29->setText(u(kWebRule[k]));
    });
}

void Wavecart::Option5_Click(int) { Op5_Chk(); }

void Wavecart::Op5_Chk() {
    guarded(st(), "Private sub Op5_Chk()", [&] {
        const int k = colour_selected(Option5, 0, 3);
        if (k < 0) return;
        // The index is kept three times, as two numbers in st.main and as text in the settings,
        // and the three are set together so that they agree.
        st().main.Option5_index = k;
        st().main.Option5_saved = k;
        st().settings.Option5 = std::to_string(k);
    });
}

// ---- the interval box ----

void Wavecart::Combo1_Change() {
    guarded(st(), "Private sub Combo1_Change()", [&] {
        // The text shown in the box is stored, not its position in the list.
        st().settings.GetMng_Interval = cp(Combo1->currentText());
        ini::ini_write(st());
        // The retrieval window's interval box shows the same setting.
        if (frmGet_MNG* g = forms().find<frmGet_MNG>()) set_text(g->Combo1, Combo1->currentText());
    });
}

// Picking an entry stores and writes the interval as an edit does, but leaves the retrieval
// window's box alone.
void Wavecart::Combo1_Click() {
    guarded(st(), "Private sub Combo1_Click()", [&] {
        st().settings.GetMng_Interval = cp(Combo1->currentText());
        ini::ini_write(st());
    });
}

// ---- text boxes ----

void Wavecart::txtQSL_Q_Change() {
    guarded_untraced(st(), [&] {
        // The setting holds one character at most: with "XY" in the box "X" is stored, and an
        // empty box stores an empty text. The box itself is not shortened.
        st().settings.QSL_Q = cp(first_chars(txtQSL_Q->text(), 1));
        ini::ini_write(st());
        ini::ini_write_new(st());
    });
}

void Wavecart::txtQSL_S_Change() {
    guarded_untraced(st(), [&] {
        st().settings.QSL_S = cp(first_chars(txtQSL_S->text(), 1));
        ini::ini_write(st());
        ini::ini_write_new(st());
    });
}

void Wavecart::txtYYYY_Change() {
    guarded_untraced(st(), [&] {
        take_year_from_box();
        ini::ini_write(st());
    });
}

// Keeps the first four characters: "20245" is stored as "2024". It changes the setting in memory;
// callers that want it on disk write the file afterwards.
void Wavecart::take_year_from_box() { st().settings.YYYY = cp(first_chars(txtYYYY->text(), 4)); }

void Wavecart::show_year() {
    // Used when the year was changed in the setting and not in the box, as after the ALL file is
    // made from a binary log. Reading the box back then leaves the setting with exactly what is
    // shown, cut to four characters.
    set_text(txtYYYY, q(st().settings.YYYY));
    take_year_from_box();
}

void Wavecart::txtRmks1_Change() {
    guarded_untraced(st(), [&] {
        st().Rmks1_comment = cp(txtRmks1->text());
        ini::ini_write(st());
    });
}

void Wavecart::txtRmks2_Change() {
    guarded_untraced(st(), [&] {
        st().Rmks2_comment = cp(txtRmks2->text());
        ini::ini_write(st());
        const QString t = txtRmks2->text();
        // The test runs on the Unicode text, so it finds the half-width comma and quote; their
        // full-width forms are different characters and raise no message.
        if (t.contains(',') || t.contains('"')) st().ui.msgbox("半角のカンマや \" は使用不可です！", vbOKOnly);
    });
}

void Wavecart::txtZone_moji_Change() {
    guarded(st(), "Private sub txtZone_moji_Change()", [&] {
        // Zone_moji follows the box while it is edited. Zone_moji_save is a separate copy that the
        // save and delete buttons set.
        st().settings.Zone_moji = cp(txtZone_moji->text());
        ini::ini_write(st());
    });
}

void Wavecart::txtOp_name_Change() {
    guarded(st(), "Private sub txtOp_name_Change()", [&] {
        set_fore(Check02, kBlack);
        set_fore(txtOp_name, kBlack);
        lblShori->clear();
        // Goes to the reader's state and not to the settings. The name is trimmed, so a box
        // holding only blanks gives an empty filter.
        st().reader.op_name_filter = std::string(Trim(cp(txtOp_name->text())));
    });
}

void Wavecart::txtNo_qsl_cty_Change() {
    guarded_untraced(st(), [&] {
        const std::string text = cp(txtNo_qsl_cty->text());
        if (Trim(text).empty()) Label3->clear();
        // The setting takes the upper-case form while the box keeps what is being typed; the box
        // itself is rewritten later, in cmdNG_.
        st().settings.No_qsl_cty = upper_cp932(text);
    });
}

// The free province prefix: the conversion takes it from the setting, kept with the box.
void Wavecart::txtProv_moji_Change() {
    guarded_untraced(st(), [&] { st().settings.Prov_moji = cp(txtProv_moji->text()); });
}

// ---- the No-QSL entity list ----

void Wavecart::cmdNG_Click() {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        cmdNG_();
    });
}

void Wavecart::cmdNG_() {
    guarded(st(), "Private sub cmdNG_()", [&] {
        AppState& s = st();
        // The setting takes the box's present text before the check, and the old message is
        // removed so that it cannot outlive a corrected list.
        s.settings.No_qsl_cty = cp(txtNo_qsl_cty->text());
        Label3->clear();
        // With the option off or the list blank no check is run and the message stays empty, but
        // the steps after it still turn the box to upper case and write the file.
        if (ticked(Check09) && !Trim(s.settings.No_qsl_cty).empty()) {
            no_qsl_cty_0();
            if (!Trim(s.main.no_qsl_cty_bad).empty()) {
                set_fore_qb(Label3, 12);
                Label3->setText(u("無 : ") + q(upper_cp932(s.main.no_qsl_cty_bad)));
            }
        }
        // Follows the check in all cases: "ja" in the box becomes "JA". Check09_Click relies on
        // this when it reads the box again after the call.
        set_text(txtNo_qsl_cty, q(upper_cp932(cp(txtNo_qsl_cty->text()))));
        ini::ini_write(s);
    });
}

// ---- small buttons of the year, zone and province prefixes and the comments ----

void Wavecart::cmdNow_Click() {
    guarded_untraced(st(), [&] {
        set_text(txtYYYY, QString::number(now().year));
        // The year goes through the same method as a typed one, so the setting is up to date
        // before the file is written.
        take_year_from_box();
        ini::ini_write(st());
    });
}

void Wavecart::cmdDelProv_Click() {
    guarded_untraced(st(), [&] { set_text(txtProv_moji, QString()); });
}

void Wavecart::cmdDisp_Click() {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        // Shows the text as it stands, without the test for blanks that Op6_Chk makes, so an empty
        // box gives two quotes with nothing between them.
        Label10->setText("'" + txtZone_moji->text() + "'");
    });
}

void Wavecart::cmdDel_Click() {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        Label10->clear();
        set_text(txtZone_moji, QString());
        // Deleting also empties the saved copy and writes it, so the removed text does not come
        // back from the settings file.
        st().settings.Zone_moji_save.clear();
        ini::ini_write_Zone_moji(st());
    });
}

void Wavecart::cmdZone_moji_save_Click() {
    guarded_untraced(st(), [&] {
        lblShori->clear();
        st().settings.Zone_moji_save = cp(txtZone_moji->text());
        ini::ini_write_Zone_moji(st());
    });
}

void Wavecart::cmdCl_rmk1_Click() {
    guarded(st(), "Private sub cmdCl_rmk1_Click()", [&] {
        lblShori->clear();
        set_text(txtRmks1, QString());
        txtRmks1->setFocus();
    });
}

void Wavecart::cmdCl_rmk2_Click() {
    guarded(st(), "Private sub cmdCl_rmk2_Click()", [&] {
        lblShori->clear();
        set_text(txtRmks2, QString());
        txtRmks2->setFocus();
    });
}

// ---- the reference-period window ----

namespace {
// Shows the reference-period window frmDate without waiting.
void show_frmDate(Wavecart& w) { w.forms().get<frmDate>()->show(); }
}  // namespace

void Wavecart::cmdDate_Click() {
    guarded(st(), "Private sub cmdDate_Click()", [&] {
        lblShori->clear();
        show_frmDate(*this);
        // The window does not block, so this write happens as soon as it is shown and does not
        // wait for what the user enters there.
        ini::ini_write(st());
    });
}

// ---- menu toggles: also write the other zLog text form at Convert ----

namespace {

// The mark and the setting are kept together, so the setting tells the state before the
// click whether or not the menu has already toggled its own mark.
void toggle_menu(AppState& st, QAction* entry, std::string& setting) {
    // Any text other than "1", an empty one included, counts as off, so the first click on a fresh
    // setting switches the entry on.
    const bool now_on = setting != "1";
    entry->setChecked(now_on);
    // The parameter refers to the field inside st.settings; assigning it here is what lets the
    // write that follows save the new state.
    setting = now_on ? "1" : "0";
    ini::ini_write(st);
}

}  // namespace

void Wavecart::mnuMake_a2t_Click() {
    guarded(st(), "Private sub mnuMake_a2t_Click()", [&] { toggle_menu(st(), mnuMake_a2t, st().settings.Make_a2t); });
}

void Wavecart::mnuMake_t2a_Click() {
    guarded(st(), "Private sub mnuMake_t2a_Click()", [&] { toggle_menu(st(), mnuMake_t2a, st().settings.Make_t2a); });
}

// ---- size cap ----

void Wavecart::resizeEvent(QResizeEvent* event) {
    // The base class handles the event first. Form_Resize may then resize the window again, which
    // leads to a further event; its early returns end that chain once the size fits.
    Form::resizeEvent(event);
    Form_Resize();
}

void Wavecart::Form_Resize() {
    guarded_untraced(st(), [&] {
        // A maximized, minimized or full-screen window keeps the size its state gives it.
        if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
        // The least height follows the width: word-wrapped captions (the input path, the
        // master names) take more lines in a narrower window, and the window may not grow
        // shorter than its contents then need, or its controls would cover one another.
        if (QLayout* l = centralWidget() ? centralWidget()->layout() : nullptr; l && l->hasHeightForWidth()) {
            // Needed because the layout knows the height of the central area alone, while the
            // limit applies to the window. With a window of 700 and a central area of 640, rest is
            // 60, and contents needing 580 give a least height of 640.
            const int rest = height() - centralWidget()->height();  // menu bar and toolbar
            const int need = l->totalHeightForWidth(centralWidget()->width()) + rest;
            const int least = std::max(need, minimumSizeHint().height());
            // Set only when it differs, so that an unchanged limit does not disturb the layout
            // during each resize.
            if (minimumHeight() != least) setMinimumHeight(least);
            // Stops after growing: the size read further down would belong to a window that is
            // just changing, and the resize event that follows brings the method back for the cap.
            if (height() < least) {
                resize(width(), least);
                return;
            }
        }
        // The scale of each axis is taken separately, and a screen that reports no resolution is
        // treated as 96 dots per inch, which also keeps the division below from meeting zero.
        const double dx = logicalDpiX() > 0 ? logicalDpiX() : 96;
        const double dy = logicalDpiY() > 0 ? logicalDpiY() : 96;
        auto to_twips = [&](const QSize& px) {
            // An inch has 1440 twips, so at 96 dots per inch one pixel is 15 twips and a width of
            // 816 pixels becomes 12240.
            return TwipsSize{std::lround(px.width() * 1440.0 / dx), std::lround(px.height() * 1440.0 / dy)};
        };
        // The cap works on the outer size, but resize takes the client size. The difference is
        // added to the least size going in and taken off again coming out.
        const QSize frame = frameGeometry().size() - size();  // border and title bar
        const QSize least = minimumSizeHint().expandedTo(minimumSize()) + frame;
        const TwipsSize outer = to_twips(frameGeometry().size());
        const TwipsSize kept = main_window_size_cap(outer, to_twips(least));
        // A window within the cap is left untouched, which also ends the round started by the
        // resize at the end.
        if (kept == outer) return;
        QSize client = size();
        // Only a dimension the cap has changed is converted back, so rounding between twips and
        // pixels cannot shift the other one. A kept width of 12240 twips at 96 dots per inch is
        // 816 pixels, and with a frame of 16 the client becomes 800 wide.
        if (kept.width != outer.width) client.setWidth(twips_to_pixels(kept.width, dx) - frame.width());
        if (kept.height != outer.height) client.setHeight(twips_to_pixels(kept.height, dy) - frame.height());
        resize(client);
    });
}

}  // namespace wavecart
