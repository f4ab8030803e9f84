// The check's report: as lines for a person, or as one JSON document.
#pragma once

#include <string>
#include <vector>

#include "tools/check/site_check.h"

namespace mozhou::check {

// Per site: a heading, one line per check ("OK  " or "FAIL", name, figure, address),
// under a failed pattern a line saying where the page departs from it, then a summary.
std::string Report_Text(const std::vector<SiteReport>& sites);

// {"ok": bool, "sites": [{"site", "base", "ok", "failed", "checks": [{"check", "ok",
// "figure", "address", "departure": {"held", "wanted", "page_has"}}]}]}
std::string Report_Json(const std::vector<SiteReport>& sites);

// `text` as a JSON string, quotes included.
std::string Json_Quoted(const std::string& text);

}  // namespace mozhou::check
