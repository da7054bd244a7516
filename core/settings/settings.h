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
    // The contest year (the year box); the year of logs whose lines carry none.
    std::string YYYY;
    // "1": the zone comes from two digits of the received exchange.
    std::string Check6;
    // The two remarks rows: 12 item names, each followed by ",".
    std::string Rmks1_cfg;
    std::string Rmks2_cfg;
};

}  // namespace wavecart
