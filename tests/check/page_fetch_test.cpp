// Reading a batch of pages: the per-host limit, the time-out that holds back the rest of
// a server that never answers, and what each way of failing is called.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "tests/hostile/hostile_server.h"
#include "tests/support/http_fixture.h"
#include "tools/check/page_fetch.h"
#include "toolkit/http_exchange.h"

namespace mozhou::check {
namespace {

using hostile::HostileServer;
using hostile::Misbehaviour;
using testing::LoopbackServer;

std::vector<std::string> Pages(const std::string& base, int count) {
  std::vector<std::string> addresses;
  for (int i = 1; i <= count; ++i) addresses.push_back(base + "/page" + std::to_string(i) + ".html");
  return addresses;
}

// Six pages of a server that never answers and two of a healthy one, two at a time per
// server: the first two of the silent server time out, the other four are never sent,
// and the healthy server's pages come back all the same.
TEST(PageFetchTest, ServerThatNeverAnswersCostsOneTimeOut) {
  LoopbackServer silent;
  silent.ServeNever(".*");
  LoopbackServer healthy;
  healthy.ServeBytes(".*", "<html>ok</html>");
  std::vector<std::string> addresses = Pages(silent.Base(), 6);
  for (const std::string& address : Pages(healthy.Base(), 2)) addresses.push_back(address);

  int finished = 0;
  const std::vector<Fetched> fetched =
      Pages_Fetch(addresses, {std::chrono::milliseconds(1000), 2}, [&finished] { ++finished; });

  ASSERT_EQ(fetched.size(), addresses.size());
  EXPECT_EQ(finished, 8);
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fetched[i].address, addresses[i]);
    EXPECT_EQ(fetched[i].failure, FetchFailure::TimedOut);
    EXPECT_EQ(fetched[i].sent, i < 2);
  }
  EXPECT_EQ(silent.Connections(), 2);
  for (std::size_t i = 6; i < 8; ++i) {
    EXPECT_EQ(fetched[i].failure, FetchFailure::None);
    EXPECT_EQ(fetched[i].status, 200);
    EXPECT_EQ(fetched[i].body, "<html>ok</html>");
  }
}

// As requests end, the waiting ones take their place, never more than the limit at once.
TEST(PageFetchTest, NeverMoreThanTheLimitInFlight) {
  LoopbackServer server;
  std::atomic<int> in_flight{0};
  std::atomic<int> most{0};
  server.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
    const int now = ++in_flight;
    int seen = most.load();
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
    server.SleepUnlessStopping(std::chrono::milliseconds(30));
    --in_flight;
    response.set_content("<html>ok</html>", "text/html");
  });

  const std::vector<Fetched> fetched = Pages_Fetch(Pages(server.Base(), 9), {std::chrono::milliseconds(10'000), 3});
  EXPECT_TRUE(std::all_of(fetched.begin(), fetched.end(), [](const Fetched& f) { return f.status == 200; }));
  EXPECT_LE(most.load(), 3);
  EXPECT_EQ(server.Requests().size(), 9u);
}

TEST(PageFetchTest, EachWayOfFailingHasItsName) {
  struct Case {
    Misbehaviour misbehaviour;
    FetchFailure failure;
    const char* text;
  };
  const Case cases[] = {
      {Misbehaviour::RefusedPort, FetchFailure::Refused, "refused"},
      {Misbehaviour::NeverAnswers, FetchFailure::TimedOut, "timed out"},
      {Misbehaviour::ShortBody, FetchFailure::CutShort, "body cut short"},
      {Misbehaviour::ResetMidBody, FetchFailure::Reset, "connection reset"},
      {Misbehaviour::RedirectLoop, FetchFailure::RedirectLoop, "more than 20 redirects"},
  };
  std::vector<std::unique_ptr<HostileServer>> servers;
  std::vector<std::string> addresses;
  for (const Case& c : cases) {
    servers.push_back(std::make_unique<HostileServer>(c.misbehaviour));
    addresses.push_back(servers.back()->Base() + "/a.html");
  }
  const std::vector<Fetched> fetched = Pages_Fetch(addresses, {std::chrono::milliseconds(1000), 4});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(hostile::Misbehaviour_Name(cases[i].misbehaviour));
    EXPECT_EQ(fetched[i].failure, cases[i].failure);
    EXPECT_EQ(fetched[i].failure_text, cases[i].text);
    EXPECT_TRUE(fetched[i].body.empty());
  }
}

// A site answers the check as it answers the program: same agent, same header lines.
TEST(PageFetchTest, AsksAsTheProgramAsks) {
  LoopbackServer server;
  server.ServeBytes("/a.html", "<html>ok</html>");
  Pages_Fetch({server.Base() + "/a.html"}, {});
  ASSERT_EQ(server.Requests().size(), 1u);
  const testing::RecordedRequest request = server.Requests()[0];
  EXPECT_EQ(request.Header("User-Agent"), Http_AgentOf(""));
  EXPECT_EQ(request.Header("Referer"), server.Base() + "/a.html");
  EXPECT_EQ(request.Header("Accept-Language"), "zh-cn");
  EXPECT_EQ(request.HeaderCount("Accept"), 1);
}

}  // namespace
}  // namespace mozhou::check
