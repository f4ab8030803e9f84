// The check's report: as lines for a person, or as one JSON document.
#pragma once

#include <string>
#include <vector>

#include "tools/check/site_check.h"

namespace mozhou::check {

// First the summary line of every site (Site_Summary), then per site a heading and one
// line per check: its outcome, name, figure, the time and size of the page it looked at,
// and the address; under a changed pattern a line saying where the page departs from it.
// A site whose every page was down or blocked gets only its first failing address
// instead of its checks, unless `verbose`.
std::string Report_Text(const std::vector<SiteReport>& sites, bool verbose);

// {"exit_status": N, "sites": [{"site", "base", "outcome", "summary", "seconds",
// "pages_read", "pages_answered", "checks": [{"check", "outcome", "figure", "address",
// "pattern", "seconds", "bytes", "departure": {"held", "wanted", "page_has"}}]}]}; every
// check is listed; "pattern" only on pattern checks, "seconds" and "bytes" only on checks
// of a page that was read, "departure" only on changed patterns.
std::string Report_Json(const std::vector<SiteReport>& sites);

// `text` as a JSON string, quotes included.
std::string Json_Quoted(const std::string& text);

}  // namespace mozhou::check
