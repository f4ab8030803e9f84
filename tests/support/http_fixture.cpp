// GCC 12 under -fsanitize=address reports members of the std::function objects inside
// std::regex's compiler as maybe uninitialised: a false positive of its inliner in
// <regex>, which the routes of this server use.
#if defined(__GNUC__) && !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/support/http_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace mozhou::testing {
namespace {

// The blank line that ends an HTTP head; a connection counts as having sent a whole head only once
// its received bytes contain it.
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

// Only the 26 ASCII capitals change, so UTF-8 and other high bytes pass through as they are, which
// is enough for comparing header names without regard to case.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Strips spaces and tabs at both ends only; a text of blanks alone gives an empty string, e.g. "
// Host \t" gives "Host".
std::string TrimBlanks(std::string text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The request line and header lines of the raw bytes, up to the first empty line.
RecordedRequest ParseHead(std::string_view raw) {
  RecordedRequest request;
  // The head keeps the CRLF of its last header line but not the blank line. For example, "GET /
  // HTTP/1.1\r\nHost: a\r\n\r\nx" finds the end at 23, so the head is the first 25 bytes and
  // yields the request line and "Host: a" with no empty line after them.
  const std::size_t end = raw.find(kHeaderEnd);
  std::string_view head = raw.substr(0, end == std::string_view::npos ? raw.size() : end + 2);
  bool first = true;
  while (!head.empty()) {
    const std::size_t eol = head.find("\r\n");
    const std::string_view line = head.substr(0, eol);
    if (first) {
      request.request_line = std::string(line);
      first = false;
    } else {
      request.header_lines.emplace_back(line);
    }
    // Without a terminating CRLF the rest is still kept as a line: a head cut short records its
    // partial last line.
    if (eol == std::string_view::npos) break;
    head.remove_prefix(eol + 2);
  }
  return request;
}

// Only IPv4 addresses are filled in; when the call fails or the family differs, `ip` and `port`
// keep whatever the caller passed in.
void FillAddress(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                      : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  if (rc != 0 || address.sin_family != AF_INET) return;
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(address.sin_port);
}

// A socket stream that keeps a copy of every byte it reads.
class TeeStream final : public httplib::Stream {
 public:
  // Stands in for httplib's own socket stream, so the head can be recorded from the bytes as the
  // client sent them rather than as httplib parsed them.
  TeeStream(int fd, std::chrono::milliseconds read_timeout, std::chrono::milliseconds write_timeout)
      : fd_(fd), read_timeout_(read_timeout), write_timeout_(write_timeout) {}

  bool is_readable() const override { return Poll(POLLIN, read_timeout_); }
  bool is_writable() const override { return Poll(POLLOUT, write_timeout_); }

  // Returns -1 when poll times out or fails, and retries after signals. Only bytes actually read
  // are appended, so `received_` may also hold the body.
  ssize_t read(char* ptr, size_t size) override {
    if (!is_readable()) return -1;
    ssize_t n;
    do {
      n = ::recv(fd_, ptr, size, 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0) received_.append(ptr, static_cast<std::size_t>(n));
    return n;
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
      // MSG_NOSIGNAL turns a write to a peer that has gone into an error return instead of
      // SIGPIPE.
      n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { FillAddress(fd_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { FillAddress(fd_, false, ip, port); }
  socket_t socket() const override { return fd_; }

  const std::string& received() const { return received_; }
  // Set once this connection's request is recorded, so the fallback in process_and_close_socket
  // does not record it a second time.
  bool recorded = false;

 private:
  // True only when poll reports the event within the timeout; a timeout and an error both give
  // false.
  bool Poll(short events, std::chrono::milliseconds timeout) const {
    pollfd entry{fd_, events, 0};
    int rc;
    do {
      rc = ::poll(&entry, 1, static_cast<int>(timeout.count()));
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
  }

  int fd_;
  std::chrono::milliseconds read_timeout_;
  std::chrono::milliseconds write_timeout_;
  std::string received_;
};

// The connection the current server thread is answering.
thread_local TeeStream* current_stream = nullptr;

}  // namespace

// Returns the first line whose trimmed name matches without regard to case. For example,
// "content-TYPE :  text/html " asked as "Content-Type" gives "text/html". Lines without a colon
// are skipped.
std::string RecordedRequest::Header(const std::string& name, bool* found) const {
  const std::string wanted = LowerAscii(name);
  for (const std::string& line : header_lines) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (LowerAscii(TrimBlanks(line.substr(0, colon))) != wanted) continue;
    if (found != nullptr) *found = true;
    return TrimBlanks(line.substr(colon + 1));
  }
  if (found != nullptr) *found = false;
  return {};
}

// Counts every matching line, so a header sent twice gives 2.
int RecordedRequest::HeaderCount(const std::string& name) const {
  const std::string wanted = LowerAscii(name);
  int count = 0;
  for (const std::string& line : header_lines) {
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && LowerAscii(TrimBlanks(line.substr(0, colon))) == wanted) ++count;
  }
  return count;
}

// Each accepted socket is served through a TeeStream of its own, so its raw bytes are at hand when
// the request is recorded.
class LoopbackServer::RecordingServer final : public httplib::Server {
 public:
  explicit RecordingServer(LoopbackServer& owner) : owner_(owner) {}

  // Every GET and POST goes to the owner's routes, recorded first.
  void RouteToOwner() {
    auto recorded = [this](const httplib::Request& request, httplib::Response& response) {
      // The head comes from the raw bytes and the body from httplib's parsed request.
      if (current_stream != nullptr && !current_stream->recorded) {
        current_stream->recorded = true;
        RecordedRequest raw = ParseHead(current_stream->received());
        raw.body = request.body;
        owner_.Record(std::move(raw));
      }
      owner_.Dispatch(request, response);
    };
    // Catch-all patterns hand each path to Dispatch, whose own table of routes can grow while the
    // server already runs.
    Server::Get(".*", recorded);
    Server::Post(".*", recorded);
  }

 private:
  bool process_and_close_socket(socket_t sock) override {
    // Counts every accepted connection, whether or not a request follows.
    owner_.connections_.fetch_add(1);
    TeeStream stream(sock, std::chrono::seconds(read_timeout_sec_), std::chrono::seconds(write_timeout_sec_));
    // httplib does not pass the stream to handlers, so this thread-local pointer is how the
    // recording lambda finds it; it is cleared before the stream goes out of scope.
    current_stream = &stream;
    bool connection_closed = false;
    // The connection is closed after one request, so each connection records at most one request.
    process_request(stream, /*close_connection=*/true, connection_closed, nullptr);
    current_stream = nullptr;
    // A request no handler took (404, a bad line) is recorded here, after its answer.
    if (!stream.recorded && stream.received().find(kHeaderEnd) != std::string::npos) {
      RecordedRequest recorded = ParseHead(stream.received());
      // Bytes whose first line has no HTTP/1.x version are not taken for a request and are not
      // recorded.
      if (recorded.request_line.find(" HTTP/1.") != std::string::npos) owner_.Record(std::move(recorded));
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
  }

  LoopbackServer& owner_;
};

LoopbackServer::LoopbackServer() : server_(std::make_unique<RecordingServer>(*this)) {
  server_->RouteToOwner();
  // The port is chosen by the system on the loopback address, so parallel suites do not collide.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is a no-op until the loop runs; wait so that the destructor always stops it.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    // `stopping_` is set under `mutex_` before notifying, so a waiter cannot miss the change
    // between testing it and sleeping.
    stopping_ = true;
  }
  stop_cv_.notify_all();
  // Held handlers are woken first, so their worker threads can end while stop() ends the listen
  // loop that join waits for.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
int LoopbackServer::port() const { return port_; }

void LoopbackServer::Get(const std::string& pattern, Handler handler) {
  AddRoute("GET", pattern, std::move(handler));
}

void LoopbackServer::Post(const std::string& pattern, Handler handler) {
  AddRoute("POST", pattern, std::move(handler));
}

void LoopbackServer::AddRoute(const std::string& method, const std::string& pattern, Handler handler) {
  std::lock_guard lock(routes_mutex_);
  // The pattern is compiled once, here. Routes are kept in the order they were added, and the
  // first match wins in Dispatch.
  routes_.push_back({method, std::regex(pattern), std::move(handler)});
}

void LoopbackServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
  httplib::Request matched = request;  // its own path, so that `matches` refers to it
  Handler handler;
  {
    std::lock_guard lock(routes_mutex_);
    for (const Route& route : routes_) {
      // regex_match must cover the whole path and the method must be equal exactly; the first such
      // route, in the order added, is taken.
      if (route.method == request.method && std::regex_match(matched.path, matched.matches, route.pattern)) {
        // The handler is copied and then run after the lock is released, so a slow or held handler
        // does not block AddRoute or other requests.
        handler = route.handler;
        break;
      }
    }
  }
  if (!handler) {
    // A 404 with no body when no route matches.
    response.status = 404;
    return;
  }
  handler(matched, response);
}

void LoopbackServer::ServeBytes(const std::string& path, std::string body, std::string content_type) {
  Get(path, [body = std::move(body), content_type = std::move(content_type)](
                const httplib::Request&, httplib::Response& response) {
    response.set_content(body, content_type.c_str());
  });
}

void LoopbackServer::ServeSlow(const std::string& path, std::string body, std::chrono::milliseconds delay) {
  Get(path, [this, body = std::move(body), delay](const httplib::Request&, httplib::Response& response) {
    // The wait ends early when the server stops, and the body is set either way.
    SleepUnlessStopping(delay);
    response.set_content(body, "text/html");
  });
}

void LoopbackServer::ServeNever(const std::string& path) {
  Get(path, [this](const httplib::Request&, httplib::Response& response) {
    // Rises while a request is waiting here, so a test can see that the request has arrived.
    held_.fetch_add(1);
    {
      std::unique_lock lock(mutex_);
      // Waits until the destructor sets `stopping_`; only then is the 503 written.
      stop_cv_.wait(lock, [this] { return stopping_.load(); });
    }
    held_.fetch_sub(1);
    response.status = 503;
  });
}

void LoopbackServer::ServeRedirect(const std::string& path, std::string location, int status) {
  Get(path, [location = std::move(location), status](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_header("Location", location);
    response.set_content("moved", "text/html");
  });
}

// True when the whole delay passed, false when stopping ended the wait, since wait_for returns the
// predicate's value.
bool LoopbackServer::SleepUnlessStopping(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  return !stop_cv_.wait_for(lock, delay, [this] { return stopping_.load(); });
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  // The caller gets a copy taken under the lock, so server threads may go on recording meanwhile.
  return requests_;
}

void LoopbackServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

// Counts connections, not requests; a connection that sends nothing is still counted.
int LoopbackServer::Connections() const { return connections_.load(); }
int LoopbackServer::Held() const { return held_.load(); }

void LoopbackServer::Record(RecordedRequest request) {
  std::lock_guard lock(mutex_);
  // Requests are kept in the order they were recorded, from any server thread.
  requests_.push_back(std::move(request));
}

}  // namespace mozhou::testing
