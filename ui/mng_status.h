// What the two windows with a web manager look-up share: the status label after a look-up
// (found, no manager, or failed with its reason) and the guard that keeps an Enter or a
// Submit pressed while a page loads from starting a second look-up inside the first.
#pragma once
#include <string>

class QLabel;

namespace wavecart {

enum class MngStatus { Found, None, Failed };

// "取 得 成 功" in light blue, "M N G 無 し" in light red, or "取 得 失 敗 : " and the
// reason (UTF-8) in light red.
void show_mng_status(QLabel* label, MngStatus status, const std::string& reason = {});

// Sets `flag` for its lifetime; `busy()` tells whether a look-up was already running.
class LookupGuard {
public:
    explicit LookupGuard(bool& flag) : flag_(flag), busy_(flag) { flag_ = true; }
    ~LookupGuard() {
        if (!busy_) flag_ = false;
    }
    LookupGuard(const LookupGuard&) = delete;
    LookupGuard& operator=(const LookupGuard&) = delete;
    bool busy() const { return busy_; }

private:
    bool& flag_;
    bool busy_;
};

}  // namespace wavecart
