// The C library's sort. Its one caller, FreeType, has a few hundred elements at most.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" void qsort(void* elements, size_t count, size_t size,
                      int (*compare)(const void*, const void*)) {
  auto* const first = static_cast<uint8_t*>(elements);
  for (size_t sorted = 1; sorted < count; ++sorted) {
    for (uint8_t* at = first + sorted * size; at > first && compare(at - size, at) > 0;
         at -= size) {
      std::swap_ranges(at - size, at, at);
    }
  }
}
