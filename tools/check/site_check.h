// The checks of one site, walked the way the plug-in reads it: the home page, the first
// list page of every category with its pager, one further page, and the detail page of
// the first book listed with its pictures and download links.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/check/departure.h"

namespace mozhou::check {

struct Check {
  std::string name;     // "list 玄幻奇幻", "detail pattern title", ...
  bool ok = false;
  std::string figure;   // "30 rows", "1 match", "HTTP 200, 8 KiB", "GIF 90×120"
  std::string address;  // the page or picture looked at
  std::optional<Departure> departure;  // for a pattern that found nothing
};

struct SiteReport {
  std::string site;  // "qinglan", "yuemo"
  std::string base;
  std::vector<Check> checks;
  int Failed() const;
};

// Told the site and the step as the walk goes on (for progress lines).
using Progress = std::function<void(const std::string& site, const std::string& step)>;

SiteReport Check_Qinglan(const std::string& site_base, const Progress& progress);
SiteReport Check_Yuemo(const std::string& site_base, const std::string& cover_base, const Progress& progress);

}  // namespace mozhou::check
