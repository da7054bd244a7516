// The readers of zLog text logs: the ALL reader `a_2_t` and the TXT reader `t_2_t` turn a
// log into the intermediate log "zlog_1.txt", and the extractors take the frequency, the
// operator and the memo out of a zLog line.
#pragma once
#include "core/run/app_state.h"
#include "core/input/zlog1.h"

#include <string>
#include <string_view>

namespace wavecart {

// What the zLog text readers take from the settings and the main window.
struct ZlogTextOptions {
    bool freq = false;       // Check17: take the frequency from "(...)" in the memo
    bool op_ticked = false;  // Check02: the operator filter option
    bool want_op = false;    // the remarks item "OP" or "OP %" is placed
    bool want_memo = false;  // the remarks item "memo" or "memo=" is placed
    bool want_iota = false;  // the remarks item "IOTA" is placed (TXT reader)
    std::string year;        // the year box (TXT reader)
};
ZlogTextOptions zlog_text_options(const AppState& st);

// The message returned when a log holds no contact (UTF-8).
inline constexpr const char* kNoContactsMessage = "入力ファイルに交信データがありません。";

// What a reader did.
struct ZlogReadResult {
    long contacts = 0;  // contact lines read
    long written = 0;   // lines written to "zlog_1.txt" (after the operator filter)
    std::string message;  // UTF-8; kNoContactsMessage for a log without contacts
};

// The frequency in MHz from a zLog line: the band when the line holds "(0)"; otherwise the
// number between the first "(" and the first ")" after it, in kHz of four to seven digits
// ("7010" gives "7.010", "14025" gives "14.025") or already with a decimal point (kept as it
// is). Anything else, or no such parentheses, gives "".
std::string get_freq_paren(std::string_view line, std::string_view band);

// The operator between "%%" marks: the text two characters after the first "%" up to the
// next "%", trimmed; "" when the line holds no "%" or the mark is not closed.
std::string get_op_name(std::string_view line);

// The memo of a zLog line from the part of the line from its memo column on: without
// "-DUPE-", without the text up to and including the last "%%", and without a "(...)" part
// (a "(" with no ")" after it stays). Trimmed.
std::string get_memo(std::string_view memo_part);

// Why a contact line of an ALL (`all`) or TXT log cannot be read, "" when it can: a control
// byte inside it (NUL, any other byte below 0x20 but the tab, or DEL), or a line that ends
// before the mode column.
std::string zlog_line_fault(std::string_view line, bool all);
// The InputError of a contact line with a fault, naming `path` and the line `number`.
void check_zlog_line(std::string_view line, bool all, const fs::path& path, long number);
// Checks every contact line of a zLog text log as its reader will (the first line and blank
// lines are none): an unreadable file or a line with a fault is an InputError.
void check_zlog_text_lines(const fs::path& path, bool all);

// One contact of an ALL line or a TXT line; false for a blank line (no contact).
bool read_all_line(std::string_view line, const ZlogTextOptions& opt, Contact& c);
bool read_txt_line(std::string_view line, const ZlogTextOptions& opt, Contact& c);

// The TXT line as the readers see it: trimmed, a "0" put in front of a one-character month,
// so each column is the layout's column less one.
std::string normalise_txt_line(std::string_view line);

// True for a line that holds no contact (empty, or only blanks, tabs or an end-of-file mark).
bool is_blank_line(std::string_view line);

// The ALL reader: reads st.input.in_name (for "lg8" input the converter's ALL file) and
// writes "zlog_1.txt" whole, applying the operator filter. Deletes the work files
// "zlog_0.txt" and "zlog_01.txt" and puts in_name back to in_name_save. The settings' year
// takes the last contact's year. An unreadable log, and a contact line with a fault
// (zlog_line_fault), is an InputError naming the line.
ZlogReadResult a_2_t(AppState& st);

// The TXT reader: reads st.input.in_name and writes "zlog_1.txt" whole, with the year of
// the year box.
ZlogReadResult t_2_t(AppState& st);

// The zLog text dispatch of Convert: kind letter "A" to the ALL reader, any other to the TXT
// reader.
ZlogReadResult read_zlog_text(AppState& st);

}  // namespace wavecart
