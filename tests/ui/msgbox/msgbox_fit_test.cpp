// The message box on a screen 1050 pixels high (offscreen), shown through the real Ui: a box
// whose text is taller than the screen (the recovery box of three standing records on long
// paths) fits the screen, its text scrolls whole and its OK button is in sight; a short box
// stays the usual message box.
#include "core/run/recovery_box.h"
#include "ui/qt_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace wavecart {
namespace {

namespace fs = std::filesystem;

// What the box showed, seen while it was open.
struct Seen {
    bool shown = false;
    bool message_box = false;
    QRect frame;
    QRect ok;  // the OK button, in screen coordinates
    QRect available;
    QString text;  // the text of a box whose text scrolls
    int scroll_range = 0;
};

// Shows `text` in the box (through the Ui, as the program does) and presses its OK button once
// the box is up.
Seen show_and_press_ok(const std::function<void(Ui&)>& show) {
    Seen seen;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible()) return;
        auto* buttons = box->findChild<QDialogButtonBox*>();
        QAbstractButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (!ok || !ok->isVisible()) return;
        timer.stop();
        seen.shown = true;
        seen.message_box = qobject_cast<QMessageBox*>(box) != nullptr;
        seen.frame = box->frameGeometry();
        seen.ok = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        seen.available = box->screen()->availableGeometry();
        if (auto* scroll = box->findChild<QScrollArea*>()) {
            if (auto* label = qobject_cast<QLabel*>(scroll->widget())) seen.text = label->text();
            seen.scroll_range = scroll->verticalScrollBar()->maximum();
        }
        ok->click();
    });
    timer.start();
    QtUi ui;
    show(ui);
    return seen;
}

// A path of 200 characters: `top`, then folders of 20 Japanese characters, then `name`.
fs::path long_path(const std::string& top, const std::string& name) {
    const QString words = QString::fromUtf8("二〇二四年春の全国コンテストの交信記録と集計");
    const int between = 200 - static_cast<int>(top.size() + name.size()) - 2;
    QString folders;
    for (int i = 0; i < between; ++i) folders += i % 21 == 20 && i + 1 < between ? QChar('/') : words[i % words.size()];
    return fs::path(top) / folders.toStdString() / name;
}

// The recovery box of three records that stand on long paths, each with three files.
Recovery three_standing() {
    Recovery r;
    for (const char* stick : {"/media/a", "/media/b", "/media/c"}) {
        CommitOutcome c;
        c.subject = long_path(stick, "cq.all").string();
        c.record = std::string("/home/op/Wavecart/Work/Wavecart_commit.000000000") + stick[7] + ".abcdefghijkl.jnl";
        for (const char* name : {"cq_hn.csv", "cq_cn.csv", "cq.dup"}) {
            const fs::path target = long_path(stick, name);
            c.not_put_back.push_back({target, target.string() + ".abcdefghijkl.kept", StandingWhy::Refused, EROFS});
            c.targets.push_back(target);
        }
        r.commits.push_back(c);
    }
    return r;
}

TEST(MessageBox, ATallBoxFitsItsScreenWithItsTextScrollingAndOkInSight) {
    const Recovery r = three_standing();
    for (const CommitOutcome& c : r.commits)
        ASSERT_EQ(QString::fromStdString(c.not_put_back[0].target.string()).size(), 200);
    const Seen seen = show_and_press_ok([&](Ui& ui) {
        ProgramContext st(ui);
        tell_recovery(st, r);
    });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.available.height(), 1050);
    EXPECT_LE(seen.frame.height(), seen.available.height());
    EXPECT_TRUE(seen.available.contains(seen.frame)) << seen.frame.y() << " " << seen.frame.height();
    EXPECT_TRUE(seen.frame.contains(seen.ok));
    EXPECT_TRUE(seen.available.contains(seen.ok));
    // The whole text is there, to its last record file, and scrolls.
    EXPECT_TRUE(seen.text.endsWith(QString::fromStdString(r.commits.back().record.string())));
    EXPECT_GT(seen.scroll_range, 0);
}

TEST(MessageBox, AShortBoxStaysTheUsualMessageBox) {
    const Seen seen = show_and_press_ok([](Ui& ui) {
        const std::string text = "ファイルに書き込めません。\r\n\r\n/logs/cq6_hn.csv\r\n\r\n読み取り専用のドライブです";
        EXPECT_EQ(ui.msgbox(text, vbOKOnly, vbExclamation, kProgramTitle), vbOK);
    });
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.message_box);
    EXPECT_TRUE(seen.available.contains(seen.frame));
}

}  // namespace
}  // namespace wavecart
