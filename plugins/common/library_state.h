// The texts a plug-in keeps for the life of its library: `release` runs once when the
// library unloads, or at process end while it is still loaded.
#pragma once

#include "platform/process.h"

namespace mozhou::catalogue {

class LibraryState final {
 public:
  explicit LibraryState(void (*release)()) : release_(release), cleanup_(process::RegisterCleanup(release)) {}
  ~LibraryState() {
    process::UnregisterCleanup(cleanup_);
    release_();
  }
  LibraryState(const LibraryState&) = delete;
  LibraryState& operator=(const LibraryState&) = delete;

 private:
  void (*release_)();
  process::CleanupId cleanup_;
};

}  // namespace mozhou::catalogue
