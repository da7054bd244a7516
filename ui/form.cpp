#include "ui/form.h"

#include <QCloseEvent>
#include <QApplication>
#include <QTimer>
#include <algorithm>

namespace wavecart {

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
    struct Done {
        Form* f;
        ~Done() {
            f->loading_ = false;
            f->loaded_ = true;
        }
    } done{this};
    Form_Load();
}

void Form::show() {
    load();
    QMainWindow::show();
}

void Form::hide() { QMainWindow::hide(); }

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

void Forms::destroy_unloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace wavecart
