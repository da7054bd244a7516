// Time-zone conversion of one contact's date and time copies: UTC to JST (+9 hours, letter
// "J") or JST to UTC (-9 hours, letter "U"), by the option group Option05.
//   Option05 "0" no change, "1" every contact to JST, "2" every contact to UTC,
//   "3" contacts with Japanese stations to JST.
// The date copy is "yymmdd"; the time copy is "hhmm" or "hh:mm" followed by the letter.
// After a shift they are "yymmdd" and "hhmm" followed by the new letter.
#pragma once
#include <string>
#include <string_view>

namespace wavecart {

// Where the contact stands, for the message of a date or time that is no calendar moment.
struct ContactPlace {
    std::string file;  // UTF-8 path text
    long line = 0;
};

// Shifts by +9 hours and sets the letter "J". A date or time that is no calendar moment is
// an InputError naming `where`; the copies are then left as they were.
void utc_to_jst(std::string& date6, std::string& time, const ContactPlace& where = {});
// Shifts by -9 hours and sets the letter "U".
void jst_to_utc(std::string& date6, std::string& time, const ContactPlace& where = {});

// The test for Japanese stations of Option05 = 3, on the call as logged.
bool is_japanese_station(std::string_view qso_call);

// Applies Option05 to the copies.
void time_zone_convert(std::string_view Option05, std::string_view qso_call, std::string& date6,
                       std::string& time, const ContactPlace& where = {});

}  // namespace wavecart
