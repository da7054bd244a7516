// The test double of the Ui seam: records every message box and dialog, answers from
// queues, and throws ProgramEnded at the program's end. A box or dialog with nothing queued
// for it fails the test.
#pragma once
#include "core/frame/ui.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace wavecart::test {

struct ShownBox {
    std::string text;
    int buttons;
    int icon;
    std::string title;
};

class ScriptedUi : public Ui {
public:
    // Queues the answer to the next message box.
    void answer(int a) { answers.push_back(a); }
    // Queues the next open-file dialog: the chosen files, or cancel when empty.
    void choose_files(std::vector<std::string> files) { dialogs.push_back(std::move(files)); }

    int msgbox(const std::string& text, int buttons, int icon, const std::string& title) override;
    int open_file_dialog(OpenDialogInfo& info) override;
    void status(const std::string& caption, int colour) override;
    void progress_range(long max) override { progress_max = max; }
    void progress(long value) override { progress_value = value; }
    void do_events() override {
        ++yields;
        if (on_yield) on_yield();
    }

    // When set, shows each message box and gives the answer given there (a test that answers
    // the program's own box on the screen); the queued answers are then not used.
    std::function<int(const ShownBox&)> show_box;

    std::deque<int> answers;
    std::deque<std::vector<std::string>> dialogs;
    std::vector<ShownBox> boxes;
    std::vector<OpenDialogInfo> dialogs_shown;
    std::string status_caption;
    int status_colour = -1;
    long progress_max = 0;
    long progress_value = 0;
    long yields = 0;
    // Runs at every yield to the event loop (a test presses Stop in the middle of a run).
    std::function<void()> on_yield;
    bool ended = false;
    // Runs at the program's end, before the throw; a test that clicks a control ends its
    // process here, so that nothing unwinds through Qt's frames.
    std::function<void(int code)> on_end;

protected:
    void do_end_program(int code) override;
};

}  // namespace wavecart::test
