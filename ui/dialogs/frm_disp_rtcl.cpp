/*
 * Lists a text file row by row in a window; the base class does the work, and small subclasses
 * name the file and the saved position. On load the file's bytes pass through TextLines and a
 * conversion from CP932 to UTF-8 into ListBoxHS. The two viewers defined here ask the converter
 * window for their file name at that moment, so it must be loaded by then.
 */
#include "ui/dialogs/frm_disp_rtcl.h"

#include "core/frame/atomic_file.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/frame/text_lines.h"
#include "core/settings/window_pos.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_rtcl_v4.h"
#include "ui/qt_ui.h"
#include "ui/window_pos.h"

#include <QFont>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QStringList>
#include <cmath>

namespace wavecart {

namespace {

// Design measures of the list, in twips.
constexpr int kListWidth = 11775;
constexpr int kListHeight = 7080;
// The 555 twips below the list hold the gap of 60 and the button of 375, with 120 left over.
constexpr int kDesignHeight = 7635;

// A reported dpi of 0 counts as 96, which keeps to_twips from dividing by zero.
double dpi_x(const QWidget& w) { return w.logicalDpiX() > 0 ? w.logicalDpiX() : 96.0; }
double dpi_y(const QWidget& w) { return w.logicalDpiY() > 0 ? w.logicalDpiY() : 96.0; }

// An inch has 1440 twips: 785 pixels at 96 dpi give 11775.
long to_twips(int pixels, double dpi) { return std::lround(pixels * 1440.0 / dpi); }

// Adds the lines of a Shift-JIS text file to the list; a file that cannot be read adds none
// (the trace log says so). Bytes Shift-JIS does not define show as "?".
void add_file_rows(AppState& st, ListBoxHS& hs, const fs::path& file) {
    std::string text;
    try {
        text = read_whole_file(file);
    } catch (const std::exception&) {
        // Caught here so that the load still finishes, with its caption set and an empty list.
        st.trace.line("表示できません ：" + path_text(file));
        return;
    }
    TextLines lines(text);
    std::string_view line;
    while (lines.next(line)) hs.AddItem(qs(cp932_to_utf8(line)));
}

// Null while the converter window is not loaded; callers test for it.
frmRTCL_v4* converter(const Forms& forms) { return forms.find<frmRTCL_v4>(); }

}  // namespace

// caption_head is kept as a bare pointer and read at load, so it must outlive the window, as a
// string literal does.
ConverterViewer::ConverterViewer(Forms& forms, const char* name, const char* caption_head, const char* button,
                                 int max_width, int max_height)
    : Form(forms, name), caption_head_(caption_head), max_width_(max_width), max_height_(max_height) {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    List1 = new QListWidget(central);
    List1->setObjectName("List1");
    QFont fixed(QString::fromUtf8("ＭＳ ゴシック"), 9);
    // Asks for another fixed-width font where the named one is not installed, so that text columns
    // still line up.
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    List1->setFont(fixed);
    List1->setUniformItemSizes(true);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    List1->setGeometry(0, 0, twips_to_pixels(kListWidth, dpi_x(*this)), twips_to_pixels(kListHeight, dpi_y(*this)));

    // Rows are added through list_hs, so it needs its list before Form_Load runs.
    list_hs.setListBox(List1);

    cmdOK = new QPushButton(QString::fromUtf8(button), central);
    cmdOK->setObjectName("cmdOK");
    QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    resize(twips_to_pixels(kListWidth, dpi_x(*this)), twips_to_pixels(kDesignHeight, dpi_y(*this)));
    // Qt holds back the resize event of a hidden window until it is shown, so the button is placed
    // by a direct call.
    Form_Resize();
}

void ConverterViewer::Form_Load() {
    guarded(st(), load_trace(), [&] {
        // Must stay first: a subclass may settle here which file file_shown returns.
        loading();
        load_position();
        const fs::path file = file_shown();
        setWindowTitle(caption_for(file));
        List1->clear();
        add_file_rows(st(), list_hs, file);
    });
}

QString ConverterViewer::caption_for(const fs::path& file) const {
    return QString::fromUtf8(caption_head_) + qs(path_text(file));
}

void ConverterViewer::cmdOK_Click() {
    guarded(st(), "Private sub cmdOK_Click()", [&] { unload(); });
}

void ConverterViewer::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Back to the converter window, unless it is closing itself and takes its viewers along.
    frmRTCL_v4* back = converter(forms());
    if (back && !back->is_unloading()) {
        back->show();
        back->raise();
        back->activateWindow();
    }
}

void ConverterViewer::Form_Resize() {
    if (resizing_) return;
    resizing_ = true;
    // Clears the flag on every way out, exceptions included; a flag left set would stop all later
    // resizing.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{resizing_};
    const double dx = dpi_x(*this);
    const double dy = dpi_y(*this);
    // A minimised or maximised window cannot take a new size.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        int w = width();
        int h = height();
        if (to_twips(w, dx) > max_width_) w = twips_to_pixels(max_width_, dx);
        // With a cap of 8145 twips at 96 dpi, a height of 600 pixels is 9000 twips and is cut to
        // 543 pixels.
        if (to_twips(h, dy) > max_height_) h = twips_to_pixels(max_height_, dy);
        if (w != width() || h != height()) resize(w, h);
    }
    const long width_twips = to_twips(width(), dx);
    // The list keeps its built size and only the button moves. For 785 pixels at 96 dpi the left
    // edge is 11775 / 2 - 500 = 5387 twips, close to centred for a width of 1095.
    cmdOK->setGeometry(twips_to_pixels(width_twips / 2 - 500, dx), List1->height() + twips_to_pixels(60, dy),
                       twips_to_pixels(kButtonWidth, dx), twips_to_pixels(kButtonHeight, dy));
    widen_to_caption(cmdOK);
}

void ConverterViewer::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    // The resize call inside Form_Resize can come back through here and is dropped.
    if (resizing_) return;
    guarded(st(), "Private sub Form_Resize()", [&] { Form_Resize(); });
}

// ---- the two viewers ----

frmDisp3::frmDisp3(Forms& forms) : ConverterViewer(forms, "frmDisp3", " 出力 TXT：\u3000") {}
// Read from the converter window at load; without that window the path is empty.
fs::path frmDisp3::file_shown() const {
    const frmRTCL_v4* c = converter(forms());
    return c ? c->disp_name_txt : fs::path();
}
void frmDisp3::load_position() { ini::LoadPos_frmDisp3(st(), *this); }
void frmDisp3::save_position() { ini::SavePos_frmDisp3(st(), *this); }

frmDisp4::frmDisp4(Forms& forms) : ConverterViewer(forms, "frmDisp4", " 出力 ALL：\u3000") {}
fs::path frmDisp4::file_shown() const {
    const frmRTCL_v4* c = converter(forms());
    return c ? c->disp_name_all : fs::path();
}
void frmDisp4::load_position() { ini::LoadPos_frmDisp4(st(), *this); }
void frmDisp4::save_position() { ini::SavePos_frmDisp4(st(), *this); }

}  // namespace wavecart
