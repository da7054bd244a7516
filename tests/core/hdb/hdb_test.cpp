/*
 * Tests HdbFile against dBASE III tables that HdbWriter builds from contact structs. The reading
 * cases write a table, open it, and compare the fourteen text fields of each live record with a
 * list worked out by hand. The malformed cases start from a good table, damage chosen bytes, and
 * expect open to refuse the file with an InputError and stay closed. Byte offsets in those cases
 * rest on the default layout, whose lengths have a test of their own.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/platform/hdb.h"
#include "tests/support/files.h"
#include "tests/support/hdb_writer.h"

#include <gtest/gtest.h>

#include <array>

using namespace wavecart;
using wavecart::test::HdbColumn;
using wavecart::test::HdbContact;
using wavecart::test::HdbWriter;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

using Fields = std::array<std::string, 14>;

// HdbFile numbers its fields from 1 and the array counts from 0, hence the k - 1.
Fields fields_of(const HdbFile& db) {
    Fields f;
    for (int k = 1; k <= 14; ++k) f[k - 1] = db.field(k);
    return f;
}

// The common starting point: kFull holds what reading this contact must give, and cases change
// single members of it. The hour and minute are one digit each, so padding is tested too.
HdbContact full_contact() {
    HdbContact c;
    c.call = "JA1ABC";
    c.year = 2023;
    c.month = 11;
    c.day = 5;
    c.hour = 9;
    c.minute = 7;
    c.utc = false;
    c.his = "59";
    c.my = "57";
    c.freq = "7";
    c.mode = "SSB";
    c.code = "100110";
    c.gl = "PM95";
    c.qsl = "J* ";
    c.name = SJ("山田");
    c.qth = SJ("東京都千代田区");
    c.rmk1 = "%ZLOG%";
    c.rmk2 = "QSL via buro";
    return c;
}

// Widening columns moves the ones behind them, so a reader with fixed offsets or widths would fail
// here; they have to come from the descriptors in the file.
std::vector<HdbColumn> wide_layout() {
    auto l = test::hdb_default_layout();
    for (auto& c : l) {
        if (c.name == "NAME") c.width = 30;
        if (c.name == "QTH") c.width = 60;
        if (c.name == "MODE") c.width = 6;
    }
    return l;
}

struct ReadCase {
    const char* name;
    std::vector<HdbColumn> layout;
    std::vector<HdbContact> contacts;
    std::vector<Fields> expected;  // the live records in order
};

// The parameter's name also becomes the test's name, so it may hold only letters, digits and
// underscores and must be unique in the suite.
class HdbRead : public testing::TestWithParam<ReadCase> {};

TEST_P(HdbRead, GivesTheFourteenFieldsOfEachLiveRecord) {
    const ReadCase& c = GetParam();
    HdbWriter w(c.layout);
    for (const auto& r : c.contacts) w.add(r);
    TempDir tmp;
    w.write(tmp / "Hamlog.hdb");
    HdbFile db;
    db.open(tmp / "Hamlog.hdb");
    // rcount counts live records only. A wrong count stops the test here, before read is asked for
    // a record that may not exist.
    ASSERT_EQ(db.rcount(), static_cast<std::int64_t>(c.expected.size()));
    for (std::size_t r = 0; r < c.expected.size(); ++r) {
        // Record numbers start at 1 and run over the live records, so a deleted one leaves no gap.
        db.read(static_cast<std::int64_t>(r + 1));
        EXPECT_EQ(fields_of(db), c.expected[r]) << "record " << r + 1;
    }
}

// Takes the contact by value, so the change touches a copy and the cases stay independent.
HdbContact with(HdbContact c, auto change) {
    change(c);
    return c;
}

// The time ends in J for local time or U for UTC, and the year keeps two digits. The third field
// comes from hour 9, minute 7 and utc false, which gives "09:07J".
const Fields kFull = {"JA1ABC", "23/11/05", "09:07J", "59", "57", "7", "SSB", "100110", "PM95", "J* ",
                      SJ("山田"), SJ("東京都千代田区"), "%ZLOG%", "QSL via buro"};

// k is the field number from 1, as in HdbFile::field, not the array index.
Fields full_with(int k, std::string v) {
    Fields f = kFull;
    f[k - 1] = std::move(v);
    return f;
}

// In the deleted case three records go in and two come out, so record 2 is JA1CCC. Years 1999 and
// 2001 become "99" and "01". Trailing blanks go from NAME and FREQ, while the QSL text "J* " keeps
// its last one.
INSTANTIATE_TEST_SUITE_P(
    Cases, HdbRead,
    testing::Values(
        ReadCase{"default_layout", test::hdb_default_layout(), {full_contact()}, {kFull}},
        ReadCase{"wider_name_qth_mode",
                 wide_layout(),
                 {with(full_contact(),
                       [](HdbContact& c) {
                           c.name = SJ("山田太郎右衛門之助");            // 18 bytes, beyond the default 12
                           c.qth = SJ("北海道札幌市中央区北一条西二丁目一番地");  // 38 bytes
                           c.mode = "RTTY";
                       })},
                 {[] {
                     // Indexes 6, 10 and 11 are fields 7, 11 and 12: mode, name and QTH.
                     Fields f = kFull;
                     f[6] = "RTTY";
                     f[10] = SJ("山田太郎右衛門之助");
                     f[11] = SJ("北海道札幌市中央区北一条西二丁目一番地");
                     return f;
                 }()}},
        ReadCase{"deleted_record_skipped_and_not_counted",
                 test::hdb_default_layout(),
                 {with(full_contact(), [](HdbContact& c) { c.call = "JA1AAA"; }),
                  with(full_contact(), [](HdbContact& c) { c.call = "JA1BBB"; c.deleted = true; }),
                  with(full_contact(), [](HdbContact& c) { c.call = "JA1CCC"; })},
                 {full_with(1, "JA1AAA"), full_with(1, "JA1CCC")}},
        ReadCase{"utc_and_jst_times",
                 test::hdb_default_layout(),
                 {with(full_contact(), [](HdbContact& c) { c.hour = 23; c.minute = 59; c.utc = true; }),
                  with(full_contact(), [](HdbContact& c) { c.hour = 0; c.minute = 0; c.utc = false; })},
                 {full_with(3, "23:59U"), full_with(3, "00:00J")}},
        ReadCase{"dates_of_two_centuries",
                 test::hdb_default_layout(),
                 {with(full_contact(), [](HdbContact& c) { c.year = 1999; c.month = 12; c.day = 31; }),
                  with(full_contact(), [](HdbContact& c) { c.year = 2001; c.month = 1; c.day = 2; })},
                 {full_with(2, "99/12/31"), full_with(2, "01/01/02")}},
        ReadCase{"call_across_calls_and_ign",
                 test::hdb_default_layout(),
                 {with(full_contact(), [](HdbContact& c) { c.call = "JA1ABC/1"; }),
                  with(full_contact(), [](HdbContact& c) { c.call = "VP2V/JA1ABCDEFG"; }),
                  with(full_contact(), [](HdbContact& c) { c.call = "K1AB"; })},
                 {full_with(1, "JA1ABC/1"), full_with(1, "VP2V/JA1ABCDEFG"), full_with(1, "K1AB")}},
        ReadCase{"blank_padded_texts_and_short_qsl",
                 test::hdb_default_layout(),
                 {with(full_contact(), [](HdbContact& c) { c.name = "Bob         "; c.qsl = "J"; c.freq = "14   "; })},
                 {[] {
                     Fields f = kFull;
                     f[5] = "14";
                     f[9] = "J";
                     f[10] = "Bob";
                     return f;
                 }()}},
        ReadCase{"empty_table", test::hdb_default_layout(), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HdbLayout, DefaultLayoutHasTheLogbooksLengths) {
    HdbWriter w;
    // The sum of the field widths, 208, plus one byte for the deletion flag.
    EXPECT_EQ(w.record_length(), 209u);
    // A dBASE III header is 32 bytes, then 32 for each field, then the end mark: 32 + 16 * 32 + 1
    // = 545. The end mark is thus at offset 544 and the first record's flag at 545, which the
    // malformed cases use.
    EXPECT_EQ(w.header_length(), 545u);
}

// The 0x1A that ends a dBASE file is no record, and a file without it reads the same.
TEST(HdbEndOfFile, TheEndByteIsOptionalAndNoRecord) {
    HdbWriter w;
    w.add(full_contact());
    w.add(full_contact());
    const std::string with_end = w.bytes();
    // Proves that the last byte is the end mark, so that cutting one byte below removes the mark
    // and not record data.
    ASSERT_EQ(with_end.back(), '\x1A');
    TempDir tmp;
    for (const std::string& bytes : {with_end, with_end.substr(0, with_end.size() - 1)}) {
        write_file(tmp / "Hamlog.hdb", bytes);
        HdbFile db;
        db.open(tmp / "Hamlog.hdb");
        EXPECT_EQ(db.rcount(), 2) << bytes.size();
    }
}

// ---- malformed files ----

struct BadCase {
    const char* name;
    std::string bytes;
    const char* reason_part;  // UTF-8
};

std::string one_record_db() {
    HdbWriter w;
    w.add(full_contact());
    return w.bytes();
}

// Its size is 545 + 2 * 209 + 1 = 964 bytes, the figure the count_below_size reason quotes.
std::string two_record_db() {
    HdbWriter w;
    w.add(full_contact());
    w.add(full_contact());
    return w.bytes();
}

// Overwrites as many bytes as it is given, so the file keeps its size and later offsets still
// hold. Bytes that include a NUL must come as a std::string with a length, or they would end at
// the NUL.
std::string patched(std::string b, std::size_t at, std::string bytes) {
    b.replace(at, bytes.size(), bytes);
    return b;
}

// Offsets into the header: 0 is the type byte, 4 the record count in four bytes, 8 the header
// length and 10 the record length in two bytes each, low byte first, and 32 the first field's
// name. So D2 00 at 10 reads as 210.
std::vector<BadCase> bad_cases() {
    const std::string good = one_record_db();
    std::vector<BadCase> v;
    v.push_back({"truncated_header", good.substr(0, 20), "見出し (32 バイト) が途中で切れています"});
    v.push_back({"wrong_first_byte", patched(good, 0, "\x8B"), "dBASE III の表ではありません (先頭バイト 0x8B)"});
    // Cut to 300 bytes, the file is shorter than the 545 its header claims.
    v.push_back({"header_length_beyond_file", patched(good.substr(0, 300), 9, "\x02"), "見出しの長さ"});
    // Record length 210 where the descriptors give 209.
    v.push_back({"record_length_mismatch", patched(good, 10, std::string("\xD2\x00", 2)),
                 "レコード長 210 がフィールド幅の合計 + 1 (209) と合いません"});
    // Two records claimed, one present.
    v.push_back({"count_beyond_size", patched(good, 4, std::string("\x02\x00\x00\x00", 4)),
                 "レコード数 2 がファイルの大きさ"});
    // Four FF bytes are the largest count the field can hold; read as a signed number they would
    // be -1 and the reason would not show 4294967295.
    v.push_back({"count_huge", patched(good, 4, "\xFF\xFF\xFF\xFF"), "レコード数 4294967295"});
    // Records beyond the count: the logbook would be read as smaller than it is.
    v.push_back({"count_below_size", patched(two_record_db(), 4, std::string("\x01\x00\x00\x00", 4)),
                 "レコード数 1 がファイルの大きさ (964 バイト、2 件分) より少なくなっています"});
    v.push_back({"count_zero", patched(good, 4, std::string(4, '\0')), "レコード数 0 がファイルの大きさ"});
    // The descriptor end mark replaced.
    v.push_back({"no_descriptor_end", patched(good, 544, " "), "フィールド定義の終わり (0x0D) がありません"});
    // A record whose flag is neither live nor deleted.
    v.push_back({"bad_deletion_flag", patched(good, 545, "X"), "レコード 1 の削除マーク"});
    // CALLS renamed: the call cannot be read.
    v.push_back({"calls_field_missing", patched(good, 32, "CALLX"), "フィールド CALLS がありません"});
    return v;
}

class HdbBad : public testing::TestWithParam<BadCase> {};

TEST_P(HdbBad, IsBadInputNamingTheFileAndTheFault) {
    const BadCase& c = GetParam();
    TempDir tmp;
    write_file(tmp / "Hamlog.hdb", c.bytes);
    HdbFile db;
    try {
        db.open(tmp / "Hamlog.hdb");
        FAIL() << "opened";
    } catch (const InputError& e) {
        EXPECT_EQ(e.file(), (tmp / "Hamlog.hdb").string());
        // Only a part of the reason is compared, so a case can leave out figures it does not test.
        EXPECT_NE(e.reason().find(c.reason_part), std::string::npos) << e.reason();
    }
    // A refused open must not leave the object half open.
    EXPECT_FALSE(db.is_open());
}

INSTANTIATE_TEST_SUITE_P(Cases, HdbBad, testing::ValuesIn(bad_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file is reported as bad input too, with a reason of its own, so callers need no
// separate handling for it.
TEST(HdbMissing, AMissingDatabaseIsBadInput) {
    TempDir tmp;
    HdbFile db;
    try {
        db.open(tmp / "nothere.hdb");
        FAIL() << "opened";
    } catch (const InputError& e) {
        EXPECT_EQ(e.reason(), "ログブックのデータベースがありません");
    }
}

}  // namespace
