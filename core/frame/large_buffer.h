// Room for a large text built in memory (a whole work file): reserved at once, and on Linux
// backed by huge pages where the system allows them, so filling it takes a few page faults
// instead of one for every 4 KiB.
#pragma once
#include <cstddef>
#include <string>

namespace wavecart {

void reserve_large(std::string& text, size_t bytes);

}  // namespace wavecart
