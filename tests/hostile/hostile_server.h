// A loopback server that answers every connection badly, on plain POSIX sockets so that
// it can misbehave byte by byte where a real HTTP library would not let it.
//
// One listening socket on 127.0.0.1 at an ephemeral port; one thread accepts, and each
// connection gets a thread that answers it in the chosen way. Stop() (or the destructor)
// ends everything at once: every wait is a poll that also watches a stop pipe. Without a
// Stop() the server still ends by itself: it accepts at most kMaxConnections connections,
// writes at most kWriteLimit bytes to one of them, and every thread returns when
// kLifetime has passed since the start.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mozhou::hostile {

enum class Misbehaviour {
  NeverAnswers,        // accepts, reads, never writes a byte
  OneBytePerSecond,    // a valid response, one byte a second
  EndlessChunked,      // chunked body with no last chunk, written as fast as it is read
  EndlessUnsized,      // body without a length and without an end
  HugeBody,            // a 200 MB body with its Content-Length
  HeaderFlood,         // 10 MB of header lines before the empty line
  RedirectLoop,        // 302 to its own address, every time
  ResetMidBody,        // part of the body, then a reset (SO_LINGER 0 and close)
  ShortBody,           // less body than Content-Length says, then a normal close
  GarbageChunkSize,    // a chunk size that is no hexadecimal number
  OverflowChunkSize,   // a chunk size of more hex digits than any integer holds
  FalseGzip,           // "Content-Encoding: gzip" on a body that is plain text
  GzipBomb,            // "Content-Encoding: gzip" on 256 MiB of zeros compressed
  RefusedPort,         // a port that nothing listens on
  TlsGarbage,          // an https:// address whose server sends random bytes
};

const char* Misbehaviour_Name(Misbehaviour misbehaviour);

class HostileServer final {
 public:
  static constexpr int kMaxConnections = 100;
  static constexpr std::size_t kWriteLimit = std::size_t{1} << 30;
  static constexpr std::chrono::seconds kLifetime{90};

  explicit HostileServer(Misbehaviour misbehaviour);
  ~HostileServer();
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  // "http://127.0.0.1:PORT", "https://..." for TlsGarbage.
  std::string Base() const;
  int port() const { return port_; }

  // The body bytes the answer carries when it is a complete one (FalseGzip, GzipBomb).
  const std::string& Payload() const { return payload_; }

  // Connections accepted so far.
  int Connections() const { return accepted_.load(); }

  // Waits until every accepted connection has been let go (by the client closing it, or
  // by its answer ending); false when `deadline` passed first.
  bool WaitIdle(std::chrono::steady_clock::time_point deadline);

  // Ends every thread and closes every socket; the port is closed afterwards. Idempotent.
  void Stop();

 private:
  class Connection;
  void Accept_Run();
  void Serve(int fd);

  const Misbehaviour misbehaviour_;
  const std::chrono::steady_clock::time_point end_of_life_;
  int listen_fd_ = -1;
  int stop_read_ = -1;
  int stop_write_ = -1;
  int port_ = 0;
  std::string payload_;
  std::atomic<int> accepted_{0};
  std::thread accept_thread_;
  std::vector<std::thread> handlers_;  // the accept thread's own until it has ended
  std::mutex mutex_;
  std::condition_variable idle_cv_;
  int open_ = 0;  // connections whose handler has not yet closed them
  bool stopped_ = false;
};

}  // namespace mozhou::hostile
