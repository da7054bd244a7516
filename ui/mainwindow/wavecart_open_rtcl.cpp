// The openers of RTCL logs: text logs of the two generations and binary logs of versions
// 4.0 and 4.30.
#include "core/frame/fatal.h"
#include "core/input/rtcl_text.h"
#include "core/input/rtcl_v4.h"
#include "core/input/rtcl_zlog.h"
#include "ui/mainwindow/wavecart_open.h"

#include <QGroupBox>

namespace wavecart {

using namespace opening;

namespace {

// True when the chosen file was taken as the new input.
bool FileOpen_rtcl_text(Wavecart& w, RtclGeneration g) {
    bool taken = false;
    run_opener(
        w, g == RtclGeneration::Old ? "Private sub FileOpen_rtcl_log_set()" : "Private sub FileOpen_rtcl_log_set_new()",
        [&] {
            AppState& s = w.st();
            s.input.cbr_txt_flag = false;
            opener_start(w);
            // A cancelled dialog, or a name without a folder, changes nothing.
            const auto chosen =
                choose_log(w, folder_dialog(kRtclDialogFilter, s.settings.log_dir, rtcl_text_dialog_title_tail(g)));
            if (!chosen || !has_folder(*chosen)) return;
            const RtclTextOpen r = rtcl_text_open(s, *chosen, g);
            if (!r.taken) return;  // a log of the other generation: its box was shown
            show_input(w, r.shown);
            apply_labels(w, r.labels);
            after_open(w, false);
            taken = true;
        });
    return taken;
}

void FileOpen_rtcl_v4(Wavecart& w, RtclV4Form form) {
    run_opener(w,
               form == RtclV4Form::Before430 ? "Private sub FileOpen_rtcl_log_set_new4()"
                                             : "Private sub FileOpen_rtcl_log_set_new430()",
               [&] {
                   AppState& s = w.st();
                   s.input.cbr_txt_flag = false;
                   opener_start(w);
                   const auto chosen = choose_log(
                       w, folder_dialog(kRtclDialogFilter, s.settings.log_dir, rtcl_v4_dialog_title_tail(form)));
                   // A cancelled dialog, or a name without a folder, changes nothing.
                   if (!chosen || !has_folder(*chosen)) return;
                   const RtclV4Open r = rtcl_v4_open(s, *chosen, form);
                   if (!r.taken) return;  // refused: its box was shown
                   show_input(w, r.shown);
                   after_open(w, false);
               });
}

bool rtcl_text_menu(Wavecart& w, RtclGeneration g) {
    AppState& s = w.st();
    menu_reset(w, true, true);
    s.input.rtcl_layout_choice = rtcl_generation_text(g);
    const bool taken = FileOpen_rtcl_text(w, g);
    if (s.input.rtcl_layout_mismatch != 1) w.Check5_Click();
    return taken && s.input.rtcl_layout_mismatch != 1;
}

// The menu commands that only make a zLog file from an RTCL text log: the opener of the
// generation, then, only when it has just taken a file, the conversion; the display
// command of the written file is enabled.
void rtcl_text_to_zlog_menu(Wavecart& w, RtclGeneration g, ZlogFileKind kind) {
    w.st().ui.status("", 0);
    w.Frame08->setEnabled(true);
    if (!rtcl_text_menu(w, g)) return;
    rtcl_text_to_zlog(w.st(), g, kind);
    w.show_written_copies();
}

// The binary logs' menus run the contest guess whatever an earlier text log's generation
// test left: that test says nothing about these logs.
void rtcl_v4_menu(Wavecart& w, RtclV4Form form) {
    menu_reset(w, true, true);
    FileOpen_rtcl_v4(w, form);
    w.Check5_Click();
}

}  // namespace

void Wavecart::mnuOpen_rtcl_log_set_Click() {
    opening::open_command(*this, "Private sub mnuOpen_rtcl_log_set_Click()",
                          [&] { rtcl_text_menu(*this, RtclGeneration::Old); });
}

void Wavecart::mnuOpen_rtcl_log_set_new_Click() {
    opening::open_command(*this, "Private sub mnuOpen_rtcl_log_set_new_Click()",
                          [&] { rtcl_text_menu(*this, RtclGeneration::New); });
}

void Wavecart::mnu_rtcl_log2txt_Click() {
    opening::open_command(*this, "Private sub mnu_rtcl_log2txt_Click()",
                          [&] { rtcl_text_to_zlog_menu(*this, RtclGeneration::Old, ZlogFileKind::Txt); });
}

void Wavecart::mnu_rtcl_log2all_Click() {
    opening::open_command(*this, "Private sub mnu_rtcl_log2all_Click()",
                          [&] { rtcl_text_to_zlog_menu(*this, RtclGeneration::Old, ZlogFileKind::All); });
}

void Wavecart::mnu_rtcl_log2txt_new_Click() {
    opening::open_command(*this, "Private sub mnu_rtcl_log2txt_new_Click()",
                          [&] { rtcl_text_to_zlog_menu(*this, RtclGeneration::New, ZlogFileKind::Txt); });
}

void Wavecart::mnu_rtcl_log2all_new_Click() {
    opening::open_command(*this, "Private sub mnu_rtcl_log2all_new_Click()",
                          [&] { rtcl_text_to_zlog_menu(*this, RtclGeneration::New, ZlogFileKind::All); });
}

void Wavecart::mnuOpen_rtcl_log_set_new4_Click() {
    opening::open_command(*this, "Private sub mnuOpen_rtcl_log_set_new4_Click()",
                          [&] { rtcl_v4_menu(*this, RtclV4Form::Before430); });
}

void Wavecart::mnuOpen_rtcl_log_set_new430_Click() {
    opening::open_command(*this, "Private sub mnuOpen_rtcl_log_set_new430_Click()",
                          [&] { rtcl_v4_menu(*this, RtclV4Form::From430); });
}

}  // namespace wavecart
