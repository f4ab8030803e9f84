/*
 * Runs a loopback HTTP server that answers every connection in one chosen wrong way, for tests
 * that check the client survives it. The constructor binds a port and starts an accept thread.
 * That thread polls the listening socket and a stop pipe, and hands each accepted socket to its
 * own handler thread running Serve. Each handler wraps its socket in a Connection whose every wait
 * also watches the stop pipe and the server's fixed end of life. The open-connection count `open_`
 * is kept under `mutex_` and signalled through `idle_cv_`, so WaitIdle can wait for zero; Stop
 * writes to the pipe, then joins the accept thread, then the handlers.
 */
#include "tests/hostile/hostile_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace mozhou::hostile {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A head longer than this makes ReadHead give up; the check comes before each read, so the head
// may pass it by less than one 4096-byte read before that happens.
constexpr std::size_t kRequestHeadLimit = 64 * 1024;
// Decimal: 200,000,000 bytes, not 200 MiB.
constexpr std::size_t kHugeBodySize = 200u * 1000 * 1000;
constexpr std::size_t kHeaderFloodSize = 10u * 1024 * 1024;
// ResetMidBody and ShortBody promise kPromisedBodySize in Content-Length but send only this much:
// 64 KiB of the promised 1 MiB.
constexpr std::size_t kPartialBodySize = 64 * 1024;
constexpr std::size_t kPromisedBodySize = 1024 * 1024;
// 256 MiB of zeros go into deflate, fed in 256 passes of 1 MiB.
constexpr std::size_t kBombSize = std::size_t{256} << 20;
// TlsGarbage passes this to Send in place of kWriteLimit.
constexpr std::size_t kTlsGarbageLimit = 16u << 20;

// The page the dribbling server sends: longer than the fetch's time-out in seconds, so
// that the time-out always comes first.
const std::string kDribbledPage = "<html><body>" + std::string(200, '.') + "</body></html>";

std::string FillBlock(std::size_t size) { return std::string(size, 'x'); }

// kBombSize zero bytes, deflated in gzip form (about 1:1000; run-length matching is the
// quick way there).
std::string MakeGzipBomb() {
  z_stream stream{};
  // windowBits 15 + 16 asks zlib for a gzip wrapper rather than a zlib one; Z_RLE matches only
  // runs, which is all that zeros need.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_RLE) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  const std::string zeros(std::size_t{1} << 20, '\0');
  std::string out;
  char buffer[64 * 1024];
  // The pass whose input reaches kBombSize finishes the stream: at fed = 255 MiB, 255 + 1 >= 256,
  // so that pass uses Z_FINISH.
  for (std::size_t fed = 0; fed < kBombSize; fed += zeros.size()) {
    const bool last = fed + zeros.size() >= kBombSize;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(zeros.size());
    // A completely filled output buffer means deflate may hold more output, so it is drained
    // again; a pass ends once deflate leaves room in the buffer.
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  return out;
}

const std::string& GzipBomb() {
  // A function-local static: built once, on first use, so only a GzipBomb server pays for
  // compressing 256 MiB.
  static const std::string bomb = MakeGzipBomb();
  return bomb;
}

std::string Head(const std::string& status_and_lines) {
  // Only the status line; callers append header lines and the blank line themselves.
  return "HTTP/1.1 " + status_and_lines + "\r\n";
}

// "/a/b.html" from "GET /a/b.html HTTP/1.1".
std::string RequestPath(const std::string& head) {
  // "GET /a HTTP/1.1": first = 3, second = 6, substr(4, 2) = "/a". A line with fewer than two
  // spaces gives "/".
  const std::size_t first = head.find(' ');
  if (first == std::string::npos) return "/";
  const std::size_t second = head.find(' ', first + 1);
  if (second == std::string::npos) return "/";
  return head.substr(first + 1, second - first - 1);
}

}  // namespace

const char* Misbehaviour_Name(Misbehaviour misbehaviour) {
  switch (misbehaviour) {
    case Misbehaviour::NeverAnswers: return "NeverAnswers";
    case Misbehaviour::OneBytePerSecond: return "OneBytePerSecond";
    case Misbehaviour::EndlessChunked: return "EndlessChunked";
    case Misbehaviour::EndlessUnsized: return "EndlessUnsized";
    case Misbehaviour::HugeBody: return "HugeBody";
    case Misbehaviour::HeaderFlood: return "HeaderFlood";
    case Misbehaviour::RedirectLoop: return "RedirectLoop";
    case Misbehaviour::ResetMidBody: return "ResetMidBody";
    case Misbehaviour::ShortBody: return "ShortBody";
    case Misbehaviour::GarbageChunkSize: return "GarbageChunkSize";
    case Misbehaviour::OverflowChunkSize: return "OverflowChunkSize";
    case Misbehaviour::FalseGzip: return "FalseGzip";
    case Misbehaviour::GzipBomb: return "GzipBomb";
    case Misbehaviour::RefusedPort: return "RefusedPort";
    case Misbehaviour::TlsGarbage: return "TlsGarbage";
  }
  // Reached only for a value outside the named enumerators.
  return "?";
}

// One accepted socket, non-blocking. Every wait is a poll on the socket and the stop
// pipe, cut short at the server's end of life.
class HostileServer::Connection final {
 public:
  // Owns `fd` and closes it on destruction unless Reset already did; `stop_fd` belongs to the
  // server.
  Connection(int fd, int stop_fd, Clock::time_point end_of_life)
      : fd_(fd), stop_fd_(stop_fd), end_of_life_(end_of_life) {}
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }
  // Not copyable, so the socket is closed exactly once.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  enum class Poll { Ready, TimedOut, Over };  // Over: stop asked, life ended, or poll failed

  // Polls for at most min(life left, limit). When the remaining life is the shorter of the two, a
  // poll that times out reports Over rather than TimedOut: with 300 ms left and a 1000 ms limit,
  // the poll lasts 300 ms and returns Over. Readiness of the stop pipe is checked before the
  // socket's, so a stop wins even when data is also waiting.
  Poll Wait(short events, milliseconds limit) {
    for (;;) {
      const auto left = std::chrono::duration_cast<milliseconds>(end_of_life_ - Clock::now());
      if (left.count() <= 0) return Poll::Over;
      const bool life_first = left < limit;
      pollfd fds[2] = {{fd_, events, 0}, {stop_fd_, POLLIN, 0}};
      const int rc = poll(fds, 2, static_cast<int>(std::min(left, limit).count()));
      if (rc < 0) {
        if (errno == EINTR) continue;
        return Poll::Over;
      }
      if (fds[1].revents != 0) return Poll::Over;
      if (rc == 0) return life_first ? Poll::Over : Poll::TimedOut;
      return Poll::Ready;
    }
  }

  // `end_of_life_` lies at most kLifetime after construction, so in practice this waits until the
  // server's end of life and then reports Over, not TimedOut.
  Poll WaitLong(short events) { return Wait(events, std::chrono::duration_cast<milliseconds>(kLifetime)); }

  // The request head up to its empty line; false when the client closed or sent a head
  // too long for a request.
  bool ReadHead(std::string& head) {
    char buffer[4096];
    // Any bytes after the blank line stay in `head`; only RequestPath reads it afterwards.
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (head.size() > kRequestHeadLimit) return false;
      if (WaitLong(POLLIN) != Poll::Ready) return false;
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n == 0) return false;
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        return false;
      }
      head.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  // Whatever the client sends is read and dropped; returns once it has closed (or the
  // server stops). Within `limit`: true when the client closed.
  bool ClosedWithin(milliseconds limit) {
    // A stop or the end of life counts as closed (true), so that callers such as the
    // OneBytePerSecond loop give up too.
    const auto until = Clock::now() + limit;
    char buffer[4096];
    for (;;) {
      const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
      if (left.count() <= 0) return false;
      switch (Wait(POLLIN, left)) {
        case Poll::TimedOut: return false;
        case Poll::Over: return true;
        case Poll::Ready: break;
      }
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n == 0) return true;
      // Would-block and interrupted reads just go round again; any other error is taken as the
      // client gone.
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return true;
    }
  }
  void UntilClosed() { ClosedWithin(std::chrono::duration_cast<milliseconds>(kLifetime)); }

  // Writes all of `bytes` as fast as the client takes them; false when the client has
  // gone, the server stops, or the connection's write limit is reached.
  bool Send(std::string_view bytes, std::size_t limit = kWriteLimit) {
    // `written_` adds up over every Send on this connection, so `limit` caps the connection's
    // total bytes, not one call. `room` clamps the last send so the total stops exactly at the
    // limit. MSG_NOSIGNAL keeps a vanished client from raising SIGPIPE.
    while (!bytes.empty()) {
      if (written_ >= limit) return false;
      const std::size_t room = std::min(bytes.size(), limit - written_);
      const ssize_t n = send(fd_, bytes.data(), room, MSG_NOSIGNAL);
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        written_ += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (WaitLong(POLLOUT) != Poll::Ready) return false;
        continue;
      }
      return false;
    }
    return true;
  }

  // Sends `block` again and again until the client stops reading or the limit is hit.
  void SendForever(const std::string& block) {
    // Ends only when Send fails: client gone, stop, end of life, or kWriteLimit bytes written in
    // all.
    while (Send(block)) {
    }
  }

  // The closing that makes the kernel send RST instead of FIN.
  void Reset() {
    // Linger on with a zero time makes close discard unsent data and reset the connection; `fd_` =
    // -1 keeps the destructor from closing it again.
    const linger abort_close{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort_close, sizeof abort_close);
    close(fd_);
    fd_ = -1;
  }

  int fd() const { return fd_; }

 private:
  int fd_;
  const int stop_fd_;
  const Clock::time_point end_of_life_;
  std::size_t written_ = 0;
};

HostileServer::HostileServer(Misbehaviour misbehaviour)
    : misbehaviour_(misbehaviour), end_of_life_(Clock::now() + kLifetime) {
  // Only the two gzip cases have a payload; for every other misbehaviour Payload() is empty.
  if (misbehaviour_ == Misbehaviour::FalseGzip) payload_ = "<html><body>plain text, not gzip</body></html>";
  if (misbehaviour_ == Misbehaviour::GzipBomb) payload_ = GzipBomb();

  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname reads the chosen port back.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listen_fd_);
    throw std::runtime_error("bind");
  }
  port_ = ntohs(address.sin_port);

  // A bound socket that does not listen: connections to its port are refused, and while
  // it stays bound no other program can take the port.
  if (misbehaviour_ == Misbehaviour::RefusedPort) return;

  int stop_pipe[2];
  if (listen(listen_fd_, 64) != 0 || pipe2(stop_pipe, O_CLOEXEC) != 0) {
    close(listen_fd_);
    throw std::runtime_error("listen");
  }
  stop_read_ = stop_pipe[0];
  stop_write_ = stop_pipe[1];
  // Started last, once every descriptor that Accept_Run reads is set.
  accept_thread_ = std::thread([this] { Accept_Run(); });
}

HostileServer::~HostileServer() { Stop(); }

std::string HostileServer::Base() const {
  // TlsGarbage gets an https address, so the client starts a TLS handshake against plain noise.
  return std::string(misbehaviour_ == Misbehaviour::TlsGarbage ? "https" : "http") + "://127.0.0.1:" +
         std::to_string(port_);
}

bool HostileServer::WaitIdle(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // False when the deadline passes with connections still open. Serve's end and a failed thread
  // start both notify.
  return idle_cv_.wait_until(lock, deadline, [this] { return open_ == 0; });
}

void HostileServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Both TearDown and the destructor call Stop; the flag makes the second call return at once.
    if (stopped_) return;
    stopped_ = true;
  }
  // The write is skipped when no pipe is open.
  if (stop_write_ >= 0) {
    // The byte is never read: the pipe stays readable, so every poll sees the stop.
    const char byte = 1;
    while (write(stop_write_, &byte, 1) < 0 && errno == EINTR) {
    }
  }
  // Only the accept thread appends to `handlers_`, so it must be joined before the vector is
  // walked.
  if (accept_thread_.joinable()) accept_thread_.join();
  for (std::thread& handler : handlers_) handler.join();
  handlers_.clear();
  // Descriptors are reset to -1 so that a later Stop closes nothing twice.
  for (int* fd : {&listen_fd_, &stop_read_, &stop_write_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void HostileServer::Accept_Run() {
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(end_of_life_ - Clock::now());
    // The loop ends at end of life, on a stop, on a poll error, or on a poll time-out, which only
    // comes at end of life.
    if (left.count() <= 0) return;
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_read_, POLLIN, 0}};
    const int rc = poll(fds, 2, static_cast<int>(left.count()));
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0 || fds[1].revents != 0) return;
    // Non-blocking, because every Connection wait relies on poll.
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Beyond kMaxConnections a new connection is closed at once and not counted; the tests expect
    // the client never to come this far.
    if (accepted_.load() >= kMaxConnections) {
      close(fd);
      continue;
    }
    accepted_.fetch_add(1);
    {
      std::lock_guard lock(mutex_);
      ++open_;
    }
    // When no thread can be started, the socket is closed and the count undone, so WaitIdle is not
    // left waiting for it.
    try {
      handlers_.emplace_back([this, fd] { Serve(fd); });
    } catch (const std::system_error&) {
      close(fd);
      std::lock_guard lock(mutex_);
      --open_;
      idle_cv_.notify_all();
    }
  }
}

void HostileServer::Serve(int fd) {
  {
    Connection connection(fd, stop_read_, end_of_life_);
    std::string head;
    // Every answer but the TLS one follows a whole request head.
    const bool has_request = misbehaviour_ == Misbehaviour::TlsGarbage || connection.ReadHead(head);
    if (has_request) {
      switch (misbehaviour_) {
        case Misbehaviour::NeverAnswers:
          connection.UntilClosed();
          break;

        // One byte, then up to a second of watching for the client's close; the 200-dot page makes
        // the answer last well past the fetch's time-out.
        case Misbehaviour::OneBytePerSecond: {
          const std::string answer = Head("200 OK") + "Content-Type: text/html\r\nContent-Length: " +
                                     std::to_string(kDribbledPage.size()) + "\r\n\r\n" + kDribbledPage;
          for (const char byte : answer) {
            if (!connection.Send(std::string_view(&byte, 1))) break;
            if (connection.ClosedWithin(std::chrono::seconds(1))) break;
          }
          break;
        }

        case Misbehaviour::EndlessChunked:
          // Chunk size "4000" is hexadecimal: 0x4000 = 16384 bytes, matching FillBlock(0x4000).
          if (connection.Send(Head("200 OK") + "Content-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n")) {
            connection.SendForever("4000\r\n" + FillBlock(0x4000) + "\r\n");
          }
          break;

        case Misbehaviour::EndlessUnsized:
          // Neither a length nor chunking: the body ends only when the connection closes.
          if (connection.Send(Head("200 OK") + "Content-Type: text/html\r\nConnection: close\r\n\r\n")) {
            connection.SendForever(FillBlock(64 * 1024));
          }
          break;

        case Misbehaviour::HugeBody:
          if (connection.Send(Head("200 OK") + "Content-Type: text/html\r\nContent-Length: " +
                              std::to_string(kHugeBodySize) + "\r\n\r\n")) {
            const std::string block = FillBlock(64 * 1024);
            // The last block is trimmed: 3051 full blocks make 199,950,336 bytes, leaving 49,664
            // for the last one.
            for (std::size_t sent = 0; sent < kHugeBodySize; sent += block.size()) {
              if (!connection.Send(std::string_view(block).substr(0, kHugeBodySize - sent))) break;
            }
            connection.UntilClosed();
          }
          break;

        case Misbehaviour::HeaderFlood: {
          if (!connection.Send(Head("200 OK") + "Content-Type: text/html\r\n")) break;
          std::string batch;
          char line[160];
          bool going = true;
          // Header lines are batched and sent about 64 KiB at a time; `sent` grows only per batch.
          // After roughly 10 MiB, the rest of the batch and a two-byte body follow.
          for (std::size_t sent = 0, n = 0; going && sent < kHeaderFloodSize; ++n) {
            const int length = std::snprintf(line, sizeof line, "X-Filler-%07zu: %s\r\n", n,
                                             "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
            batch.append(line, static_cast<std::size_t>(length));
            if (batch.size() >= 64 * 1024) {
              going = connection.Send(batch);
              sent += batch.size();
              batch.clear();
            }
          }
          if (going && connection.Send(batch + "Content-Length: 2\r\n\r\nok")) connection.UntilClosed();
          break;
        }

        case Misbehaviour::RedirectLoop:
          // Location names the same path on the same port, so each redirect followed leads back
          // here. Each connection gets one answer and is then closed.
          connection.Send(Head("302 Found") + "Location: http://127.0.0.1:" + std::to_string(port_) +
                          RequestPath(head) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
          break;

        case Misbehaviour::ResetMidBody:
          if (connection.Send(Head("200 OK") + "Content-Type: text/html\r\nContent-Length: " +
                              std::to_string(kPromisedBodySize) + "\r\n\r\n" + FillBlock(kPartialBodySize))) {
            // 64 KiB of a promised 1 MiB, then a reset instead of an orderly close.
            connection.Reset();
          }
          break;

        case Misbehaviour::ShortBody:
          if (connection.Send(Head("200 OK") + "Content-Type: text/html\r\nContent-Length: " +
                              std::to_string(kPromisedBodySize) + "\r\n\r\n" + FillBlock(kPartialBodySize))) {
            // The half-close tells the client no more bytes are coming; its reads go on until the
            // client closes too.
            shutdown(connection.fd(), SHUT_WR);
            connection.UntilClosed();
          }
          break;

        case Misbehaviour::GarbageChunkSize:
          // The connection stays open: the client must judge the bytes, not the close.
          if (connection.Send(Head("200 OK") + "Transfer-Encoding: chunked\r\n\r\n" +
                              "zz-not-hex\r\nhello\r\n0\r\n\r\n")) {
            connection.UntilClosed();
          }
          break;

        case Misbehaviour::OverflowChunkSize:
          // Thirty-two hex digits, more than 64 bits hold, with no data after "hello" and no last
          // chunk.
          if (connection.Send(Head("200 OK") + "Transfer-Encoding: chunked\r\n\r\n" +
                              "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\r\nhello")) {
            connection.UntilClosed();
          }
          break;

        case Misbehaviour::FalseGzip:
        case Misbehaviour::GzipBomb:
          // Both claim gzip: FalseGzip's payload is plain text, GzipBomb's the compressed zeros.
          if (connection.Send(Head("200 OK") + "Content-Type: text/html\r\nContent-Encoding: gzip\r\n" +
                              "Content-Length: " + std::to_string(payload_.size()) + "\r\n\r\n" + payload_)) {
            connection.UntilClosed();
          }
          break;

        case Misbehaviour::TlsGarbage: {
          // The client's hello first, then noise.
          if (connection.WaitLong(POLLIN) != Connection::Poll::Ready) break;
          char hello[16 * 1024];
          if (recv(connection.fd(), hello, sizeof hello, 0) <= 0) break;
          // A fixed seed gives the same noise on every run.
          std::mt19937 noise(20240501);
          std::string block(16 * 1024, '\0');
          for (char& c : block) c = static_cast<char>(noise() & 0xFF);
          // Stops at kTlsGarbageLimit bytes, or sooner if the client goes or the server stops.
          while (connection.Send(block, kTlsGarbageLimit)) {
          }
          break;
        }

        case Misbehaviour::RefusedPort:
          // Never reached: a RefusedPort server does not listen, so nothing connects.
          break;
      }
    }
  }
  std::lock_guard lock(mutex_);
  --open_;
  idle_cv_.notify_all();
}

}  // namespace mozhou::hostile
