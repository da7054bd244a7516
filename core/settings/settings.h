// Every setting of the program, each a variable named after its INI key, held as text
// exactly as the settings files store it.
#pragma once
#include <string>

namespace wavecart {

struct Settings {
    // The run counter (key exe_rec), counted by the work-file clean-up.
    std::string exe_rec;
    // "1": read only the contacts of the operator named in the operator-name box.
    std::string Check02;
    // The frequency option of the zLog text readers.
    std::string Check17;
    // Time zone of the input log's times: "0" UTC, "1" JST.
    std::string Option2;
    // The contest year; readers that take the year from their log leave the last contact's.
    std::string YYYY;
};

}  // namespace wavecart
