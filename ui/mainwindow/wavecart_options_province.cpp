// The province option: Check5 and the controls of the province master, the contest guessed
// from the input's file name and the master the contest table names for it.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/run/main_window_rules.h"
#include "core/frame/paths.h"
#include "core/options/province_choice.h"
#include "core/options/remarks_layout.h"
#include "core/settings/ini.h"
#include "ui/dialogs/frm_disp.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wavecart {

namespace {

// Turns province lookup on or off and finds a master file to go with it. Check5_Click keeps the
// state in the settings and, when an input is chosen, settles input.cont_name_h before it calls
// read_cont_name_zlo. That lookup stores the path in the shared ProvinceChoice, from which the
// label and the loaded province table are then filled. cont_name_auto_flag carries the result
// back, so the status labels and the display button have to be set after the lookup.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kBlack(0, 0, 0);

// For text held as CP932, such as cont_name_h; literals in this source are UTF-8 and go through
// u() instead.
QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kMasterMissing = "Province の Master File の指定をして下さい。";

// A path of blanks alone counts as empty too.
bool text_empty(const fs::path& p) { return Trim(path_text(p)).empty(); }

// The master-choice buttons and the frames of the province options, and Option4's
// members first..last.
void enable_province_controls(Wavecart& w, bool on, int last_option4) {
    w.cmdSetMas_mas->setEnabled(on);
    w.cmdSetMas_dat->setEnabled(on);
    w.Frame13->setEnabled(on);
    w.Frame14->setEnabled(on);
    for (int i = 0; i <= 1; ++i) w.Option3(i)->setEnabled(on);
    // The bound is inclusive: last_option4 = 4 switches five buttons, 0 to 4, and 3 leaves
    // Option4(4) untouched.
    for (int i = 0; i <= last_option4; ++i) w.Option4(i)->setEnabled(on);
}

// Colours the first row label showing "州名" in each row; true when one was found.
bool colour_state_name_labels(Wavecart& w, const QColor& colour) {
    // The rows hold CP932 text, so the name is converted before the comparison.
    const std::string state = utf8_to_cp932("州名");
    bool found = false;
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < kRmksPositions; ++i) {
            if (w.st().rmks.rows[r][i] == state) {
                set_fore(r == 0 ? w.lblRmks1(i) : w.lblRmks2(i), colour);
                found = true;
                // Leaves the inner loop only, so row 2 is still searched after a find in row 1 and
                // one label in each row can be coloured.
                break;
            }
        }
    }
    return found;
}

}  // namespace

void Wavecart::Check5_Click() {
    guarded(st(), "Private sub Check5_Click()", [&] {
        AppState& s = st();
        InputDescription& in = s.input;
        ProvinceChoice& prov = s.prov;
        lblShori->clear();

        const bool on = value(Check5) == 1;
        if (!on) {
            set_fore(Check5, kBlack);
            cmdDisp_mas_dat->setEnabled(false);
            cmdSetMas_mas->setEnabled(false);
            s.settings.Check5 = "0";
        } else {
            set_fore(Check5, kBlue);
            cmdSetMas_mas->setEnabled(true);
            // With the flag at 1 the dialog behind cmdSetMas_mas offers *.mas and *.dat together,
            // so the caption names both; otherwise it offers *.mas alone.
            if (prov.prov_same_dir_flag == 1) {
                cmdSetMas_mas->setText(u("Master ファイルの指定"));
                cmdSetMas_mas->setToolTip(u("Master ファイル *.mas 及び *.dat の指定をします。"));
                cmdSetMas_dat->setEnabled(false);
            } else {
                cmdSetMas_mas->setText(u("Master ＊．ｍａｓ の指定"));
                cmdSetMas_mas->setToolTip(u("Master ファイル *.mas の指定をします。"));
                cmdSetMas_dat->setEnabled(true);
            }
            s.settings.Check5 = "1";
        }

        const bool chosen = is_path_text(in.in_name);
        const bool zlo = in.f_type == "zlo";
        if (!chosen) {
            cmdSetMas_mas->setEnabled(false);
            cmdSetMas_dat->setEnabled(false);
        } else if (on) {
            enable_province_controls(*this, true, 4);
            if (text_empty(prov.mas_dat_name) && !zlo) {
                set_fore(lblMas_dat, kRed);
                lblMas_dat->setText(u("Master File の指定をして下さい。"));
                set_fore(lblMas_dat_zlo, kGreen);
                lblMas_dat_zlo->setText(u("＊．ｚｌｏ なら自動選択可能です。"));
                cmdStart->setEnabled(false);
                Toolbar1_Buttons(u("変換"))->setEnabled(false);
                set_fore(lblShori, kRed);
                lblShori->setText(u(kMasterMissing));
            } else if (zlo) {
                // The header is re-read ahead of the lookup, because the lookup goes by
                // cont_name_h.
                read_zlo_head();
                read_cont_name_zlo();
            }
        } else {
            enable_province_controls(*this, false, 4);
            lblMas_dat->clear();
            lblMas_dat_zlo->clear();
            if (zlo) {
                set_fore(lblShori, kGreen);
                lblShori->setText(q(in.cont_name_h));
            } else {
                lblShori->clear();
            }
        }

        if (on && chosen) {
            // The state-name item and provinces together: one of them must go.
            if (colour_state_name_labels(*this, kRed)) {
                // Set before the lookup on purpose: clear_status leaves this exact text standing,
                // and a successful master read writes to lblShori only when it is empty.
                set_fore(lblShori, kRed);
                lblShori->setText(qs(std::string(kStateOrProvinceWarning)));
            }
            const std::string file_name = utf8_to_cp932(path_text(in.in_name.filename()));
            // Without a guess cont_name_h keeps its value, and the lookup below uses the contest
            // already known.
            if (auto guess = guess_contest_from_name(file_name)) {
                in.cont_name_h = guess->cont_name_h;
                if (guess->iota) {
                    set_fore(lblMas_dat_zlo, kRed);
                    lblMas_dat_zlo->setText(u(kIotaNoProvince));
                }
            }
            // A zlo input has been looked up once above; this second pass is needed because the
            // guess may have replaced cont_name_h.
            read_cont_name_zlo();
            if (prov.cont_name_auto_flag == 1) {
                // read_prov_mas_dat writes its own note to this label during the lookup, so this
                // text has to come afterwards to stay visible.
                set_fore(lblMas_dat_zlo, kGreen);
                lblMas_dat_zlo->setText(u("入力ﾌｧｲﾙ名より推測して指定しました。不適切なら再選択のこと"));
                // The button displays mas_dat_name_sel, so it is enabled here only when that path
                // is filled in and the file exists.
                if (!text_empty(prov.mas_dat_name_sel) && gfFileExists(resolve_nocase(prov.mas_dat_name_sel)))
                    cmdDisp_mas_dat->setEnabled(true);
            } else {
                cmdDisp_mas_dat->setEnabled(false);
            }
        } else {
            if (lblShori->text() == qs(std::string(kStateOrProvinceWarning))) lblShori->clear();
            if (lblShori->text() == u(kMasterMissing)) lblShori->clear();
            if (zlo) {
                set_fore(lblShori, kGreen);
                lblShori->setText(q(in.cont_name_h));
            }
            colour_state_name_labels(*this, kBlack);
        }

        Check5_Chk();
        update();
        chk_go();
    });
}

// Works from the current state of Check5 and Option4(3) alone and changes no setting, so repeated
// calls give the same result.
void Wavecart::Check5_Chk() {
    guarded(st(), "Private sub Check5_Chk()", [&] {
        const bool on = value(Check5) == 1;
        // Option4(4) keeps the state Check5_Click gave it.
        enable_province_controls(*this, on, 3);
        txtProv_moji->setEnabled(on && Option4(3)->isChecked());
    });
}

void Wavecart::read_cont_name_zlo() {
    guarded(st(), "Private sub read_cont_name_zlo()", [&] {
        AppState& s = st();
        ProvinceChoice& prov = s.prov;
        // Reset first, so that a missing table or an unknown contest leaves 0 and not the result
        // of an earlier input.
        prov.cont_name_auto_flag = 0;
        const fs::path table = resolve_nocase(s.strPath / "cont_name_zlo.cfg");
        // Start-up requires the table; one that has gone since finds no contest.
        std::optional<ContestTableHit> hit;
        // The qualified call reaches the free function; the bare name would find this method.
        if (gfFileExists(table))
            hit = wavecart::read_cont_name_zlo(table, s.input.cont_name_h);
        else
            s.trace.line("cont_name_zlo.cfg が有りません");
        // On a miss both master paths stay as they were, so a master chosen by hand remains in
        // use.
        if (hit) {
            const fs::path dat_dir = path_from_cp932(s.settings.Prov_mas_dat_dir);
            // Both names start out equal. A later choice by hand changes only mas_dat_name, and
            // choose_master compares it with mas_dat_name_sel to recommend the table's file. A hit
            // that yields no path keeps the old names but still sets the flag.
            if (auto master = master_path_for(*hit, s.prov_mas_path, dat_dir)) {
                prov.mas_dat_name = *master;
                prov.mas_dat_name_sel = *master;
            }
            prov.cont_name_auto_flag = 1;
        }
        Op3_Chk();
        Op4_Chk();
        Op4_Chk_();
        Op6_Chk();
        // Disp_mas_dat_name comes before the read because read_prov_mas_dat clears mas_dat_name
        // when the file cannot be parsed.
        Disp_mas_dat_name();
        read_prov_mas_dat();
        // Needed although read_prov_mas_dat calls chk_go itself: with no master named it returns
        // before reaching that call.
        chk_go();
    });
}

void Wavecart::cmdDisp_mas_dat_Click() {
    guarded(st(), "Private sub cmdDisp_mas_dat_Click()", [&] {
        lblShori->clear();
        // Shows the master the contest table selected, even if another was chosen by hand since.
        // show_frmDisp is given no file name, so disp_name is set first.
        st().main.disp_name = st().prov.mas_dat_name_sel;
        show_frmDisp(forms());
        ini::ini_write(st());
    });
}

}  // namespace wavecart
