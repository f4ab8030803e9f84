// 悦墨网 and its cover server, read through its site description.
#include "plugins/yuemo/site.h"
#include "tools/check/page_checks.h"

namespace mozhou::check {
namespace {

// The last reference a pager link pattern gives, as the plug-in keeps it; empty if none.
std::string PagerRef(RegexObject& regex, const char* pattern, const std::string& page) {
  regex.Run(pattern, page);
  return regex.MatchCount() > 0 ? yuemo::site::PagerReference(regex.SubMatchText(regex.MatchCount(), 1)) : "";
}

}  // namespace

SiteReport Check_Yuemo(const std::string& site_base, const std::string& cover_base, const Progress& progress) {
  namespace site = yuemo::site;
  SiteReport report{"yuemo", site_base, {}};
  auto& checks = report.checks;
  RegexObject regex;
  const std::string list_pattern = site::ListPattern(cover_base);

  progress(report.site, "home page");
  checks.push_back(Check_Answers("home page", Page_Read(site_base + "/")));

  std::string next_page;
  std::string first_book;
  for (int n = 1; n < site::kCategoryCount; ++n) {
    const std::string name = site::kCategories[n].text;
    const std::string key = site::kCategories[n].key;
    progress(report.site, name);
    const Page page = Page_Read(site::FirstListPage(site_base, key));
    checks.push_back(Check_Pattern("list " + name, regex, list_pattern, page, "row"));
    if (first_book.empty() && regex.MatchCount() > 0) first_book = regex.SubMatchText(1, 1);

    Check pager = Check_Pattern("pager " + name, regex, site::kCurrentPagePattern, page);
    if (pager.ok) {
      const std::string current = regex.SubMatchText(regex.MatchCount(), 1);
      const std::string next_ref = PagerRef(regex, site::kNextPagePattern, page.text);
      const std::string last_ref = PagerRef(regex, site::kLastPagePattern, page.text);
      pager.figure = current + "/" + last_ref;
      if (!next_ref.empty()) {
        const std::string next = site::ListPage(site_base, key, next_ref);
        pager.figure += ", next " + next;
        if (next_page.empty()) next_page = next;
      }
    }
    checks.push_back(pager);
  }

  if (!next_page.empty()) {
    progress(report.site, "next page");
    checks.push_back(Check_Pattern("next page", regex, list_pattern, Page_Read(next_page), "row"));
  }
  if (first_book.empty()) return report;

  progress(report.site, "detail page " + first_book);
  const Page detail = Page_Read(site::DetailPage(site_base, first_book));
  checks.push_back(Check_Pattern("detail cover", regex, site::kCoverPattern, detail));
  if (regex.MatchCount() > 0) checks.push_back(Check_Picture("cover picture", regex.SubMatchText(regex.MatchCount(), 1)));
  checks.push_back(Check_Pattern("detail title", regex, site::kTitlePattern, detail));
  if (regex.MatchCount() > 0) {
    checks.push_back(Check_Picture("finished-state picture", regex.SubMatchText(regex.MatchCount(), 3)));
  }
  checks.push_back(Check_Pattern("detail downloads", regex, site::kDownloadPattern, detail));
  if (regex.MatchCount() > 0) {
    const int last = regex.MatchCount();
    checks.push_back(Check_SiteLink("site download link", regex.SubMatchText(last, 1), site_base));
    checks.push_back(Check_ThunderLink("thunder link", regex.SubMatchText(last, 2)));
  }
  checks.push_back(Check_Pattern("detail size", regex, site::kSizePattern, detail));
  checks.push_back(Check_Pattern("detail description", regex, site::kDescriptionPattern, detail));
  return report;
}

}  // namespace mozhou::check
