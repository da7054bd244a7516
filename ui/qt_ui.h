// The Ui seam on Qt: message boxes, the open-file dialog, the status caption and the
// progress bar of the main window, the event-loop yield and the program's end.
#pragma once
#include "core/frame/ui.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;

namespace wavecart {

class TraceLog;

QString qs(const std::string& utf8);
std::string u8(const QString& text);

// The colour of an entry of the classic 16-colour palette.
QColor palette_colour(int index);

class QtUi : public Ui {
public:
    int msgbox(const std::string& text, int buttons, int icon, const std::string& title) override;
    int open_file_dialog(OpenDialogInfo& info) override;
    void status(const std::string& caption, int colour) override;
    void progress_range(long max) override;
    void progress(long value) override;
    void do_events() override;

    // The main window hands over its caption label and progress bar when it is built.
    void attach_status(QLabel* label, QProgressBar* bar);
    // The trace log that end_program closes.
    void attach_trace(TraceLog* trace) { trace_ = trace; }

protected:
    void do_end_program(int code) override;

private:
    // Guarded: the main window that owns them may be unloaded and destroyed.
    QPointer<QLabel> label_;
    QPointer<QProgressBar> bar_;
    TraceLog* trace_ = nullptr;
};

}  // namespace wavecart
