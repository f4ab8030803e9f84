// One site's walk: its pages read round by round, the pages of a round together (see
// Pages_Fetch), with progress told as each page finishes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/check/page_checks.h"
#include "tools/check/page_fetch.h"
#include "tools/check/site_check.h"

namespace mozhou::check {

struct PageRequest {
  std::string address;      // empty: there is nothing to ask for
  std::string skip_reason = {};  // why, when the address is empty
};

// A page that can be asked for only when `source` held.
PageRequest Request_After(const Check& source, std::string address);

// Told the site, the pages finished and the pages asked for so far.
using Progress = std::function<void(const std::string& site, int finished, int asked)>;

class SiteWalk final {
 public:
  SiteWalk(std::string site, FetchLimits limits, Progress progress);

  // The pages in the order asked; one without an address comes back skipped.
  std::vector<Page> Read(const std::vector<PageRequest>& requests);

  const std::vector<PageRead>& PagesRead() const { return pages_read_; }

 private:
  const std::string site_;
  const FetchLimits limits_;
  const Progress progress_;
  int asked_ = 0;
  int finished_ = 0;
  std::vector<PageRead> pages_read_;
};

// What a site's list pages lead to: a further list page and a book's detail page.
struct ListFollowers {
  Page next;
  Page detail;
};

// Reads both together; either is skipped when its address is empty (no list page gave one).
ListFollowers Read_ListFollowers(SiteWalk& walk, const std::string& next_page, const std::string& detail_page);

// Runs `walk` over a site and gathers its report.
SiteReport Site_Check(const std::string& site, const std::string& base,
                      const std::function<std::vector<Check>(SiteWalk&)>& walk, const FetchLimits& limits,
                      const Progress& progress);

}  // namespace mozhou::check
