/*
 * Tests fixed-size binary logs, makes a passing one the current input, and turns its records into
 * quoted lines of 23 texts in a work file. The opener and the writer share one test on the first
 * byte and the length, and the form passed in by the caller sets the record size and the offsets
 * of the later fields. The writer cuts the log into records and hands each to the decoder, which
 * draws on the helpers for date, frequency and points. QTC records yield no line, so line and
 * record numbers can differ; rtcl_v4_record_of_line walks the log again to map one back. The two
 * rtcl_to_tmp readers take the log path from the shared AppState, so in_name has to be set before
 * they run.
 */
#include "core/input/rtcl_v4.h"

#include "core/frame/atomic_file.h"
#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"
#include "core/input/log_file.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace wavecart {

const char* rtcl_v4_type(RtclV4Form f) { return f == RtclV4Form::Before430 ? "log_v4" : "log_v430"; }

namespace {

// The file test on the whole log as read.
RtclV4Check check_log_text(std::string_view text, const std::filesystem::path& path, RtclV4Form form) {
    RtclV4Check r;
    const std::string shown = path_text(path);
    // The empty log has to be caught here: a length of zero would pass the remainder test below
    // and count as a good log with no records.
    if (text.empty() || text.front() != '0') {
        r.refusal = RtclV4Refusal::NotVersion4;
        r.message = shown + "\u3000は RTCL ver 4.0 のｌｏｇ ファイルではありません";
        return r;
    }
    // The length is what tells the two forms apart. For example, 2030 bytes are ten records of
    // 203, but leave 149 bytes over when divided by 209.
    if (text.size() % rtcl_v4_record_size(form) != 0) {
        r.refusal = RtclV4Refusal::OtherForm;
        r.message = shown + (form == RtclV4Form::Before430 ? "\u3000は RTCL ver 4.30 より前のｌｏｇ ファイルではありません"
                                                           : "\u3000は RTCL ver 4.30 以降のｌｏｇ ファイルではありません");
        return r;
    }
    r.ok = true;
    r.record_count = static_cast<long>(text.size() / rtcl_v4_record_size(form));
    return r;
}

}  // namespace

RtclV4Check FileOpen_rtcl_log_set_new4_chk(const std::filesystem::path& path, RtclV4Form form) {
    std::optional<MappedFile> file;
    map_log_file(file, path);
    return check_log_text(file->text(), path, form);
}

const char* rtcl_v4_dialog_title_tail(RtclV4Form form) {
    return form == RtclV4Form::Before430 ? "　のＲＴＣＬ ｖｅｒ　４＊．ｌｏｇ ファイルを  開く ...."
                                         : "　のＲＴＣＬ ｖｅｒ　４３０．ｌｏｇ ファイルを  開く ....";
}

RtclV4Open rtcl_v4_open(AppState& st, const std::filesystem::path& path, RtclV4Form form) {
    st.trace.line("入力ファイル ：" + path_text(path));
    RtclV4Open r;
    const RtclV4Check check = FileOpen_rtcl_log_set_new4_chk(path, form);
    if (!check.ok) {
        st.ui.msgbox(check.message, vbOKOnly, vbNoIcon, kProgramTitle);
        return r;
    }
    InputDescription& in = st.input;
    // A whole copy is taken before the first change. Should Disp_in_name throw, the three fields
    // set below are already new, so the catch block puts the copy back and the former input stays
    // in force.
    const InputDescription before = in;
    in.in_name = path;
    in.in_name_save = path;
    in.f_type = rtcl_v4_type(form);
    try {
        r.shown = Disp_in_name(st);
    } catch (...) {
        in = before;
        throw;
    }
    r.taken = true;
    return r;
}

namespace {

// One row of the band table of the frequency decoding.
struct BandRow {
    // Lower edge of the band in hertz; a decoded frequency is this edge plus the offset of the
    // packed value from packed_base().
    uint64_t base_hz;
    uint32_t exponent;
    // Packed steps per `scale` hertz. With scale 1 it equals 2^(10 - exponent), so exponent 4
    // gives 64 steps to the hertz; 25 with scale 100 makes one step 4 Hz.
    uint64_t divisor;
    uint64_t scale;

    // E * 2^28 + f * 2^(10 - E); the three top rows keep f / scale * divisor instead.
    uint64_t packed_base() const {
        const uint64_t high = static_cast<uint64_t>(exponent) << 28;
        if (scale > 1) return high + base_hz / scale * divisor;
        // For 7 MHz, exponent 4: 4 * 2^28 = 1073741824, plus 7000000 * 64 = 448000000, gives
        // 1521741824. The 64-bit type matters, since intermediate values are later multiplied by
        // scale and kUnits.
        return high + (base_hz << (10 - exponent));
    }
};

// The rows must stay in ascending order of packed_base(), because the search in rtcl_v4_frequency
// keeps the last row whose base is not above the packed value.
constexpr std::array<BandRow, 21> kBandRows{{
    {1'800'000, 2, 256, 1},     {1'900'000, 2, 256, 1},     {3'500'000, 3, 128, 1},
    {7'000'000, 4, 64, 1},      {10'000'000, 5, 32, 1},     {14'000'000, 5, 32, 1},
    {18'000'000, 6, 16, 1},     {21'000'000, 6, 16, 1},     {24'000'000, 6, 16, 1},
    {28'000'000, 6, 16, 1},     {29'000'000, 6, 16, 1},     {50'000'000, 7, 8, 1},
    {51'000'000, 7, 8, 1},      {52'000'000, 7, 8, 1},      {53'000'000, 7, 8, 1},
    {54'000'000, 7, 8, 1},      {144'000'000, 9, 2, 1},     {430'000'000, 10, 1, 1},
    {1'200'000'000, 12, 25, 100}, {2'400'000'000, 13, 125, 1000}, {5'600'000'000, 14, 625, 10000},
}};

struct BandText {
    const char* text;
    uint64_t hz;
};

// Used when a record carries no packed frequency. The texts are compared exactly after trimming,
// so "7" is found but "7.0" is not; the result is then the band's lower edge.
constexpr std::array<BandText, 17> kBandTexts{{
    {"1.8", 1'800'000},     {"1.9", 1'900'000},     {"3.5", 3'500'000},     {"7", 7'000'000},
    {"10", 10'000'000},     {"14", 14'000'000},     {"18", 18'000'000},     {"21", 21'000'000},
    {"24", 24'000'000},     {"28", 28'000'000},     {"29", 29'000'000},     {"50", 50'000'000},
    {"144", 144'000'000},   {"430", 430'000'000},   {"1200", 1'200'000'000}, {"2400", 2'400'000'000},
    {"5600", 5'600'000'000},
}};

constexpr uint64_t kUnits = 10000;  // the frequency is kept in ten-thousandths of a hertz

// The texts of a frequency kept in ten-thousandths of a hertz.
RtclFrequency frequency_texts(uint64_t units) {
    RtclFrequency f;
    f.hz = std::to_string(units / kUnits);
    // The fraction needs its leading zeros back before the trailing ones go: 39 units become
    // "0039" and so ".0039", while 5000 units become ".5". The stripping loop ends because the
    // fraction is not zero here.
    if (uint64_t frac = units % kUnits) {
        std::string digits = std::to_string(frac);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        f.hz += "." + digits;
    }
    // Adding half a kilohertz before the integer division rounds halves up: 7025500 Hz gives
    // "7026".
    f.khz = std::to_string((units + 1000 * kUnits / 2) / (1000 * kUnits));
    return f;
}

}  // namespace

// Finds the band row by the packed value and adds the scaled distance from the row's base. With
// 1523341824 the 7 MHz row fits, the distance is 1600000, and 1600000 / 64 = 25000 Hz, which gives
// "7025000" and "7025". Integer arithmetic throughout keeps the four decimals exact.
RtclFrequency rtcl_v4_frequency(uint32_t packed, std::string_view band_field) {
    if (packed == 0) {
        const std::string_view band = Trim(band_field);
        for (const auto& b : kBandTexts)
            if (band == b.text) return frequency_texts(b.hz * kUnits);
        return {};  // no band the decoding knows
    }
    const uint64_t p = packed;
    // A value exactly one step below the lowest base is still accepted. It falls to row 0 and, not
    // being above the base, gets no offset, so it reads as 1800000 Hz.
    if (p + 1 < kBandRows[0].packed_base()) return {};  // below the lowest row
    size_t row = 0;
    for (size_t i = 1; i < kBandRows.size(); ++i)
        if (p >= kBandRows[i].packed_base()) row = i;
    const BandRow& r = kBandRows[row];
    uint64_t offset_units = 0;
    if (p > r.packed_base()) {
        // The scale applies only when the untrimmed band text is exactly one of these three;
        // otherwise the distance is just divided by the row's divisor.
        const uint64_t scale = (band_field == "1200" || band_field == "2400" || band_field == "5600") ? r.scale : 1;
        // (P - base) / divisor * scale, to four decimal places, halves to the even neighbour.
        const uint64_t num = (p - r.packed_base()) * scale * kUnits;
        uint64_t q = num / r.divisor;
        const uint64_t rem = num % r.divisor;
        // In the 1.8 MHz row a distance of 8 gives 80000 / 256 = 312.5, which stays at the even
        // 312; a distance of 24 gives 937.5 and goes up to 938.
        if (rem * 2 > r.divisor || (rem * 2 == r.divisor && (q & 1))) ++q;
        offset_units = q;
    }
    return frequency_texts(r.base_hz * kUnits + offset_units);
}

// Splits the value into whole days and seconds, then works out the calendar date with integers.
// The range test is written as a negation so that a NaN, for which both comparisons are false, is
// refused too.
std::optional<RtclDateTime> ole_date_texts(double value) {
    // The years 100 to 9999, as the Automation date type allows.
    if (!(value >= -657434.0 && value < 2958466.0)) return std::nullopt;
    long long days = static_cast<long long>(value);  // toward zero: the day of a negative date too
    // The fraction counts forward from midnight even for negative values: -1.25 is day -1 at
    // 06:00:00, so 1899/12/29 and "060000".
    const double frac = std::fabs(value - static_cast<double>(days));
    long long secs = std::llround(frac * 86400.0);
    // Rounding can reach a full day, as with a fraction of 0.999999; it must become 000000 of the
    // next day, not hour 24.
    if (secs >= 86400) {
        secs -= 86400;
        ++days;
    }
    // Days since 1899-12-30 to a civil date.
    long long z = days - 25569 + 719468;  // days since 0000-03-01
    // Years are counted from 1 March in blocks of 400 years, or 146097 days, which puts the leap
    // day at the end of a year. Day 45000 gives z = 738899, era 5, day 8414 of the era, year 23
    // and day 14, hence 2023/03/15.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    // `mp` counts months from March as 0, so 10 and 11 are January and February, which belong to
    // the next calendar year in the line below.
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    // The range test above lets through the last second of 9999, which the rounding may carry into
    // the year 10000.
    if (y > 9999) return std::nullopt;
    char date[64], time[64];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
    std::snprintf(time, sizeof time, "%02d%02d%02d", static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                  static_cast<int>(secs % 60));
    return RtclDateTime{date, time};
}

// Each decimal digit is taken as a hexadecimal one: 25 gives 2 * 16 + 5 = "37", and 255 gives
// "597". Values below 10 stay as they are.
std::string rtcl_v4_points(uint8_t value) {
    unsigned result = 0;
    for (char c : std::to_string(value)) result = result * 16 + static_cast<unsigned>(c - '0');
    return std::to_string(result);
}

namespace {

// Puts the little-endian bytes together by hand, so neither the alignment of the offset nor the
// byte order of the machine matters. The caller must ensure that four bytes follow `at`.
uint32_t read_u32(std::string_view r, size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(r.data() + at);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

// Builds the bit pattern from the last byte down, since the value is stored little-endian, and
// copies it into a double with memcpy, which avoids an unaligned or aliased access.
double read_double(std::string_view r, size_t at) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<unsigned char>(r[at + i]);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

}  // namespace

std::optional<std::vector<std::string>> decode_rtcl_v4_record(std::string_view record, RtclV4Form form,
                                                              const std::string& file, long record_no) {
    const size_t size = rtcl_v4_record_size(form);
    // The fixed offsets below, and the raw reads of the helpers, rely on this exact size.
    if (record.size() != size) throw std::invalid_argument("RTCL record of the wrong size");
    const bool wide = form == RtclV4Form::From430;
    auto text = [&](size_t at, size_t width) { return std::string(record.substr(at, width)); };

    // Tested before the date is read, so that whatever a QTC record holds at offset 29 cannot
    // raise a date error.
    if (record.substr(0, 3) == "QTC") return std::nullopt;

    const auto when = ole_date_texts(read_double(record, 29));
    if (!when)
        throw InputError(file, 0, std::to_string(record_no) + " 件目のレコードの日付が正しくありません。");

    const std::string band = text(5, 4);
    const RtclFrequency freq = rtcl_v4_frequency(read_u32(record, 12), band);
    // The order is the layout of the work file, and its readers address the items by zero-based
    // index, so item 17 is it.at(16). Both forms agree up to offset 132; after that the wide form
    // has 4 more bytes in multiplier 1 and 2 more in multiplier 2, which moves the later fields by
    // 6. Padding is kept.
    return std::vector<std::string>{
        text(0, 5),                                               // 1 lead field
        band,                                                     // 2 band
        when->date,                                               // 3 date
        when->time,                                               // 4 time
        band,                                                     // 5 band again
        freq.hz,                                                  // 6 frequency in hertz
        freq.khz,                                                 // 7 frequency in kilohertz
        text(17, 5),                                              // 8 mode
        text(22, 5),                                              // 9
        text(37, 13),                                             // 10 call
        text(50, 6),                                              // 11 RST sent
        text(56, 25),                                             // 12 number sent
        text(81, 10),                                             // 13 sent extra
        text(91, 6),                                              // 14 RST received
        text(97, 25),                                             // 15 number received
        text(122, 10),                                            // 16 received extra
        rtcl_v4_points(static_cast<uint8_t>(record[132])),        // 17 points
        wide ? text(134, 10) : text(134, 6),                      // 18 multiplier 1
        wide ? text(144, 8) : text(140, 6),                       // 19 multiplier 2
        wide ? text(152, 6) : text(146, 6),                       // 20
        record[27] != 0 ? "-DUPE- " : "",                         // 21 duplicate mark
        wide ? text(164, 6) : text(158, 6),                       // 22 operator
        wide ? text(174, 20) : text(168, 20),                     // 23 comment
    };
}

long write_rtcl_work_file(const std::filesystem::path& log, RtclV4Form form, const std::filesystem::path& work) {
    // The test and the records come from one reading of the log, so that a log changed
    // meanwhile cannot end in the middle of a record.
    std::optional<MappedFile> file;
    map_log_file(file, log);
    const std::string_view text = file->text();
    const RtclV4Check check = check_log_text(text, log, form);
    if (!check.ok) throw InputError(path_text(log), 0, check.message);

    const size_t size = rtcl_v4_record_size(form);
    const std::string shown = path_text(log);
    // Opened after the log has passed the test, so a refused log does not touch the work file.
    AtomicFile out(work);
    std::string line;
    long lines = 0;
    for (long n = 1; n <= check.record_count; ++n) {
        const auto items = decode_rtcl_v4_record(text.substr(static_cast<size_t>(n - 1) * size, size), form, shown, n);
        if (!items) continue;
        line.clear();
        append_record(line, *items, QuoteRule::Double);
        out.write(line);
        ++lines;
    }
    // Reached only once every record has been decoded; a bad date in any record throws past it.
    out.commit();
    return lines;
}

RtclV4Form rtcl_v4_form_of(std::string_view f_type) {
    return f_type == "log_v4" || f_type == "log_430mae" ? RtclV4Form::Before430 : RtclV4Form::From430;
}

long rtcl_v4_record_of_line(const std::filesystem::path& log, RtclV4Form form, long line) {
    std::ifstream in(log, std::ios::binary);
    const size_t size = rtcl_v4_record_size(form);
    std::string record(size, '\0');
    long lines = 0;
    for (long n = 1; in.read(record.data(), static_cast<std::streamsize>(size)); ++n) {
        // This must stay the same test as in decode_rtcl_v4_record, or the numbers reported to the
        // user would point at the wrong record.
        if (record.compare(0, 3, "QTC") != 0) ++lines;
        if (lines == line) return n;
    }
    return 0;
}

namespace {

// Leaves the path of the work file in the shared input description, where the later conversion to
// the ALL format picks it up.
long rtcl_to_tmp(AppState& st, RtclV4Form form) {
    st.input.rtcl_tmp_name = st.strPath / "rtcl_tmp.txt";
    return write_rtcl_work_file(st.input.in_name, form, st.input.rtcl_tmp_name);
}

}  // namespace

long rtcl_to_tmp_430mae(AppState& st) { return rtcl_to_tmp(st, RtclV4Form::Before430); }
long rtcl_to_tmp_430ato(AppState& st) { return rtcl_to_tmp(st, RtclV4Form::From430); }

}  // namespace wavecart
