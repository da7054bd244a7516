// The province master on the main window: the two buttons that choose a master by hand, the
// label that shows the chosen master, the reading of it into the table the conversion looks
// provinces up in, and the re-read of a zLog binary log's header for the province option.
// Also the start-up's clearing of the contest name.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/fatal.h"
#include "core/run/main_window_rules.h"
#include "core/frame/paths.h"
#include "core/input/zlo.h"
#include "core/pipeline/provinces.h"
#include "ui/mainwindow/wavecart_open.h"
#include "ui/qt_ui.h"

#include <QLabel>
#include <QPushButton>

namespace wavecart {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }

const char* const kNoMasterNote = "マスターファイル無し、Province 取得は不可能かも知れない";
const char* const kJudgeNote = "各項目を取得出来るかどうかは各自で判断して下さい。";

bool blank(const fs::path& p) { return Trim(path_text(p)).empty(); }

// Clears the status line, except the warning about the state-name item and provinces
// together: it keeps Convert off until the user resolves it.
void clear_status(Wavecart& w) {
    if (w.lblShori->text() == qs(std::string(kStateOrProvinceWarning))) return;
    w.lblShori->clear();
}

bool same_path(const fs::path& a, const fs::path& b, bool nocase) {
    return nocase ? equals_nocase(path_text(a), path_text(b)) : path_text(a) == path_text(b);
}

}  // namespace

// The contest name the last input left; the conversion's per-contact values are its own and
// start empty for every contact.
void Wavecart::clear_hensu() { st().input.cont_name_h.clear(); }

void Wavecart::read_zlo_head() {
    AppState& s = st();
    const ZloHeadResult head = ::wavecart::read_zlo_head(s);
    if (head.no_input) {
        set_fore(lblIn_name, kRed);
        lblIn_name->setText(qs(head.lblIn_name));
        return;
    }
    opening::apply_labels(*this, head.labels);
    lblRmks1_use_name_Check();
    lblRmks2_use_name_Check();
    for (const std::string& text : head.warnings) s.ui.msgbox(text, vbOKOnly, vbExclamation, kProgramTitle);
}

void Wavecart::Disp_mas_dat_name() {
    const fs::path& name = st().prov.mas_dat_name;
    // Nothing chosen: the requests the caller shows stand.
    if (blank(name)) return;
    clear_status(*this);
    set_fore(lblIn_name, kBlue);
    lblMas_dat->setText(qs(ShortenPath40(path_text(name))));
}

bool Wavecart::read_prov_mas_dat() {
    AppState& s = st();
    ProvinceChoice& prov = s.prov;
    ProvinceTable& table = forms().prov_table;
    table.clear();
    if (blank(prov.mas_dat_name)) return true;
    clear_status(*this);
    const fs::path path = resolve_nocase(prov.mas_dat_name);
    bool ok = false;
    if (!gfFileExists(path)) {
        set_fore(lblMas_dat_zlo, kRed);
        lblMas_dat_zlo->setText(u(kNoMasterNote));
        set_fore(lblMas_dat, kRed);
        lblMas_dat->setText(qs(ShortenPath40(path_text(prov.mas_dat_name))));
    } else {
        if (s.input.f_type != "zlo") lblMas_dat_zlo->clear();
        try {
            table = read_prov_master(s.trace, path);
            ok = true;
        } catch (const InputError& e) {
            // Reported with the file's name; Convert stays off until another master is chosen.
            s.trace.line("read_prov_mas_dat : " + e.file() + " : " + e.reason());
            set_fore(lblMas_dat_zlo, kRed);
            lblMas_dat_zlo->setText(u(kNoMasterNote));
            set_fore(lblShori, kRed);
            lblShori->setText(u("マスターファイルを読めません : ") + qs(path_text(path.filename())));
            prov.mas_dat_name.clear();  // no master: Convert stays off until one is chosen
        }
        if (ok && prov.cont_name_auto_flag == 1) {
            set_fore(lblMas_dat_zlo, kGreen);
            lblMas_dat_zlo->setText(u("cont_name_zlo.cfg より自動選択しました。"));
            if (lblShori->text().isEmpty()) {
                set_fore(lblShori, kGreen);
                lblShori->setText(q(s.input.cont_name_h + "   "));
            }
        } else if (ok && lblShori->text().isEmpty()) {
            set_fore(lblShori, kGreen);
            lblShori->setText(u("マスターファイルを読み込みました : ") + QString::number(table.size()) + u(" 件"));
        }
    }
    chk_go();
    return ok;
}

namespace {

// The two master buttons: `dat` for cmdSetMas_dat.
void choose_master(Wavecart& w, bool dat) {
    AppState& s = w.st();
    ProvinceChoice& prov = s.prov;
    prov.mas_dat_ng_flag = 0;
    w.lblShori->clear();
    prov.mas_dat_name.clear();
    w.lblMas_dat->clear();

    OpenDialogInfo info;
    if (dat) {
        info = opening::folder_dialog("\u3000Provinces_マスターファイル ( *.dat )|*.dat|", s.settings.Prov_mas_dat_dir,
                                      "\u3000の ＊．ｄａｔ ファイルを  開く ....");
    } else {
        const std::string folder = utf8_to_cp932(dir_text(s.prov_mas_path));
        info = prov.prov_same_dir_flag == 1
                   ? opening::folder_dialog("\u3000Provinces_マスターファイル ( *.mas , *.dat )|*.mas;*.dat|", folder,
                                            "\u3000の マスターファイルを  開く ....")
                   : opening::folder_dialog("\u3000Provinces_マスターファイル ( *.mas )|*.mas|", folder,
                                            "\u3000の ＊．ｍａｓ ファイルを  開く ....");
    }
    const auto chosen = opening::choose_file(w, info);
    if (!chosen) {
        set_fore(w.lblMas_dat, kRed);
        w.lblMas_dat->setText(u("マスターは未選択です。"));
        w.chk_go();  // the previous master is gone: Convert waits for another
        return;
    }
    prov.mas_dat_name = *chosen;
    w.Disp_mas_dat_name();
    if (value(w.Check5) != 1) {
        w.chk_go();
        return;
    }
    const bool read = w.read_prov_mas_dat();

    // Whether the master fits the input (a master that could not be read has been dropped).
    if (read) {
        const bool zlo = s.input.f_type == "zlo";
        if (zlo && !blank(prov.mas_dat_name_sel) && !same_path(prov.mas_dat_name, prov.mas_dat_name_sel, dat)) {
            set_fore(w.lblMas_dat_zlo, kRed);
            w.lblMas_dat_zlo->setText(u(" よりは下記ファイルの使用が最適です。"));
            set_fore(w.lblMas_dat, kGreen);
            w.lblMas_dat->setText(qs(ShortenPath40(path_text(prov.mas_dat_name_sel))));
            prov.mas_dat_ng_flag = 1;
        } else if (zlo && same_path(prov.mas_dat_name, prov.mas_dat_name_sel, dat)) {
            if (dat) {
                w.lblMas_dat_zlo->clear();
            } else {
                set_fore(w.lblMas_dat_zlo, kGreen);
                w.lblMas_dat_zlo->setText(u(kJudgeNote));
            }
        } else if (!zlo) {
            prov.mas_dat_ng_flag = 0;
            set_fore(w.lblMas_dat_zlo, kGreen);
            w.lblMas_dat_zlo->setText(u(kJudgeNote));
        }
    }
    w.cmdDisp_mas_dat->setEnabled(prov.cont_name_auto_flag == 1);
    w.chk_go();
}

}  // namespace

void Wavecart::cmdSetMas_mas_Click() {
    guarded(st(), "Private sub cmdSetMas_mas_Click()", [&] { choose_master(*this, false); });
}

void Wavecart::cmdSetMas_dat_Click() {
    guarded(st(), "Private sub cmdSetMas_dat_Click()", [&] { choose_master(*this, true); });
}

}  // namespace wavecart
