#include "core/frame/large_buffer.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace wavecart {

void reserve_large(std::string& text, size_t bytes) {
    text.reserve(bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only the whole huge pages inside the buffer; a refusal changes nothing but speed.
    constexpr uintptr_t kHuge = uintptr_t{1} << 21;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(text.data());
    const uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = (begin + text.capacity()) & ~(kHuge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace wavecart
