// mozhou-check, run as a program against the stand-in sites: as they are, with their
// layout changed the way a redesign would change it, and put behind servers that stall,
// refuse, wall the client off, fail or cut bodies short.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "standin/standin.h"
#include "tests/hostile/hostile_server.h"
#include "tests/support/http_fixture.h"
#include "tests/support/tool_run.h"
#include "tests/support/yuemo_standins.h"

namespace mozhou::testing {
namespace {

// The tool is run from the build's bin directory. SetUp skips every test when the file is not
// there, so a tree built without the tool reports skips instead of failures.
const std::string kTool = std::string(MOZHOU_BUILD_BIN) + "/mozhou-check";
// These variables carry the base addresses that each test points the tool at through PointAt.
// TearDown clears all three, so a later test never inherits the address of a server that has
// already stopped.
const char* const kBaseVariables[] = {"MOZHOU_QINGLAN_BASE", "MOZHOU_YUEMO_BASE", "MOZHOU_YUEMO_COVER_BASE"};

using LayoutChanges = std::vector<std::pair<std::string, std::string>>;
using Outcomes = std::map<std::string, std::string>;  // check name → outcome

// The text report: the summary lines at its head, each site's check lines
// ("  changed  list 玄幻奇幻: 0 rows  ..."), and the lines under changed checks.
struct TextReport {
  // Every line before the first empty line of the output, in the order printed.
  std::vector<std::string> summaries;
  // Maps each site name to its check names and their outcome words. A site header with no check
  // lines under it still gets an empty entry.
  std::map<std::string, Outcomes> sites;
  // Every indented line whose first word is not an outcome word, joined with newlines, so tests
  // can search for a departure quote without knowing which check it belongs to.
  std::string departures;
};

// The outcome column is 9 wide after a 2-space indent, so a check name always starts at column 11.
// For example, "  changed  list 玄幻奇幻: 0 rows" gives outcome "changed" and name "list 玄幻奇幻". A site
// header is any line not starting with a space. Its first word names the site and the base address
// after it is dropped.
TextReport ReadText(const std::string& out) {
  static const std::set<std::string> kWords{"ok", "changed", "down", "blocked", "error", "skipped"};
  TextReport report;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line) && !line.empty()) report.summaries.push_back(line);
  std::string site;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (!line.starts_with(" ")) {
      site = line.substr(0, line.find(' '));
      report.sites[site];
      continue;
    }
    // This takes the word from column 2 up to the next space. A line like "  first failing
    // address: …" yields "first", which is not an outcome word, so the line falls through to the
    // departures.
    const std::string word = line.substr(2, line.find(' ', 2) - 2);
    // The length test keeps the substring from starting past the end of a short line. If a line
    // has no ": ", the name runs to the end of the line.
    if (kWords.contains(word) && line.size() > 11) {
      report.sites[site][line.substr(11, line.find(": ") - 11)] = word;
    } else {
      report.departures += line + "\n";
    }
  }
  return report;
}

// The --json report: every site's summary and checks.
struct JsonSite {
  std::string summary;
  Outcomes outcomes;
};

// A parse failure is recorded with EXPECT rather than ASSERT, so the caller still gets its maps
// and can print the raw output. The exit status reads as -1 when the key is missing or is not a
// number. A check name seen twice for one site keeps its last outcome.
std::map<std::string, JsonSite> ReadJson(const std::string& out, int* exit_status) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << out;
  *exit_status = document["exit_status"].toInt(-1);
  std::map<std::string, JsonSite> sites;
  for (const QJsonValue site : document["sites"].toArray()) {
    JsonSite& read = sites[site["site"].toString().toStdString()];
    read.summary = site["summary"].toString().toStdString();
    for (const QJsonValue check : site["checks"].toArray()) {
      read.outcomes[check["check"].toString().toStdString()] = check["outcome"].toString().toStdString();
    }
  }
  return sites;
}

// Matching is by exact string, so "down" never matches "Down" or a word with trailing text.
std::set<std::string> Named(const Outcomes& outcomes, const std::string& outcome) {
  std::set<std::string> names;
  for (const auto& [name, found] : outcomes) {
    if (found == outcome) names.insert(name);
  }
  return names;
}

// Returns the checks a broken list-row pattern turns to changed: one "list <category>" per
// category, plus "next page". Qinglan's 15 categories give 16 names, which matches the "16 of 16
// pages" and "16 changed" in its summary. Yuemo's 13 give 14.
std::set<std::string> ListChecks(const char* const* categories, std::size_t count) {
  std::set<std::string> names{"next page"};
  for (std::size_t i = 0; i < count; ++i) names.insert(std::string("list ") + categories[i]);
  return names;
}

// The names must match the tool's check names character for character. Their order does not
// matter, because ListChecks puts them in a set.
const char* const kQinglanCategories[] = {"最新全本", "玄幻奇幻", "武侠仙侠", "女频言情", "现代都市",
                                          "历史军事", "游戏竞技", "科幻灵异", "美文同人", "剧本教程",
                                          "名著杂志", "技术其它", "手机互动", "软件工具", "游戏休闲"};
const char* const kYuemoCategories[] = {"最新全本", "玄幻奇幻", "言情小说", "武侠修真", "历史军事", "网游小说", "科幻小说",
                                        "恐怖小说", "文学名著", "人物传记", "经管励志", "法律教育", "外国名著"};

class CheckToolTest : public ::testing::Test {
 protected:
  // GTEST_SKIP in SetUp stops the test before its body runs.
  void SetUp() override {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "mozhou-check is not built";
  }
  void TearDown() override {
    for (const char* name : kBaseVariables) unsetenv(name);
  }

  // The three stand-ins, the sites with `qinglan_changes` and `yuemo_changes`.
  void StartSites(const LayoutChanges& qinglan_changes = {}, const LayoutChanges& yuemo_changes = {}) {
    standin::SiteOptions qinglan{standin::SiteKind::Qinglan};
    qinglan.layout_changes = qinglan_changes;
    qinglan_ = standin::Site::Start(qinglan);
    standin::SiteOptions yuemo{standin::SiteKind::Yuemo};
    yuemo.layout_changes = yuemo_changes;
    yuemo_ = Yuemo_StartStandins(yuemo);
    // These asserts return only from StartSites. A test that goes on after a failed start still
    // fails, because its first RunTool finds no site.
    ASSERT_NE(qinglan_, nullptr);
    ASSERT_NE(yuemo_.site, nullptr);
    // The cover host gets its own address, separate from the Yuemo site.
    PointAt(qinglan_->Base(), yuemo_.site->Base(), yuemo_.covers->Base());
  }

  // The 1 passed to setenv overwrites the previous value. This lets a test re-point the sites, as
  // DetailPagesThatStall does after StartSites.
  static void PointAt(const std::string& qinglan, const std::string& yuemo, const std::string& covers) {
    setenv("MOZHOU_QINGLAN_BASE", qinglan.c_str(), 1);
    setenv("MOZHOU_YUEMO_BASE", yuemo.c_str(), 1);
    setenv("MOZHOU_YUEMO_COVER_BASE", covers.c_str(), 1);
  }

  // The servers are held as members, so they keep serving until the fixture is torn down, after
  // every tool run in the test.
  std::unique_ptr<standin::Site> qinglan_;
  YuemoStandins yuemo_;
};

// The summaries come in a fixed order, Qinglan first and then Yuemo. The check counts 39 and 37
// are the per-site totals that the other tests' summaries also add up to.
TEST_F(CheckToolTest, EveryCheckHoldsOnTheStandins) {
  StartSites();
  const ToolRun run = RunTool(kTool, {});
  EXPECT_EQ(run.status, 0) << run.out;
  const TextReport report = ReadText(run.out);
  ASSERT_EQ(report.summaries.size(), 2u) << run.out;
  EXPECT_TRUE(report.summaries[0].starts_with("qinglan: ok — 39 checks in ")) << report.summaries[0];
  EXPECT_TRUE(report.summaries[1].starts_with("yuemo: ok — 37 checks in ")) << report.summaries[1];
  for (const auto& [site, outcomes] : report.sites) {
    // A site whose checks are all ok has as many "ok" names as it has checks.
    EXPECT_EQ(Named(outcomes, "ok").size(), outcomes.size()) << site;
  }
  // Each line of a page read gives the page's time and size.
  EXPECT_NE(run.out.find("  ok       cover picture: PNG 170×210  ("), std::string::npos) << run.out;
  // After the time come the byte count and then the address that was read.
  EXPECT_NE(run.out.find(" ms, 826 B)  " + qinglan_->Base() + "/cover/"), std::string::npos);
  EXPECT_NE(run.out.find("  ok       finished-state picture: GIF 93×54  ("), std::string::npos);
  // Progress on standard error as pages finish, nothing of it on standard output.
  EXPECT_NE(run.err.find("qinglan 16/16\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("yuemo 14/14\n"), std::string::npos);
  // The "/16" progress text must appear on standard error only, so the report on standard output
  // stays parseable.
  EXPECT_EQ(run.out.find("/16\n"), std::string::npos);
}

// One class name changed in the list layout: exactly the checks that read list rows are
// changed, each saying where the page departs from the pattern; what needs a listed book
// is skipped.
TEST_F(CheckToolTest, ChangedListLayout) {
  // Qinglan's list pattern loses its match through a renamed class. Yuemo's loses it through a
  // hyphen inserted into a class name.
  StartSites({{"mainListSize", "mainListSz"}}, {{"class=\"infocontent\"", "class=\"info-content\""}});
  const ToolRun run = RunTool(kTool, {});
  // Exit status 1 means a layout changed.
  EXPECT_EQ(run.status, 1);
  const TextReport report = ReadText(run.out);
  const Outcomes& qinglan = report.sites.at("qinglan");
  const Outcomes& yuemo = report.sites.at("yuemo");
  EXPECT_EQ(Named(qinglan, "changed"), ListChecks(kQinglanCategories, std::size(kQinglanCategories)));
  EXPECT_EQ(Named(yuemo, "changed"), ListChecks(kYuemoCategories, std::size(kYuemoCategories)));
  EXPECT_EQ(qinglan.at("detail title"), "skipped");
  EXPECT_EQ(yuemo.at("finished-state picture"), "skipped");
  // The counts add up to the totals: 16 + 16 + 7 = 39 for Qinglan and 14 + 14 + 9 = 37 for Yuemo.
  EXPECT_EQ(report.summaries,
            (std::vector<std::string>{
                "qinglan: changed — list pattern on 16 of 16 pages; 39 checks, 16 ok, 16 changed, 7 skipped",
                "yuemo: changed — list pattern on 14 of 14 pages; 37 checks, 14 ok, 14 changed, 9 skipped"}));
  // The pattern holds through "mainListS", because the page continues with "z" where the pattern
  // wants "ize". The pattern is split at that point in the quote.
  EXPECT_NE(report.departures.find("<div class=\"mainListS`; it wants `ize\">(.*?)</div>"), std::string::npos)
      << report.departures;
  EXPECT_NE(report.departures.find("where the page has `z\">"), std::string::npos);
  // The pattern's carriage return and newline show escaped as \r\n, because departure lines are
  // kept to one line.
  EXPECT_NE(report.departures.find("<div class=\"info`; it wants `content\">\\r\\n"), std::string::npos);
  EXPECT_NE(report.departures.find("where the page has `-content\">"), std::string::npos);
}

// The download block changed: only the download-block checks are changed, and the links
// they would have given are skipped.
TEST_F(CheckToolTest, ChangedDownloadBlock) {
  // Each site's download-link markup is altered, so the detail page still loads but its download
  // block no longer matches.
  StartSites({{"class=downLinks>", "class=xLinks>"}}, {{"<a class=\"dla\"", "<a class=\"local\""}});
  const ToolRun run = RunTool(kTool, {});
  EXPECT_EQ(run.status, 1);
  const TextReport report = ReadText(run.out);
  for (const char* site : {"qinglan", "yuemo"}) {
    SCOPED_TRACE(site);
    const Outcomes& outcomes = report.sites.at(site);
    EXPECT_EQ(Named(outcomes, "changed"), std::set<std::string>{"detail downloads"});
    EXPECT_EQ(Named(outcomes, "skipped"), (std::set<std::string>{"site download link", "thunder link"}));
    // The 3 is the one changed check plus the two skipped ones. Every other check must stay ok.
    EXPECT_EQ(Named(outcomes, "ok").size(), outcomes.size() - 3);
  }
  EXPECT_EQ(report.summaries[0],
            "qinglan: changed — downloads pattern on 1 of 1 page; 39 checks, 36 ok, 1 changed, 2 skipped");
  EXPECT_NE(report.departures.find("where the page has `xLinks>迅雷专用高速下载点"), std::string::npos)
      << report.departures;
  EXPECT_NE(report.departures.find("<li><a class=\"`; it wants `dla\" href=\"(.*?)\""), std::string::npos)
      << report.departures;
  EXPECT_NE(report.departures.find("where the page has `local\" href=\"/down/"), std::string::npos);
}

TEST_F(CheckToolTest, JsonReportOfOneSite) {
  StartSites({}, {{"<a class=\"dla\"", "<a class=\"local\""}});
  // The positional "yuemo" limits the run to one site, so the sites array must have exactly one
  // entry.
  const ToolRun run = RunTool(kTool, {"--json", "yuemo"});
  EXPECT_EQ(run.status, 1);
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
  EXPECT_EQ(document["exit_status"].toInt(), 1);
  const QJsonArray sites = document["sites"].toArray();
  ASSERT_EQ(sites.size(), 1);
  EXPECT_EQ(sites[0]["site"].toString(), "yuemo");
  EXPECT_EQ(sites[0]["outcome"].toString(), "changed");
  EXPECT_EQ(sites[0]["pages_read"].toInt(), 18);
  EXPECT_EQ(sites[0]["pages_answered"].toInt(), 18);
  // Only changed checks are inspected, and each must be the downloads check. A run with no changed
  // check would pass this loop silently; the status and site outcome above cover that case.
  for (const QJsonValue check : sites[0]["checks"].toArray()) {
    if (check["outcome"].toString() != "changed") continue;
    EXPECT_EQ(check["check"].toString(), "detail downloads");
    EXPECT_EQ(check["pattern"].toString(), "downloads");
    EXPECT_GT(check["bytes"].toInt(), 0);
    EXPECT_TRUE(check["seconds"].isDouble());
    // The page still matches `<li><a class="`, so what the page has begins right at the replaced
    // class name.
    EXPECT_TRUE(check["departure"]["page_has"].toString().startsWith("local\""));
  }
}

// ---- sites that cannot be checked ------------------------------------------------------

// A server in a site's place, as a test starts it.
struct Unreachable {
  std::unique_ptr<hostile::HostileServer> hostile;
  std::unique_ptr<LoopbackServer> loopback;
  // Exactly one of the two servers is set by Misbehaving or Answering, and Base reads from
  // whichever that is.
  std::string Base() const { return hostile ? hostile->Base() : loopback->Base(); }
};

Unreachable Misbehaving(hostile::Misbehaviour misbehaviour) {
  return {std::make_unique<hostile::HostileServer>(misbehaviour), nullptr};
}

Unreachable Answering(int status, const std::string& page) {
  Unreachable server{nullptr, std::make_unique<LoopbackServer>()};
  // The handler captures status and page by value because it outlives this function's arguments.
  // The ".*" pattern gives every path the same answer.
  server.loopback->Get(".*", [status, page](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(page, "text/html");
  });
  return server;
}

// The title in this page is what the tool names in its bot-wall reason. This lets a status-200
// answer still count as blocked.
const std::string kChallengePage =
    "<!DOCTYPE html><html><head><title>Just a moment...</title></head>"
    "<body><div id=\"challenge\">Checking your browser</div><script>window._cf_chl_opt={}</script></body></html>";

// Both sites behind a server that never answers, refuses, walls the client off, fails
// or cuts the body short: every check that reads a page says so, every check that needs
// one is skipped, nothing is called changed, and the run ends in about one time-out.
TEST_F(CheckToolTest, SitesThatCannotBeChecked) {
  struct Case {
    const char* what;
    std::function<Unreachable()> start;
    // The outcome word every page-reading check must show.
    const char* outcome;
    // The text the summary puts in parentheses after "pages answered".
    const char* reason;
  };
  const Case cases[] = {
      {"never answers", [] { return Misbehaving(hostile::Misbehaviour::NeverAnswers); }, "down", "timed out"},
      {"refuses", [] { return Misbehaving(hostile::Misbehaviour::RefusedPort); }, "down", "refused"},
      {"cuts the body short", [] { return Misbehaving(hostile::Misbehaviour::ShortBody); }, "down", "body cut short"},
      {"403 with a challenge", [] { return Answering(403, kChallengePage); }, "blocked", "HTTP 403"},
      {"a challenge with 200", [] { return Answering(200, kChallengePage); }, "blocked",
       "HTTP 200, a bot wall (<title>Just a moment...</title>)"},
      {"500", [] { return Answering(500, "<html>Internal Server Error</html>"); }, "error", "HTTP 500"},
  };
  // This must match the "--timeout", "2" passed to the tool below.
  constexpr auto kTimeout = std::chrono::seconds(2);
  // The time-out, with room for a loaded machine to start the program and the servers
  // to close: one time-out per page, or per round of four pages, would be far more.
  constexpr auto kBound = kTimeout + std::chrono::seconds(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Unreachable qinglan = c.start();
    // Each site gets its own server, and Yuemo's cover host shares Yuemo's. Both servers stop when
    // the loop iteration ends.
    const Unreachable yuemo = c.start();
    PointAt(qinglan.Base(), yuemo.Base(), yuemo.Base());
    const auto start = std::chrono::steady_clock::now();
    const ToolRun run = RunTool(kTool, {"--json", "--timeout", "2"});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, kBound);
    // Exit status 3 means nothing changed but the sites could not be fully checked.
    EXPECT_EQ(run.status, 3) << run.out;
    int exit_status = -1;
    const std::map<std::string, JsonSite> sites = ReadJson(run.out, &exit_status);
    EXPECT_EQ(exit_status, 3);
    ASSERT_EQ(sites.size(), 2u) << run.out;
    // Qinglan reads 16 pages and Yuemo 14, so none of either answered.
    EXPECT_TRUE(sites.at("qinglan").summary.starts_with(std::string("qinglan: ") + c.outcome +
                                                        " — 0 of 16 pages answered (" + c.reason + ")"))
        << sites.at("qinglan").summary;
    EXPECT_TRUE(sites.at("yuemo").summary.starts_with(std::string("yuemo: ") + c.outcome +
                                                      " — 0 of 14 pages answered (" + c.reason + ")"))
        << sites.at("yuemo").summary;
    for (const auto& [site, read] : sites) {
      SCOPED_TRACE(site);
      const std::set<std::string> failed = Named(read.outcomes, c.outcome);
      const std::set<std::string> skipped = Named(read.outcomes, "skipped");
      // Every check is either the failure outcome or skipped. In particular, none is ok or
      // changed.
      EXPECT_EQ(failed.size() + skipped.size(), read.outcomes.size());
      EXPECT_TRUE(failed.contains("home page"));
      EXPECT_TRUE(failed.contains("list 最新全本"));
      EXPECT_TRUE(skipped.contains("detail title"));
      EXPECT_TRUE(skipped.contains("cover picture"));
    }
  }
}

// A site that cannot be read at all is summed up in two lines; --verbose lists its checks.
TEST_F(CheckToolTest, UnreachableSiteIsSummedUp) {
  // A single refusing server stands in for all three base addresses.
  const hostile::HostileServer refusing(hostile::Misbehaviour::RefusedPort);
  PointAt(refusing.Base(), refusing.Base(), refusing.Base());
  const ToolRun run = RunTool(kTool, {"qinglan"});
  EXPECT_EQ(run.status, 3);
  // Without --verbose, a site with no answered page shows only its header and the first address
  // that failed: the base plus "/". The 39 checks are not listed.
  EXPECT_EQ(run.out, "qinglan: down — 0 of 16 pages answered (refused)\n\nqinglan  " + refusing.Base() +
                         "\n  first failing address: " + refusing.Base() +
                         "/ (refused); --verbose lists all 39 checks\n");

  // The same refusing server is run again with --verbose, which lists all 39 checks.
  const TextReport verbose = ReadText(RunTool(kTool, {"qinglan", "--verbose"}).out);
  const Outcomes& outcomes = verbose.sites.at("qinglan");
  EXPECT_EQ(outcomes.size(), 39u);
  // Any check that reads a page is down, even one on the last list category.
  EXPECT_EQ(outcomes.at("page counter 游戏休闲"), "down");
  EXPECT_EQ(outcomes.at("thunder link"), "skipped");
}

// A relay in front of a stand-in that holds every request whose path matches `stalled`
// until it stops, and passes every other on.
std::unique_ptr<LoopbackServer> StallingFront(const std::string& site_base, const std::string& stalled) {
  auto front = std::make_unique<LoopbackServer>();
  front->ServeNever(stalled);
  front->Get(".*", [site_base](const httplib::Request& request, httplib::Response& response) {
    httplib::Client site(site_base);
    const httplib::Result answer = site.Get(request.path);
    if (!answer) return;
    response.status = answer->status;
    response.set_content(answer->body, answer->get_header_value("Content-Type"));
  });
  return front;
}

// The home and list pages answer, the detail pages stall: the list checks hold, the
// detail checks are down, and what the detail page would give is skipped.
TEST_F(CheckToolTest, DetailPagesThatStall) {
  StartSites();
  // Qinglan's detail pages are stalled under "/Shtml" and Yuemo's under "/xiazai/txt/".
  const std::unique_ptr<LoopbackServer> qinglan = StallingFront(qinglan_->Base(), "/Shtml.*");
  const std::unique_ptr<LoopbackServer> yuemo = StallingFront(yuemo_.site->Base(), "/xiazai/txt/.*");
  PointAt(qinglan->Base(), yuemo->Base(), yuemo_.covers->Base());
  const ToolRun run = RunTool(kTool, {"--json", "--timeout", "2"});
  EXPECT_EQ(run.status, 3) << run.out;
  int exit_status = -1;
  const std::map<std::string, JsonSite> sites = ReadJson(run.out, &exit_status);
  ASSERT_EQ(sites.size(), 2u) << run.out;
  // In each site exactly one page, the stalled detail page, goes unanswered. The counts add up: 32
  // + 4 + 3 = 39 and 28 + 5 + 4 = 37.
  EXPECT_EQ(sites.at("qinglan").summary,
            "qinglan: down — 17 of 18 pages answered (timed out); 39 checks, 32 ok, 4 down, 3 skipped");
  EXPECT_EQ(sites.at("yuemo").summary,
            "yuemo: down — 15 of 16 pages answered (timed out); 37 checks, 28 ok, 5 down, 4 skipped");
  for (const auto& [site, read] : sites) {
    SCOPED_TRACE(site);
    for (const auto& [name, outcome] : read.outcomes) {
      // The expected outcome is chosen by name. Names starting with "detail" read the stalled page
      // and are down. Names ending in "link" or "picture" are skipped. Every other check is ok.
      const char* expected = name.starts_with("detail")                                                 ? "down"
                             : name.ends_with("link") || name.ends_with("picture")                         ? "skipped"
                                                                                                           : "ok";
      EXPECT_EQ(outcome, expected) << name;
    }
  }
}

TEST_F(CheckToolTest, BadUsage) {
  // Each entry is one bad command line: an unknown site, a misspelled flag, a missing value, or a
  // timeout or parallel count that is zero, negative, not a whole number or too large.
  const std::vector<std::vector<std::string>> cases = {
      {"qinglan2"}, {"--jsn"},          {"--timeout"},        {"--timeout", "0"}, {"--timeout", "soon"},
      {"--timeout=-3"}, {"--parallel", "0"}, {"--parallel", "2.5"}, {"--parallel=65"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments[0] + (arguments.size() > 1 ? " " + arguments[1] : ""));
    const ToolRun run = RunTool(kTool, arguments);
    // Every bad usage must give exit status 2, print nothing on standard output and print the
    // usage text on standard error.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("usage: mozhou-check"), std::string::npos);
  }
  // --help is not a usage error: it exits 0 and prints to standard output.
  const ToolRun help = RunTool(kTool, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status: 0 every check holds; 1 a layout changed; 3 nothing changed"),
            std::string::npos);
}

}  // namespace
}  // namespace mozhou::testing
