// A handler for LoopbackServer that holds its answer until the test opens the gate: a
// server as slow as the test wants, without sleeping. The gate opens at the latest when
// it is destroyed, and waits there until every held handler has left it.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "tests/support/http_fixture.h"

namespace mozhou::testing {

class Gate final {
 public:
  Gate() = default;
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  ~Gate() {
    std::unique_lock lock(mutex_);
    open_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return inside_ == 0; });
  }

  // Answers `body` once the gate is open.
  LoopbackServer::Handler Hold(std::string body, std::string type = "text/html") {
    return [this, body = std::move(body), type = std::move(type)](const httplib::Request&,
                                                                  httplib::Response& response) {
      {
        std::unique_lock lock(mutex_);
        ++held_;
        ++inside_;
        cv_.notify_all();
        cv_.wait(lock, [this] { return open_; });
        --inside_;
        cv_.notify_all();
      }
      response.set_content(body, type);
    };
  }

  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }

  // How many requests have reached the gate so far.
  int Held() {
    const std::lock_guard lock(mutex_);
    return held_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
  int held_ = 0;
  int inside_ = 0;
};

}  // namespace mozhou::testing
