#include "engine/core/ProcessMemory.h"

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime (its header is not installed with every compiler package).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {

uint64_t processAllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator serves every allocation; the C library's arenas stay empty.
  return static_cast<uint64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // mallinfo2, not mallinfo: its fields are size_t and do not wrap at 2 GiB.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd);
#else
  return 0;
#endif
}

}  // namespace engine
