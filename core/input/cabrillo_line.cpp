#include "core/input/cabrillo_line.h"

#include "core/frame/bytes.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/input/bands.h"

#include <array>

namespace wavecart {

namespace {

// Length of the separator at s[i] (a blank, a tab or the ideographic space 81 40), 0 when
// the character there is none.
size_t separator_at(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t') return 1;
    if (c == 0x81 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x40) return 2;
    return 0;
}

// Length of the character at s[i]: two bytes for a lead byte followed by a trail byte, so
// that a stray lead byte never swallows the blank after it.
size_t char_at(std::string_view s, size_t i) {
    if (!is_lead_byte(static_cast<unsigned char>(s[i])) || i + 1 >= s.size()) return 1;
    const unsigned char t = static_cast<unsigned char>(s[i + 1]);
    return (t >= 0x40 && t <= 0xFC && t != 0x7F) ? 2 : 1;
}

size_t skip_separators(std::string_view s, size_t i) {
    while (i < s.size()) {
        const size_t n = separator_at(s, i);
        if (n == 0) break;
        i += n;
    }
    return i;
}

// The tag that opens a contact line, or "" when the line opens with none.
std::string_view contact_tag(std::string_view line, size_t& after) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::string_view rest = line.substr(i);
    for (std::string_view tag : {std::string_view("QSO:"), std::string_view("X-QSO:")}) {
        if (rest.starts_with(tag)) {
            after = i + tag.size();
            return tag;
        }
    }
    return {};
}

struct Designator {
    const char* text;
    const char* band;
};

// Band designators written in place of a frequency above 30 MHz.
constexpr std::array<Designator, 11> kDesignators{{
    {"50", "50"},
    {"144", "144"},
    {"430", "430"},
    {"432", "430"},
    {"1.2G", "1200"},
    {"2.3G", "2400"},
    {"2.4G", "2400"},
    {"5.6G", "5600"},
    {"5.7G", "5600"},
    {"10G", "10G"},
    {"10.4G", "10G"},
}};

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool is_cabrillo_qso_line(std::string_view line) {
    size_t after = 0;
    return !contact_tag(line, after).empty();
}

CabrilloLine parse_cabrillo_line(std::string_view line, CabrilloQso& out, std::string& reason) {
    size_t i = 0;
    const std::string_view tag = contact_tag(line, i);
    if (tag.empty()) return CabrilloLine::NotContact;

    // Split the rest at runs of separators.
    std::array<std::string_view, 10> f{};
    size_t n = 0;
    out.rest.clear();
    i = skip_separators(line, i);
    while (i < line.size()) {
        const size_t start = i;
        while (i < line.size() && separator_at(line, i) == 0) {
            i += char_at(line, i);
            if (i - start > kCabrilloMaxFieldBytes) {
                reason = "QSO: 行の項目が長すぎます（" + std::to_string(kCabrilloMaxFieldBytes) + " バイトまでです）";
                return CabrilloLine::Broken;
            }
        }
        const std::string_view field = line.substr(start, i - start);
        if (n == kCabrilloMaxFields) {
            reason = "QSO: 行の項目が多すぎます（" + std::to_string(kCabrilloMaxFields) + " 項目までです）";
            return CabrilloLine::Broken;
        }
        if (n < f.size())
            f[n] = field;
        else
            out.rest.emplace_back(field);
        ++n;
        i = skip_separators(line, i);
    }
    if (line.find('\0') != std::string_view::npos) {
        reason = "QSO: 行に NUL 文字があります";
        return CabrilloLine::Broken;
    }
    if (n < f.size()) {
        reason = "QSO: 行の項目が足りません（周波数から受信ナンバーまでの 10 項目が要ります）";
        return CabrilloLine::Broken;
    }

    const std::string_view date = f[2];
    const size_t d1 = date.find('-');
    const size_t d2 = d1 == std::string_view::npos ? d1 : date.find('-', d1 + 1);
    if (d2 == std::string_view::npos || date.find('-', d2 + 1) != std::string_view::npos) {
        reason = "QSO: 行の日付が 年-月-日 の形ではありません";
        return CabrilloLine::Broken;
    }

    out.x_qso = tag == "X-QSO:";
    out.freq = f[0];
    out.mode = f[1];
    out.date = date;
    out.year = date.substr(0, d1);
    out.month = date.substr(d1 + 1, d2 - d1 - 1);
    out.day = date.substr(d2 + 1);
    out.time = f[3];
    out.sent_call = f[4];
    out.sent_rst = f[5];
    out.sent_exch = f[6];
    out.rcvd_call = f[7];
    out.rcvd_rst = f[8];
    out.rcvd_exch = f[9];
    out.band = cabrillo_band(out.freq);
    return CabrilloLine::Contact;
}

std::string cabrillo_band(std::string_view freq) {
    if (std::string band = band_of_khz(Val(freq)); !band.empty()) return band;
    for (const auto& d : kDesignators)
        if (equals_nocase(freq, d.text)) return d.band;
    return {};
}

std::string cabrillo_freq_band(std::string_view freq) {
    // A kHz frequency is a run of at least four digits; anything else is a designator.
    if (!all_digits(freq) || freq.size() < 4) return cabrillo_band(freq);
    std::string out;
    const std::string_view mhz = freq.substr(0, freq.size() - 3);
    if (mhz.size() < 2) out.append(2 - mhz.size(), ' ');
    out.append(mhz);
    out.push_back('.');
    out.append(freq.substr(freq.size() - 3));
    return out;
}

std::string cabrillo_mode(std::string_view mode) {
    if (mode == "PH") return "SSB";
    if (mode == "RY") return "RTY";
    return std::string(mode);
}

}  // namespace wavecart
