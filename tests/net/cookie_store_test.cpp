// The process-wide cookie store: per-host order and replacing, the bounds on count and
// size, expiry, a flood of cookies through a real exchange, and use from many threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "platform/cookie_store.h"
#include "tests/net/net_fixture.h"

namespace mozhou::nettest {
namespace {

using CookieStoreTest = NetTest;

// The Cookie value of cookies named prefix + number for the numbers given, each with the
// value "v" + number, in that order.
std::string CookieLine(const std::string& prefix, const std::vector<int>& numbers) {
  std::string line;
  for (const int n : numbers) {
    if (!line.empty()) line += "; ";
    line += prefix + std::to_string(n) + "=v" + std::to_string(n);
  }
  return line;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

void SetNumbered(const std::string& host, const std::string& prefix, int n) {
  net::CookieStore_Set(host, prefix + std::to_string(n), "v" + std::to_string(n) + "; path=/");
}

// Cookies in a Cookie value ("a=1; b=2" holds 2).
std::size_t CookieCount(const std::string& value) {
  if (value.empty()) return 0;
  std::size_t count = 1;
  for (std::size_t at = value.find("; "); at != std::string::npos; at = value.find("; ", at + 2)) {
    ++count;
  }
  return count;
}

TEST_F(CookieStoreTest, KeepsCookiesPerHostInFirstStoredOrder) {
  net::CookieStore_Set("a.example", "x", "1; path=/");
  net::CookieStore_Set("a.example", "y", "2");
  net::CookieStore_Set("b.example", "z", "3");
  net::CookieStore_Set("A.Example", "x", "9; path=/");  // same host, replaced in place

  EXPECT_EQ(net::CookieStore_HeaderValue("a.example"), "x=9; y=2");
  EXPECT_EQ(net::CookieStore_HeaderValue("b.example"), "z=3");
  EXPECT_EQ(net::CookieStore_HeaderValue("c.example"), "");

  net::CookieStore_Clear();
  EXPECT_EQ(net::CookieStore_HeaderValue("a.example"), "");
}

TEST_F(CookieStoreTest, FullHostEvictsItsLeastRecentlySetCookie) {
  for (int n = 0; n < 50; ++n) SetNumbered("a.example", "c", n);
  SetNumbered("b.example", "c", 0);
  ASSERT_EQ(net::CookieStore_HeaderValue("a.example"), CookieLine("c", Range(0, 49)));

  // Setting c0 again makes it the most recent: the new cookies push out c1 and c2, and
  // c0 keeps its place in the line.
  net::CookieStore_Set("a.example", "c0", "again");
  SetNumbered("a.example", "c", 50);
  SetNumbered("a.example", "c", 51);
  std::vector<int> kept = Range(3, 51);
  EXPECT_EQ(net::CookieStore_HeaderValue("a.example"), "c0=again; " + CookieLine("c", kept));
  EXPECT_EQ(net::CookieStore_HeaderValue("b.example"), "c0=v0");  // other hosts untouched
}

TEST_F(CookieStoreTest, FullStoreEvictsTheLeastRecentlySetCookieOfAnyHost) {
  // 60 hosts of 50 cookies: the store is full.
  auto host = [](int h) { return "h" + std::to_string(h) + ".example"; };
  for (int h = 0; h < 60; ++h) {
    for (int n = 0; n < 50; ++n) SetNumbered(host(h), "c", n);
  }
  SetNumbered(host(0), "c", 0);  // set again: now the most recent of all

  SetNumbered("new.example", "n", 1);  // out goes h0's c1
  SetNumbered("new.example", "n", 2);  // and h0's c2
  std::vector<int> kept = Range(3, 49);
  kept.insert(kept.begin(), 0);
  EXPECT_EQ(net::CookieStore_HeaderValue(host(0)), CookieLine("c", kept));
  EXPECT_EQ(net::CookieStore_HeaderValue("new.example"), CookieLine("n", {1, 2}));
  EXPECT_EQ(net::CookieStore_HeaderValue(host(1)), CookieLine("c", Range(0, 49)));

  // Filling new.example up to 50 evicts store-wide: h0's c3..c49, then h1's c0 (h0's c0
  // was set after every cookie of h1).
  for (int n = 3; n <= 50; ++n) SetNumbered("new.example", "n", n);
  EXPECT_EQ(net::CookieStore_HeaderValue(host(0)), "c0=v0");
  EXPECT_EQ(net::CookieStore_HeaderValue(host(1)), CookieLine("c", Range(1, 49)));
  EXPECT_EQ(net::CookieStore_HeaderValue("new.example"), CookieLine("n", Range(1, 50)));

  // With the host full as well as the store, the host's own least recently set goes.
  SetNumbered("new.example", "n", 51);
  EXPECT_EQ(net::CookieStore_HeaderValue("new.example"), CookieLine("n", Range(2, 51)));
  EXPECT_EQ(net::CookieStore_HeaderValue(host(1)), CookieLine("c", Range(1, 49)));
}

TEST_F(CookieStoreTest, CookiesOverTheSizeCapAreNotStored) {
  // The size is name + "=" + data, attributes included.
  const std::string name = "big";
  const std::size_t data_room = net::kCookieMaxBytes - name.size() - 1;
  struct Case {
    const char* what;
    std::string data;
    bool stored;
  };
  const Case cases[] = {
      {"exactly at the cap", std::string(data_room, 'v'), true},
      {"one byte over", std::string(data_room + 1, 'v'), false},
      {"small value, attributes over", "1; path=/" + std::string(data_room, 'p'), false},
      {"a megabyte", std::string(1 << 20, 'v'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net::CookieStore_Clear();
    net::CookieStore_Set("a.example", name, "old");
    net::CookieStore_Set("a.example", name, c.data);
    // A cookie too large leaves the one stored before it alone.
    const std::string value = c.stored ? c.data.substr(0, c.data.find(';')) : "old";
    EXPECT_EQ(net::CookieStore_HeaderValue("a.example"), name + "=" + value);
  }
}

TEST_F(CookieStoreTest, ExpiredCookiesAreRemovedOthersKept) {
  struct Case {
    const char* data;
    bool kept;
  };
  const Case cases[] = {
      {"1; Max-Age=0", false},
      {"1; max-age=-5; path=/", false},
      {"1; Max-Age = 0 ", false},
      {"1; Expires=Wed, 21 Oct 2015 07:28:00 GMT", false},
      {"1; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/", false},
      {"1; Expires=Wednesday, 21-Oct-15 07:28:00 GMT", false},  // RFC 850 form
      {"1; Expires=Wed Oct 21 07:28:00 2015", false},           // asctime form
      {"1; Expires=Fri, 01 Jan 2100 00:00:00 GMT", true},
      {"1; Max-Age=3600", true},
      {"1; Max-Age=99999999999999999999", true},  // far future
      {"1; Max-Age=3600; Expires=Wed, 21 Oct 2015 07:28:00 GMT", true},   // Max-Age wins
      {"1; Expires=Fri, 01 Jan 2100 00:00:00 GMT; Max-Age=0", false},    // Max-Age wins
      {"1; Max-Age=0; Max-Age=60", true},       // the last one counts
      {"1; Max-Age=soon", true},                // not a number: no expiry
      {"1; Max-Age=+5; Max-Age=0x0", true},
      {"1; Expires=someday", true},             // not a date: no expiry
      {"1; Max-Age=; Expires=", true},
      {"1; Max-Age", true},
      {"1; path=/Max-Age=0", true},             // not the attribute
      {"Max-Age=0", true},                      // the value, not an attribute
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    net::CookieStore_Clear();
    net::CookieStore_Set("a.example", "before", "b");
    net::CookieStore_Set("a.example", "k", "old; path=/");
    net::CookieStore_Set("a.example", "after", "a");
    net::CookieStore_Set("a.example", "k", c.data);
    const std::string data = c.data;
    const std::string expected =
        c.kept ? "before=b; k=" + data.substr(0, data.find(';')) + "; after=a" : "before=b; after=a";
    EXPECT_EQ(net::CookieStore_HeaderValue("a.example"), expected);
    // An expired cookie for a name not stored is not stored either.
    net::CookieStore_Set("a.example", "fresh", c.data);
    EXPECT_EQ(net::CookieStore_HeaderValue("a.example").find("fresh="), c.kept ? expected.size() + 2 : std::string::npos);
  }
}

TEST_F(CookieStoreTest, RemovedCookieFreesItsPlace) {
  // Forty-nine cookies and one that is removed: a fiftieth one evicts nothing.
  for (int n = 0; n < 49; ++n) SetNumbered("a.example", "c", n);
  net::CookieStore_Set("a.example", "gone", "1");
  net::CookieStore_Set("a.example", "gone", "1; Max-Age=0");
  SetNumbered("a.example", "c", 49);
  EXPECT_EQ(net::CookieStore_HeaderValue("a.example"), CookieLine("c", Range(0, 49)));
}

TEST_F(CookieStoreTest, CookieIsDroppedOnceItsMaxAgeHasPassed) {
  net::CookieStore_Set("a.example", "short", "1; Max-Age=1");
  net::CookieStore_Set("a.example", "long", "2; Max-Age=86400");
  const auto set_at = std::chrono::system_clock::now();
  // The condition waited for is the clock itself passing the cookie's expiry.
  std::this_thread::sleep_until(set_at + std::chrono::milliseconds(1'050));
  EXPECT_EQ(net::CookieStore_HeaderValue("a.example"), "long=2");
}

TEST_F(CookieStoreTest, ThousandsOfSetCookieLinesLeaveAtMostFiftyForTheHost) {
  constexpr int kLines = 3000;
  LoopbackServer server;
  server.Get("/flood", [](const httplib::Request&, httplib::Response& res) {
    for (int n = 0; n < kLines; ++n) {
      res.set_header("Set-Cookie", "c" + std::to_string(n) + "=v" + std::to_string(n) + "; path=/");
    }
    res.set_header("Set-Cookie", "huge=" + std::string(net::kCookieMaxBytes, 'h'));
    res.set_content("flood", "text/html");
  });
  server.ServeBytes("/next", "next");

  EXPECT_EQ(FetchAll(server.Base() + "/flood").body, "flood");
  const std::string last_fifty = CookieLine("c", Range(kLines - 50, kLines - 1));
  EXPECT_EQ(net::CookieStore_HeaderValue("127.0.0.1"), last_fifty);

  server.ClearRequests();
  EXPECT_EQ(FetchAll(server.Base() + "/next").body, "next");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].HeaderCount("Cookie"), 1);
  EXPECT_EQ(requests[0].Header("Cookie"), last_fifty);
}

TEST_F(CookieStoreTest, SafeAcrossThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        net::CookieStore_Set("h", "c" + std::to_string(i % 10), std::to_string(t));
        (void)net::CookieStore_HeaderValue("h");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const std::string value = net::CookieStore_HeaderValue("h");
  EXPECT_TRUE(value.starts_with("c0=")) << value;
  EXPECT_EQ(std::count(value.begin(), value.end(), ';'), 9);
}

TEST_F(CookieStoreTest, BoundsHoldWithManyThreadsSettingEvictingAndReading) {
  // 80 hosts of 60 names: both the per-host and the store-wide bounds evict, some sets
  // remove, and readers build Cookie values meanwhile.
  constexpr int kHosts = 80;
  constexpr int kNames = 60;
  auto host = [](int h) { return "h" + std::to_string(h) + ".example"; };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &host] {
      for (int i = 0; i < kHosts * kNames; ++i) {
        const int h = (i + t * 17) % kHosts;
        const std::string name = "c" + std::to_string((i / kHosts + t) % kNames);
        const bool remove = (i + t) % 13 == 0;
        net::CookieStore_Set(host(h), name, remove ? "x; Max-Age=0" : std::to_string(t) + "; path=/");
        if (i % 5 == 0) (void)net::CookieStore_HeaderValue(host((h + 1) % kHosts));
      }
    });
  }
  for (auto& thread : threads) thread.join();

  std::size_t total = 0;
  for (int h = 0; h < kHosts; ++h) {
    const std::size_t count = CookieCount(net::CookieStore_HeaderValue(host(h)));
    EXPECT_LE(count, net::kCookiesPerHost) << host(h);
    total += count;
  }
  EXPECT_LE(total, net::kCookiesInAll);
  EXPECT_GT(total, 0u);
}

}  // namespace
}  // namespace mozhou::nettest
