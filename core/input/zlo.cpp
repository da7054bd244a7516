/*
 * Decodes zLog binary logs and turns them into the intermediate contact file. ZloFile reads the
 * header when it opens and then one fixed-size record per next(), which parse_zlo_qso splits into
 * a ZloQso by offset. read_zlo_head takes the contest name from the header and runs the exchange
 * checks; read_zlo walks the contacts, converts date, codes and memo to text and passes each one
 * to a Zlog1Writer. The output is committed only after the loop, so a record that cannot be read
 * ends the run with the earlier file still in place.
 */
#include "core/input/zlo.h"

#include "core/frame/clock.h"
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/input/log_file.h"
#include "core/input/rcvd_analysis.h"
#include "core/input/zlog1.h"
#include "core/input/zlog_text.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

namespace wavecart {

namespace {

// Offsets of a contact record.
constexpr size_t kWhen = 0;
// Offsets count from 0 and each text directly follows its length byte: the call fills 9 to 20, so
// the next length byte is at 21. Of the sent and received texts only 9 bytes are read, though the
// next listed field starts much later.
constexpr size_t kCallLen = 8, kCall = 9, kCallWidth = 12;
constexpr size_t kSentLen = 21, kSent = 22, kSentRead = 9;
constexpr size_t kRcvdLen = 52, kRcvd = 53, kRcvdRead = 9;
constexpr size_t kRstSent = 84, kRstRcvd = 86;
constexpr size_t kMode = 92, kBand = 93, kPower = 94;
constexpr size_t kMult1Len = 95, kMult1 = 96, kMultWidth = 30;
constexpr size_t kMult2Len = 126, kMult2 = 127;
constexpr size_t kMult1Flag = 157, kMult2Flag = 158, kPoints = 159;
constexpr size_t kOpLen = 160, kOp = 161, kOpWidth = 14;
constexpr size_t kMemoLen = 175, kMemo = 176, kMemoWidth = 67;
// Offsets of the header record.
constexpr size_t kNameLen = 175, kName = 176, kNameWidth = 60;

// A length-prefixed text: the first n bytes of the area, n never beyond `width`, a
// double-byte character that would cross the n-th byte left out.
void cut_text(const unsigned char* rec, size_t len_at, size_t at, size_t width, std::string& out) {
    // A length byte above the width, say 200 for the 12-byte call, is held to the width, so
    // damaged data cannot pull in the fields behind it.
    const size_t n = std::min<size_t>(rec[len_at], width);
    const char* area = reinterpret_cast<const char*>(rec + at);
    // Single-byte text (the usual case) is cut as it is.
    bool single = true;
    for (size_t i = 0; i < n && single; ++i) single = rec[at + i] < 0x80;
    if (single) out.assign(area, n);
    else out = MidB_ansi(std::string_view(area, width), 1, static_cast<long>(n));
}

// Low byte first: the bytes 0x57 0x02 give 0x0257, which is 599.
unsigned word_at(const unsigned char* rec, size_t at) {
    return static_cast<unsigned>(rec[at]) | (static_cast<unsigned>(rec[at + 1]) << 8);
}

// Builds the value from the highest byte (offset 7) down, so the result depends neither on the
// byte order of the machine nor on the alignment of the record.
double double_at(const unsigned char* rec, size_t at) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | rec[at + static_cast<size_t>(i)];
    return std::bit_cast<double>(bits);
}

// Keeps only the last two decimal digits, so the caller splits a year: 2024 goes in as 20 and 24.
void two_digits(char* out, unsigned v) {
    out[0] = static_cast<char>('0' + v / 10 % 10);
    out[1] = static_cast<char>('0' + v % 10);
}

// The stored code is the index into these tables, so the order must stay as it is: band code 4 is
// "14", mode code 0 is "CW".
constexpr const char* kModes[] = {"CW", "SSB", "FM", "AM", "RTY", "Other"};
constexpr const char* kBands[] = {"1.9", "3.5", "7",   "10",   "14",   "18",   "21",   "24",
                                  "28",  "50",  "144", "430", "1200", "2400", "5600", "10G"};

// "(" and ")" lie below 0x40, where no byte of a double-byte character does, so a plain
// byte search finds them exactly.

// The text between the first "(" and the first ")" after it, trimmed; "" when no ")"
// follows.
std::string paren_inside(std::string_view memo) {
    // The ")" is searched only behind the "(", so ")(7.025)" still gives "7.025".
    const size_t open = memo.find('(');
    if (open == std::string_view::npos) return {};
    const size_t close = memo.find(')', open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(Trim(memo.substr(open + 1, close - open - 1)));
}

}  // namespace

const char* zlo_mode_text(int code) {
    return code >= 0 && code < static_cast<int>(std::size(kModes)) ? kModes[code] : nullptr;
}

const char* zlo_band_text(int code) {
    return code >= 0 && code < static_cast<int>(std::size(kBands)) ? kBands[code] : nullptr;
}

// Whole part and fraction are taken apart because the fraction of an OLE date counts forward even
// before day 0: -1.25 is 1899-12-29 06:00. For 45292.5 the day is 45292 - 25569 = 19723 after
// 1970-01-01, which is 2024-01-01, and the 43200 seconds give "12:00". The range test is written
// negated so that NaN fails it too.
std::optional<ZloWhen> ole_date_text(double when) {
    // 100-01-01 and 10000-01-01 as OLE dates.
    if (!(when >= -657434.0 && when < 2958466.0)) return std::nullopt;
    const double whole = std::trunc(when);
    long long days = static_cast<long long>(whole);
    long long secs = std::llround(std::fabs(when - whole) * 86400.0);
    // Rounding can reach a full day: a fraction of 0.999999 gives 86400 seconds, which becomes
    // 00:00 of the next day. On the last permitted day this leads to year 10000, hence the second
    // year test below.
    if (secs >= 86400) {
        secs -= 86400;
        ++days;
    }
    long long y;
    unsigned m, d;
    civil_from_days(days - 25569, y, m, d);  // 1899-12-30 is day -25569 of 1970-01-01
    if (y < 100 || y > 9999) return std::nullopt;
    char date[10] = {0, 0, 0, 0, '/', 0, 0, '/', 0, 0};
    two_digits(date, static_cast<unsigned>(y / 100));
    two_digits(date + 2, static_cast<unsigned>(y % 100));
    two_digits(date + 5, m);
    two_digits(date + 8, d);
    char time[5] = {0, 0, ':', 0, 0};
    two_digits(time, static_cast<unsigned>(secs / 3600));
    two_digits(time + 3, static_cast<unsigned>(secs / 60 % 60));
    ZloWhen out;
    out.date.assign(date, sizeof date);
    out.time.assign(time, sizeof time);
    return out;
}

void parse_zlo_qso(const unsigned char* rec, ZloQso& q) {
    q.when = double_at(rec, kWhen);
    cut_text(rec, kCallLen, kCall, kCallWidth, q.call);
    cut_text(rec, kSentLen, kSent, kSentRead, q.sent);
    cut_text(rec, kRcvdLen, kRcvd, kRcvdRead, q.rcvd);
    q.rst_sent = word_at(rec, kRstSent);
    q.rst_rcvd = word_at(rec, kRstRcvd);
    q.mode = rec[kMode];
    q.band = rec[kBand];
    q.power = rec[kPower];
    cut_text(rec, kMult1Len, kMult1, kMultWidth, q.mult1);
    cut_text(rec, kMult2Len, kMult2, kMultWidth, q.mult2);
    q.mult1_flag = rec[kMult1Flag];
    q.mult2_flag = rec[kMult2Flag];
    q.points = rec[kPoints];
    cut_text(rec, kOpLen, kOp, kOpWidth, q.op);
    cut_text(rec, kMemoLen, kMemo, kMemoWidth, q.memo);
}

// The length byte is not used here; the name ends at its first NUL. Whether the log counts as
// having a name is decided by zlo_header_has_name from the length byte alone.
std::string zlo_header_name(const unsigned char* rec) {
    std::string_view area(reinterpret_cast<const char*>(rec + kName), kNameWidth);
    return std::string(TrimAtNull(area));
}

bool zlo_header_has_name(const unsigned char* rec) { return rec[kNameLen] != 0; }

std::string zlo_band_or_trace(AppState& st, const ZloQso& q, long record_number) {
    if (const char* band = zlo_band_text(q.band)) return band;
    st.trace.line("ZLO レコード " + std::to_string(record_number) + " ：\u3000バンド番号 " +
                  std::to_string(q.band) + " は表にありません。");
    return {};
}

std::string zlo_mode_or_trace(AppState& st, const ZloQso& q, long record_number) {
    if (const char* mode = zlo_mode_text(q.mode)) return mode;
    st.trace.line("ZLO レコード " + std::to_string(record_number) + " ：\u3000モード番号 " +
                  std::to_string(q.mode) + " は表にありません。");
    return {};
}

// A file of 1000 bytes has 3 whole records (header and 2 contacts) and 232 partial bytes.
ZloSize zlo_size(std::uintmax_t file_length) {
    ZloSize s;
    s.records = static_cast<long>(file_length / kZloRecordLen);
    s.partial_bytes = static_cast<long>(file_length % kZloRecordLen);
    return s;
}

long zlo_contact_count(const std::filesystem::path& path) {
    return zlo_size(std::filesystem::file_size(path)).contacts();
}

std::string zlo_partial_record_text(const std::filesystem::path& path, long partial_bytes) {
    return "[ " + path_text(path) + " ] の最後のレコードは " + std::to_string(partial_bytes) +
           " バイトしかなく、256 バイトに足りないため読み込みませんでした。";
}

ZloFile::ZloFile(const std::filesystem::path& path) : path_(path) {
    std::error_code ec;
    const auto length = std::filesystem::file_size(path, ec);
    if (ec) throw unreadable_log(path, ec.value());
    size_ = zlo_size(length);
    // A file shorter than one record is refused before it is opened, as the header could not be
    // filled.
    if (size_.records < 1)
        throw InputError(path_text(path), 0, "zLog のバイナリーファイルではありません（ヘッダーがありません）。");
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) throw unreadable_log(path, errno);
    // The stream uses this buffer until it is closed, and setvbuf has to come before the first
    // read. The destructor closes the file in its body, while buffer_ still exists.
    buffer_.reset(new char[kBufferSize]);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
    if (std::fread(header_, 1, kZloRecordLen, file_) != kZloRecordLen)
        throw InputError(path_text(path), 1, "ファイルを読み込めません。");
}

ZloFile::~ZloFile() {
    if (file_) std::fclose(file_);
}

bool ZloFile::next(ZloQso& q) {
    // The limit is the size measured at opening, so an incomplete last record is never requested
    // and a short read below is a real error. number_ still names the previous record there, hence
    // the + 1.
    if (number_ >= size_.records) return false;
    if (std::fread(rec_, 1, kZloRecordLen, file_) != kZloRecordLen)
        throw InputError(path_text(path_), number_ + 1, "ファイルを読み込めません。");
    ++number_;
    parse_zlo_qso(rec_, q);
    return true;
}

void no_name_in_header(AppState& st) {
    st.trace.line("Private sub no_name_in_header()");
    const std::string lines[] = {
        "ＴＸＴ形式のファイルを zListw に読み込みしてから",
        "",
        "ZLO に変換した ファイルでは コンテスト名の取得が出来ません。",
        "",
        "ｚＬｏｇ for Windows にて直接作成したファイル、 ",
        "",
        "または　zLog for windows にて　[ " + path_text(st.input.in_name) + " ]",
        "",
        "起動画面の　[ User Defined Contest ]  [ Select ]  にて",
        "",
        "コンテストに対応した CFG ファイルを指定した後、",
        "",
        "* ．ZLO を作成し直して下さい。",
        "",
        "",
        "［ 再 試 行 ］　再度入力ファイルの指定を行います。",
        "",
        "［キャンセル］　プログラムを終了します。 ",
    };
    std::string text;
    for (size_t i = 0; i < std::size(lines); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    // Retry returns to read_zlo_head, which goes on with its checks; while the flag is set,
    // read_zlo_head does not call this box again.
    const int answer = st.ui.msgbox(text, vbRetryCancel, vbCritical, "　　DAT ﾌｧｲﾙ よりcode、QTHの取得は不可能！");
    if (answer == vbRetry) {
        st.input.no_name_skip_flag = 1;
        return;
    }
    forced_end(st, 0);
}

ZloHeadResult read_zlo_head(AppState& st) {
    st.trace.line("Private sub read_zlo_head()");
    ZloHeadResult result;
    if (st.input.in_name.empty()) {
        result.no_input = true;
        result.lblIn_name = "入力ﾌｧｲﾙをﾒﾆｭｰより指定して下さい。";
        return result;
    }
    bool has_name;
    {
        // The file lives only in this block, so the log is closed again before the message box and
        // the exchange checks below.
        ZloFile f(st.input.in_name);
        std::string name = zlo_header_name(f.header());
        if (contains_cp932(name, "CQWW160")) name = "CQWW160 Contest";
        st.input.cont_name_h = name;
        has_name = zlo_header_has_name(f.header());
        if (f.size().partial_bytes > 0) {
            std::string text = zlo_partial_record_text(st.input.in_name, f.size().partial_bytes);
            st.trace.line(text);
            result.warnings.push_back(std::move(text));
        }
    }
    if (st.input.f_type == "zlo") st.ui.status(cp932_to_utf8(st.input.cont_name_h), 2);
    if (!has_name && st.input.no_name_skip_flag == 0) {
        st.ui.status("　ｺﾝﾃｽﾄ名　取得不可能", kColourLightRed);
        no_name_in_header(st);
    }
    result.labels = Check_Use_Item(st);
    result.labels.then(check_rcvd_zlo(st));
    return result;
}

ZloReadResult read_zlo(AppState& st) {
    st.trace.line("Private sub read_zlo()");
    st.ui.status("  入力ファイルを読み込み中", 2);
    ZloReadResult result;
    st.counters.rec_cnt = 0;

    ZloFile f(st.input.in_name);
    Zlog1Writer out(st, operator_filter(st));
    // The operator filter can only be active when Check02 is "1", and then the operator is kept
    // here too. If this condition were narrowed, the filter would compare against an empty
    // operator and drop the contacts.
    const bool keep_op = st.settings.Check02 == "1" || st.rmks.placed("OP");
    const bool memo_item = st.rmks.placed("memo") || st.rmks.placed("memo=");
    const bool freq_option = st.settings.Check17 == "1";

    ZloQso q;
    // One Contact serves the whole loop, so every field must be set or cleared for each record, or
    // the value of the contact before would stay in it.
    Contact c;
    std::string last_year;
    // Starts at 1 for the header, so a log with 10 contacts ends at 11.
    st.counters.rec_cnt = 1;
    while (f.next(q)) {
        ++st.counters.rec_cnt;
        const long number = f.record_number();
        const auto when = ole_date_text(q.when);
        if (!when) throw InputError(path_text(f.path()), number, "日付と時刻が読めません。");
        c.YYYY.assign(when->date, 0, 4);
        c.qso_month.assign(when->date, 5, 2);
        c.qso_day.assign(when->date, 8, 2);
        c.qso_time = when->time;
        // Taken before the filter, so a contact that the filter drops still counts for the contest
        // year.
        last_year = c.YYYY;
        c.qso_call = q.call;
        c.qso_his = std::to_string(q.rst_sent);
        c.qso_my = std::to_string(q.rst_rcvd);

        c.qso_band = zlo_band_or_trace(st, q, number);
        c.qso_mode = zlo_mode_or_trace(st, q, number);

        // Received exchange: the text before its first blank.
        const size_t blank = q.rcvd.find(' ');
        if (blank == std::string::npos) c.qso_rcvd = q.rcvd;
        else c.qso_rcvd = std::string(Trim(std::string_view(q.rcvd).substr(0, blank)));

        if (keep_op) c.qso_op = std::string(TrimAtNull(q.op));
        else c.qso_op.clear();

        std::string memo(TrimAtNull(q.memo));
        // The parenthesised part: the memo from its first "(" to its first ")", both included.
        std::string paren;
        const size_t open = memo.find('(');
        const size_t close = memo.find(')');
        if (open != std::string::npos && close != std::string::npos && close > open)
            paren = memo.substr(open, close - open + 1);

        // The memo loses every occurrence of the parenthesised part, and "()" becomes a blank.
        auto drop_paren = [&] {
            // The lambda uses paren as it stands at the call. With "(7.025)" the memo
            // "TEST(7.025)A" becomes "TESTA"; with only "7.025" it first becomes "TEST()A" and
            // then "TEST A". An empty paren is skipped, as there is nothing to search for.
            if (!paren.empty()) memo = replace_cp932(memo, paren, "");
            if (memo.find("()") != std::string::npos) memo = replace_cp932(memo, "()", " ");
        };
        // The frequency: from "(...)" in the memo when asked for, else the band. A memo
        // whose parentheses hold no frequency gives none; never the contact before's.
        if (freq_option && open != std::string::npos && memo.find("(0)") == std::string::npos) {
            // The frequency and the inner text must both be read before drop_paren removes them
            // from the memo. A memo with "(0)" does not come here and takes the band as its
            // frequency.
            c.qso_freq = get_freq_paren(memo, c.qso_band);
            paren = paren_inside(memo);  // here only the text inside the parentheses
            drop_paren();
        } else {
            c.qso_freq = c.qso_band;
        }
        if (memo_item) drop_paren();
        c.qso_freq = std::string(Trim(c.qso_freq));
        c.qso_memo = std::move(memo);
        if (out.write(c)) ++result.written;
    }
    result.records = st.counters.rec_cnt;
    if (f.size().partial_bytes > 0) {
        std::string text = zlo_partial_record_text(st.input.in_name, f.size().partial_bytes);
        st.trace.line(text);
        result.warnings.push_back(std::move(text));
    }
    // The year setting changes only after the commit, so a failed run leaves it alone, and a log
    // without contacts keeps the earlier year.
    out.commit();
    if (!last_year.empty()) st.settings.YYYY = last_year;
    return result;
}

}  // namespace wavecart
