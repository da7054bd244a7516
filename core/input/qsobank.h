// The QSOBank export: the contacts of the intermediate log as an XML document
// "QSOBank.xml" in the input log's folder.
#pragma once
#include "core/input/zlog1.h"

#include <filesystem>
#include <string>

namespace wavecart {

// The mode as the document writes it: RTY/TTY -> RTTY, STV/SST -> SSTV, PSK/PS3/PS31/PSK3 ->
// PSK31, PS6/PS63/PSK6 -> PSK63 (exact letter case); anything else unchanged.
std::string qsobank_mode(const std::string& mode);

// "yyyy/mm/dd hh:mm" in UTC of a contact; `jst` when the log's times are JST (UTC + 9 h),
// which moves the date back across midnight, month and year ends as needed.
std::string qsobank_daytime(const Contact& c, bool jst);

// The whole document (CP932, CR LF) for these contacts.
std::string qsobank_document(const std::vector<Contact>& contacts, bool jst);

// Reads `zlog1` and writes the document to `out_path`, replacing it whole; the number of
// contacts written.
long write_qsobank_xml(const std::filesystem::path& zlog1, const std::filesystem::path& out_path, bool jst);

// The document's path for the current input: out_dir + "QSOBank.xml".
std::filesystem::path qsobank_path(const AppState& st);

}  // namespace wavecart
