// The program's own patterns over a fuzzed page: the 青岚 and 悦墨 plug-ins' list, pager
// and detail patterns and the launcher's notice pattern, each run over the page as its
// reader sees it (a PageText, searched without the care for invalid UTF-8) and over the
// raw bytes (not valid UTF-8 as a rule).
//
// Input: the page body as a site sends it (GBK).
//
// Every pattern compiles; every match and group is asked for and must be the searched
// text at its position (regex_check.h) and where a run trying every position over the
// same text, taken as text of any kind, finds it; the 悦墨 pager groups go through
// PagerReference as the plug-in reads them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/update_check.h"
#include "plugins/qinglan/site.h"
#include "plugins/yuemo/site.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/regex_check.h"
#include "toolkit/regex_object.h"
#include "toolkit/text.h"

namespace {

struct OwnPattern {
  std::string pattern;
  bool pager;  // 悦墨's pager: group 1 is read through PagerReference
};

const std::vector<OwnPattern>& OwnPatterns() {
  namespace qinglan = mozhou::qinglan::site;
  namespace yuemo = mozhou::yuemo::site;
  static const std::vector<OwnPattern> patterns = {
      {qinglan::kListPattern, false},
      {qinglan::kPagerPattern, false},
      {qinglan::kTitlePattern, false},
      {qinglan::kCoverPattern, false},
      {qinglan::kDescriptionPattern, false},
      {qinglan::kDownloadPattern, false},
      {yuemo::ListPattern(MOZHOU_YUEMO_COVER_BASE), false},
      {yuemo::kPrevPagePattern, true},
      {yuemo::kNextPagePattern, true},
      {yuemo::kLastPagePattern, true},
      {yuemo::kCurrentPagePattern, false},
      {yuemo::kCoverPattern, false},
      {yuemo::kTitlePattern, false},
      {yuemo::kDownloadPattern, false},
      {yuemo::kSizePattern, false},
      {yuemo::kDescriptionPattern, false},
      {std::string(mozhou::launcher::kNoticePattern), false},
  };
  return patterns;
}

// `page`: the text as a page's text (`text` is then its text), which is searched without the
// care for invalid UTF-8; null for text of any kind.
void RunAll(std::string_view text, const mozhou::PageText* page) {
  mozhou::RegexObject regex;
  for (const OwnPattern& own : OwnPatterns()) {
    FUZZ_CHECK(page != nullptr ? regex.Run(own.pattern, *page) : regex.Run(own.pattern, text));
    FUZZ_CHECK(regex.Pattern() == own.pattern);
    mozhou::fuzz::CheckRun(regex, text, /*groups_in_match=*/true);
    mozhou::fuzz::CheckSameAsEveryPosition(regex, own.pattern, text);
    if (own.pager) {
      for (int match = 1; match <= regex.MatchCount(); ++match) {
        const std::string group = regex.SubMatchText(match, 1);
        const std::string reference = mozhou::yuemo::site::PagerReference(group);
        FUZZ_CHECK(group.ends_with(reference));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body = mozhou::fuzz::AsText(data, size);
  const mozhou::PageText page(body);
  RunAll(page.Text(), &page);
  RunAll(body, nullptr);
  return 0;
}
