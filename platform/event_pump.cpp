#include "platform/event_pump.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace mozhou::pump {
namespace {

std::atomic<GuiLoop*> installed_loop{nullptr};

GuiLoop* GuiLoopOfThisThread() {
  GuiLoop* loop = installed_loop.load(std::memory_order_acquire);
  return loop != nullptr && loop->OnGuiThread() ? loop : nullptr;
}

}  // namespace

void GuiLoop_Install(GuiLoop* loop) { installed_loop.store(loop, std::memory_order_release); }

// While a GUI-thread wait runs, Finish() wakes that thread's event loop. The waker is
// installed and removed under the completion's lock, so a worker never calls it after the
// wait has returned.
class WaitScope final {
 public:
  WaitScope(Completion& completion, const GuiLoop& loop) : completion_(completion) {
    std::function<void()> wake = loop.Waker();
    std::lock_guard lock(completion_.mutex_);
    previous_ = std::move(completion_.waker_);
    completion_.waker_ = [wake = std::move(wake), previous = previous_] {
      if (wake) wake();
      if (previous) previous();
    };
  }
  ~WaitScope() {
    std::lock_guard lock(completion_.mutex_);
    completion_.waker_ = std::move(previous_);
  }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

  // Off the GUI thread nothing needs waking but the condition variable.
  static bool PlainWait(Completion& completion, Clock::time_point deadline) {
    std::unique_lock lock(completion.mutex_);
    completion.finished_cv_.wait_until(lock, deadline, [&] { return completion.finished_; });
    return completion.finished_;
  }

 private:
  Completion& completion_;
  std::function<void()> previous_;
};

void Completion::Finish() {
  std::lock_guard lock(mutex_);
  finished_ = true;
  finished_cv_.notify_all();
  if (waker_) waker_();
}

bool Completion::IsFinished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

namespace {

// Each pass waits for whole milliseconds, rounded up, so the last pass does not spin on a
// sub-millisecond remainder.
std::chrono::milliseconds Remaining(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return std::clamp(left, std::chrono::milliseconds(0), std::chrono::milliseconds(1'000'000'000));
}

bool WaitWithEvents(Completion& completion, Clock::time_point deadline, GuiLoop& loop) {
  WaitScope scope(completion, loop);
  for (;;) {
    if (completion.IsFinished()) return true;
    const auto remaining = Remaining(deadline);
    if (remaining.count() <= 0) break;
    loop.RunEvents(remaining);
  }
  return completion.IsFinished();
}

}  // namespace

bool Wait(Completion& completion, Clock::time_point deadline) {
  if (GuiLoop* loop = GuiLoopOfThisThread()) return WaitWithEvents(completion, deadline, *loop);
  return WaitScope::PlainWait(completion, deadline);
}

void ProcessPendingEvents() {
  if (GuiLoop* loop = GuiLoopOfThisThread()) loop->RunPendingEvents();
}

bool OnGuiThread() { return GuiLoopOfThisThread() != nullptr; }

}  // namespace mozhou::pump
