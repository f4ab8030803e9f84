// The X side of bench/startup_times.py: starts a program and tells when its first
// top-level window is mapped, and its resident memory then and once it has settled.
//
//   mozhou_bench_map_watch SETTLE_MS PROGRAM [ARGUMENTS...]
//
// Watches the root window of $DISPLAY for windows being mapped, then starts PROGRAM (its
// output thrown away). Prints one JSON line
//   {"map_ms": from the start to the map, "rss_at_map_kib": ..., "rss_settled_kib": SETTLE_MS later,
//    "private_settled_kib": the part of it that is the program's own (RssAnon: not pages
//    of files such as libraries and fonts, which other programs share)}
// and ends the program. Exit status 1 when no window was mapped within 20 s.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kMapLimit = std::chrono::seconds(20);

// A figure in KiB of /proc/PID/status: "VmRSS:", "RssAnon:".
long StatusKib(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  }
  return -1;
}

pid_t Start(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[0], argv);
    _exit(127);
  }
  return pid;
}

// Waits for a top-level window that is not override-redirect (a menu or tooltip) to be
// mapped; false at the limit.
bool WaitForMap(xcb_connection_t* connection, Clock::time_point limit) {
  pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
  while (Clock::now() < limit) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
      if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
      if (!reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect) return true;
    }
    if (xcb_connection_has_error(connection)) return false;
    poll(&watched, 1, 10);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: mozhou_bench_map_watch SETTLE_MS PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
  }
  const auto settle = std::chrono::milliseconds(std::atol(argv[1]));
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fputs("mozhou_bench_map_watch: no X display\n", stderr);
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  // A round trip: the server watches before the program starts.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

  const Clock::time_point started = Clock::now();
  const pid_t pid = Start(argv + 2);
  const bool mapped = WaitForMap(connection, started + kMapLimit);
  const double map_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  const long at_map = StatusKib(pid, "VmRSS:");
  std::this_thread::sleep_for(settle);
  const long settled = StatusKib(pid, "VmRSS:");
  const long private_settled = StatusKib(pid, "RssAnon:");
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  xcb_disconnect(connection);
  if (!mapped) return 1;
  std::printf("{\"map_ms\": %.2f, \"rss_at_map_kib\": %ld, \"rss_settled_kib\": %ld, \"private_settled_kib\": %ld}\n",
              map_ms, at_map, settled, private_settled);
  return 0;
}
