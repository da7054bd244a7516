// The steps every input opener of the main window shares: the reset of a menu handler, the
// file dialog, the input shown on the window, the request and refusal texts, the exchange
// labels and the enabling after an open. Used by the opener files of the main window (the
// manager retrieval window shares the folder dialog).
#pragma once
#include "core/frame/errors.h"
#include "core/run/app_state.h"
#include "core/input/exchange_items.h"
#include "core/input/input_open.h"
#include "ui/mainwindow/wavecart.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wavecart::opening {

namespace fs = std::filesystem;

// Palette entries of the input label and the captions the openers colour.
inline constexpr int kBlack = 0;
inline constexpr int kGreen = 2;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightRed = 12;

// What a menu handler clears before its opener runs: the status line, the contest name and
// the province-master choice; `frame08` enables the input-time frame first, `cbr` clears the
// Cabrillo follow-up flag.
void menu_reset(Wavecart& w, bool frame08, bool cbr);

// The first step of an opener: the status line and the two exchange warnings emptied.
void opener_start(Wavecart& w);

// Shows the open-file dialog; the one chosen file, or nothing when it was cancelled.
std::optional<fs::path> choose_file(Wavecart& w, OpenDialogInfo info);

// A chosen log that cannot be read, thrown by choose_log. It is no std::exception, so that
// every handler wrapper and opener between lets it through to the open_command around the
// menu command, which tells it and puts the window back; choose_log is only called inside one.
struct LogNotRead {
    InputError error;
};

// The viewer and grid editors of the log open now could not all close when another log was
// chosen: an editor's save failed (its box told why). Thrown by choose_log and let through
// as LogNotRead is, to the open_command around the menu command.
struct ResultsKept {};

// The open-file dialog of a log opener: the one chosen file, or nothing when it was
// cancelled. A chosen file that cannot be read (check_input_readable) throws LogNotRead
// before the opener does anything with it; a name without a folder is left to the opener.
// Then, before anything of the chosen log is taken, the viewer and grid editors of the log
// open now close (close_result_windows): an editor holding unsaved edits asks first, and
// one whose save failed stays open with them and throws ResultsKept.
std::optional<fs::path> choose_log(Wavecart& w, OpenDialogInfo info);

// Runs a menu command that opens a log as `guarded` runs a handler (no trace line when
// `trace_line` is empty). When the chosen log cannot be read, or a grid editor of the log
// open now kept its edits (ResultsKept), the command ends there: the input description, the
// province-master choice, the input-time frame, the status line and the exchange warnings
// are put back as they were before the command; for a log that cannot be read, one box names
// the file and why. The log open before stays the input, its labels and counts as they were.
void open_command(Wavecart& w, std::string_view trace_line, const std::function<void()>& body);

// The dialog of the shared open-file dialog that starts in a folder setting: "　", the
// folder in upper case, and `tail` as title; `folder_cp932` as start folder.
OpenDialogInfo folder_dialog(const std::string& filter, const std::string& folder_cp932, const std::string& tail);

// No file taken (a cancelled dialog, a file whose reading failed after choose_log passed
// it): the input label asks for an input file in light red and the count label is emptied.
// The input description stays as it was.
void show_request(Wavecart& w);

// A file that failed its format check: `text` replaces the path in in_name (so Convert stays
// off) and stands in light red in the input label; nothing else of the input description
// changes and no file is opened under that name. The display commands go off, and the
// received-exchange analysis of the log open before is reset.
void show_refusal(Wavecart& w, const std::string& text);

// Closes the text viewer and the grid editors of the previous results; an editor holding
// unsaved edits asks first whether to save them to its own file, and stays open with them
// when that save failed. True when no grid editor is open any more.
bool close_result_windows(Wavecart& w);

// The input label and every caption, tooltip and count of the input just taken, from what
// the core's Disp_in_name computed; first the settings are written and the manager look-up
// labels emptied (the viewers of the previous input closed when the log was chosen). An
// input of another type than zLog binary ends the silence of the no-contest-name warning.
void show_input(Wavecart& w, const InputShown& shown);

// Puts the exchange labels of a received-exchange check onto the window.
void apply_labels(Wavecart& w, const ExchangeLabels& labels);

// The display commands by the input and the output files that exist.
void set_display_commands(Wavecart& w);

// The steps after an open (display commands, colours back to black, the status line
// emptied, the zLog binary commands off, "REF" ticks Check13), ending with chk_go.
// `year` enables or disables the contest-year frame and box.
void after_open(Wavecart& w, bool year);

// "REF" in the upper-cased input path.
bool names_ref_contest(const fs::path& in_name);

// Runs an opener procedure: bad input ends it with the request in the input label (and the
// input as it was); other faults go to the fatal path. A LogNotRead passes through to the
// menu command's open_command.
void run_opener(Wavecart& w, const char* trace_line, const std::function<void()>& body);

// The input-time choice set to UTC and its frame disabled (logs whose times are UTC).
void force_utc(Wavecart& w);

// A name chosen without a folder (the dialog gave no path).
inline bool has_folder(const fs::path& p) { return p.has_parent_path(); }

}  // namespace wavecart::opening
