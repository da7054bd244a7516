// The Cabrillo and ADIF readers on any bytes: they either write a "zlog_1.txt" whose lines
// read back as exactly the contacts the parsers give, or stop with an InputError and leave
// no file; no field they keep is longer than the most a field may hold; the counts of the
// openers agree with what the readers read.
#include "core/frame/silent_ui.h"
#include "core/run/app_state.h"
#include "core/frame/errors.h"
#include "core/input/adif.h"
#include "core/input/cabrillo.h"
#include "core/input/cabrillo_line.h"
#include "core/frame/text_lines.h"
#include "core/input/zlog1.h"
#include "fuzz/support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wavecart;

namespace {

const fs::path& work_dir() {
    // Being static, the folder is made once and shared by all inputs of the process, so each run
    // has to clear what the last one left.
    static const fuzz::OwnFolder dir("fuzz-cabadif");
    return dir.path();
}

void write_input(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed write would let the reader see other bytes than the parser and look like a
    // disagreement between them.
    if (!f) std::abort();
}

// The Cabrillo contacts the parser gives for the text, or false when a line is broken.
bool cabrillo_contacts(const std::string& text, bool freq_option, std::vector<Contact>& out) {
    TextLines lines(text);
    std::string_view line;
    // The first line is passed over as the log's opening line; an empty text simply ends the loop
    // below.
    lines.next(line);
    CabrilloQso q;
    std::string reason;
    while (lines.next(line)) {
        switch (parse_cabrillo_line(line, q, reason)) {
        case CabrilloLine::NotContact:
            continue;
        case CabrilloLine::Broken:
            if (reason.empty()) std::abort();
            // Contacts from earlier lines stay in `out`, but the caller does not use them once the
            // result is false.
            return false;
        case CabrilloLine::Contact:
            break;
        }
        // These six fields must be filled and hold no blank or Tab; the wider list after it is
        // checked for length only.
        for (const std::string* f : {&q.freq, &q.mode, &q.time, &q.sent_call, &q.rcvd_call, &q.rcvd_exch})
            if (f->empty() || f->find_first_of(" \t") != std::string::npos) std::abort();
        for (const std::string* f : {&q.freq, &q.mode, &q.date, &q.time, &q.sent_call, &q.sent_rst, &q.sent_exch,
                                     &q.rcvd_call, &q.rcvd_rst, &q.rcvd_exch})
            if (f->size() > kCabrilloMaxFieldBytes) std::abort();
        for (const std::string& f : q.rest)
            if (f.size() > kCabrilloMaxFieldBytes) std::abort();
        // The date is kept whole and in parts, and the two must agree: "2024", "01" and "05" need
        // "2024-01-05".
        if (q.year + "-" + q.month + "-" + q.day != q.date) std::abort();
        // Contact is filled by position, so this order has to follow its fields. With the
        // frequency option the band is worked out from the frequency instead of taken from the
        // parser.
        out.push_back(Contact{q.year, q.month, q.day, q.time, q.rcvd_call, q.sent_rst, q.rcvd_rst, freq_option ? cabrillo_freq_band(q.freq) : q.band,
                              cabrillo_mode(q.mode), "", "", "", q.rcvd_exch});
    }
    return true;
}

// The ADIF counterpart of cabrillo_contacts: an InputError at any record makes the whole text
// unreadable, whatever was collected before it.
bool adif_contacts(const std::string& text, std::vector<Contact>& out) {
    AdifRecordReader reader(text, "fuzz");
    AdifRecord r;
    try {
        while (reader.next(r)) {
            for (const std::string* f : {&r.CALL, &r.QSO_DATE, &r.TIME_ON, &r.BAND, &r.FREQ, &r.RST_SENT, &r.RST_RCVD,
                                         &r.STX, &r.SRX, &r.RCVD, &r.APP_WRITELOG_RCVD, &r.MODE})
                if (f->size() > kAdifMaxValueBytes) std::abort();
            out.push_back(adif_contact(r));
        }
    } catch (const InputError&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the run: bit 0 ADIF, bit 1 the frequency option, bit 2 an added
    // opening line for Cabrillo. A 6 therefore means Cabrillo with both extras; the remaining
    // bytes are the log.
    const bool adif = data[0] & 1;
    const bool freq_option = data[0] & 2;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // With this line in front, which cabrillo_contacts skips, all of the input's own lines reach
    // the line parser.
    if (!adif && (data[0] & 4)) text = "START-OF-LOG: 3.0\n" + text;

    wavecart::SilentUi ui(wavecart::vbOK, wavecart::SilentUi::OnEnd::Abort);
    AppState st(ui);
    st.drive_path = work_dir();
    st.settings.Check17 = freq_option ? "1" : "0";
    st.settings.Check02 = "0";
    const fs::path in = work_dir() / (adif ? "in.adi" : "in.log");
    const fs::path out = work_dir() / "zlog_1.txt";
    write_input(in, text);
    // Removed before the run, so a file found after a failure can only come from this input.
    fs::remove(out);
    st.input.in_name = in;
    st.input.f_type = adif ? "adi" : "cbr";

    std::vector<Contact> expected;
    // The parsers are run directly first; the full reader then gets the same bytes from the file,
    // and the checks below compare the two.
    const bool readable = adif ? adif_contacts(text, expected) : cabrillo_contacts(text, freq_option, expected);

    ReadResult r;
    bool ok = true;
    try {
        r = adif ? henkan_adi_2_t(st) : henkan_cbr_2_t(st);
    } catch (const InputError& e) {
        ok = false;
        if (e.reason().empty() || e.line() < 1) std::abort();
    }
    // Reader and parser must agree on whether the text is readable, in both directions.
    if (ok != readable) std::abort();
    if (!ok) {
        if (fs::exists(out)) std::abort();  // nothing committed
        return 0;
    }
    // Contacts read, contacts written and the parser's count must be one number, and so must the
    // state's record counter below.
    if (r.contacts != static_cast<long>(expected.size()) || r.written != r.contacts) std::abort();
    if (st.counters.zlog1_rec_count != r.written) std::abort();
    // The openers' counters work from the text alone and must come to the same number as the full
    // read.
    const long count = adif ? count_in_name_adi(st, text) : count_in_name_cbr(st, text);
    if (count != r.contacts) std::abort();

    const std::vector<Contact> back = read_zlog1(out);
    // Equal sizes are needed before the loop, which indexes both lists with the same `i`.
    if (back.size() != expected.size()) std::abort();
    for (size_t i = 0; i < back.size(); ++i)
        if (!(back[i] == expected[i])) std::abort();
    return 0;
}
