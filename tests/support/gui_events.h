// Running the GUI thread's events in a test until something holds.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>

namespace mozhou::testing {

// Runs the GUI thread's events until `done` holds, looking again every 10 ms (what
// `done` reads may change on another thread, without an event). The bound only keeps a
// broken test from hanging; nothing waits for it on a working one. False when it passed.
inline bool RunEventsUntil(const std::function<bool()>& done,
                           std::chrono::seconds bound = std::chrono::seconds(60)) {
  const auto give_up = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

}  // namespace mozhou::testing
