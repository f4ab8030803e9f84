// 青岚网, read through its site description.
#include "plugins/qinglan/site.h"
#include "tools/check/page_checks.h"
#include "toolkit/text.h"

namespace mozhou::check {

SiteReport Check_Qinglan(const std::string& site_base, const Progress& progress) {
  namespace site = qinglan::site;
  SiteReport report{"qinglan", site_base, {}};
  auto& checks = report.checks;
  RegexObject regex;

  progress(report.site, "home page");
  checks.push_back(Check_Answers("home page", Page_Read(site_base + "/")));

  std::string next_page;      // the first category's next page that has one
  std::string first_book;     // the first book any category lists
  for (int n = 1; n < site::kCategoryCount; ++n) {
    const std::string name = site::kCategories[n].text;
    const std::string key = site::kCategories[n].key;
    progress(report.site, name);
    const Page page = Page_Read(site::ListPage(site_base, key, "1"));
    checks.push_back(Check_Pattern("list " + name, regex, site::kListPattern, page, "row"));
    if (first_book.empty() && regex.MatchCount() > 0) first_book = regex.SubMatchText(1, 1);

    Check counter = Check_Pattern("page counter " + name, regex, site::kPagerPattern, page);
    if (counter.ok) {
      const std::string current = regex.SubMatchText(regex.MatchCount(), 1);
      const std::string count = regex.SubMatchText(regex.MatchCount(), 2);
      const std::string next = site::ListPage(site_base, key, Number_ToText(Text_ToNumber(current) + 1));
      counter.figure = current + "/" + count + ", next " + next;
      if (next_page.empty() && Text_ToNumber(current) < Text_ToNumber(count)) next_page = next;
    }
    checks.push_back(counter);
  }

  if (!next_page.empty()) {
    progress(report.site, "next page");
    checks.push_back(Check_Pattern("next page", regex, site::kListPattern, Page_Read(next_page), "row"));
  }
  if (first_book.empty()) return report;

  progress(report.site, "detail page " + first_book);
  const Page detail = Page_Read(site::DetailPage(site_base, first_book));
  checks.push_back(Check_Pattern("detail title", regex, site::kTitlePattern, detail));
  checks.push_back(Check_Pattern("detail description", regex, site::kDescriptionPattern, detail));
  checks.push_back(Check_Pattern("detail cover", regex, site::kCoverPattern, detail));
  if (regex.MatchCount() > 0) {
    checks.push_back(Check_Picture("cover picture", site::Cover(site_base, regex.SubMatchText(regex.MatchCount(), 1))));
  }
  checks.push_back(Check_Pattern("detail downloads", regex, site::kDownloadPattern, detail));
  if (regex.MatchCount() > 0) {
    const int last = regex.MatchCount();
    checks.push_back(Check_SiteLink("site download link", regex.SubMatchText(last, 2), site_base));
    checks.push_back(Check_ThunderLink("thunder link", regex.SubMatchText(last, 1)));
  }
  return report;
}

}  // namespace mozhou::check
