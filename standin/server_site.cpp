// Site: one stand-in server on loopback, serving on a thread of its own.

#include <atomic>
#include <charconv>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

#include <sys/socket.h>

#include "platform/codepage.h"
#include "standin/server_routes.h"
#include "standin/standin.h"

namespace mozhou::standin {
namespace {

// The same address is used to bind and to build the `base` given to the routes and returned by
// Base(), so absolute links in pages always reach this server.
constexpr const char* kLoopback = "127.0.0.1";
// Idle keep-alive connections hold a server thread this long after stop().
constexpr time_t kKeepAliveSeconds = 1;
// Polling interval of the wait loop at the end of Start.
constexpr auto kStartPoll = std::chrono::milliseconds(1);

using RouteTable = void (*)(httplib::Server&, const SiteOptions&, const std::string&);

// Returns nullptr only for a value outside the enum, and Start then returns nullptr.
RouteTable RoutesOf(SiteKind kind) {
  switch (kind) {
    case SiteKind::Notice: return routes::Notice;
    case SiteKind::Maker: return routes::Maker;
    case SiteKind::Qinglan: return routes::Qinglan;
    case SiteKind::Yuemo: return routes::Yuemo;
    case SiteKind::Yunjian: return routes::Yunjian;
    case SiteKind::YuemoCover: return routes::YuemoCover;
  }
  return nullptr;
}

}  // namespace

namespace routes {

// from_chars must consume the whole text, and the value printed back must equal it. "012" parses
// to 12 but prints as "12", so it gives 0. "+12" and out-of-range text fail to parse. A valid "0"
// is indistinguishable from failure.
int PlainNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || std::to_string(value) != text) return 0;
  return value;
}

// A 404 page is always sent as HTML, whatever `content_type` the caller asked for.
void Answer(httplib::Response& response, std::string body, const char* content_type) {
  if (body.empty()) {
    response.status = 404;
    response.set_content(Error_Page(404), kHtmlType);
    return;
  }
  response.status = 200;
  response.set_content(std::move(body), content_type);
}

}  // namespace routes

// Shared by Site, the listening thread and httplib's worker threads. `requested_paths` is written
// by the logger on worker threads and read by RequestedPaths on the caller's thread, hence the
// mutex.
struct Site::Impl {
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> finished{false};
  int port = 0;
  mutable std::mutex requests_mutex;
  std::vector<std::string> requested_paths;
};

Site::Site(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The join cannot hang on a server that never listened, because Start waits until it runs or its
// listen has returned.
Site::~Site() {
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::unique_ptr<Site> Site::Start(const SiteOptions& options) {
  const RouteTable routes_of_site = RoutesOf(options.kind);
  if (routes_of_site == nullptr) return nullptr;

  auto impl = std::make_unique<Impl>();
  httplib::Server& server = impl->server;
  // httplib's default adds SO_REUSEPORT, which lets a second server share a taken port
  // and take half its requests; a port in use must make Start fail instead.
  server.set_socket_options([](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // bind_to_any_port returns the chosen port or -1. A fixed port is kept only if binding succeeds,
  // so `port <= 0` below covers both failures.
  if (options.port == 0) {
    impl->port = server.bind_to_any_port(kLoopback);
  } else {
    impl->port = server.bind_to_port(kLoopback, options.port) ? options.port : -1;
  }
  if (impl->port <= 0) return nullptr;

  server.set_keep_alive_timeout(kKeepAliveSeconds);
  // The raw Impl pointer stays valid for every call, because the server lives inside Impl and is
  // stopped and joined before Impl is destroyed.
  server.set_logger([running = impl.get()](const httplib::Request& request, const httplib::Response&) {
    const std::lock_guard lock(running->requests_mutex);
    running->requested_paths.push_back(request.path);
  });
  // Errors httplib raises itself, such as an address no route matches, arrive with an empty body
  // and get the same Error_Page as Answer's 404s.
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty()) response.set_content(Error_Page(response.status), routes::kHtmlType);
  });
  // Routes get the real bound port, so pages served from an ephemeral port link back correctly.
  routes_of_site(server, options, "http://" + std::string{kLoopback} + ":" + std::to_string(impl->port));
  if (!options.layout_changes.empty()) {
    server.set_post_routing_handler([changes = options.layout_changes](const httplib::Request&,
                                                                      httplib::Response& response) {
      // Only bodies whose Content-Type is exactly kHtmlType are rewritten; archives, GIFs and PNGs
      // pass unchanged.
      if (response.get_header_value("Content-Type") != routes::kHtmlType) return;
      std::string page = codepage::Gbk_ToUtf8(response.body);
      for (const auto& [from, to] : changes) {
        // Pairs apply in order, each to the result of the previous one. The search resumes after
        // the inserted text, so replacing "a" with "aa" in "a" yields "aa" and stops instead of
        // looping.
        for (std::size_t at = 0; (at = page.find(from, at)) != std::string::npos; at += to.size()) {
          page.replace(at, from.size(), to);
        }
      }
      response.body = codepage::Utf8_ToGbk(page);
      response.headers.erase("Content-Length");  // counted before this handler ran
      response.set_header("Content-Length", std::to_string(response.body.size()));
    });
  }

  Impl* running = impl.get();
  try {
    // `finished` is set once listen_after_bind returns, even when it fails at once, so the wait
    // loop below always ends.
    impl->thread = std::thread([running] {
      running->server.listen_after_bind();
      running->finished = true;
    });
  } catch (const std::system_error&) {
    // If the thread cannot be created, the bound server is destroyed with `impl`.
    return nullptr;
  }
  // stop() only reaches a server that has begun to listen: wait for that, so the
  // destructor can always end the thread.
  while (!server.is_running() && !impl->finished) std::this_thread::sleep_for(kStartPoll);
  return std::make_unique<Site>(std::move(impl));
}

std::string Site::Base() const { return "http://" + std::string{kLoopback} + ":" + std::to_string(impl_->port); }

int Site::port() const { return impl_->port; }

std::vector<std::string> Site::RequestedPaths() const {
  const std::lock_guard lock(impl_->requests_mutex);
  return impl_->requested_paths;
}

}  // namespace mozhou::standin
