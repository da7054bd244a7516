// The one reader of a Cabrillo contact line ("QSO:" or "X-QSO:"), shared by the Cabrillo
// reader of the intermediate log and the Cabrillo-to-zLog-TXT converter.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

// One contact line, its fields as written (CP932 text).
struct CabrilloQso {
    bool x_qso = false;      // the line carries the X-QSO: tag
    std::string freq;        // frequency in kHz, or a band designator ("50", "144", "1.2G")
    std::string mode;        // "CW", "PH", "RY", "FM", "DG" ...
    std::string date;        // "yyyy-mm-dd"
    std::string year, month, day;  // the date's three parts as written
    std::string time;        // "hhmm"
    std::string sent_call;   // own call sign
    std::string sent_rst;
    std::string sent_exch;
    std::string rcvd_call;   // worked call sign
    std::string rcvd_rst;
    std::string rcvd_exch;
    std::vector<std::string> rest;  // the transmitter number and anything after it
    std::string band;        // band in MHz from the frequency (cabrillo_band), "" when none
};

// True when the line is a contact line: after leading blanks and tabs it begins with
// "QSO:" or "X-QSO:" (upper case). A header or soapbox line that only mentions "QSO:" is not.
bool is_cabrillo_qso_line(std::string_view line);

enum class CabrilloLine {
    NotContact,  // any other line (header tags, soapbox, END-OF-LOG:, blank)
    Contact,     // `out` holds the contact
    Broken,      // a contact line that cannot be read; `reason` says why (UTF-8)
};

// The most fields a contact line may hold after its tag: far more than any contest's
// exchange needs, and a line with more is refused as soon as it is counted, so an absurd
// line costs no memory and no time beyond its reading.
inline constexpr size_t kCabrilloMaxFields = 64;

// The most bytes one field of a contact line may hold. A field is a word without blanks (a
// frequency, a call, a report, an exchange) of a few dozen bytes in any real log; 4,096 is
// far beyond that, and it keeps the cost of the fields a line may hold (64 of them) small
// and fixed. A longer field is refused as soon as its scan passes the limit, before
// anything of it is copied.
inline constexpr size_t kCabrilloMaxFieldBytes = 4096;

// Reads one line (without its line end). Fields are split at runs of blanks, tabs and
// ideographic spaces; a contact needs its ten fields up to the received exchange and a
// date of three parts joined by "-", holds no NUL byte, no more than kCabrilloMaxFields
// fields and no field longer than kCabrilloMaxFieldBytes.
CabrilloLine parse_cabrillo_line(std::string_view line, CabrilloQso& out, std::string& reason);

// The band in MHz of a frequency field: kHz in the amateur bands ("14025" gives "14",
// "1296000" gives "1200"), or a band designator of the VHF and higher bands ("50", "144",
// "430" or "432", "1.2G", "2.3G", "5.7G", "10G"). "" when the field names no band.
std::string cabrillo_band(std::string_view freq);

// The band field with the frequency option on: a kHz frequency written as MHz in the
// pattern "@@.@@@" ("7012" gives " 7.012", "144050" gives "144.050"); a field that is no
// kHz frequency (a band designator) gives its band as cabrillo_band does.
std::string cabrillo_freq_band(std::string_view freq);

// The mode as the intermediate log writes it: "PH" gives "SSB", "RY" gives "RTY", any
// other mode passes unchanged.
std::string cabrillo_mode(std::string_view mode);

}  // namespace wavecart
