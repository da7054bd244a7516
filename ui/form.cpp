#include "ui/form.h"

#include "ui/window_pos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace wavecart {

namespace {
// The form name of the main window, over which the other windows open.
constexpr const char* kMainWindowName = "Wavecart";
}  // namespace

Form::Form(Forms& forms, const char* name) : QMainWindow(nullptr), forms_(forms) {
    setObjectName(QString::fromUtf8(name));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() {
    if (loaded_ || loading_) forms_.leave(this);
}

AppState& Form::st() const { return forms_.st(); }

void Form::load() {
    if (loaded_ || loading_) return;
    loading_ = true;
    // The size the window gave itself before its load restores a stored one.
    if (testAttribute(Qt::WA_Resized)) designed_ = size();
    struct Done {
        Form* f;
        ~Done() {
            f->loading_ = false;
            f->loaded_ = true;
        }
    } done{this};
    Form_Load();
}

bool Form::is_main_window() const { return objectName() == QLatin1String(kMainWindowName); }

void Form::show() {
    load();
    if (!isVisible()) {
        if (!shown_) {
            first_show();
        } else if (kept_) {
            // Stated again, so that the window system puts the window back where it was
            // rather than placing it anew.
            move(kept_->topLeft());
            resize(kept_->size());
        }
    }
    shown_ = true;
    QMainWindow::show();
}

void Form::hide() {
    keep_place();
    QMainWindow::hide();
}

void Form::keep_place() {
    if (!isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    kept_ = QRect(pos(), size());
    if (is_main_window()) forms_.main_place_ = frameGeometry();
}

QSize Form::needed_size() {
    ensurePolished();
    QWidget* central = centralWidget();
    if (!central) return minimumSizeHint().expandedTo(sizeHint());
    QWidget* content = central;
    QSize around(0, 0);
    if (auto* scroll = qobject_cast<QScrollArea*>(central); scroll && scroll->widget()) {
        content = scroll->widget();
        around = QSize(2 * scroll->frameWidth(), 2 * scroll->frameWidth());
    }
    QSize inner;
    if (QLayout* l = content->layout()) {
        // Every control at the least size that shows it whole (a list or a grid has no
        // such size; its window's design size gives it room). Activating the layout first
        // takes in the captions set since it last ran.
        l->activate();
        inner = content->minimumSizeHint();
    } else {
        // Controls placed by hand: the room they take, with the same margin on the far
        // sides as on the near ones.
        const QRect r = content->childrenRect();
        inner = QSize(r.right() + 1 + std::max(0, r.left()), r.bottom() + 1 + std::max(0, r.top()));
    }
    inner = (inner + around).expandedTo(design_size());
    // The window's own layout adds the menu bar and the toolbars to the central area.
    const QSize least = central->minimumSize();
    central->setMinimumSize(inner);
    layout()->invalidate();
    QSize need = minimumSizeHint();
    central->setMinimumSize(least);
    layout()->invalidate();
    if (QWidget* bar = menuWidget(); bar && !bar->isHidden()) need.setWidth(std::max(need.width(), bar->sizeHint().width()));
    for (const QToolBar* tools : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (!tools->isHidden()) need.setWidth(std::max(need.width(), tools->sizeHint().width()));
    return need;
}

void Form::grow_to_need() {
    const QSize need = needed_size();
    setMaximumSize(maximumSize().expandedTo(need));
    if (shown_) resize(size().expandedTo(need));
}

void Form::first_show() {
    const QSize need = needed_size();
    // A size limit never keeps the window from showing its controls.
    setMaximumSize(maximumSize().expandedTo(need));
    // The size of a first opening: the window's design size, grown where its controls need
    // more in this font.
    const QSize designed = designed_ ? designed_->expandedTo(need) : need;
    // A stored size wins where it is at least that (the user made the window larger); a
    // smaller one (stored with other captions, fonts or limits, or by a version that let
    // the window shrink to less) is not the user's choice, and that side opens as designed.
    // A size the window set itself is kept where it shows every control.
    if (size_restored(*this))
        resize(size().expandedTo(designed));
    else
        resize(testAttribute(Qt::WA_Resized) ? size().expandedTo(need) : need);
    if (!position_restored(*this)) {
        const QSize frame = size() + (frameGeometry().size() - geometry().size());
        move(centred_place(frame, is_main_window() ? QRect() : forms_.main_window_place()));
    }
}

bool Form::unload() {
    if (unloading_ || !(loaded_ || loading_)) return false;
    unloading_ = true;
    int cancel = 0;
    try {
        Form_Unload(cancel);
    } catch (...) {
        unloading_ = false;
        throw;
    }
    if (cancel != 0) {
        unloading_ = false;
        return false;
    }
    save_position();
    keep_place();
    QMainWindow::hide();
    loaded_ = false;
    loading_ = false;
    forms_.leave(this);
    deleteLater();
    return true;
}

void Form::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
        return;
    }
    if (unload())
        event->accept();
    else
        event->ignore();
}

Forms::~Forms() {
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries) {
        if (e.form) {
            e.form->loaded_ = false;
            e.form->loading_ = false;
            delete e.form.data();
        }
    }
}

Form* Forms::find(std::type_index type) const {
    for (const auto& e : entries_)
        if (e.type == type && e.form) return e.form.data();
    return nullptr;
}

void Forms::enter(std::type_index type, Form* form) { entries_.push_back(Entry{type, form}); }

void Forms::leave(Form* form) {
    const bool had = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.form == form; });
    std::erase_if(entries_, [&](const Entry& e) { return e.form == form || !e.form; });
    // The check waits until the running handler is done: a handler may unload one window
    // and then show another.
    if (had && entries_.empty() && on_last_unloaded) {
        std::weak_ptr<bool> alive = alive_;
        QTimer::singleShot(0, qApp, [this, alive] {
            if (alive.lock() && entries_.empty() && on_last_unloaded) on_last_unloaded();
        });
    }
}

std::vector<Form*> Forms::loaded() const {
    std::vector<Form*> out;
    for (const auto& e : entries_)
        if (e.form) out.push_back(e.form.data());
    return out;
}

void Forms::unload_all() {
    auto list = loaded();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        QPointer<Form> f = *it;
        if (f && f->is_loaded() && !f->is_unloading()) f->unload();
    }
}

void sFormAllUnload(Forms& forms) {
    forms.st().trace.line("Public Sub sFormAllUnload()");
    forms.unload_all();
}

QRect Forms::main_window_place() const {
    for (const auto& e : entries_)
        if (e.form && e.form->is_main_window() && e.form->shown_) return e.form->frameGeometry();
    return main_place_;
}

void Forms::destroy_unloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace wavecart
