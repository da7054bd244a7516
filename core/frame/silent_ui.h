// A Ui that shows nothing, for programs without windows (benchmarks, fuzz targets): every
// message box gets one fixed answer, no dialog is ever chosen, and the program's end exits
// the process (or aborts it, where ending is itself a fault to report).
#pragma once
#include "core/frame/ui.h"

#include <cstdlib>

namespace wavecart {

class SilentUi : public Ui {
public:
    enum class OnEnd { Exit, Abort };
    explicit SilentUi(int answer = vbOK, OnEnd on_end = OnEnd::Exit) : answer_(answer), on_end_(on_end) {}
    int msgbox(const std::string&, int, int, const std::string&) override { return answer_; }
    int open_file_dialog(OpenDialogInfo&) override { return 0; }
    void status(const std::string&, int) override {}
    void progress_range(long) override {}
    void progress(long) override {}
    void do_events() override {}

protected:
    void do_end_program(int code) override {
        if (on_end_ == OnEnd::Abort) std::abort();
        std::exit(code);
    }

private:
    int answer_;
    OnEnd on_end_;
};

}  // namespace wavecart
