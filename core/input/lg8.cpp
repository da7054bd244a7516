#include "core/input/lg8.h"

#include "core/frame/clock.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/input/reports.h"

#include <cstdio>
#include <cstring>

namespace wavecart {

namespace {

constexpr unsigned char kMagic[14] = {0xFF, 0xFF, 0x00, 0x00, 0x08, 0x00, 'C', 'Q', 's', 'o', 'D', 'a', 't', 'a'};

const char* const kModes[] = {"CW",   "RTTY", "SSB",   "FM",  "AM",  "ATV",   "SSTV",   "PSK",
                              "GMSK", "MFSK", "QPSK",  "FSK", "D-STAR", "C4FM", "JT65", "JT9",
                              "ISCAT", "FT8", "JT4",   "QRA64", "MSK144", "WSPR", "JTMS", "FT4"};

const char* const kBands[] = {"1.9",  "3.5",  "7",   "10",  "14",  "18",  "21",   "24",
                              "28",   "50",   "144", "430", "1200", "2400", "5600", "10G",
                              "24G",  "47G",  "75G", "77G", "135G", "248G", "0.136"};

// Offsets inside one contact.
constexpr size_t kCall = 0, kCallLen = 20;
constexpr size_t kSent = 20, kSentLen = 30;
constexpr size_t kRcvd = 50, kRcvdLen = 30;
constexpr size_t kMode = 80;
constexpr size_t kBand = 82;
constexpr size_t kTime = 88;
constexpr size_t kOp = 96, kOpLen = 20;
constexpr size_t kNote = 118, kNoteLen = 50;
constexpr size_t kSeparator = 168;

// The text of a field: its bytes before the first NUL, without outer blanks.
std::string text_at(std::string_view rec, size_t off, size_t len) {
    return std::string(Trim(TrimAtNull(rec.substr(off, len))));
}

uint64_t u64_at(std::string_view b, size_t off) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[off + static_cast<size_t>(i)]);
    return v;
}

// Seconds of 1970-01-01 and of 10000-01-01: the times a four-digit year can show.
constexpr int64_t kFirstTime = 0;
constexpr int64_t kEndTime = 253402300800;

// A signal report: 2 or 3 digits, the first of them 1 to 5.
bool is_report(std::string_view w) {
    if (w.size() < 2 || w.size() > 3) return false;
    for (char c : w)
        if (c < '0' || c > '9') return false;
    return w[0] >= '1' && w[0] <= '5';
}

// The report and the exchange of a sent or received number. CTESTWIN writes the report and
// the exchange together ("599100110", "59100112"): the report is the number's first
// `report_length(mode)` bytes. A number with a blank ("599 13M") has its report in its first
// word. A number too short to hold a report and an exchange, or not led by a report, stays
// whole as the exchange with no report.
void split_report(const std::string& number, std::string_view mode, std::string& rst, std::string& rest) {
    const std::string_view t = Trim(number);
    const size_t blank = t.find(' ');
    const size_t n = report_length(mode);
    if (blank != std::string_view::npos) {
        if (is_report(t.substr(0, blank))) {
            rst.assign(t.substr(0, blank));
            rest.assign(Trim(t.substr(blank + 1)));
            return;
        }
    } else if (t.size() > n && is_report(t.substr(0, n))) {
        rst.assign(t.substr(0, n));
        rest.assign(t.substr(n));
        return;
    }
    rst.clear();
    rest.assign(t);
}

}  // namespace

std::vector<Lg8Contact> parse_lg8(std::string_view bytes, const std::string& file) {
    if (bytes.size() < kLg8HeaderSize || std::memcmp(bytes.data() + 2, kMagic, sizeof kMagic) != 0)
        throw InputError(file, 0, "CTESTWIN のログ (*.lg8) ではありません");
    const size_t count = static_cast<unsigned char>(bytes[0]) | (static_cast<size_t>(static_cast<unsigned char>(bytes[1])) << 8);
    // The last contact's separator is no part of it: the settings may follow at once.
    const size_t needed = kLg8HeaderSize + count * kLg8ContactSize - (count ? 2 : 0);
    if (bytes.size() < needed)
        throw InputError(file, 0,
                         "ログが途中で終わっています (" + std::to_string(count) + " 件のはずが " +
                             std::to_string((bytes.size() - kLg8HeaderSize) / kLg8ContactSize) + " 件分しかありません)");

    std::vector<Lg8Contact> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const long n = static_cast<long>(i + 1);
        const std::string_view rec = bytes.substr(kLg8HeaderSize + i * kLg8ContactSize, kLg8ContactSize);
        if (i + 1 < count && !(static_cast<unsigned char>(rec[kSeparator]) == 0x01 &&
                               static_cast<unsigned char>(rec[kSeparator + 1]) == 0x80))
            throw InputError(file, n, "交信記録の区切りが違います");
        Lg8Contact c;
        const unsigned mode = static_cast<unsigned char>(rec[kMode]);
        if (mode >= std::size(kModes)) throw InputError(file, n, "モード番号 " + std::to_string(mode) + " は知りません");
        const unsigned band = static_cast<unsigned char>(rec[kBand]);
        if (band >= std::size(kBands)) throw InputError(file, n, "バンド番号 " + std::to_string(band) + " は知りません");
        const int64_t t = static_cast<int64_t>(u64_at(rec, kTime));
        if (t < kFirstTime || t >= kEndTime) throw InputError(file, n, "交信時刻が読めません");
        c.call = text_at(rec, kCall, kCallLen);
        c.sent = text_at(rec, kSent, kSentLen);
        c.rcvd = text_at(rec, kRcvd, kRcvdLen);
        c.mode = kModes[mode];
        c.band = kBands[band];
        c.time = t;
        c.op = text_at(rec, kOp, kOpLen);
        c.note = text_at(rec, kNote, kNoteLen);
        out.push_back(std::move(c));
    }
    return out;
}

AllRecord lg8_all_record(const Lg8Contact& c) {
    AllRecord r;
    const int64_t days = c.time / 86400;
    const int64_t secs = c.time % 86400;
    long long y;
    unsigned m, d;
    civil_from_days(days, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld/%02u/%02u", static_cast<long long>(y), m, d);
    r.date = buf;
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60));
    r.time = buf;
    r.call = c.call;
    split_report(c.sent, c.mode, r.rst_sent, r.sent);
    split_report(c.rcvd, c.mode, r.rst_rcvd, r.rcvd);
    r.band = c.band;
    r.mode = c.mode;
    if (!c.op.empty()) r.memo = "%%" + c.op + "%%" + (c.note.empty() ? "" : " " + c.note);
    else r.memo = c.note;
    return r;
}

std::string lg8_all_text(const std::vector<Lg8Contact>& contacts) {
    std::string out(kAllBanner);
    out += "\r\n";
    for (const Lg8Contact& c : contacts) {
        out += format_all_line(lg8_all_record(c));
        out += "\r\n";
    }
    return out;
}

}  // namespace wavecart
