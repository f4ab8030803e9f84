// The newest load stands: a catalogue window counts the loads of one kind (list pages,
// detail pages) it has started, and a load goes on applying its changes only while no
// newer one of its kind has started. Loads may run on any thread.
#pragma once

#include <atomic>

namespace mozhou::catalogue {

class NewestLoad final {
 public:
  using Ticket = unsigned long;

  Ticket Start() { return started_.fetch_add(1, std::memory_order_acq_rel) + 1; }
  bool IsNewest(Ticket load) const { return started_.load(std::memory_order_acquire) == load; }

 private:
  std::atomic<Ticket> started_{0};
};

}  // namespace mozhou::catalogue
