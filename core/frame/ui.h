// The one seam through which core code and window code reach the screen: message boxes,
// the open-file dialog, the status caption and progress bar, the yield to the event loop
// and the program's end. Texts are UTF-8.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace wavecart {

// Buttons of a message box.
enum MsgButtons : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
};

// Icon of a message box.
enum MsgIcon : int {
    vbNoIcon = 0,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

// The button the user pressed.
enum MsgAnswer : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The answer a box shown with `buttons` gives to the Esc key and to its title bar's close
// box: キャンセル where the box has that button, OK where OK is its only button. A box that
// asks with はい and いいえ alone, or with 中止, 再試行 and 無視, has none: it is answered by
// its buttons only, and has no close box.
std::optional<MsgAnswer> escape_answer(int buttons);

// The program's title, on every message box shown without a title of its own.
inline constexpr const char* kProgramTitle = "Wavecart";

// The open-file dialog's record: filter pairs "description|pattern|..." (a pattern may hold
// several masks separated by ";"), the 1-based selected filter, the title, the chosen
// files (full paths) and the folder the dialog opens in.
struct OpenDialogInfo {
    std::string Filter;
    long FilterIndex = 1;
    std::string DialogTitle;
    std::vector<std::string> FileNames;
    std::string InitialDir;
};

// One filter pair of an OpenDialogInfo: its description and its masks.
struct DialogFilter {
    std::string description;
    std::vector<std::string> masks;
};

// The filter pairs of a filter text; a trailing "|" adds no empty pair.
std::vector<DialogFilter> parse_dialog_filter(const std::string& filter);

// Thrown by a test's Ui when the program ends; every handler wrapper lets it through.
struct ProgramEnded {
    int code;
};

class Ui {
public:
    virtual ~Ui() = default;
    // Shows a message box and returns the answer (MsgAnswer).
    virtual int msgbox(const std::string& text, int buttons = vbOKOnly, int icon = vbNoIcon,
                       const std::string& title = kProgramTitle) = 0;
    // Shows the open-file dialog; fills info.FileNames and returns nonzero, or 0 when cancelled.
    virtual int open_file_dialog(OpenDialogInfo& info) = 0;
    // The main window's status caption (lblShori) and its colour (classic palette 0-15).
    virtual void status(const std::string& caption, int colour) = 0;
    // The main window's progress bar (ProgressBar1).
    virtual void progress_range(long max) = 0;
    virtual void progress(long value) = 0;
    // Lets the event loop run inside a long loop.
    virtual void do_events() = 0;
    // Ends the program; never returns (a test's Ui throws ProgramEnded instead).
    [[noreturn]] void end_program(int code) {
        do_end_program(code);
        std::abort();
    }

protected:
    // Ends the program or throws; must not return.
    virtual void do_end_program(int code) = 0;
};

// Shows the open-file dialog through the Ui; the dialog's result (0 when cancelled).
int ShowOpenDialog(Ui& ui, OpenDialogInfo& info);

}  // namespace wavecart
