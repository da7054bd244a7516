// The look-ups the per-contact conversion asks of the tables built before it: the
// manager, name and QTH masters, the No-QSL rules, the province master and the remarks builder. Each is a hook the Convert driver
// fills from the loaded tables.
#pragma once
#include <functional>
#include <string>

namespace wavecart {

// One entry of the name or QTH master: name, logbook code, QTH and the fifth column.
struct MasterHit {
    bool found = false;
    std::string name, code, qth, fifth;
};

// The values of one contact the remarks items show (CP932).
struct RemarksValues {
    std::string mng_via, dx, calls, cont_name_h, memo, op, iota_no, zone, ardx_name, rcvd_wk;
};

// The remarks texts of one contact.
struct RemarksTexts {
    std::string rmks1, rmks2, mng_text, v1, v2, v3, v4;
};

struct HenkanCallees {
    // Loads the manager master when it is not loaded yet (kept for the program's run).
    std::function<void()> load_mng;
    // Load the name / QTH master from its file when not loaded yet.
    std::function<void()> load_name, load_qth;
    std::function<std::string(const std::string& call)> get_mng_mas;
    std::function<MasterHit(const std::string& call)> get_name_mas, get_qth_mas;
    // The No-QSL entity rule on the entity prefix; the JA club rule on the 6-character and
    // the full base call. True: route "N".
    std::function<bool(const std::string& qso_dxcc)> no_qsl_cty_1;
    std::function<bool(const std::string& base6, const std::string& base_full)> ja_club_chk;
    // Adds the province name of the exchange to Rmks1 or Rmks2; may rewrite the exchange.
    std::function<void(std::string& rcvd, std::string& rmks1, std::string& rmks2)> get_prov_mas;
    // The remarks columns and the MNG text (before the province), then the variants and
    // the final texts (after it); `route_n`: the contact's QSL field or route is "N".
    std::function<RemarksTexts(const RemarksValues&)> make_rmks;
    std::function<void(RemarksTexts&, bool route_n, const std::string& dx)> finish_rmks;
};

}  // namespace wavecart
