// mozhou-check: whether the sites still read the way the plug-ins read them, and when
// not, whether a layout changed or the site could not be read at all.
//
//   mozhou-check [--json] [--verbose] [--timeout SECONDS] [--parallel N] [SITE...]
//
// Walks each site at the program's base addresses (MOZHOU_QINGLAN_BASE, MOZHOU_YUEMO_BASE
// and MOZHOU_YUEMO_COVER_BASE override them, as for the program). The sites are walked
// at the same time, each on a thread of its own; see site_check.h for the walk and
// page_fetch.h for how pages are read. Progress goes to standard error, the report alone
// to standard output.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/settings.h"
#include "tools/check/report.h"
#include "tools/check/site_summary.h"
#include "tools/check/site_walk.h"

namespace {

using mozhou::check::FetchLimits;
using mozhou::check::SiteReport;
using mozhou::check::SiteWalk;

constexpr double kLongestTimeoutSeconds = 3600;
constexpr int kMostParallel = 64;

constexpr const char* kUsage =
    "usage: mozhou-check [--json] [--verbose] [--timeout SECONDS] [--parallel N] [SITE...]\n"
    "\n"
    "Checks that the sites still read the way the plug-ins read them. SITE is qinglan\n"
    "or yuemo; with none, both. Base addresses as for the program (environment\n"
    "variables MOZHOU_QINGLAN_BASE, MOZHOU_YUEMO_BASE, MOZHOU_YUEMO_COVER_BASE).\n"
    "\n"
    "  --timeout SECONDS  longest wait for one page or picture (default 15)\n"
    "  --parallel N       most requests in flight to one server (default 4)\n"
    "  --json             the report as one JSON document\n"
    "  -v, --verbose      list every check, also of a site that could not be read\n"
    "  -h, --help         this text\n"
    "\n"
    "Each check is ok, changed (the page came, a pattern found nothing: the layout\n"
    "changed), down (no answer: refused, reset, timed out, body cut short, name not\n"
    "resolved), blocked (HTTP 403, 429, 503 or a bot wall), error (another HTTP status)\n"
    "or skipped (a step it depends on did not hold).\n"
    "\n"
    "Exit status: 0 every check holds; 1 a layout changed; 3 nothing changed, but a site\n"
    "was down, blocked or answered with an error; 2 bad usage.\n";

struct SiteToWalk {
  const char* name;
  std::string base;
  std::function<std::vector<mozhou::check::Check>(SiteWalk&)> walk;
};

struct Choices {
  bool json = false;
  bool verbose = false;
  bool qinglan = false;
  bool yuemo = false;
  FetchLimits limits;
};

std::optional<double> NumberOf(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The choices, or nullopt after a bad argument was reported.
std::optional<Choices> ParseArguments(int argc, char** argv) {
  Choices choices;
  const auto bad = [](const std::string& what) {
    std::fprintf(stderr, "mozhou-check: %s\n\n%s", what.c_str(), kUsage);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    const bool takes_value = arg.starts_with("--timeout") || arg.starts_with("--parallel");
    if (takes_value && arg.find('=') != std::string_view::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
    } else if ((arg == "--timeout" || arg == "--parallel") && i + 1 < argc) {
      value = argv[++i];
    }
    if (arg == "--json") {
      choices.json = true;
    } else if (arg == "-v" || arg == "--verbose") {
      choices.verbose = true;
    } else if (arg == "qinglan") {
      choices.qinglan = true;
    } else if (arg == "yuemo") {
      choices.yuemo = true;
    } else if (arg == "--timeout") {
      const std::optional<double> seconds = NumberOf(value);
      if (!seconds || *seconds <= 0 || *seconds > kLongestTimeoutSeconds) {
        return bad("--timeout wants a number of seconds above 0, at most 3600");
      }
      choices.limits.timeout = std::chrono::milliseconds(std::lround(*seconds * 1000));
    } else if (arg == "--parallel") {
      const std::optional<double> count = NumberOf(value);
      if (!count || *count < 1 || *count > kMostParallel || *count != std::floor(*count)) {
        return bad("--parallel wants a whole number from 1 to 64");
      }
      choices.limits.per_host = static_cast<int>(*count);
    } else {
      return bad("unknown argument \"" + std::string(argv[i]) + "\"");
    }
  }
  if (!choices.qinglan && !choices.yuemo) choices.qinglan = choices.yuemo = true;
  return choices;
}

// "qinglan 12/34" on standard error as pages finish: on a terminal one line rewritten in
// place, elsewhere a line each.
class ProgressLine final {
 public:
  ProgressLine() : terminal_(isatty(STDERR_FILENO) == 1) {}
  void Show(const std::string& site, int finished, int asked) {
    const std::lock_guard lock(mutex_);
    std::fprintf(stderr, terminal_ ? "\r\033[K%s %d/%d" : "%s %d/%d\n", site.c_str(), finished, asked);
  }
  void Clear() {
    if (terminal_) std::fputs("\r\033[K", stderr);
  }

 private:
  const bool terminal_;
  std::mutex mutex_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return mozhou::check::kExitAllOk;
    }
  }
  const std::optional<Choices> choices = ParseArguments(argc, argv);
  if (!choices) return mozhou::check::kExitUsage;

  ProgressLine progress_line;
  const mozhou::check::Progress progress = [&progress_line](const std::string& site, int finished, int asked) {
    progress_line.Show(site, finished, asked);
  };
  std::vector<SiteToWalk> sites;
  if (choices->qinglan) {
    const std::string base = mozhou::settings::QinglanBase();
    sites.push_back({"qinglan", base, [base](SiteWalk& walk) { return mozhou::check::Check_Qinglan(base, walk); }});
  }
  if (choices->yuemo) {
    const std::string base = mozhou::settings::YuemoBase();
    const std::string cover_base = mozhou::settings::YuemoCoverBase();
    sites.push_back({"yuemo", base, [base, cover_base](SiteWalk& walk) {
                       return mozhou::check::Check_Yuemo(base, cover_base, walk);
                     }});
  }

  // The sites are walked at once; each walk fills its own report.
  std::vector<SiteReport> reports(sites.size());
  std::vector<std::thread> walks;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    walks.emplace_back([&, i] {
      reports[i] = mozhou::check::Site_Check(sites[i].name, sites[i].base, sites[i].walk, choices->limits, progress);
    });
  }
  for (std::thread& walk : walks) walk.join();
  progress_line.Clear();

  const std::string report =
      choices->json ? mozhou::check::Report_Json(reports) : mozhou::check::Report_Text(reports, choices->verbose);
  std::fputs(report.c_str(), stdout);
  return mozhou::check::Run_ExitStatus(reports);
}
