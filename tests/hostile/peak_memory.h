// How far the process's resident memory rose while a piece of work ran.
//
// Two readings, the larger one counts: the kernel's high-water mark VmHWM, reset at the
// start through /proc/self/clear_refs (where the kernel allows it), and VmRSS sampled
// on a thread of its own every few milliseconds.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace mozhou::hostile {

// A "VmRSS:"-style line of /proc/self/status in bytes; 0 when it is missing.
inline std::size_t Status_Bytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

class PeakMemory final {
 public:
  PeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    hwm_reset_ = clear.good();
    start_ = Status_Bytes("VmRSS");
    sampled_peak_ = start_;
    sampler_ = std::thread([this] { Sample(); });
  }
  ~PeakMemory() { Finish(); }
  PeakMemory(const PeakMemory&) = delete;
  PeakMemory& operator=(const PeakMemory&) = delete;

  // Stops the sampling; the rise from the start to the highest reading.
  std::size_t Growth() {
    Finish();
    std::size_t peak = sampled_peak_;
    if (hwm_reset_) peak = std::max(peak, Status_Bytes("VmHWM"));
    return peak > start_ ? peak - start_ : 0;
  }

 private:
  void Sample() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      lock.unlock();
      const std::size_t now = Status_Bytes("VmRSS");
      lock.lock();
      sampled_peak_ = std::max(sampled_peak_, now);
      wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return done_; });
    }
  }

  void Finish() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (sampler_.joinable()) sampler_.join();
  }

  std::size_t start_ = 0;
  bool hwm_reset_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::size_t sampled_peak_ = 0;  // under mutex_ while the sampler runs
  std::thread sampler_;
};

}  // namespace mozhou::hostile
