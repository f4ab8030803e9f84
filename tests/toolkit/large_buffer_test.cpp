// Reserving room for a large buffer: what it already holds stays, and the room asked for
// is there to write through, whatever the kernel made of the advice.
#include "platform/large_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace mozhou::memory {
namespace {

TEST(LargeBuffer, KeepsWhatItHoldsAndGivesTheRoomAskedFor) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  for (const std::size_t capacity : {std::size_t{100}, kLargeBufferBytes, 3 * kMiB + 1, 5 * kMiB}) {
    std::string buffer = "kept";
    Reserve_ForWriting(buffer, capacity);
    EXPECT_EQ(buffer, "kept") << capacity;
    ASSERT_GE(buffer.capacity(), capacity) << capacity;
    // Written through to its last byte, as a page body or a page's text is.
    buffer.resize(capacity, 'x');
    EXPECT_EQ(buffer.front(), 'k');
    EXPECT_EQ(buffer.back(), 'x');
    // Asking again for less leaves the buffer as it is.
    const std::size_t room = buffer.capacity();
    Reserve_ForWriting(buffer, capacity / 2);
    EXPECT_EQ(buffer.capacity(), room) << capacity;
    EXPECT_EQ(buffer.size(), capacity);
  }
}

}  // namespace
}  // namespace mozhou::memory
