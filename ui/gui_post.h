// Handing steps to the GUI thread from any thread.
//
// A window's GuiQueue takes steps from any thread and runs them on the GUI thread, one
// after another in the order they came. It lives as long as its longest holder: a thread
// of a window may keep it while the window goes away. Once the window is destroyed the
// queue is closed: waiting steps are dropped unrun, later ones too, and Ask() answers
// nullopt, so a thread never waits for a window that is gone.
//
// The hand-over goes through a std::mutex (Qt's queued call only wakes the GUI thread),
// so ThreadSanitizer sees every step's data cross the threads.
#pragma once

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include "ui/window.h"

namespace mozhou::ui {

class GuiQueueReceiver;

class GuiQueue final {
 public:
  GuiQueue();  // on any thread; its steps run on the Qt application's thread
  ~GuiQueue();
  GuiQueue(const GuiQueue&) = delete;
  GuiQueue& operator=(const GuiQueue&) = delete;

  // Queues `step`; it runs on the GUI thread once the current event is done. Any thread.
  void Post(std::function<void()> step);

  // Runs `ask` on the GUI thread and gives its answer: at once on the GUI thread; from
  // another thread by queueing it and waiting. nullopt when the queue closed first (or
  // `ask` threw).
  template <typename Answer>
  std::optional<Answer> Ask(std::function<Answer()> ask);

  // Drops the waiting steps and every later one. On the GUI thread; the window's
  // destructor calls it.
  void Close();

 private:
  void RunPending();
  static bool OnGuiThread();

  std::mutex mutex_;
  std::deque<std::function<void()>> steps_;
  GuiQueueReceiver* receiver_ = nullptr;  // lives on the GUI thread until Close()
};

// window.Queue()->Post(step).
void Gui_Post(const Window& window, std::function<void()> step);

template <typename Answer>
std::optional<Answer> GuiQueue::Ask(std::function<Answer()> ask) {
  if (OnGuiThread()) {
    try {
      return ask();
    } catch (...) {
      return std::nullopt;
    }
  }
  // A step dropped unrun destroys the promise with it, which ends the wait below.
  auto promise = std::make_shared<std::promise<Answer>>();
  std::future<Answer> answer = promise->get_future();
  Post([promise, ask = std::move(ask)] { promise->set_value(ask()); });
  try {
    return answer.get();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace mozhou::ui
