// The Convert command on the main window: the controls' states before and after the run,
// the options snapshot, and the lock on the commands that would change the input, the
// options or the remarks layout (or unload this window) while the conversion runs. The
// conversion itself is core/pipeline/convert.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/options/remarks_layout.h"
#include "core/pipeline/convert.h"
#include "core/settings/ini.h"
#include "core/web/mng_lookup.h"
#include "ui/controls.h"
#include "ui/mainwindow/wavecart_open.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <utility>
#include <vector>

namespace wavecart {

namespace {

constexpr int kBlack = 0;
constexpr int kLightBlue = 9;
constexpr int kLightRed = 12;

// Disables a set of controls for the run and gives each its own state back afterwards.
class RunLock {
public:
    void add(QObject* o) {
        if (!o) return;
        before_.add(o);
        o->setProperty("enabled", false);
    }
    ~RunLock() { before_.put_back(); }

private:
    EnabledStates before_;
};

void lock_commands(Wavecart& w, RunLock& lock) {
    // The input: the file menu and the toolbar's openers.
    lock.add(w.mnuFile->menuAction());
    for (const char* key : {"開く", "開 z", "ini 作成", "変換", "z2a作成", "終了"})
        lock.add(w.Toolbar1_Buttons(QString::fromUtf8(key)));
    lock.add(w.cmdStart);
    // The options: the settings window, the mode table, the downloads, both tab sets.
    for (QObject* o : {static_cast<QObject*>(w.mnuConfig), static_cast<QObject*>(w.mnuEdit_Rmks),
                       static_cast<QObject*>(w.mnuMode), static_cast<QObject*>(w.mnuGet_MNG),
                       static_cast<QObject*>(w.mnuGet_Entity), static_cast<QObject*>(w.mnuardx_sep),
                       static_cast<QObject*>(w.mnuDownload)})
        lock.add(o);
    lock.add(w.SSTab1->widget(0));
    lock.add(w.SSTab1->widget(1));
    lock.add(w.Check21);
    lock.add(w.SSTab2);
    lock.add(w.txtQSL_Q);
    lock.add(w.txtQSL_S);
    // The earlier results' viewers and grid editors: the run replaces those files, and an
    // editor opened meanwhile would hold their earlier text and save it over the new.
    for (QObject* o : w.display_commands()) lock.add(o);
    // The viewers of the other zLog copies of the log and of its manager look-up file, which
    // the run replaces with the rest.
    for (QObject* o : {static_cast<QObject*>(w.mnuDisp_zt2a), static_cast<QObject*>(w.mnuDisp_za2t),
                       static_cast<QObject*>(w.mnuDisp_Get_Mng_result), static_cast<QObject*>(w.cmdDisp_Get_Mng_result)})
        lock.add(o);
    // The remarks layout.
    for (const auto& [i, b] : w.Command1) lock.add(b);
    for (const auto& [i, l] : w.lblRmks1) lock.add(l);
    for (const auto& [i, l] : w.lblRmks2) lock.add(l);
    for (QObject* o : {static_cast<QObject*>(w.cmdAll_Sort), static_cast<QObject*>(w.cmdAll_Redo),
                       static_cast<QObject*>(w.cmdRireki), static_cast<QObject*>(w.cmdKetasu),
                       static_cast<QObject*>(w.Check1), static_cast<QObject*>(w.txtRmks1),
                       static_cast<QObject*>(w.txtRmks2), static_cast<QObject*>(w.cmdCl_rmk1),
                       static_cast<QObject*>(w.cmdCl_rmk2)})
        lock.add(o);
}

// The web look-up the Convert asks once per contact while Check18 is ticked: the window's
// own look-up, which shows each call and its result on the MNG tab. Without the search
// page's address the tab says so once and no contact is shown.
class WindowMngLookup : public MngWebLookup {
public:
    explicit WindowMngLookup(Wavecart& w) : w_(w) {}
    MngWebAnswer get_mng_web(const std::string& call, const std::string& mng_file_text) override {
        return w_.convert_mng_lookup(call, mng_file_text);
    }
    bool fetches() const override { return route_lookup_fetches(w_.st().settings.qsl_route_url); }
    void look_ups_unavailable() override { w_.convert_mng_unavailable(); }
    MngWebAnswer not_looked_up(const std::string& call, const std::string& mng_file_text) override {
        return w_.convert_mng_not_looked_up(call, mng_file_text);
    }

private:
    Wavecart& w_;
};

// The input-count label's number: "件" removed, blanks trimmed.
QString count_number(const QString& label) {
    QString t = label;
    t.remove(QString::fromUtf8("件"));
    return t.trimmed();
}

}  // namespace

void Wavecart::cmdStart_Click() {
    guarded(st(), "", [&] {
        AppState& s = st();
        // A3: the viewer and grid editors of the previous results close. An editor whose
        // edits could not be saved stays open, and the Convert that would replace its file
        // does not start.
        if (!opening::close_result_windows(*this)) return;
        // A7, A8: the look-up labels and the report command.
        Label33->clear();
        Label35->setText(count_number(Label37->text()));
        Text1->clear();
        Text2->clear();
        cmdDisp_Henkan_Result->setEnabled(false);
        lblShori->clear();
        // A12: the look-up page and its source.
        if (value(Check18) == 1) {
            SSTab1->setCurrentIndex(1);
            static const char* const kSource[] = {"WEB検索のみを使用する", "MNG ﾌｧｲﾙ 優先、WEB補完",
                                                  "WEB優先、MNG ﾌｧｲﾙ 補完"};
            const int m = Option10.selected();
            if (m >= 0 && m <= 2) Label29->setText(QString::fromUtf8(kSource[m]));
        }
        // A13: the counters cleared.
        RunCounters& c = s.counters;
        c.shori_kazu = c.fuku_kazu = c.tan_kazu = c.tan_fuku_kazu = c.no_qsl_kazu = c.mng_kazu = c.name_kazu = 0;
        show_counters();
        // A14: both remarks rows compacted, the zLog binary header read again, the row
        // colours recorded, the settings saved.
        compact_remarks_rows(s);
        show_rmks_rows();
        if (s.input.f_type == "zlo") read_zlo_head();
        SetDisp_Rmks_color();
        ini::ini_write(s);
        // B4: the operator filter's colours.
        set_fore_qb(Check02, kBlack);
        set_fore_qb(txtOp_name, kBlack);

        MainWindowBoxes boxes;
        boxes.Option01_0 = Option01.selected() == 0;
        boxes.Check9 = value(Check9) == 1;
        boxes.Check13 = value(Check13) == 1;
        boxes.Label37 = u8(Label37->text());
        // B7: the sort choice, taken once for the run.
        sort_set_();
        boxes.sort = sort_choice;
        const ConvertOptions opt = take_convert_options(s, boxes, zone_prefix_, prov_prefix_);
        zone_prefix_ = opt.zone_prefix;
        prov_prefix_ = opt.prov_prefix;

        ConvertOutcome out;
        {
            RunLock lock;
            lock_commands(*this, lock);
            WindowMngLookup web(*this);
            out = wavecart::cmdStart_Click(s, opt, s.input, RunTables{forms().entity_tables, forms().master_tables},
                                           value(Check18) == 1 ? &web : nullptr, web_clock);
        }
        // A log dated line by line leaves its year in the setting; the box shows it.
        show_year();
        using End = ConvertOutcome::End;
        if (out.end == End::Declined) return;
        if (out.end == End::NoData) {
            lblShori->setText(QString::fromUtf8(kNoDataNotice));
            set_fore_qb(lblShori, kLightRed);
            set_fore_qb(Check02, kLightRed);
            set_fore_qb(txtOp_name, kLightRed);
            return;
        }
        if (out.end == End::Stopped) {
            // Idle again: the pass that failed did not take the bar back to its start.
            lblShori->clear();
            ProgressBar1->setValue(ProgressBar1->minimum());
            return;
        }
        // The counters (the driver left them in the run's state) and the result page.
        show_counters();
        // The zLog text and ALL files the run wrote beside the input can be shown now.
        show_written_copies();
        // B17: the display commands.
        disp_enable_t();
        // A19: the manager look-up file.
        mnuDisp_Get_Mng_result->setEnabled(out.mng_result_ready);
        cmdDisp_Get_Mng_result->setEnabled(out.mng_result_ready);
        if (out.mng_result_ready) cmdDisp_Get_Mng_result->setToolTip(qs(path_text(out.mng_result_path)));
        // A25.
        SSTab1->setCurrentIndex(2);
        // A27: the report.
        if (!out.report.empty()) {
            st().main.Henkan_Result_name = out.report;
            cmdDisp_Henkan_Result->setToolTip(qs(path_text(out.report)));
            cmdDisp_Henkan_Result->setEnabled(true);
        }
        // A28 to A30.
        mnuDisp_ham_n_new->setEnabled(true);
        mnuDisp_con_n_new->setEnabled(true);
        lblShori->setText(QString::fromUtf8(kDoneCaption));
        set_fore_qb(lblShori, kLightBlue);
        // Contacts whose manager page could not be had are told apart from "no manager".
        if (out.mng_web_failed > 0) {
            lblShori->setText(QString::fromUtf8(kDoneCaption) +
                              QString::fromUtf8("　(Web MNG 取得失敗 %1 件)").arg(out.mng_web_failed));
            set_fore_qb(lblShori, kLightRed);
        }
        mnuDisp_dup->setEnabled(out.dup_ready);
        Toolbar1_Buttons(QString::fromUtf8("＊．ｄｕｐ"))->setEnabled(out.dup_ready);
        mnuQSOBank->setEnabled(out.zlog1_exists);
    });
}

}  // namespace wavecart
