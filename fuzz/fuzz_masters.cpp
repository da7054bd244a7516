// The manager, name and QTH master readers and the province master parsers on arbitrary
// bytes, each followed by look-ups of calls and codes taken from the same bytes; also the
// work-record readers and the remarks province append. The first byte chooses what runs.
#include "core/frame/errors.h"
#include "core/frame/trace.h"
#include "core/pipeline/masters.h"
#include "core/pipeline/provinces.h"
#include "core/pipeline/work_records.h"
#include "core/pipeline/work_stream.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace wavecart;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Keys to look up: the first bytes of the input cut at every 7th byte.
    auto keys = [&](auto&& each) {
        for (size_t at = 0; at < text.size() && at < 512; at += 7) each(text.substr(at, 9));
    };
    static TraceLog trace;  // never opened: lines go nowhere
    switch (choice % 5) {
    case 0: {
        ManagerMaster m;
        m.load_text(text);
        keys([&](std::string_view k) { (void)m.get_mng_mas(k); });
        break;
    }
    case 1: {
        PersonMaster m;
        m.load_text(text);
        keys([&](std::string_view k) {
            if (const PersonEntry* e = m.find_base_call(k)) (void)e->name.size();
        });
        break;
    }
    case 2:
    case 3: {
        const ProvinceTable t = choice % 5 == 2 ? parse_prov_mas(text, trace) : parse_prov_dat(text);
        keys([&](std::string_view k) {
            ContactRemarks r;
            r.rmks1 = r.rmks1_no_mng = std::string(k);
            std::string rcvd(k);
            get_prov_mas(t, rcvd, ProvLookupOptions{(choice & 8) != 0, 1 + int((choice >> 4) & 1), "P="}, r);
        });
        break;
    }
    case 4:
        try {
            if (choice & 8) each_sort_line(text, "fuzz", [](const SortRecord&, std::string_view) {});
            else
                each_work_record(text, "fuzz", (choice & 16) ? WorkLayout::Chosen : WorkLayout::WithVariants,
                                 [](const WorkRecord&) {});
        } catch (const InputError&) {
        }
        break;
    }
    return 0;
}
