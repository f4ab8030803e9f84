// mozhou-check: whether the sites still read the way the plug-ins read them.
//
//   mozhou-check [--json] [SITE...]      SITE: qinglan, yuemo; none named: both
//
// Walks each site at the program's base addresses (MOZHOU_QINGLAN_BASE, MOZHOU_YUEMO_BASE
// and MOZHOU_YUEMO_COVER_BASE override them, as for the program): the home page, the
// first list page of every category with its pager, one further page, and the detail
// page of the first book listed with its pictures and download links. Prints one line
// per check and a summary per site, or with --json the same as one JSON document; for a
// pattern that finds nothing, where the page departs from it. Progress goes to standard
// error. Exit status: 0 all checks hold, 1 a check failed, 2 bad usage.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"
#include "tools/check/report.h"
#include "tools/check/site_check.h"

namespace {

constexpr int kExitAllHold = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: mozhou-check [--json] [SITE...]\n"
    "\n"
    "Checks that the sites still read the way the plug-ins read them. SITE is qinglan\n"
    "or yuemo; with none, both. Base addresses as for the program (environment\n"
    "variables MOZHOU_QINGLAN_BASE, MOZHOU_YUEMO_BASE, MOZHOU_YUEMO_COVER_BASE).\n"
    "\n"
    "  --json       the report as one JSON document\n"
    "  -h, --help   this text\n"
    "\n"
    "Exit status: 0 every check holds, 1 a check failed, 2 bad usage.\n";

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  bool qinglan = false;
  bool yuemo = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return kExitAllHold;
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "qinglan") {
      qinglan = true;
    } else if (arg == "yuemo") {
      yuemo = true;
    } else {
      std::fprintf(stderr, "mozhou-check: unknown argument \"%s\"\n\n%s", argv[i], kUsage);
      return kExitUsage;
    }
  }
  if (!qinglan && !yuemo) qinglan = yuemo = true;

  const mozhou::check::Progress progress = [](const std::string& site, const std::string& step) {
    std::fprintf(stderr, "%s: %s\n", site.c_str(), step.c_str());
  };
  std::vector<mozhou::check::SiteReport> sites;
  if (qinglan) sites.push_back(mozhou::check::Check_Qinglan(mozhou::settings::QinglanBase(), progress));
  if (yuemo) {
    sites.push_back(
        mozhou::check::Check_Yuemo(mozhou::settings::YuemoBase(), mozhou::settings::YuemoCoverBase(), progress));
  }

  const std::string report = json ? mozhou::check::Report_Json(sites) : mozhou::check::Report_Text(sites);
  std::fputs(report.c_str(), stdout);
  for (const auto& site : sites) {
    if (site.Failed() > 0) return kExitFailed;
  }
  return kExitAllHold;
}
