/*
 * Passes the 2 MiB-aligned inner part of a buffer to madvise as a hint.
 */
#include "lib/memory/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace keldo_memory {

void prefer_large_pages(const void* data, std::size_t bytes) {
  constexpr std::uintptr_t LARGE_PAGE = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // Rounds inward, so neighbouring memory is left out: 4 MiB from address 1 MiB gives 2 to 4 MiB.
  const std::uintptr_t first = (start + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
  const std::uintptr_t last = (start + bytes) & ~(LARGE_PAGE - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace keldo_memory
