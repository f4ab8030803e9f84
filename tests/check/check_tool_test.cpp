// mozhou-check, run as a program against the stand-in sites, as they are and with their
// layout changed the way a redesign would change it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "standin/standin.h"
#include "tests/support/tool_run.h"
#include "tests/support/yuemo_standins.h"

namespace mozhou::testing {
namespace {

const std::string kTool = std::string(MOZHOU_BUILD_BIN) + "/mozhou-check";

using LayoutChanges = std::vector<std::pair<std::string, std::string>>;

// The report's check lines ("  OK    name: ..." / "  FAIL  name: ..."): the names that
// failed, and how many checks there were.
struct Lines {
  std::set<std::string> failed;
  int checks = 0;
  std::string departures;  // the lines under failed checks
};

Lines ReadLines(const std::string& out) {
  Lines lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const bool ok = line.starts_with("  OK    ");
    const bool fail = line.starts_with("  FAIL  ");
    if (line.starts_with("        ")) lines.departures += line + "\n";
    if (!ok && !fail) continue;
    ++lines.checks;
    if (fail) lines.failed.insert(line.substr(8, line.find(": ") - 8));
  }
  return lines;
}

class CheckToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "mozhou-check is not built";
  }
  void TearDown() override {
    for (const char* name : {"MOZHOU_QINGLAN_BASE", "MOZHOU_YUEMO_BASE", "MOZHOU_YUEMO_COVER_BASE"}) unsetenv(name);
  }

  // The three stand-ins, the sites with `qinglan_changes` and `yuemo_changes`.
  void StartSites(const LayoutChanges& qinglan_changes = {}, const LayoutChanges& yuemo_changes = {}) {
    standin::SiteOptions qinglan{standin::SiteKind::Qinglan};
    qinglan.layout_changes = qinglan_changes;
    qinglan_ = standin::Site::Start(qinglan);
    standin::SiteOptions yuemo{standin::SiteKind::Yuemo};
    yuemo.layout_changes = yuemo_changes;
    yuemo_ = Yuemo_StartStandins(yuemo);
    ASSERT_NE(qinglan_, nullptr);
    ASSERT_NE(yuemo_.site, nullptr);
    setenv("MOZHOU_QINGLAN_BASE", qinglan_->Base().c_str(), 1);
    setenv("MOZHOU_YUEMO_BASE", yuemo_.site->Base().c_str(), 1);
    setenv("MOZHOU_YUEMO_COVER_BASE", yuemo_.covers->Base().c_str(), 1);
  }

  std::unique_ptr<standin::Site> qinglan_;
  YuemoStandins yuemo_;
};

TEST_F(CheckToolTest, EveryCheckHoldsOnTheStandins) {
  StartSites();
  const ToolRun run = RunTool(kTool, {});
  EXPECT_EQ(run.status, 0) << run.out;
  const Lines lines = ReadLines(run.out);
  EXPECT_TRUE(lines.failed.empty());
  // Home, every category's list and pager, the next page, the detail page's patterns,
  // pictures and links.
  EXPECT_GT(lines.checks, 2 * (15 + 13));
  EXPECT_NE(run.out.find("qinglan: "), std::string::npos);
  EXPECT_NE(run.out.find(" 0 FAIL\n"), std::string::npos);
  EXPECT_NE(run.out.find("OK    cover picture: PNG 170×210"), std::string::npos);
  EXPECT_NE(run.out.find("OK    finished-state picture: GIF 93×54"), std::string::npos);
  // Progress on standard error, one line per site and step.
  EXPECT_NE(run.err.find("qinglan: 玄幻奇幻\n"), std::string::npos);
  EXPECT_NE(run.err.find("yuemo: 外国名著\n"), std::string::npos);
  EXPECT_EQ(run.out.find("玄幻奇幻\n"), std::string::npos) << "no progress on standard output";
}

// One class name changed in the list layout: exactly the checks that read list rows fail,
// each saying where the page departs from the pattern.
TEST_F(CheckToolTest, ChangedListLayoutFailsTheListChecks) {
  StartSites({{"mainListSize", "mainListSz"}}, {{"class=\"infocontent\"", "class=\"info-content\""}});
  const ToolRun run = RunTool(kTool, {});
  EXPECT_EQ(run.status, 1);
  const Lines lines = ReadLines(run.out);
  std::set<std::string> expected{"next page"};
  for (const char* name : {"最新全本", "玄幻奇幻", "游戏休闲", "外国名著", "言情小说"}) expected.insert(std::string("list ") + name);
  for (const std::string& name : expected) EXPECT_TRUE(lines.failed.contains(name)) << name;
  for (const std::string& name : lines.failed) {
    EXPECT_TRUE(name.starts_with("list ") || name == "next page") << name << " fails too";
  }
  EXPECT_NE(lines.departures.find("<div class=\"mainListS`; it wants `ize\">(.*?)</div>"), std::string::npos)
      << lines.departures;
  EXPECT_NE(lines.departures.find("where the page has `z\">"), std::string::npos);
  EXPECT_NE(lines.departures.find("<div class=\"info`; it wants `content\">\\r\\n"), std::string::npos);
  EXPECT_NE(lines.departures.find("where the page has `-content\">"), std::string::npos);
}

// The download block changed: only the download-block checks fail.
TEST_F(CheckToolTest, ChangedDownloadBlockFailsTheDownloadChecks) {
  StartSites({{"class=downLinks>", "class=xLinks>"}}, {{"<a class=\"dla\"", "<a class=\"local\""}});
  const ToolRun run = RunTool(kTool, {});
  EXPECT_EQ(run.status, 1);
  const Lines lines = ReadLines(run.out);
  EXPECT_EQ(lines.failed, std::set<std::string>{"detail downloads"});
  EXPECT_NE(run.out.find("qinglan: "), std::string::npos);
  EXPECT_NE(run.out.find(" 1 FAIL\n"), std::string::npos);
  EXPECT_NE(lines.departures.find("where the page has `xLinks>迅雷专用高速下载点"), std::string::npos) << lines.departures;
  EXPECT_NE(lines.departures.find("<li><a class=\"`; it wants `dla\" href=\"(.*?)\""), std::string::npos)
      << lines.departures;
  EXPECT_NE(lines.departures.find("where the page has `local\" href=\"/down/"), std::string::npos);
}

TEST_F(CheckToolTest, JsonReportOfOneSite) {
  StartSites({}, {{"<a class=\"dla\"", "<a class=\"local\""}});
  const ToolRun run = RunTool(kTool, {"--json", "yuemo"});
  EXPECT_EQ(run.status, 1);
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
  EXPECT_FALSE(document["ok"].toBool());
  const QJsonArray sites = document["sites"].toArray();
  ASSERT_EQ(sites.size(), 1);
  EXPECT_EQ(sites[0]["site"].toString(), "yuemo");
  EXPECT_EQ(sites[0]["failed"].toInt(), 1);
  for (const QJsonValue check : sites[0]["checks"].toArray()) {
    if (check["ok"].toBool()) continue;
    EXPECT_EQ(check["check"].toString(), "detail downloads");
    EXPECT_TRUE(check["departure"]["page_has"].toString().startsWith("local\""));
  }
}

TEST_F(CheckToolTest, BadUsage) {
  for (const char* argument : {"qinglan2", "--jsn"}) {
    const ToolRun run = RunTool(kTool, {argument});
    EXPECT_EQ(run.status, 2) << argument;
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("usage: mozhou-check"), std::string::npos);
  }
}

}  // namespace
}  // namespace mozhou::testing
