/*
 * Reads a dBASE III logbook table in place from a mapped file. Opening checks the header, the
 * descriptors and the record flags once, and leaves behind a column map and the offsets of the
 * live records. After that, read() selects a record by pointing a view at it and field() turns its
 * raw columns into text, so the order is open, read, field. The views point into the mapping and
 * are valid only while it is held.
 */
#include "core/platform/hdb.h"

#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"

#include <cstdio>
#include <cstring>
#include <system_error>

namespace wavecart {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kDescriptorEnd = 0x0D;
constexpr unsigned char kLive = 0x20;
constexpr unsigned char kDeleted = 0x2A;

unsigned u8(std::string_view d, std::size_t i) { return static_cast<unsigned char>(d[i]); }
// Little-endian whatever the host's order: the bytes 0x41 0x02 give 0x0241, that is 577.
unsigned u16(std::string_view d, std::size_t i) { return u8(d, i) | (u8(d, i + 1) << 8); }
std::uint32_t u32(std::string_view d, std::size_t i) {
    return static_cast<std::uint32_t>(u16(d, i)) | (static_cast<std::uint32_t>(u16(d, i + 2)) << 16);
}

// The table's column names in the order of HdbFile::Col.
constexpr const char* kColumnNames[] = {"CALLS", "IGN", "DATE", "TIME", "CODE", "GL",  "QSL",  "FLAG",
                                        "HIS",   "MY",  "FREQ", "MODE", "NAME", "QTH", "RMK1", "RMK2"};

// Text padded with NULs or blanks: the part before the first NUL, blanks removed at the end.
std::string padded_text(std::string_view raw) {
    return std::string(RTrim(TrimAtNull(raw)));
}

std::string two_digits(unsigned v) {
    // Keeps the result at two digits for any byte: 124 gives "24".
    v %= 100;
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

HdbFile::~HdbFile() = default;

void HdbFile::open(const std::filesystem::path& path) {
    // A former table is dropped first, so a failed open leaves the object closed and not on the
    // old file.
    close();
    const std::string name = path_text(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw InputError(name, 0, "ログブックのデータベースがありません");
    try {
        file_ = std::make_unique<MappedFile>(path);
    } catch (const std::exception&) {
        throw InputError(name, 0, "ログブックのデータベースを読めません");
    }
    data_ = file_->text();
    try {
        parse(name);
    } catch (...) {
        close();
        throw;
    }
}

void HdbFile::close() {
    // The views are emptied before the mapping they point into is released.
    current_ = {};
    live_.clear();
    data_ = {};
    file_.reset();
    cols_ = {};
}

void HdbFile::parse(const std::string& name) {
    auto bad = [&](const std::string& why) { return InputError(name, 0, "ログブックのデータベースが壊れています: " + why); };
    const std::string_view d = data_;
    if (d.size() < kHeaderSize) throw bad("見出し (32 バイト) が途中で切れています");
    if (u8(d, 0) != 0x03) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X", u8(d, 0));
        throw bad(std::string("dBASE III の表ではありません (先頭バイト ") + buf + ")");
    }
    const std::uint64_t count = u32(d, 4);
    const std::size_t header_len = u16(d, 8);
    const std::size_t record_len = u16(d, 10);
    // Keeps the descriptor loop inside the file. A header length below 32 skips that loop and
    // fails as a missing end mark.
    if (header_len > d.size()) throw bad("見出しの長さ " + std::to_string(header_len) + " がファイルの大きさを超えています");

    // Field descriptors up to the 0x0D that ends them.
    std::size_t pos = kHeaderSize;
    std::size_t offset = 1;  // after the flag byte
    bool ended = false;
    while (pos < header_len) {
        // Tested before the size check, because the end mark is a single byte and may be the last
        // one of the header.
        if (u8(d, pos) == kDescriptorEnd) {
            ended = true;
            break;
        }
        if (pos + kDescriptorSize > header_len) break;
        const std::string_view field_name = TrimAtNull(d.substr(pos, 11));
        const std::size_t width = u8(d, pos + 16);
        for (int c = 0; c < kCols; ++c) {
            // The first descriptor of a name wins. Columns with unknown names are not stored, but
            // their width still moves the offset on.
            if (!cols_[c].present && field_name == kColumnNames[c]) cols_[c] = Column{offset, width, true};
        }
        offset += width;
        pos += kDescriptorSize;
    }
    if (!ended) throw bad("フィールド定義の終わり (0x0D) がありません");
    // Equality also proves that the record length is at least 1, so the division below cannot be
    // by zero, and that each stored column lies inside its record.
    if (offset != record_len) {
        throw bad("レコード長 " + std::to_string(record_len) + " がフィールド幅の合計 + 1 (" + std::to_string(offset) +
                  ") と合いません");
    }
    for (int c = 0; c < kCols; ++c) {
        // FLAG may be absent because field() does not use it.
        if (!cols_[c].present && c != FLAG) throw bad(std::string("フィールド ") + kColumnNames[c] + " がありません");
    }
    // Rounded down, so a short tail does not count: with a header of 545 bytes, records of 200 and
    // a file of 1,146, the 601 remaining bytes hold 3 records.
    const std::uint64_t held = (d.size() - header_len) / record_len;
    if (count > held) {
        throw bad("レコード数 " + std::to_string(count) + " がファイルの大きさ (" + std::to_string(d.size()) +
                  " バイト) を超えています");
    }
    // Records past the count would be left unread: a count that is too low leaves out part
    // of the logbook. The 0x1A that ends a dBASE file is shorter than any record.
    if (count < held) {
        throw bad("レコード数 " + std::to_string(count) + " がファイルの大きさ (" + std::to_string(d.size()) +
                  " バイト、" + std::to_string(held) + " 件分) より少なくなっています");
    }

    live_.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = header_len + i * record_len;
        const unsigned flag = u8(d, at);
        if (flag == kLive) {
            // Only live records get an entry, so with the flags live, deleted, live, read(2)
            // selects the third record of the file.
            live_.push_back(at);
        } else if (flag != kDeleted) {
            throw bad("レコード " + std::to_string(i + 1) + " の削除マークが読めません");
        }
    }
}

void HdbFile::read(std::int64_t r) {
    if (r < 1 || r > rcount()) throw AppFault(kErrSubscript, "record " + std::to_string(r) + " out of range");
    const std::size_t record_len = u16(data_, 10);
    current_ = data_.substr(live_[static_cast<std::size_t>(r - 1)], record_len);
}

std::string_view HdbFile::column(Col c) const {
    const Column& col = cols_[c];
    return current_.substr(col.offset, col.width);
}

std::string HdbFile::text_of(Col c) const { return padded_text(column(c)); }

std::string HdbFile::field(int k) const {
    // The current record is empty until read() succeeds after an open.
    if (current_.empty()) throw AppFault(kErrInternal, "no current record");
    switch (k) {
        case 1: {
            // CALLS and IGN stand side by side: read them together up to the first NUL.
            std::string call(TrimAtNull(column(CALLS)));
            // IGN continues the call only when CALLS is filled to its full width; a NUL inside
            // CALLS ends the call there. With a width of 6, "JA1ABC" followed by "/1" gives
            // "JA1ABC/1".
            if (call.size() == cols_[CALLS].width) call += TrimAtNull(column(IGN));
            return std::string(RTrim(call));
        }
        case 2: {
            const std::string_view b = column(DATE);
            // Widths come from the file, so a column too narrow for the bytes read below gives an
            // empty text.
            if (b.size() < 4) return std::string();
            return two_digits(u8(b, 1)) + "/" + two_digits(u8(b, 2)) + "/" + two_digits(u8(b, 3));
        }
        case 3: {
            const std::string_view b = column(TIME);
            if (b.size() < 2) return std::string();
            const unsigned minute = u8(b, 1);
            // The top bit of the minute byte marks UTC and the lower seven hold the minute: 0x9E
            // gives 30 and "U", 0x1E gives 30 and "J".
            return two_digits(u8(b, 0)) + ":" + two_digits(minute & 0x7F) + ((minute & 0x80) ? "U" : "J");
        }
        case 4: return text_of(HIS);
        case 5: return text_of(MY);
        case 6: return text_of(FREQ);
        case 7: return text_of(MODE);
        case 8: return text_of(CODE);
        case 9: return text_of(GL);
        // Blanks at the end are kept, unlike in text_of(), so each character of this field stays
        // in its position.
        case 10: return std::string(TrimAtNull(column(QSL)));
        case 11: return text_of(NAME);
        case 12: return text_of(QTH);
        case 13: return text_of(RMK1);
        case 14: return text_of(RMK2);
        default: throw AppFault(kErrSubscript, "field " + std::to_string(k) + " out of range");
    }
}

}  // namespace wavecart
