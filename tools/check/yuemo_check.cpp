// 悦墨网 and its cover server, read through its site description.
#include "plugins/yuemo/site.h"
#include "tools/check/site_walk.h"

namespace mozhou::check {
namespace {

// The last reference a pager link pattern gives, as the plug-in keeps it; empty if none.
std::string PagerRef(RegexObject& regex, const char* pattern, const std::string& page) {
  // Reruns the shared regex, which discards the matches of the caller's previous pattern; callers
  // read what they need before calling.
  regex.Run(pattern, page);
  // Indexing by MatchCount() takes group 1 of the last match.
  return regex.MatchCount() > 0 ? yuemo::site::PagerReference(regex.SubMatchText(regex.MatchCount(), 1)) : "";
}

}  // namespace

std::vector<Check> Check_Yuemo(const std::string& site_base, const std::string& cover_base, SiteWalk& walk) {
  namespace site = yuemo::site;
  // The list pattern is built from the cover server's base, so it depends on cover_base as well as
  // the site.
  const Pattern list{"list", site::ListPattern(cover_base), "row"};
  const Pattern pager{"pager", site::kCurrentPagePattern};
  std::vector<Check> checks;
  RegexObject regex;

  // The home page and every category's first list page go out together.
  std::vector<PageRequest> firsts{{site_base + "/"}};
  // Category 0 is not read. From 1 on, category n lands at pages[n], because the home page takes
  // pages[0].
  for (int n = 1; n < site::kCategoryCount; ++n) firsts.push_back({site::FirstListPage(site_base, site::kCategories[n].key)});
  const std::vector<Page> pages = walk.Read(firsts);
  checks.push_back(Check_Answers("home page", pages[0]));

  std::string next_page;
  std::string first_book;
  for (int n = 1; n < site::kCategoryCount; ++n) {
    const std::string name = site::kCategories[n].text;
    const std::string key = site::kCategories[n].key;
    const Page& page = pages[static_cast<std::size_t>(n)];
    checks.push_back(Check_Pattern("list " + name, list, regex, page));
    // Read right after the list check, because the pager check below reruns regex; group 1 of the
    // first match is the first book.
    if (first_book.empty() && regex.MatchCount() > 0) first_book = regex.SubMatchText(1, 1);

    Check position = Check_Pattern("pager " + name, pager, regex, page);
    if (position.outcome == Outcome::Ok) {
      // current must be taken before PagerRef runs, since PagerRef reruns the same regex.
      const std::string current = regex.SubMatchText(regex.MatchCount(), 1);
      const std::string next_ref = PagerRef(regex, site::kNextPagePattern, page.text);
      const std::string last_ref = PagerRef(regex, site::kLastPagePattern, page.text);
      // last_ref is shown even when empty, giving a figure such as "3/".
      position.figure = current + "/" + last_ref;
      // Without a next link the page adds no next address; only the first category that has one
      // supplies next_page.
      if (!next_ref.empty()) {
        const std::string next = site::ListPage(site_base, key, next_ref);
        position.figure += ", next " + next;
        if (next_page.empty()) next_page = next;
      }
    }
    checks.push_back(position);
  }

  // What the list pages gave: a further page and the first book's detail page.
  const ListFollowers followers =
      Read_ListFollowers(walk, next_page, first_book.empty() ? "" : site::DetailPage(site_base, first_book));
  checks.push_back(Check_Pattern("next page", list, regex, followers.next));
  const Page& detail = followers.detail;
  const Check cover = Check_Pattern("detail cover", {"cover", site::kCoverPattern}, regex, detail);
  // Taken straight after the cover check because the title check reruns regex; if the cover check
  // did not hold, Request_After below discards this address.
  const std::string cover_address = regex.SubMatchText(regex.MatchCount(), 1);
  checks.push_back(cover);
  const Check title = Check_Pattern("detail title", {"title", site::kTitlePattern}, regex, detail);
  // Group 3 of the title pattern's last match gives the finished-state picture's address,
  // requested below.
  const std::string finished_address = regex.SubMatchText(regex.MatchCount(), 3);
  checks.push_back(title);
  for (Check& check : Check_DownloadBlock(site::kDownloadPattern, 1, 2, regex, detail, site_base)) {
    checks.push_back(std::move(check));
  }
  checks.push_back(Check_Pattern("detail size", {"size", site::kSizePattern}, regex, detail));
  checks.push_back(Check_Pattern("detail description", {"description", site::kDescriptionPattern}, regex, detail));

  // The pictures the detail page names.
  const std::vector<Page> pictures =
      walk.Read({Request_After(cover, cover_address), Request_After(title, finished_address)});
  checks.push_back(Check_Picture("cover picture", pictures[0]));
  checks.push_back(Check_Picture("finished-state picture", pictures[1]));
  return checks;
}

}  // namespace mozhou::check
