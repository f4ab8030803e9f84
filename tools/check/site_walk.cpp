/*
 * Turns each round of a site's page requests into one Pages_Fetch batch, logging every page read
 * for the report and counting progress across rounds. Requests without an address never reach the
 * fetcher and come back as skipped pages in their own place.
 */
#include "tools/check/site_walk.h"

#include <utility>

namespace mozhou::check {

PageRequest Request_After(const Check& source, std::string address) {
  // A source that did not hold becomes an empty address carrying Depends_On's reason, so Read
  // skips it instead of fetching it.
  if (source.outcome != Outcome::Ok) return {"", Depends_On(source)};
  return {std::move(address), ""};
}

SiteWalk::SiteWalk(std::string site, FetchLimits limits, Progress progress)
    : site_(std::move(site)), limits_(limits), progress_(std::move(progress)) {}

std::vector<Page> SiteWalk::Read(const std::vector<PageRequest>& requests) {
  std::vector<std::string> addresses;
  for (const PageRequest& request : requests) {
    if (!request.address.empty()) addresses.push_back(request.address);
  }
  // asked_ and finished_ add up over every Read call, so progress counts the whole walk, not one
  // round.
  asked_ += static_cast<int>(addresses.size());
  std::vector<Fetched> fetched = Pages_Fetch(addresses, limits_, [this] {
    ++finished_;
    if (progress_) progress_(site_, finished_, asked_);
  });

  std::vector<Page> pages;
  auto next = fetched.begin();
  for (const PageRequest& request : requests) {
    if (request.address.empty()) {
      pages.push_back(Page_Skipped(request.skip_reason));
      continue;
    }
    // fetched holds only the requests with addresses, in order, so the iterator advances once per
    // addressed request to pair each request with its result.
    const Page& page = pages.emplace_back(Page_Of(std::move(*next++)));
    // Only fetched pages enter pages_read_, so skipped ones count toward neither pages read nor
    // pages answered.
    pages_read_.push_back({page.address, page.outcome, page.reason});
  }
  return pages;
}

ListFollowers Read_ListFollowers(SiteWalk& walk, const std::string& next_page, const std::string& detail_page) {
  std::vector<Page> pages = walk.Read({{next_page, "no list page gave a further page"},
                                       {detail_page, "no list page gave a book"}});
  return {std::move(pages[0]), std::move(pages[1])};
}

SiteReport Site_Check(const std::string& site, const std::string& base,
                      const std::function<std::vector<Check>(SiteWalk&)>& walk, const FetchLimits& limits,
                      const Progress& progress) {
  const auto start = std::chrono::steady_clock::now();
  SiteWalk site_walk(site, limits, progress);
  SiteReport report{site, base, walk(site_walk), site_walk.PagesRead(), {}};
  report.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return report;
}

}  // namespace mozhou::check
