// The openers of other loggers' files: Cabrillo logs, ADIF files, the contest-logger
// database and CTESTWIN logs.
#include "core/frame/fatal.h"
#include "core/run/main_window_rules.h"
#include "core/frame/paths.h"
#include "core/input/adif.h"
#include "core/input/cabrillo.h"
#include "core/input/ctestwin.h"
#include "core/input/mdb_log.h"
#include "core/input/rcvd_analysis.h"
#include "ui/mainwindow/wavecart_open.h"
#include "ui/qt_ui.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace wavecart {

using namespace opening;

namespace {

// The contest-year box is open for the logs whose lines carry their own year only while no
// other type is set.
bool year_for(const AppState& s, const char* type) { return s.input.f_type == type || s.input.f_type.empty(); }

// The opener of a Cabrillo log or an ADIF file: the dialog, the format check, and the input
// shown with its contact count. A refused Cabrillo log still runs the closing steps of an
// open (the year frame follows the type); a refused ADIF file only resets the commands.
struct OtherLogKind {
    const char* trace;
    const char* filter;
    OpenCheck (*check)(AppState&, const std::filesystem::path&);
    const char* type;
    bool refusal_runs_after_open;
};

constexpr OtherLogKind kCabrillo{"Private sub FileOpen_cbr()",
                                 "Cabrillo ﾌｧｲﾙ ( *.log , *.cbr , *.txt  )|*.log;*.cbr;*.txt", &FileOpen_cbr_check,
                                 "cbr", true};
constexpr OtherLogKind kAdif{"Private sub FileOpen_adi()", "ADIF ﾌｧｲﾙ ( *.adi )|*.adi", &FileOpen_adi_check, "adi",
                             false};

void FileOpen_other(Wavecart& w, const OtherLogKind& kind) {
    run_opener(w, kind.trace, [&] {
        AppState& s = w.st();
        opener_start(w);
        OpenDialogInfo info;
        info.Filter = kind.filter;
        const auto chosen = choose_log(w, info);
        if (!chosen) {
            show_request(w);
            return;
        }
        if (!has_folder(*chosen)) return;
        const OpenCheck r = kind.check(s, *chosen);
        switch (r.outcome) {
            case OpenCheck::Unreadable:
                show_request(w);
                w.chk_go();
                return;
            case OpenCheck::WrongFormat:
                show_refusal(w, r.message);
                if (kind.refusal_runs_after_open) {
                    after_open(w, year_for(s, kind.type));
                } else {
                    set_display_commands(w);
                    w.chk_go();
                }
                return;
            case OpenCheck::Passed:
                break;
        }
        show_input(w, ::wavecart::Disp_in_name(s));
        w.Label39->setText(qs(r.count_caption));
        after_open(w, year_for(s, kind.type));
    });
}

// What the openers of the database and of CTESTWIN logs left when the file could not be
// used: the input is cleared, so the received-exchange analysis of the log open before goes
// with it.
void show_not_taken(Wavecart& w, const LoggerOpenResult& r) {
    reset_rcvd_analysis(w.st());
    if (r.lblIn_name) {
        set_fore_qb(w.lblIn_name, r.lblIn_name_colour);
        w.lblIn_name->setText(qs(*r.lblIn_name));
    }
    if (r.Label37_emptied) w.Label37->clear();
    if (!r.message.empty()) w.st().ui.msgbox(r.message, vbOKOnly, vbExclamation, kProgramTitle);
    set_display_commands(w);
    w.chk_go();
}

void FileOpen_mdb_table(Wavecart& w, MdbTable table) {
    AppState& s = w.st();
    // The dialog runs outside this procedure's handler, so that a database that cannot be
    // read reaches the menu command's open_command and ends the whole command.
    opener_start(w);
    OpenDialogInfo info;
    info.Filter = "Vesker Logger ﾌｧｲﾙ(*.mdb)|*.mdb";
    const auto chosen = choose_log(w, info);
    // The core writes the procedure's trace line once the dialog has answered.
    guarded_untraced(s, [&] {
        const LoggerOpenResult r = FileOpen_mdb(s, table, chosen);
        switch (r.outcome) {
            case LoggerOpenResult::Outcome::Cancelled:
                show_request(w);
                return;
            case LoggerOpenResult::Outcome::Failed:
                show_not_taken(w, r);
                return;
            case LoggerOpenResult::Outcome::Refused:
                show_refusal(w, r.lblIn_name.value_or(kNotMdbText));
                set_display_commands(w);
                w.chk_go();
                return;
            case LoggerOpenResult::Outcome::Opened:
                break;
        }
        show_input(w, ::wavecart::Disp_in_name(s));
        if (r.Label39) w.Label39->setText(qs(*r.Label39));
        after_open(w, year_for(s, "mdb"));
    });
}

void mdb_menu(Wavecart& w, MdbTable table) {
    menu_reset(w, true, true);
    mnuOpen_MDB_prepare(w.st());
    FileOpen_mdb_table(w, table);
    w.Check5_Click();
}

void FileOpen_ctestwin_lg8_sub(Wavecart& w) {
    run_opener(w, "Private sub FileOpen_ctestwin_lg8_sub()", [&] { after_open(w, false); });
}

}  // namespace

void Wavecart::mnuOpen_Cabrillo_Click() {
    opening::open_command(*this, "Private sub mnuOpen_Cabrillo_Click()", [&] {
        menu_reset(*this, false, false);
        FileOpen_other(*this, kCabrillo);
        Check5_Click();
        force_utc(*this);
    });
}

void Wavecart::mnuOpen_ADIF_Click() {
    opening::open_command(*this, "Private sub mnuOpen_ADIF_Click()", [&] {
        menu_reset(*this, false, true);
        FileOpen_other(*this, kAdif);
        Check5_Click();
        force_utc(*this);
    });
}

void Wavecart::mnuOpen_MDB_dxlog_Click() {
    opening::open_command(*this, "Private sub mnuOpen_MDB_dxlog_Click()", [&] { mdb_menu(*this, MdbTable::DXLOG); });
}

void Wavecart::mnuOpen_MDB_CurrentContest_Click() {
    opening::open_command(*this, "Private sub mnuOpen_MDB_CurrentContest_Click()",
                          [&] { mdb_menu(*this, MdbTable::CurrentContest); });
}

void Wavecart::mnuOpen_Ctestwin_Click() {
    AppState& s = st();
    // The core writes the procedure's trace line once the dialog has answered.
    opening::open_command(*this, {}, [&] {
        OpenDialogInfo info;
        info.Filter = "Ctestwin lg8 ﾌｧｲﾙ ( *.lg8 )|*.lg8";
        info.FilterIndex = 1;
        info.DialogTitle = "ファイルを開く";
        info.InitialDir = path_text(s.strPath);
        const auto chosen = opening::choose_log(*this, info);
        const LoggerOpenResult r = ::wavecart::mnuOpen_Ctestwin(s, chosen);
        switch (r.outcome) {
            case LoggerOpenResult::Outcome::Cancelled:
                return;
            case LoggerOpenResult::Outcome::Refused:
                s.ui.msgbox(r.message, vbOKOnly, vbNoIcon, kProgramTitle);
                return;
            case LoggerOpenResult::Outcome::Failed:
                show_not_taken(*this, r);
                return;
            case LoggerOpenResult::Outcome::Opened:
                break;
        }
        lblIn_name->setText(qs(path_text(s.input.in_name)));
        force_utc(*this);
        if (r.Label39) Label39->setText(qs(*r.Label39));
        Disp_in_name();
        FileOpen_ctestwin_lg8_sub(*this);
    });
}

}  // namespace wavecart
