// 青岚网, read through its site description.
#include "plugins/qinglan/site.h"
#include "tools/check/site_walk.h"
#include "toolkit/text.h"

namespace mozhou::check {

std::vector<Check> Check_Qinglan(const std::string& site_base, SiteWalk& walk) {
  namespace site = qinglan::site;
  const Pattern list{"list", site::kListPattern, "row"};
  const Pattern counter{"page counter", site::kPagerPattern};
  std::vector<Check> checks;
  RegexObject regex;

  // The home page and every category's first list page go out together.
  std::vector<PageRequest> firsts{{site_base + "/"}};
  for (int n = 1; n < site::kCategoryCount; ++n) firsts.push_back({site::ListPage(site_base, site::kCategories[n].key, "1")});
  const std::vector<Page> pages = walk.Read(firsts);
  checks.push_back(Check_Answers("home page", pages[0]));

  std::string next_page;   // the first category's next page that has one
  std::string first_book;  // the first book any category lists
  for (int n = 1; n < site::kCategoryCount; ++n) {
    const std::string name = site::kCategories[n].text;
    const Page& page = pages[static_cast<std::size_t>(n)];
    checks.push_back(Check_Pattern("list " + name, list, regex, page));
    if (first_book.empty() && regex.MatchCount() > 0) first_book = regex.SubMatchText(1, 1);

    Check count = Check_Pattern("page counter " + name, counter, regex, page);
    if (count.outcome == Outcome::Ok) {
      const std::string current = regex.SubMatchText(regex.MatchCount(), 1);
      const std::string last = regex.SubMatchText(regex.MatchCount(), 2);
      const std::string next =
          site::ListPage(site_base, site::kCategories[n].key, Number_ToText(Text_ToNumber(current) + 1));
      count.figure = current + "/" + last + ", next " + next;
      if (next_page.empty() && Text_ToNumber(current) < Text_ToNumber(last)) next_page = next;
    }
    checks.push_back(count);
  }

  // What the list pages gave: a further page and the first book's detail page.
  const ListFollowers followers =
      Read_ListFollowers(walk, next_page, first_book.empty() ? "" : site::DetailPage(site_base, first_book));
  checks.push_back(Check_Pattern("next page", list, regex, followers.next));
  const Page& detail = followers.detail;
  checks.push_back(Check_Pattern("detail title", {"title", site::kTitlePattern}, regex, detail));
  checks.push_back(Check_Pattern("detail description", {"description", site::kDescriptionPattern}, regex, detail));
  const Check cover = Check_Pattern("detail cover", {"cover", site::kCoverPattern}, regex, detail);
  const std::string cover_address = site::Cover(site_base, regex.SubMatchText(regex.MatchCount(), 1));
  checks.push_back(cover);
  for (Check& check : Check_DownloadBlock(site::kDownloadPattern, 2, 1, regex, detail, site_base)) {
    checks.push_back(std::move(check));
  }

  // The picture the detail page names.
  const std::vector<Page> pictures = walk.Read({Request_After(cover, cover_address)});
  checks.push_back(Check_Picture("cover picture", pictures[0]));
  return checks;
}

}  // namespace mozhou::check
