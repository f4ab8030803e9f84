#include "platform/large_buffer.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace mozhou::memory {

#if defined(__linux__)
namespace {

// Linux 5.14 and later; an older kernel refuses it and the pages fault in as before.
#if !defined(MADV_POPULATE_WRITE)
constexpr int MADV_POPULATE_WRITE = 23;
#endif

void MakePresent(char* begin, std::size_t size) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(begin) + size) & ~(page - 1);
  if (to <= from) return;
  void* const range = reinterpret_cast<void*>(from);
  // Advice only: whatever the kernel answers, the buffer works the same.
  madvise(range, to - from, MADV_HUGEPAGE);
  madvise(range, to - from, MADV_POPULATE_WRITE);
}

}  // namespace
#endif

void Reserve_ForWriting(std::string& buffer, std::size_t capacity) {
  const std::size_t old_capacity = buffer.capacity();
  buffer.reserve(capacity);
#if defined(__linux__)
  if (capacity >= kLargeBufferBytes && buffer.capacity() != old_capacity) {
    MakePresent(buffer.data(), buffer.capacity());
  }
#endif
}

}  // namespace mozhou::memory
