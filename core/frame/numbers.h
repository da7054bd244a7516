// The number rules the program relies on, with "." as the decimal sign whatever the locale.
#pragma once
#include <string>
#include <string_view>

namespace wavecart {

// The value of the number at the start of the text: blanks, tabs and line ends are skipped
// anywhere, then an optional sign, digits, a decimal point, digits and an exponent are
// read as far as they go. " 12ab" gives 12; "" gives 0; "&H1F" gives 31.
double Val(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
// A value beyond the range of long long (a number in a hand-edited file) gives the nearer
// end of the range; not a number gives 0.
long long round_half_even(double value);

// The numeric-text test: an optional sign, digits with an optional decimal point and an
// optional exponent, blanks around allowed. An empty or blank text is not numeric.
bool IsNumeric(std::string_view text);

// A whole number or a decimal value as text with "." (no exponent, no trailing zeros).
std::string number_text(double value);

}  // namespace wavecart
