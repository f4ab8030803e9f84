// The checks of one site, walked the way the plug-in reads it: the home page and the
// first list page of every category with its pager, then one further page and the detail
// page of the first book listed, then that page's pictures; and its download links.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/check/departure.h"

namespace mozhou::check {

// What one check found.
enum class Outcome {
  Ok,       // it holds
  Changed,  // the page came back as the site's and a pattern found nothing: the layout changed
  Down,     // no answer: refused, reset, timed out, a body cut short, a name not resolved
  Blocked,  // turned away: HTTP 403, 429 or 503, or a bot wall in the site's place
  Error,    // any other HTTP status, or an answer the check cannot use
  Skipped,  // not checked: a step it depends on did not hold
};

// "ok", "changed", "down", "blocked", "error", "skipped".
const char* Outcome_Word(Outcome outcome);

struct Check {
  std::string name;     // "list 玄幻奇幻", "detail title", ...
  Outcome outcome = Outcome::Skipped;
  std::string figure;   // "30 rows", "HTTP 200", "GIF 90×120", "timed out", ...
  std::string address;  // the page, picture or link looked at; empty when skipped for want of one
  std::string pattern = {};  // a pattern check's pattern, as the summary names it ("list", "title")
  bool fetched = false;                // the check looked at a page that was read
  std::chrono::milliseconds took{0};   // that page's time
  std::size_t bytes = 0;               // and size
  std::optional<Departure> departure = {};  // for a changed pattern
};

// A page the walk asked for, and what came of it.
struct PageRead {
  std::string address;
  Outcome outcome = Outcome::Ok;  // Ok: the site's own page came back
  std::string reason;             // otherwise why not: "refused", "HTTP 403", ...
};

struct SiteReport {
  std::string site;  // "qinglan", "yuemo"
  std::string base;
  std::vector<Check> checks;
  std::vector<PageRead> pages;  // in the order asked
  std::chrono::milliseconds took{0};
};

class SiteWalk;

std::vector<Check> Check_Qinglan(const std::string& site_base, SiteWalk& walk);
std::vector<Check> Check_Yuemo(const std::string& site_base, const std::string& cover_base, SiteWalk& walk);

}  // namespace mozhou::check
