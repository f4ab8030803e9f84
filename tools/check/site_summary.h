// What a site's checks come to: the site's outcome, the one line that sums it up, and
// the exit status of a whole run.
#pragma once

#include <string>
#include <vector>

#include "tools/check/site_check.h"

namespace mozhou::check {

inline constexpr int kExitAllOk = 0;
inline constexpr int kExitChanged = 1;    // a layout changed somewhere: a maintainer must act
inline constexpr int kExitUsage = 2;
inline constexpr int kExitUnchecked = 3;  // nothing changed, but something could not be checked

// Changed when any check is; else Ok when no check is down, blocked or an error; else
// the most frequent of those three (down before blocked before error on a tie).
Outcome Site_Outcome(const SiteReport& site);

// "qinglan: ok — 41 checks in 0.2 s"
// "yuemo: changed — list pattern on 14 of 14 pages; 37 checks, 22 ok, 14 changed, 1 skipped"
// "qinglan: down — 0 of 16 pages answered (refused)"
std::string Site_Summary(const SiteReport& site);

// How many of the pages read came back as the site's.
int Site_PagesAnswered(const SiteReport& site);

// True when the walk read pages and every one of them was down or blocked.
bool Site_Unreachable(const SiteReport& site);

// The first page read that did not come back as the site's; null when there is none.
const PageRead* Site_FirstFailingPage(const SiteReport& site);

// kExitChanged when any check changed, else kExitUnchecked when any is down, blocked or
// an error, else kExitAllOk.
int Run_ExitStatus(const std::vector<SiteReport>& sites);

}  // namespace mozhou::check
