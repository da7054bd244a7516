/*
 * Stands in for the user: each box or dialog is recorded first, then answered from the front of
 * its queue. An empty queue marks the test failed but still returns a reply, so the program under
 * test runs on.
 */
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace wavecart::test {

int ScriptedUi::msgbox(const std::string& text, int buttons, int icon, const std::string& title) {
    boxes.push_back(ShownBox{text, buttons, icon, title});
    if (show_box) {
        // A copy, because the callback may lead to another box, and growing the vector would
        // invalidate a reference into it.
        const ShownBox shown = boxes.back();
        return show_box(shown);
    }
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << title << "\": " << text;
        return buttons == vbOKOnly ? vbOK : vbCancel;
    }
    int a = answers.front();
    answers.pop_front();
    return a;
}

int ScriptedUi::open_file_dialog(OpenDialogInfo& info) {
    dialogs_shown.push_back(info);
    if (dialogs.empty()) {
        ADD_FAILURE() << "unexpected open-file dialog: " << info.DialogTitle;
        return 0;
    }
    auto files = std::move(dialogs.front());
    dialogs.pop_front();
    if (files.empty()) return 0;
    info.FileNames = std::move(files);
    return 1;
}

void ScriptedUi::status(const std::string& caption, int colour) {
    status_caption = caption;
    status_colour = colour;
}

void ScriptedUi::do_end_program(int code) {
    ended = true;
    if (on_end) on_end(code);
    // Reached only if on_end returns; the throw then carries the code to the caller.
    throw ProgramEnded{code};
}

}  // namespace wavecart::test
