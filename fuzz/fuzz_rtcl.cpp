// RTCL logs on any bytes: the text readers of both generations with their zLog lines, and
// the decoding of version 4 records of both sizes with the zLog lines of the work file.
// Nothing may crash; bad input may only be an InputError; no zLog line may hold a line end.
#include "core/frame/errors.h"
#include "core/input/rtcl_text.h"
#include "core/input/rtcl_v4.h"
#include "core/input/rtcl_zlog.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check_line(const std::string& line) {
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
}

void text_logs(std::string_view text, bool with_freq) {
    using namespace wavecart;
    for (RtclGeneration g : {RtclGeneration::Old, RtclGeneration::New}) {
        try {
            read_rtcl_items(text, g, "fuzz.log", [&](const std::vector<std::string>& items, long) {
                if (items.size() != static_cast<size_t>(rtcl_item_count(g))) std::abort();
                (void)rtcl_is_qtc(items);
                (void)rtcl_contact(items, g, with_freq);
                check_line(format_txt_line(rtcl_text_txt_record(items, g)));
                check_line(format_all_line(rtcl_text_all_record(items, g)));
            });
        } catch (const InputError&) {
        }
    }
}

void binary_records(std::string_view bytes) {
    using namespace wavecart;
    for (RtclV4Form form : {RtclV4Form::Before430, RtclV4Form::From430}) {
        const size_t size = rtcl_v4_record_size(form);
        for (size_t at = 0; at + size <= bytes.size(); at += size) {
            try {
                const auto items = decode_rtcl_v4_record(bytes.substr(at, size), form, "fuzz.log", 1);
                if (!items) continue;
                if (items->size() != 23) std::abort();
                if ((*items)[5].empty() != (*items)[6].empty()) std::abort();
                check_line(format_txt_line(rtcl_v4_txt_record(*items)));
                check_line(format_all_line(rtcl_v4_window_all_record(*items)));
                check_line(format_all_line(rtcl_v4_convert_all_record(*items)));
            } catch (const InputError&) {
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 0x80) {
        binary_records(rest);
        // Any packed value with the band text that follows it.
        if (rest.size() >= 8) {
            uint32_t packed = 0;
            for (int i = 0; i < 4; ++i) packed |= static_cast<uint32_t>(static_cast<unsigned char>(rest[i])) << (8 * i);
            const auto f = wavecart::rtcl_v4_frequency(packed, rest.substr(4, 4));
            if (f.hz.empty() != f.khz.empty()) std::abort();
        }
    } else {
        text_logs(rest, data[0] & 1);
    }
    return 0;
}
