// The program's own message box (QtUi::msgbox) in a UI test, and a driver that acts on it as
// its user does: once a box is up, each step in turn (Esc, close(), the title bar's close box,
// a button), noting after which steps the box still stood. For UI tests only (Qt widgets).
#pragma once
#include "tests/support/scripted_ui.h"
#include "ui/qt_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wavecart::test {

// Shows a box the program asks through a ScriptedUi on the screen, as the program does, and
// gives the answer given there (ScriptedUi::show_box).
inline int on_screen(const ShownBox& b) { return QtUi().msgbox(b.text, b.buttons, b.icon, b.title); }

// One thing done to a box that is up.
struct BoxStep {
    std::string name;
    std::function<void(QWidget& box)> act;
};

inline BoxStep press_escape() {
    return {"Esc", [](QWidget& box) {
                QWidget* focus = box.focusWidget();
                QTest::keyClick(focus ? focus : &box, Qt::Key_Escape);
            }};
}

inline BoxStep call_close() {
    return {"close()", [](QWidget& box) { box.close(); }};
}

// The close the window system sends when the title bar's close box is pressed.
inline BoxStep press_close_box() {
    return {"close box", [](QWidget& box) { box.windowHandle()->close(); }};
}

inline BoxStep press(QDialogButtonBox::StandardButton which) {
    return {"button", [which](QWidget& box) {
                auto* row = box.findChild<QDialogButtonBox*>();
                if (QAbstractButton* b = row ? row->button(which) : nullptr) b->click();
            }};
}

class BoxDriver {
public:
    explicit BoxDriver(std::vector<BoxStep> steps) : steps_(std::move(steps)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }

    bool shown = false;
    bool close_button = false;  // the box asked the window manager for a close box
    bool scrolls = false;       // the tall box, its text in a scroll area
    // The steps after which the box still stood, in order.
    std::vector<std::string> stood;

private:
    void tick() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (next_ == 0) {
            box_ = w;
            shown = true;
            close_button = w->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            scrolls = w->findChild<QScrollArea*>() != nullptr;
        } else if (w != box_) {
            timer_.stop();  // the box went; this is another
            return;
        } else {
            stood.push_back(steps_[next_ - 1].name);
        }
        if (next_ == steps_.size()) {
            // Every step done and the box still up: its first button ends it.
            timer_.stop();
            if (auto* row = w->findChild<QDialogButtonBox*>(); row && !row->buttons().isEmpty())
                row->buttons().first()->click();
            return;
        }
        steps_[next_++].act(*w);
    }

    std::vector<BoxStep> steps_;
    size_t next_ = 0;
    QPointer<QWidget> box_;
    QTimer timer_;
};

}  // namespace wavecart::test
