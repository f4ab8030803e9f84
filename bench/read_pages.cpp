// The in-process half of bench/read_speed.py: a page read the way the plug-ins read it
// (Page_Text over the GBK body, then each pattern over that one text with every group of
// every match taken out), timed in a loop.
//
//   mozhou_bench_read pages DIR
//       writes the pages the script compares on into DIR (GBK, as the sites send them)
//       and prints one JSON line: [{"name", "file", "patterns": [...]}, ...]
//   mozhou_bench_read time FILE SECONDS PATTERN...
//       reads FILE SECONDS long in rounds of about 50 ms and prints one JSON line:
//       {"median_us": per read, median of the rounds, "rounds": N, "matches": [per pattern]}
//   mozhou_bench_read rounds FILE PATTERN...
//       prints {"matches": [per pattern]}, then for each line read from standard input reads
//       FILE for one round of about 50 ms and prints the time of one read in µs: for a
//       caller that takes turns with a reader of its own, so that both see the machine alike
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/qinglan/site.h"
#include "plugins/yuemo/site.h"
#include "standin/standin.h"
#include "tools/check/report.h"
#include "toolkit/regex_object.h"
#include "toolkit/text.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSiteBase = "http://127.0.0.1:47803";
constexpr const char* kCoverBase = "http://127.0.0.1:47806";
constexpr std::size_t kLargeBytes = 1 << 20;
constexpr auto kRound = std::chrono::milliseconds(50);

struct Page {
  std::string name;
  std::string body;
  std::vector<std::string> patterns;
};

std::vector<Page> Pages() {
  namespace qinglan = mozhou::qinglan::site;
  namespace yuemo = mozhou::yuemo::site;
  const std::vector<std::string> qinglan_patterns = {qinglan::kListPattern, qinglan::kPagerPattern};
  return {
      {"qinglan_list30", mozhou::standin::Qinglan_ListPage(2, 1, kSiteBase), qinglan_patterns},
      {"yuemo_list30", mozhou::standin::Yuemo_ListPage(2, 1, kSiteBase, kCoverBase),
       {yuemo::ListPattern(kCoverBase), yuemo::kPrevPagePattern, yuemo::kNextPagePattern,
        yuemo::kLastPagePattern, yuemo::kCurrentPagePattern}},
      {"qinglan_list_1mib", mozhou::standin::Qinglan_LargeListPage(kLargeBytes, kSiteBase), qinglan_patterns},
  };
}

int WritePages(const std::string& folder) {
  std::string json = "[";
  for (const Page& page : Pages()) {
    const std::string file = folder + "/" + page.name + ".html";
    std::ofstream(file, std::ios::binary) << page.body;
    if (json.size() > 1) json += ", ";
    json += "{\"name\": " + mozhou::check::Json_Quoted(page.name) +
            ", \"file\": " + mozhou::check::Json_Quoted(file) + ", \"patterns\": [";
    for (std::size_t i = 0; i < page.patterns.size(); ++i) {
      json += (i > 0 ? ", " : "") + mozhou::check::Json_Quoted(page.patterns[i]);
    }
    json += "]}";
  }
  std::printf("%s]\n", json.c_str());
  return 0;
}

volatile std::size_t texts_taken = 0;

// One read of the page; the match count of each pattern goes to `matches`.
void ReadOnce(const std::string& body, const std::vector<std::string>& patterns, std::vector<int>& matches) {
  const mozhou::PageText text(body);
  mozhou::RegexObject regex;
  std::size_t taken = 0;
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    regex.Run(patterns[i], text);
    matches[i] = regex.MatchCount();
    const int groups = regex.SubMatchCount();
    for (int match = 1; match <= matches[i]; ++match) {
      if (groups == 0) taken += regex.MatchText(match).size();
      for (int group = 1; group <= groups; ++group) taken += regex.SubMatchText(match, group).size();
    }
  }
  texts_taken = texts_taken + taken;  // the texts are used, so they are made
}

bool ReadFile(const std::string& file, std::string& body) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// One round of reads, about kRound long: the time of one read in µs.
double ReadRound(const std::string& body, const std::vector<std::string>& patterns, std::vector<int>& matches) {
  int reads = 0;
  const auto started = Clock::now();
  auto now = started;
  for (; now - started < kRound; now = Clock::now(), ++reads) ReadOnce(body, patterns, matches);
  return std::chrono::duration<double, std::micro>(now - started).count() / reads;
}

std::string MatchesJson(const std::vector<int>& matches) {
  std::ostringstream json;
  json << "[";
  for (std::size_t i = 0; i < matches.size(); ++i) json << (i > 0 ? ", " : "") << matches[i];
  json << "]";
  return json.str();
}

int TimeReads(const std::string& file, double seconds, const std::vector<std::string>& patterns) {
  std::string body;
  if (!ReadFile(file, body)) return 1;
  std::vector<int> matches(patterns.size());
  ReadOnce(body, patterns, matches);  // compiles the patterns, as a reader's first page does

  std::vector<double> per_read_us;
  const auto stop = Clock::now() + std::chrono::duration<double>(seconds);
  do {
    per_read_us.push_back(ReadRound(body, patterns, matches));
  } while (Clock::now() < stop);
  std::nth_element(per_read_us.begin(), per_read_us.begin() + per_read_us.size() / 2, per_read_us.end());
  std::printf("{\"median_us\": %g, \"rounds\": %zu, \"matches\": %s}\n", per_read_us[per_read_us.size() / 2],
              per_read_us.size(), MatchesJson(matches).c_str());
  return 0;
}

int ReadRoundsAsked(const std::string& file, const std::vector<std::string>& patterns) {
  std::string body;
  if (!ReadFile(file, body)) return 1;
  std::vector<int> matches(patterns.size());
  ReadOnce(body, patterns, matches);
  std::printf("{\"matches\": %s}\n", MatchesJson(matches).c_str());
  std::fflush(stdout);
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    if (c != '\n') continue;
    std::printf("%g\n", ReadRound(body, patterns, matches));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "pages") return WritePages(args[1]);
  if (args.size() >= 4 && args[0] == "time") {
    return TimeReads(args[1], std::atof(args[2].c_str()), std::vector<std::string>(args.begin() + 3, args.end()));
  }
  if (args.size() >= 3 && args[0] == "rounds") {
    return ReadRoundsAsked(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  }
  std::fputs("usage: mozhou_bench_read pages DIR | time FILE SECONDS PATTERN... | rounds FILE PATTERN...\n", stderr);
  return 2;
}
