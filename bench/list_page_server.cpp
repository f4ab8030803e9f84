// Serves one large 青岚 list page on loopback for bench/process_times.py, and tells the
// script where it is and which patterns read it: one JSON line on standard output,
//   {"address": ..., "list_pattern": ..., "pager_pattern": ..., "bytes": N}
// then serves until standard input closes.
//
//   mozhou_bench_page_server [KIB]     (default 2560: a 2.5 MB page)
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "plugins/qinglan/site.h"
#include "standin/standin.h"
#include "tools/check/report.h"

int main(int argc, char** argv) {
  const std::size_t kib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2560;
  httplib::Server server;
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return 1;
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  const std::string page = mozhou::standin::Qinglan_LargeListPage(kib * 1024, base);
  server.Get("/soft/sort01/list1_1.html", [&page](const httplib::Request&, httplib::Response& res) {
    res.set_content(page, "text/html");
  });
  // The socket listens from bind_to_any_port on: a request made before the accept loop
  // runs waits in the backlog.
  std::thread serving([&server] { server.listen_after_bind(); });

  namespace site = mozhou::qinglan::site;
  using mozhou::check::Json_Quoted;
  std::printf("{\"address\": %s, \"list_pattern\": %s, \"pager_pattern\": %s, \"bytes\": %zu}\n",
              Json_Quoted(base + "/soft/sort01/list1_1.html").c_str(), Json_Quoted(site::kListPattern).c_str(),
              Json_Quoted(site::kPagerPattern).c_str(), page.size());
  std::fflush(stdout);

  for (std::string line; std::getline(std::cin, line);) {
  }
  server.stop();
  serving.join();
  return 0;
}
