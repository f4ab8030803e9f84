// Room for a large buffer about to be written through: a page body as it arrives, a
// page's text as it is decoded.
//
// Memory a process has not used yet costs a page fault per 4 KiB the first time it is
// written, and in a short-lived program (mozhou-fetch reading one large page) those
// faults cost more than the writing. On Linux the room of a large buffer is therefore
// asked for in one call, in huge pages where the system gives them; elsewhere, and where
// the system refuses, it is plain reserved room.
#pragma once

#include <cstddef>
#include <string>

namespace mozhou::memory {

// Below this the faults are too few to matter.
inline constexpr std::size_t kLargeBufferBytes = std::size_t{1} << 20;

// buffer.reserve(capacity); a capacity of kLargeBufferBytes or more is made present at once,
// with 2 MiB more room, so that the huge page it ends in lies whole within it.
void Reserve_ForWriting(std::string& buffer, std::size_t capacity);

}  // namespace mozhou::memory
