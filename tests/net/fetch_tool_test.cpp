// mozhou-fetch, run as a program against a loopback server.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/codepage.h"
#include "tests/net/net_fixture.h"
#include "tests/support/tool_run.h"

namespace mozhou::nettest {
namespace {

// The tool binary is looked up in the build's bin directory; fixture setup skips every test here
// when it is absent.
const std::string kTool = std::string(MOZHOU_BUILD_BIN) + "/mozhou-fetch";

using mozhou::testing::ToolRun;

ToolRun RunTool(std::vector<std::string> args) { return mozhou::testing::RunTool(kTool, std::move(args)); }

class FetchToolTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // The base fixture's setup runs first, so a skipped test still gets the same setup as one that
    // runs.
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "mozhou-fetch is not built";
  }
};

TEST_F(FetchToolTest, WritesTheBodyAsFetched) {
  LoopbackServer server;
  // The length is given as 4 so the zero byte is part of the body; the tool must write GBK bytes
  // and the zero unchanged.
  const std::string body("\xD6\xD0\0x", 4);
  server.ServeBytes("/p", body);
  const ToolRun run = RunTool({server.Base() + "/p"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, body);
}

TEST_F(FetchToolTest, PrintsMatchesOfEachPattern) {
  LoopbackServer server;
  server.ServeBytes("/list", codepage::Utf8_ToGbk(
      "<a href=\"/b1\">书一</a>\n<a href=\"/b2\">书\t二\\</a><a href=\"/b3\">x\r\ny</a>"
      // escapes in and after the first sixteen bytes of a long group, and at its end
      "<a href=\"/b4\">0123456789abcde\tfghijklmnopqrstu\\\r\nvwxyz0123456789ABCDEFG\n</a>"));
  // Each pattern prints its match count, then one line per match with the groups joined by a tab
  // and with tab, CR, LF and backslash escaped. Here "nothing here" gives 0, and "书." matches both
  // 书一 and 书 followed by a tab. The --pattern=value form works like two separate arguments.
  const ToolRun run = RunTool({"--pattern", "<a href=\"([^\"]+)\">([^<]+)</a>", "--pattern=nothing here",
                           "--pattern", "书.", server.Base() + "/list"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "4\n/b1\t书一\n/b2\t书\\t二\\\\\n/b3\tx\\r\\ny\n"
            "/b4\t0123456789abcde\\tfghijklmnopqrstu\\\\\\r\\nvwxyz0123456789ABCDEFG\\n\n"
            "0\n"
            "2\n书一\n书\\t\n");
}

TEST_F(FetchToolTest, OptionsReachTheRequest) {
  LoopbackServer server;
  server.Post("/form", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "k=v; path=/");
    res.set_content("posted", "text/plain");
  });
  // --show-headers and --show-cookies write to stderr, so stdout carries only the body.
  const ToolRun run = RunTool({"--post", "a=1", "--header", "X-One: 1", "--header", "X-Two: 2", "--cookie",
                           "c=3", "--show-headers", "--show-cookies", server.Base() + "/form"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "posted");
  EXPECT_NE(run.err.find("HTTP/1.1 200 OK\r\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("k=v;\n"), std::string::npos) << run.err;

  ASSERT_EQ(server.Requests().size(), 1u);
  const RecordedRequest request = server.Requests()[0];
  EXPECT_EQ(request.request_line, "POST /form HTTP/1.1");
  // The caller's --header lines are expected third and fourth, in the order given.
  EXPECT_EQ(request.header_lines[2], "X-One: 1");
  EXPECT_EQ(request.header_lines[3], "X-Two: 2");
  EXPECT_EQ(request.Header("Cookie"), "c=3");
  EXPECT_EQ(request.body, "a=1");
}

TEST_F(FetchToolTest, ExitStatusTellsWhatCameBack) {
  LoopbackServer server;
  server.ServeBytes("/empty", "");
  server.ServeNever("/never");
  server.ServeRedirect("/moved", "/empty");
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Status 1 means an empty body, a time-out or a redirect followed to an empty page. Status 2 is
  // a usage error: no address, an unknown option, a non-numeric time-out, a pattern without a
  // value, a pattern that does not compile, or two addresses.
  const Case cases[] = {
      {{server.Base() + "/empty"}, 1},
      {{"--timeout", "1", server.Base() + "/never"}, 1},
      {{"--no-redirect", server.Base() + "/moved"}, 0},
      {{server.Base() + "/moved"}, 1},
      {{}, 2},
      {{"--bogus", server.Base() + "/empty"}, 2},
      {{"--timeout", "soon", server.Base() + "/empty"}, 2},
      {{"--pattern"}, 2},
      {{"--pattern", "(unclosed", server.Base() + "/empty"}, 2},
      {{"a", "b"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status);
    if (c.status == 2) {
      // Every usage error must also print the usage line to stderr.
      EXPECT_NE(run.err.find("usage: mozhou-fetch"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace mozhou::nettest
