/*
 * Runs one RTCL version 4 log through two steps, choosing and converting, with the shared
 * st().input as the link between them. choose_log checks the picked file and, only if it passes,
 * stores it in st().input, accepted_ and accepted_path_; show_outputs then derives the two output
 * paths from these. make decodes the accepted log into a work file and converts that into one of
 * the outputs, so it does nothing until a log was accepted. On unload, hand_back puts back the
 * input saved by Form_Load and opens the accepted log afresh for the main window.
 */
#include "ui/dialogs/frm_rtcl_v4.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/run/main_window_rules.h"
#include "core/frame/paths.h"
#include "core/input/input_open.h"
#include "core/input/output_names.h"
#include "core/input/rtcl_text.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_disp_rtcl.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"
#include "ui/window_pos.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace wavecart {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);

// Paths in the window's labels are shortened to this many bytes.
constexpr long kLabelWidth = 50;

// What the two version commands differ in.
struct VersionCommand {
    const char* trace;
    const char* title_tail;
    // Stored as the input's f_type, from which show_outputs has the output names derived, so it
    // must be set before that call.
    const char* tag;
    const char* not_v4_message;
};

// The table entries are function statics, so the reference stays valid for the whole of
// choose_log, including inside its guarded lambda.
const VersionCommand& command_of(RtclV4Form form) {
    static const VersionCommand before{
        "Private sub mnuVer_430mae_Click()",
        "\u3000のＲＴＣＬ ｖｅｒ ４．３ より前の ＊．ｌｏｇ ファイルを  開く ....",
        "log_430mae",
        "RTCL ver 4.30 より前のｌｏｇファイルではありません",
    };
    static const VersionCommand from{
        "Private sub mnuVer_430ato_Click()",
        "\u3000のＲＴＣＬ ｖｅｒ ４．３０以降 の ＊．ｌｏｇ ファイルを  開く ....",
        "log_430ato",
        "RTCL ver 4.30 以降のｌｏｇファイルではありません",
    };
    return form == RtclV4Form::Before430 ? before : from;
}

QString shortened(const fs::path& p) { return qs(ShortenPathN(path_text(p), kLabelWidth)); }

// Returns the pointer it was given, so a widget can be created, named and assigned in one
// expression.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

}  // namespace

frmRTCL_v4::frmRTCL_v4(Forms& forms) : Form(forms, "frmRTCL_v4") {
    setWindowTitle(QStringLiteral(" RTCL_v4"));

    mnuOpen_log = named(menuBar()->addMenu(QString::fromUtf8("開く log")), "mnuOpen_log");
    mnuVer_430mae = named(mnuOpen_log->addAction(QString::fromUtf8("ver 4.30 より前")), "mnuVer_430mae");
    mnuVer_430ato = named(mnuOpen_log->addAction(QString::fromUtf8("ver 4.30 以後")), "mnuVer_430ato");
    mnuDisp = named(menuBar()->addMenu(QString::fromUtf8("表示")), "mnuDisp");
    mnuInFile = named(mnuDisp->addAction(QString::fromUtf8("入力")), "mnuInFile");
    mnuOutFile_txt = named(mnuDisp->addAction(QString::fromUtf8("出力 txt")), "mnuOutFile_txt");
    mnuOutFile_all = named(mnuDisp->addAction(QString::fromUtf8("出力 all")), "mnuOutFile_all");
    mnuBack = named(menuBar()->addAction(QString::fromUtf8("戻る")), "mnuBack");

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* main = new QVBoxLayout(central);
    auto* files = new QGridLayout;
    Label1 = named(new QLabel(QString::fromUtf8("入力ファイル"), central), "Label1");
    lblIn_name = named(new QLabel(central), "lblIn_name");
    Label3 = named(new QLabel(QString::fromUtf8("出力ファイル"), central), "Label3");
    lblOut_name = named(new QLabel(central), "lblOut_name");
    lblIn_name->setMinimumWidth(360);
    files->addWidget(Label1, 0, 0);
    files->addWidget(lblIn_name, 0, 1);
    files->addWidget(Label3, 1, 0);
    files->addWidget(lblOut_name, 1, 1);
    main->addLayout(files);
    lblInfo = named(new QLabel(central), "lblInfo");
    main->addWidget(lblInfo);
    auto* buttons = new QHBoxLayout;
    cmdMake_txt = named(new QPushButton(QString::fromUtf8("zLog の txt 作成"), central), "cmdMake_txt");
    cmdMake_all = named(new QPushButton(QString::fromUtf8("zLog の all 作成"), central), "cmdMake_all");
    buttons->addWidget(cmdMake_txt);
    buttons->addWidget(cmdMake_all);
    main->addLayout(buttons);

    on_click(mnuVer_430mae, [this] { mnuVer_430mae_Click(); });
    on_click(mnuVer_430ato, [this] { mnuVer_430ato_Click(); });
    on_click(cmdMake_txt, [this] { cmdMake_txt_Click(); });
    on_click(cmdMake_all, [this] { cmdMake_all_Click(); });
    on_click(mnuOutFile_txt, [this] { mnuOutFile_txt_Click(); });
    on_click(mnuOutFile_all, [this] { mnuOutFile_all_Click(); });
    on_click(mnuBack, [this] { mnuBack_Click(); });
}

void frmRTCL_v4::Form_Load() {
    guarded(st(), "Private Sub Form_Load()", [&] {
        // The copy has to be taken before any log is chosen: choose_log and make write straight
        // into st().input, and hand_back relies on this copy to undo that.
        input_before_ = st().input;
        ini::LoadPos_frmRTCL_v4(st(), *this);
        cmdMake_txt->setEnabled(false);
        cmdMake_all->setEnabled(false);
        mnuInFile->setEnabled(false);
        mnuOutFile_txt->setEnabled(false);
        mnuOutFile_all->setEnabled(false);
    });
}

void frmRTCL_v4::save_position() { ini::SavePos_frmRTCL_v4(st(), *this); }

void frmRTCL_v4::mnuVer_430mae_Click() { choose_log(RtclV4Form::Before430); }
void frmRTCL_v4::mnuVer_430ato_Click() { choose_log(RtclV4Form::From430); }

// Everything that can turn the file down comes before the first write to st().input. A cancelled
// dialog, an unreadable file or a refusal therefore leaves accepted_, accepted_path_ and the input
// as they were.
void frmRTCL_v4::choose_log(RtclV4Form form) {
    const VersionCommand& c = command_of(form);
    guarded(st(), c.trace, [&] {
        AppState& s = st();
        const std::string log_dir = path_text(path_from_cp932(s.settings.log_dir));
        OpenDialogInfo info;
        info.Filter = kRtclDialogFilter;
        info.FilterIndex = 1;
        info.InitialDir = log_dir;
        // The folder setting is held in CP932: it is upper-cased in that encoding and only then
        // converted to UTF-8 for the title.
        info.DialogTitle = "\u3000" + cp932_to_utf8(upper_cp932(s.settings.log_dir)) + c.title_tail;
        // Cancel leaves the window and the input as they were.
        if (ShowOpenDialog(s.ui, info) == 0 || info.FileNames.empty()) return;
        const fs::path path(info.FileNames.front());
        // A log that cannot be read is told in one box, and the window stays as it was.
        if (path.has_parent_path()) check_input_readable(path);

        lblInfo->clear();
        set_fore(lblIn_name, kBlue);
        s.trace.line("入力ファイル ：" + path_text(path));
        if (!is_path_text(path)) return;

        // A refused file does not become the input: the buttons keep acting on the log
        // accepted last.
        const RtclV4Check check = FileOpen_rtcl_log_set_new4_chk(path, form);
        // Both refusals keep the log accepted before, but this one also blanks the two file
        // labels, while a log of the other record form leaves them standing.
        if (check.refusal == RtclV4Refusal::NotVersion4) {
            s.ui.msgbox(c.not_v4_message, vbOKOnly, vbNoIcon, kProgramTitle);
            lblIn_name->clear();
            lblOut_name->clear();
            return;
        }
        if (check.refusal == RtclV4Refusal::OtherForm) {
            s.ui.msgbox(check.message, vbOKOnly, vbNoIcon, kProgramTitle);
            return;
        }

        InputDescription& in = s.input;
        in.in_name = path;
        in.f_type = c.tag;
        // The work file lies beside the log under a fixed name, so two logs of one folder share
        // it: a.log and b.log both use that folder's tmp_log.csv. This is why make has to decode
        // again before each conversion.
        in.rtcl_tmp_name = path.parent_path() / "tmp_log.csv";
        accepted_ = form;
        accepted_path_ = path;
        lblIn_name->setText(shortened(path));
        lblOut_name->clear();
        mnuInFile->setEnabled(false);
        cmdMake_txt->setEnabled(true);
        cmdMake_all->setEnabled(true);
        lblInfo->clear();
        // The viewers of the log before close; the entries now show this log's files.
        close_viewers();
        // Needs f_type and accepted_path_ from above; it also sets the paths that make will write
        // to.
        show_outputs();
    });
}

// Uses find, not get, so a viewer that is not open is left alone rather than created just to be
// closed.
void frmRTCL_v4::close_viewers() {
    Forms& f = forms();
    if (auto* v = f.find<frmDisp3>()) v->unload();
    if (auto* v = f.find<frmDisp4>()) v->unload();
}

// The stored paths keep the derived spelling; the lookup that ignores case serves only to decide
// whether the file exists.
void frmRTCL_v4::show_outputs() {
    const DerivedNames names = derive_output_names(accepted_path_, st().input.f_type);
    disp_name_txt = names.out_name_log2z_txt;
    disp_name_all = names.out_name_log2z_all;
    mnuOutFile_txt->setEnabled(gfFileExists(resolve_nocase(disp_name_txt)));
    mnuOutFile_all->setEnabled(gfFileExists(resolve_nocase(disp_name_all)));
}

void frmRTCL_v4::cmdMake_txt_Click() { make(ZlogFileKind::Txt); }
void frmRTCL_v4::cmdMake_all_Click() { make(ZlogFileKind::All); }

void frmRTCL_v4::make(ZlogFileKind kind) {
    guarded_untraced(st(), [&] {
        if (!accepted_) return;
        AppState& s = st();
        InputDescription& in = s.input;
        const bool txt = kind == ZlogFileKind::Txt;
        // Set by show_outputs when the log was accepted. The conversion calls below get no output
        // path as an argument, so the name goes into the input description before they run.
        const fs::path out = txt ? disp_name_txt : disp_name_all;
        (txt ? in.out_name_log2z_txt : in.out_name_log2z_all) = out;
        lblOut_name->setText(shortened(out));

        // Each press decodes the log again.
        if (*accepted_ == RtclV4Form::Before430)
            rtcl_to_tmp_430mae(s);
        else
            write_rtcl_work_file(in.in_name, RtclV4Form::From430, in.rtcl_tmp_name);

        lblInfo->clear();
        set_fore(lblInfo, kGreen);
        lblInfo->setText(QString::fromUtf8(txt ? "  zLog の txt 形式に変換中" : "  zLog の all 形式に変換中"));
        // The conversion runs inside this click handler and holds up the event loop, so the
        // message is painted at once instead of waiting for the next paint event.
        repaint();
        if (txt)
            make_rtcl_log_to_zlog_txt(s, in.in_name, in.rtcl_tmp_name);
        else
            make_rtcl_log_to_zlog_all_window(s, in.in_name, in.rtcl_tmp_name);
        // An exception from the decoding or the conversion skips these lines, so the finished
        // message appears only after both have returned.
        set_fore(lblInfo, kBlue);
        lblInfo->setText(QString::fromUtf8(txt ? "  zLog の txt 形式に変換終了" : "  zLog の all 形式に変換終了"));
        repaint();

        // The viewer shows the file once it is whole.
        show_outputs();
    });
}

namespace {

// get supplies the viewer even when none is open yet; raising and activating it brings forward one
// that is already open behind other windows.
template <class Viewer>
void show_viewer(Forms& forms) {
    Viewer* v = forms.get<Viewer>();
    v->show();
    v->raise();
    v->activateWindow();
}

}  // namespace

void frmRTCL_v4::mnuOutFile_txt_Click() {
    guarded(st(), "Private sub mnuOutFile_txt_Click()", [&] { show_viewer<frmDisp3>(forms()); });
}

void frmRTCL_v4::mnuOutFile_all_Click() {
    guarded(st(), "Private sub mnuOutFile_all_Click()", [&] { show_viewer<frmDisp4>(forms()); });
}

void frmRTCL_v4::mnuBack_Click() {
    guarded(st(), "Private sub mnuBack_Click()", [&] { unload(); });
}

// Cancel is left untouched, so this window does not refuse to close.
void frmRTCL_v4::Form_Unload(int& Cancel) {
    (void)Cancel;
    guarded(st(), "Private Sub Form_Unload(Cancel As Integer)", [&] { hand_back(); });
}

void frmRTCL_v4::hand_back() {
    Forms& f = forms();
    close_viewers();

    // The main window's Convert knows a version 4 log by the main window's own types. The
    // log accepted last becomes the input as the main window's opener would take it; when
    // no log was accepted, the input stays the one the window found.
    AppState& s = st();
    // Drops all that choose_log and make wrote into the input, so that rtcl_v4_open starts from
    // the state the main window left.
    s.input = input_before_;
    if (accepted_) {
        try {
            const RtclV4Open taken = rtcl_v4_open(s, accepted_path_, *accepted_);
            if (taken.taken) {
                // These values belong to the earlier input. The s.prov fields lie outside the
                // restored description, so they need clearing of their own.
                s.input.cbr_txt_flag = false;
                s.input.cont_name_h.clear();
                s.prov.mas_dat_name.clear();
                s.prov.mas_dat_name_sel.clear();
                s.prov.mas_dat_ng_flag = 0;
                s.main.lblIn_name_caption = taken.shown.input_label;
            }
        } catch (const InputError& e) {
            // The open may have failed after changing part of the input, hence the second restore.
            // Catching the error here also lets control reach the last line, so the main window
            // still comes back.
            s.input = input_before_;
            report_input_error(s, e);
        }
    }
    // Comes last, so that the main window appears with the input and the caption already settled.
    f.get<Wavecart>()->show();
}

}  // namespace wavecart
