/*
 * Turns the contacts of the intermediate log into an XML text and writes it as one file. Control
 * runs from write_qsobank_xml, which reads the contacts, through qsobank_document, which builds
 * one record per contact, to the time, mode and escaping helpers. Field values pass through
 * xml_text before they enter the document, while the tags are written directly. Nothing is kept
 * between calls; qsobank_path depends on out_dir having been filled for the current input.
 */
#include "core/input/qsobank.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/numbers.h"

#include <cstdio>

namespace wavecart {

namespace {

// The zero goes in front and the last two characters are kept: "3" gives "03", while "12" becomes
// "012" and gives "12" again.
std::string last2_padded(const std::string& s) {
    std::string p = "0" + s;
    return p.substr(p.size() - 2);
}

// A value fit for XML text: only characters CP932 defines, no control characters, and the
// markup characters escaped (none of them can be a trail byte of a double-byte character).
std::string xml_text(std::string_view value) {
    const std::string clean = utf8_to_cp932(cp932_to_utf8(Trim(value)));
    std::string out;
    out.reserve(clean.size());
    for (char ch : clean) {
        // Plain char may be signed, which would make the bytes of double-byte characters negative
        // and drop them in the control-character test below.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c < 0x20 || c == 0x7F) continue;
        else out += ch;
    }
    return out;
}

}  // namespace

std::string qsobank_mode(const std::string& mode) {
    if (mode == "RTY" || mode == "TTY") return "RTTY";
    if (mode == "STV" || mode == "SST") return "SSTV";
    if (mode == "PSK" || mode == "PS3" || mode == "PS31" || mode == "PSK3") return "PSK31";
    if (mode == "PS6" || mode == "PS63" || mode == "PSK6") return "PSK63";
    return mode;
}

std::string qsobank_daytime(const Contact& c, bool jst) {
    const std::string t(Trim(c.qso_time));
    // Hours are the first two characters and minutes the last two, so "0905" and "09:05" both give
    // 09 and 05.
    const std::string hh = t.substr(0, 2);
    const std::string mm = t.size() >= 2 ? t.substr(t.size() - 2) : t;
    if (!jst) {
        return std::string(Trim(c.YYYY)) + "/" + last2_padded(std::string(Trim(c.qso_month))) + "/" +
               last2_padded(std::string(Trim(c.qso_day))) + " " + hh + ":" + mm;
    }
    const long long y = static_cast<long long>(Val(c.YYYY));
    const unsigned mo = static_cast<unsigned>(Val(c.qso_month));
    const unsigned d = static_cast<unsigned>(Val(c.qso_day));
    long long minutes = days_from_civil(y, mo, d) * 1440 + static_cast<long long>(Val(hh)) * 60 +
                        static_cast<long long>(Val(mm)) - 9 * 60;
    // Rounds down for negative totals too, so the remainder stays within 0 to 1439. A total of -30
    // gives day -1 and remainder 1410, which is 23:30 of the day before.
    long long days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    long long rest = minutes - days * 1440;
    long long uy;
    unsigned um, ud;
    civil_from_days(days, uy, um, ud);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d/%02u/%02u %02d:%02d", static_cast<int>(uy), um % 100, ud % 100,
                  static_cast<int>(rest / 60), static_cast<int>(rest % 60));
    return buf;
}

std::string qsobank_document(const std::vector<Contact>& contacts, bool jst) {
    std::string out = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<putqsodata_body>\r\n";
    for (const Contact& c : contacts) {
        // The band stands in when the contact has no frequency.
        std::string freq(Trim(c.qso_freq));
        if (freq.empty()) freq = std::string(Trim(c.qso_band));
        out += "<qso_record>\r\n";
        out += "<daytime>" + xml_text(qsobank_daytime(c, jst)) + ":00 UTC</daytime>\r\n";
        out += "<callsign>" + xml_text(c.qso_call) + "</callsign><frequency>" + xml_text(freq) + "</frequency>\r\n";
        out += "<mode>" + xml_text(qsobank_mode(c.qso_mode)) + "</mode><his_rpt>" + xml_text(c.qso_his) +
               "</his_rpt><my_rpt>" + xml_text(c.qso_my) + "</my_rpt>\r\n";
        out += "</qso_record>\r\n";
    }
    out += "</putqsodata_body>\r\n";
    return out;
}

long write_qsobank_xml(const std::filesystem::path& zlog1, const std::filesystem::path& out_path, bool jst) {
    const std::vector<Contact> contacts = read_zlog1(zlog1);
    // The document is complete in memory before the write starts, so a failed read leaves an
    // existing file alone.
    write_file_atomic(out_path, qsobank_document(contacts, jst));
    return static_cast<long>(contacts.size());
}

std::filesystem::path qsobank_path(const AppState& st) { return st.input.out_dir / "QSOBank.xml"; }

}  // namespace wavecart
