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

// A transparent huge page on x86-64 and arm64 with 4 KiB pages. Where the system's is
// another size, or it has none, the advice below is only of less use.
constexpr std::uintptr_t kHugePageBytes = std::uintptr_t{2} << 20;

std::uintptr_t RoundUp(std::uintptr_t address, std::uintptr_t unit) { return (address + unit - 1) & ~(unit - 1); }

// Makes [begin, begin + size) present, in huge pages from the first huge-page boundary in
// it on where the system gives them: the room up to begin + room holds the huge page the
// buffer ends in. Setting up a huge page costs a fraction of its 512 small pages' faults.
void MakePresent(char* begin, std::size_t size, std::size_t room) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t huge_from = RoundUp(start, kHugePageBytes);
  const std::uintptr_t huge_to = RoundUp(start + size, kHugePageBytes);
  // Advice only: whatever the kernel answers, the buffer works the same.
  if (huge_from < huge_to && huge_to <= start + room) {
    madvise(reinterpret_cast<void*>(huge_from), huge_to - huge_from, MADV_HUGEPAGE);
  }
  const std::uintptr_t from = RoundUp(start, page);
  const std::uintptr_t to = (start + size) & ~(page - 1);
  if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

}  // namespace
#endif

void Reserve_ForWriting(std::string& buffer, std::size_t capacity) {
#if defined(__linux__)
  if (capacity >= kLargeBufferBytes && capacity > buffer.capacity()) {
    // Room for the whole huge page the buffer ends in; it is never made present otherwise.
    buffer.reserve(capacity <= buffer.max_size() - kHugePageBytes ? capacity + kHugePageBytes : capacity);
    MakePresent(buffer.data(), capacity, buffer.capacity());
    return;
  }
#endif
  buffer.reserve(capacity);
}

}  // namespace mozhou::memory
