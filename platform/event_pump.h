// Waiting while the window lives.
//
// A Completion is finished once by a worker thread. Wait() returns when it is finished
// or when the deadline passes, whichever comes first. Called on the GUI thread it runs a
// nested event loop meanwhile (handlers may be entered again: intended); on any other
// thread it is a plain wait.
//
// The event loop itself belongs to the window library, which installs its GuiLoop when it
// is loaded. A program without windows has none: there every wait is a plain wait and no
// thread is the GUI thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace mozhou::pump {

using Clock = std::chrono::steady_clock;

// The window library's side of a wait.
class GuiLoop {
 public:
  virtual ~GuiLoop() = default;
  // True on the thread that runs the application's event loop.
  virtual bool OnGuiThread() const = 0;
  // On the GUI thread: something any thread may call to wake this thread's RunEvents.
  virtual std::function<void()> Waker() const = 0;
  // Runs window events; when none are pending, waits for one for at most `most`.
  virtual void RunEvents(std::chrono::milliseconds most) = 0;
  // Runs the pending window events once, without waiting.
  virtual void RunPendingEvents() = 0;
};

// Installs the loop every later wait uses (the window library calls it once, as it is
// loaded; the loop lives until the process ends).
void GuiLoop_Install(GuiLoop* loop);

class Completion final {
 public:
  // Marks the work finished and wakes whoever waits. Safe from any thread, once or more.
  void Finish();
  bool IsFinished() const;

 private:
  friend class WaitScope;
  mutable std::mutex mutex_;
  std::condition_variable finished_cv_;
  bool finished_ = false;
  std::function<void()> waker_;  // set while a GUI-thread wait is running
};

// Waits until `completion` is finished or `deadline` has passed.
// Returns true when it was finished (checked last, under the completion's lock).
bool Wait(Completion& completion, Clock::time_point deadline);

// On the GUI thread: lets the pending window events run once. Elsewhere: nothing.
void ProcessPendingEvents();

// True on the thread that runs the application's event loop.
bool OnGuiThread();

}  // namespace mozhou::pump
