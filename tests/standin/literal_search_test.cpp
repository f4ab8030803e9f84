// Every pattern of the program over the stand-in pages, and over pages made from them
// with their markup in other letter cases, in wider case forms and cut about with broken
// bytes: a run that tries only where the pattern's leading literal stands finds exactly
// the matches and groups of a run that tries every position.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "standin/standin.h"
#include "tests/standin/patterns.h"
#include "toolkit/regex_object.h"
#include "toolkit/text.h"

namespace mozhou::standin {
namespace {

using namespace mozhou::standin::testing;
using regex_engine::StartSearch;

const std::string kSiteBase = "http://127.0.0.1:47803";
const std::string kCoverBase = "http://127.0.0.1:47806";

std::vector<std::string> AllPatterns() {
  return {kNoticePattern,       kListPattern,           kPagerPattern,          kTitlePattern,
          kCoverPattern,        kDescriptionPattern,    kDownloadPattern,       YuemoListPattern(kCoverBase),
          kYuemoPreviousPattern, kYuemoNextPattern,     kYuemoLastPattern,      kYuemoCurrentPagePattern,
          kYuemoCoverPattern,   kYuemoTitlePattern,     kYuemoDownloadPattern,  kYuemoSizePattern,
          kYuemoDescriptionPattern};
}

// The stand-in pages as texts: the notice, a list page of every category of both sites
// (the first, and the last of the first category) and the detail pages of its first books.
std::vector<std::string> StandinTexts() {
  std::vector<std::string> bodies = {Notice_Page({NoticeBlock{}, NoticeBlock{}}),
                                     Qinglan_LargeListPage(64 * 1024, kSiteBase),
                                     Qinglan_ListPage(1, Qinglan_PageCount(1), kSiteBase)};
  for (int category = 1; category <= kQinglanCategoryCount; ++category) {
    bodies.push_back(Qinglan_ListPage(category, 1, kSiteBase));
    bodies.push_back(Qinglan_DetailPage(Qinglan_BookNumber(category, 1, 1), kSiteBase));
  }
  for (int category = 1; category <= kYuemoCategoryCount; ++category) {
    bodies.push_back(Yuemo_ListPage(category, 1, kSiteBase, kCoverBase));
    bodies.push_back(Yuemo_DetailPage(Yuemo_BookNumber(category, 1, 1), kSiteBase, kCoverBase));
  }
  std::vector<std::string> texts;
  for (const std::string& body : bodies) texts.push_back(Page_Text(body));
  return texts;
}

// A page changed the way a reader's search must not care about, and ways it must: ASCII
// letters in other case, "s" and "k" in their wider case forms (LONG S, KELVIN SIGN),
// bytes that are no UTF-8, and pieces dropped. The same seed gives the same page.
std::string Disturbed(const std::string& text, std::uint32_t seed) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::uint32_t roll = next() % 100'000;
    if (roll < 4'000 && c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if (roll < 8'000 && (c == 's' || c == 'S')) {
      out += "\xC5\xBF";
    } else if (roll < 12'000 && (c == 'k' || c == 'K')) {
      out += "\xE2\x84\xAA";
    } else if (roll >= 12'000 && roll < 12'005) {
      out += static_cast<char>(0x80 + next() % 0x80);  // a stray byte
    } else if (roll >= 12'005 && roll < 12'010) {
      i += next() % 64;  // a piece dropped
    } else {
      out += c;
    }
  }
  return out;
}

// Compares the two runs; gives the number of matches.
int ExpectSameRuns(const std::string& pattern, const std::string& text, const std::string& what) {
  RegexObject at_literal;
  RegexObject everywhere(StartSearch::kEveryPosition);
  EXPECT_TRUE(at_literal.Run(pattern, text));
  EXPECT_TRUE(everywhere.Run(pattern, text));
  EXPECT_FALSE(at_literal.EndedEarly() || everywhere.EndedEarly()) << what;
  EXPECT_EQ(at_literal.MatchCount(), everywhere.MatchCount()) << what;
  if (at_literal.MatchCount() != everywhere.MatchCount()) return 0;
  for (int match = 1; match <= at_literal.MatchCount(); ++match) {
    for (int group = 0; group <= at_literal.SubMatchCount(); ++group) {
      long literal_at = 0, everywhere_at = 0;
      const std::string literal_text = group == 0 ? at_literal.MatchText(match, &literal_at)
                                                  : at_literal.SubMatchText(match, group, &literal_at);
      const std::string everywhere_text = group == 0 ? everywhere.MatchText(match, &everywhere_at)
                                                     : everywhere.SubMatchText(match, group, &everywhere_at);
      EXPECT_EQ(literal_text, everywhere_text) << what << " match " << match << " group " << group;
      EXPECT_EQ(literal_at, everywhere_at) << what << " match " << match << " group " << group;
    }
  }
  return at_literal.MatchCount();
}

TEST(LiteralSearch, EveryPatternOnEveryStandinPageFindsWhatEveryPositionFinds) {
  const std::vector<std::string> patterns = AllPatterns();
  const std::vector<std::string> texts = StandinTexts();
  int matched = 0;
  for (std::size_t page = 0; page < texts.size(); ++page) {
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      matched += ExpectSameRuns(patterns[p], texts[page], "page " + std::to_string(page) + " pattern " + std::to_string(p));
    }
  }
  EXPECT_GT(matched, 30 * kQinglanCategoryCount);  // the pages are read, not missed
}

TEST(LiteralSearch, DisturbedPagesFindWhatEveryPositionFinds) {
  const std::vector<std::string> patterns = AllPatterns();
  const std::vector<std::string> texts = StandinTexts();
  int matched = 0;
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    for (std::size_t page = 0; page < texts.size(); ++page) {
      const std::string disturbed = Disturbed(texts[page], seed * 7919u + static_cast<std::uint32_t>(page));
      for (std::size_t p = 0; p < patterns.size(); ++p) {
        matched += ExpectSameRuns(patterns[p], disturbed,
                                  "seed " + std::to_string(seed) + " page " + std::to_string(page) +
                                      " pattern " + std::to_string(p));
      }
    }
  }
  EXPECT_GT(matched, 100);  // most entries survive the changes of letter case
}

}  // namespace
}  // namespace mozhou::standin
