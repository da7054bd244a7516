#include "ui/qt_ui.h"

#include "core/frame/trace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace wavecart {

QString qs(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string u8(const QString& text) { return text.toUtf8().toStdString(); }

QColor palette_colour(int index) {
    static const QColor colours[16] = {
        QColor(0, 0, 0),       QColor(0, 0, 128),     QColor(0, 128, 0),     QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128),   QColor(128, 128, 0),   QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),     QColor(0, 255, 0),     QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255),   QColor(255, 255, 0),   QColor(255, 255, 255),
    };
    if (index < 0 || index > 15) return QColor(0, 0, 0);
    return colours[index];
}

namespace {

// The box's text as its label would show it, wrapped at `width`.
int text_height(const QString& text, int width) {
    QLabel probe(text);
    probe.setWordWrap(true);
    return probe.heightForWidth(width);
}

// Room kept on the screen beside a box's text: the window's frame and title bar, the box's
// margins, its icon and its row of buttons.
constexpr int kAroundText = 160;

// The standard button of each answer.
struct AnswerButton {
    MsgAnswer answer;
    QMessageBox::StandardButton button;
};
constexpr AnswerButton kAnswerButtons[] = {
    {vbOK, QMessageBox::Ok},         {vbCancel, QMessageBox::Cancel}, {vbAbort, QMessageBox::Abort},
    {vbRetry, QMessageBox::Retry},   {vbIgnore, QMessageBox::Ignore}, {vbYes, QMessageBox::Yes},
    {vbNo, QMessageBox::No},
};

QMessageBox::StandardButton button_of(MsgAnswer answer) {
    for (const AnswerButton& a : kAnswerButtons)
        if (a.answer == answer) return a.button;
    return QMessageBox::NoButton;
}

std::optional<MsgAnswer> answer_of(int button) {
    for (const AnswerButton& a : kAnswerButtons)
        if (a.button == button) return a.answer;
    return std::nullopt;
}

// Esc and the title bar's close box of a box: each presses the button of the box's
// escape_answer. A box without one keeps its question open through both, and asks the
// window manager for no close box.
class EscapeAndClose : public QObject {
public:
    EscapeAndClose(QDialog& box, QAbstractButton* answer) : QObject(&box), answer_(answer) {
        if (!answer) box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const bool escape = e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel);
        // A close sent while the answer's button ends the box goes through.
        if ((!escape && e->type() != QEvent::Close) || answering_) return QObject::eventFilter(watched, e);
        if (answer_) {
            answering_ = true;
            answer_->click();
            answering_ = false;
        }
        e->ignore();
        return true;
    }

private:
    QPointer<QAbstractButton> answer_;
    bool answering_ = false;
};

// Gives Esc and the close box of `box` the answer of `buttons` (escape_answer), pressing
// the button `button_for` finds for it.
template <class FindButton>
void answer_escape_and_close(QDialog& box, int buttons, FindButton button_for) {
    const std::optional<MsgAnswer> answer = escape_answer(buttons);
    new EscapeAndClose(box, answer ? button_for(button_of(*answer)) : nullptr);
}

// A box whose text is taller than its screen allows: the same title, icon, text and buttons,
// the text in a scroll area of the height the screen leaves, so the buttons stay in sight.
// Gives the standard button pressed.
int exec_scrolling(const QMessageBox& box, int msg_buttons, const QRect& available) {
    QDialog dialog;
    dialog.setWindowTitle(box.windowTitle());
    auto* grid = new QGridLayout(&dialog);
    auto* icon = new QLabel;
    icon->setPixmap(box.iconPixmap());
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    auto* text = new QLabel(box.text());
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* scroll = new QScrollArea;
    scroll->setWidget(text);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    const int width = std::min(available.width() * 3 / 5, 800);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    scroll->setFixedWidth(width + bar);
    scroll->setFixedHeight(std::min(text_height(box.text(), width), available.height() - kAroundText));
    grid->addWidget(scroll, 0, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::StandardButtons(static_cast<int>(box.standardButtons())));
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog,
                     [&](QAbstractButton* b) { dialog.done(static_cast<int>(buttons->standardButton(b))); });
    grid->addWidget(buttons, 1, 0, 1, 2);
    answer_escape_and_close(dialog, msg_buttons, [&](QMessageBox::StandardButton b) {
        return buttons->button(static_cast<QDialogButtonBox::StandardButton>(b));
    });
    return dialog.exec();
}

}  // namespace

int QtUi::msgbox(const std::string& text, int buttons, int icon, const std::string& title) {
    QMessageBox box;
    box.setWindowTitle(qs(title.empty() ? kProgramTitle : title));
    box.setText(qs(text));
    switch (icon) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }
    using B = QMessageBox::StandardButton;
    switch (buttons) {
        case vbOKCancel: box.setStandardButtons(B::Ok | B::Cancel); break;
        case vbAbortRetryIgnore: box.setStandardButtons(B::Abort | B::Retry | B::Ignore); break;
        case vbYesNoCancel: box.setStandardButtons(B::Yes | B::No | B::Cancel); break;
        case vbYesNo: box.setStandardButtons(B::Yes | B::No); break;
        case vbRetryCancel: box.setStandardButtons(B::Retry | B::Cancel); break;
        default: box.setStandardButtons(B::Ok); break;
    }
    // A text taller than the screen scrolls. The box wraps a long text at half the screen's
    // width (at most 500 pixels) less its icon and margins: the text's height there decides.
    const QRect available = box.screen()->availableGeometry();
    const int wrapped_at = std::min(available.width() / 2, 500) - 80;
    const bool tall = text_height(box.text(), wrapped_at) > available.height() - kAroundText;
    int pressed = 0;
    if (tall) {
        pressed = exec_scrolling(box, buttons, available);
    } else {
        answer_escape_and_close(box, buttons, [&](B b) { return box.button(b); });
        pressed = box.exec();
    }
    if (const std::optional<MsgAnswer> answer = answer_of(pressed)) return *answer;
    // A box taken down with no button pressed (the program quitting under it).
    return escape_answer(buttons).value_or(vbCancel);
}

int QtUi::open_file_dialog(OpenDialogInfo& info) {
    QStringList filters;
    for (const auto& f : parse_dialog_filter(info.Filter)) {
        QStringList masks;
        for (const auto& m : f.masks) masks << qs(m);
        filters << qs(f.description) + " (" + masks.join(' ') + ")";
    }
    QFileDialog dialog(nullptr, qs(info.DialogTitle), qs(info.InitialDir));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog on every platform: its list matches the masks without regard to case
    // (no QDir::CaseSensitive in its filter), as on Windows.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        long idx = info.FilterIndex - 1;
        if (idx >= 0 && idx < filters.size()) dialog.selectNameFilter(filters[static_cast<int>(idx)]);
    }
    if (dialog.exec() != QDialog::Accepted) return 0;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return 0;
    info.FileNames.clear();
    for (const auto& f : chosen) info.FileNames.push_back(u8(f));
    return 1;
}

void QtUi::status(const std::string& caption, int colour) {
    if (!label_) return;
    label_->setText(qs(caption));
    QPalette p = label_->palette();
    p.setColor(QPalette::WindowText, palette_colour(colour));
    label_->setPalette(p);
}

void QtUi::progress_range(long max) {
    if (bar_) bar_->setRange(0, static_cast<int>(max));
}

void QtUi::progress(long value) {
    if (bar_) bar_->setValue(static_cast<int>(value));
}

void QtUi::do_events() { QApplication::processEvents(); }

void QtUi::do_end_program(int code) {
    if (trace_) trace_->close();
    std::exit(code);
}

void QtUi::attach_status(QLabel* label, QProgressBar* bar) {
    label_ = label;
    bar_ = bar;
}

}  // namespace wavecart
