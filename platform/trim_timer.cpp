#include "platform/trim_timer.h"

#include <malloc.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace mozhou::trim {
namespace {

using Clock = std::chrono::steady_clock;

// The one timer of the process. Heap-allocated and never destroyed: its thread is detached
// and may still be waiting when static destructors run at process end.
//
// next_tick is atomic although every change of it is made under the mutex: the waits
// release the mutex inside pthread_cond_clockwait, which ThreadSanitizer (as of GCC 12)
// does not see, so it would take the timer thread's reads for races.
struct TrimTimer final {
  std::mutex mutex;
  std::condition_variable rearmed;
  std::atomic<Clock::time_point> next_tick{};
  std::atomic<long> ticks{0};

  [[noreturn]] void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      // An Arm() meanwhile moves next_tick on; wait again for the new time.
      const Clock::time_point due = next_tick.load();
      if (rearmed.wait_until(lock, due, [this] { return Clock::now() >= next_tick.load(); })) {
        next_tick.store(Clock::now() + kTrimPeriod);
        lock.unlock();
        malloc_trim(0);  // its answer (whether memory was released) is of no interest
        ticks.fetch_add(1, std::memory_order_relaxed);
        lock.lock();
      }
    }
  }
};

std::atomic<TrimTimer*> g_timer{nullptr};
std::atomic<int> g_timers_created{0};
std::atomic<long> g_arms{0};

TrimTimer& TimerStartedOnce() {
  static TrimTimer* const timer = [] {
    auto* created = new TrimTimer;  // immortal, see TrimTimer
    g_timers_created.fetch_add(1, std::memory_order_relaxed);
    created->next_tick.store(Clock::now() + kTrimPeriod);
    std::thread([created] { created->Run(); }).detach();
    g_timer.store(created, std::memory_order_release);
    return created;
  }();
  return *timer;
}

}  // namespace

void Arm() {
  g_arms.fetch_add(1, std::memory_order_relaxed);
  TrimTimer& timer = TimerStartedOnce();
  {
    const std::lock_guard lock(timer.mutex);
    timer.next_tick.store(Clock::now() + kTrimPeriod);
  }
  timer.rearmed.notify_one();
}

int TimersCreated() { return g_timers_created.load(std::memory_order_relaxed); }

long ArmCount() { return g_arms.load(std::memory_order_relaxed); }

long TickCount() {
  const TrimTimer* timer = g_timer.load(std::memory_order_acquire);
  return timer != nullptr ? timer->ticks.load(std::memory_order_relaxed) : 0;
}

std::chrono::steady_clock::time_point NextTickDue() {
  TrimTimer* timer = g_timer.load(std::memory_order_acquire);
  if (timer == nullptr) return {};
  return timer->next_tick.load();
}

}  // namespace mozhou::trim
