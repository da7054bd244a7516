// The manager look-up on the web, as the per-contact conversion sees it: one call in, the
// manager found, whether the look-up itself failed, and the block it adds to the
// manager look-up result file (".mng_rslt") out. The real look-up lives with the web
// code; tests use a fake.
#pragma once
#include <string>

namespace wavecart {

struct MngWebAnswer {
    std::string manager;       // the manager found (CP932), "" when the page names none
    bool failed = false;       // the look-up itself failed (no page, a broken page ...)
    std::string result_block;  // CP932 lines, each ended by CR LF, for the ".mng_rslt" file;
                               // it tells a failed look-up apart from "no manager"
};

class MngWebLookup {
public:
    virtual ~MngWebLookup() = default;
    // Looks `call` up; `mng_file_text` is the manager the manager master gave (shown with
    // the result). Never throws for a page that cannot be had: that is `failed`.
    virtual MngWebAnswer get_mng_web(const std::string& call, const std::string& mng_file_text) = 0;
    // Whether a look-up sends a request to the service (its address is set). Only then does
    // the conversion look contacts up, pausing before each.
    virtual bool fetches() const { return true; }
    // When no look-up can be made (fetches() is false), the conversion skips the look-up
    // step: it calls this once, before the contacts, so the screen says so once ...
    virtual void look_ups_unavailable() {}
    // ... and takes this failed answer for each contact it would have looked up: its block
    // for the ".mng_rslt" file, with no screen work and no request.
    virtual MngWebAnswer not_looked_up(const std::string& /*call*/, const std::string& /*mng_file_text*/) {
        MngWebAnswer a;
        a.failed = true;
        return a;
    }
};

}  // namespace wavecart
