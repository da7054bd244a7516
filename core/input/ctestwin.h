// CTESTWIN logs (".lg8") as an input: the program does not read them itself but hands
// them to the converter "ctestwin2zlog" in the program folder, which writes a zLog ALL file
// beside the log that Convert then reads. The two meet through "ctestwin2zlog.ini" in the
// program folder: the program writes the log's path, the converter the contact count.
#pragma once
#include "core/run/app_state.h"
#include "core/input/logger_open.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace wavecart {

// File, section and keys of the hand-over file, and the converter's program name.
inline constexpr const char* kCtestwinIni = "ctestwin2zlog.ini";
inline constexpr const char* kCtestwinInNameKey = "ctestwin2zlog_in_name";
inline constexpr const char* kCtestwinCountKey = "qso_su_str";
inline constexpr const char* kCtestwinProgram = "ctestwin2zlog";

// The message shown for a chosen name that does not end in ".lg8" (UTF-8).
inline constexpr const char* kCtestwinWrongName = "正しいファイル名を指定して下さい。";

// How long the opener waits for the converter.
inline constexpr std::chrono::milliseconds kCtestwinTimeout{30000};

// The hand-over file: the program folder's "ctestwin2zlog.ini".
std::filesystem::path ctestwin2zlog_ini_path(const AppState& st);

// Writes st.input.ctestwin2zlog_in_name and st.input.qso_su_str, each trimmed, into the
// hand-over file; false when the file could not be written.
bool ini_write_ctestwin2zlog(AppState& st);

// Reads both keys back (whole; a missing file or key gives an empty value).
void ini_read_ctestwin2zlog(AppState& st);

// The menu command's core: `chosen` is the log picked in the dialog (nothing when the
// dialog was cancelled: then nothing changes). A name without the extension ".lg8" is
// refused with kCtestwinWrongName and leaves the previous input as it was. Otherwise the
// converter runs (and is waited for, at most `timeout`); when it ends well and its output
// exists, the log becomes the input (f_type "lg8") and Label39 shows the count it left. A
// converter that is missing, fails, times out or writes no output is reported and leaves
// no input to convert. The result's message, when not empty, is for a message box.
LoggerOpenResult mnuOpen_Ctestwin(AppState& st, const std::optional<std::filesystem::path>& chosen,
                                  std::chrono::milliseconds timeout = kCtestwinTimeout);

// Convert's step for CTESTWIN input: the converter's output becomes the input read by the
// zLog ALL reader (in_name and in_name_save point at it, kind "A"). A missing output is an
// InputError.
void use_ctestwin_output(AppState& st);

}  // namespace wavecart
