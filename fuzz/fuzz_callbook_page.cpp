// The call-sign page parser and the call rules of the text logs on any bytes. Nothing may
// crash; a manager or a call never holds a line end, a manager is never longer than the
// page, a call is never blank and an RTCL call never holds a double quote.
#include "core/frame/bytes.h"
#include "core/web/call_lists.h"
#include "core/web/callbook.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check_text(std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wavecart;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string manager = callbook_page_manager(text);
    check_text(manager);
    if (manager.size() > size) std::abort();
    if (manager != Trim(manager)) std::abort();
    for (CallLogKind kind : {CallLogKind::All, CallLogKind::Txt, CallLogKind::Rtcl}) {
        for (const std::string& call : calls_of_text(kind, text)) {
            check_text(call);
            if (Trim(call).empty()) std::abort();
            if (kind == CallLogKind::Rtcl && call.find('"') != std::string::npos) std::abort();
            if (kind != CallLogKind::Rtcl && call.find(' ') != std::string::npos) std::abort();
        }
    }
    return 0;
}
