// The Stop controls: the main window's Stop button, and the Stop button and the "強制終了"
// menu entry of the manager retrieval window, each pressed as a user presses it, end the
// program at once with code 0 and save nothing.
//
// In tests the program's end throws, and an exception must not unwind through Qt's signal
// frames; so each control is pressed in a child process of a death test, and the end ends
// that child with a code that tells what the end found.
#include "tests/ui/options/options_fixture.h"
#include "ui/dialogs/frm_get_mng.h"

#include <cstdlib>
#include <functional>

namespace wavecart::test {
namespace {

constexpr int kEndedSavingNothing = 42;
constexpr int kEndedOtherwise = 43;

class StopControls : public OptionsWindow {
protected:
    // From here on, the program's end ends the process: kEndedSavingNothing when it ends with
    // code 0 and no settings file has been written since this call.
    void end_process_at_program_end() {
        forget_settings_files();
        ui.on_end = [this](int code) {
            const bool saved = fs::exists(work_copy()) || fs::exists(saved_set());
            std::error_code ec;
            fs::remove_all(dir.path(), ec);  // the child's folder; _Exit runs no destructor
            std::_Exit(code == 0 && !saved ? kEndedSavingNothing : kEndedOtherwise);
        };
    }
    // The manager retrieval window, opened by the main window's menu command.
    frmGet_MNG* open_get_mng() {
        load()->mnuGet_MNG_Click();
        frmGet_MNG* g = forms.find<frmGet_MNG>();
        if (!g) std::_Exit(kEndedOtherwise);
        return g;
    }
};

TEST_F(StopControls, EachStopControlEndsTheProgramAtOnceSavingNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Control {
        const char* what;
        std::function<void()> press;
    };
    const Control controls[] = {
        {"main window, Stop", [this] {
             Wavecart* w = load();
             end_process_at_program_end();
             w->cmdStop->click();
         }},
        {"manager retrieval, Stop", [this] {
             frmGet_MNG* g = open_get_mng();
             end_process_at_program_end();
             g->cmdStop->click();
         }},
        {"manager retrieval, 強制終了", [this] {
             frmGet_MNG* g = open_get_mng();
             end_process_at_program_end();
             g->mnuStop->trigger();
         }},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(c.press(), testing::ExitedWithCode(kEndedSavingNothing), "");
    }
}

}  // namespace
}  // namespace wavecart::test
