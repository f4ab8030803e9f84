// For the start-up benchmark (start_up.py): marks on the way to the first window, in
// milliseconds since the benchmark started the process (MOZHOU_BENCH_T0_NS, taken on
// CLOCK_MONOTONIC just before the exec), on standard error; and the moment the window is
// first mapped, with the resident memory then, after which the process ends at once.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace mozhou::bench {

inline double Probe_MillisecondsSinceStart() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* t0 = std::getenv("MOZHOU_BENCH_T0_NS");
  const double start_ns = t0 != nullptr ? std::strtod(t0, nullptr) : 0;
  return (static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec) - start_ns) / 1e6;
}

inline long Probe_ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

inline void Probe_Mark(const char* stage) {
  std::fprintf(stderr, "mark %-28s %8.1f ms %8ld KiB\n", stage, Probe_MillisecondsSinceStart(), Probe_ResidentKiB());
}

// Ends the process when `window` is first exposed, after printing "mapped MS KIB".
class Probe_WhenMapped final : public QObject {
 public:
  explicit Probe_WhenMapped(QWidget* window) {
    window->winId();  // makes the native window, so it can be watched before it shows
    window->windowHandle()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      Probe_Mark("window mapped");
      std::printf("mapped %.1f %ld\n", Probe_MillisecondsSinceStart(), Probe_ResidentKiB());
      std::fflush(nullptr);
      std::_Exit(0);
    }
    return false;
  }
};

}  // namespace mozhou::bench
