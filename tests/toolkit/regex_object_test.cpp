// RegexObject: the dialect the patterns need, the numbering and failure rules,
// Replace, positions, limits and concurrent use.
#include "toolkit/regex_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "tests/toolkit/case_name.h"
#include "toolkit/text.h"

namespace mozhou {
namespace {

// One run of the dialect table: a pattern and text with options, and every match
// expected as {whole match, group 1, group 2, ...}.
struct DialectCase {
  const char* name;
  std::string pattern;
  std::string text;
  std::optional<bool> case_sensitive;
  std::optional<bool> multi_line;
  std::optional<bool> all_matches;
  std::vector<std::vector<std::string>> matches;
};

std::ostream& operator<<(std::ostream& out, const DialectCase& c) { return out << c.name; }

using testing_support::CaseName;

const std::optional<bool> kOmitted;

const DialectCase kDialect[] = {
    // Quantifiers.
    {"lazy", "<b>(.*?)</b>", "<b>x</b><b>y</b>", kOmitted, kOmitted, kOmitted,
     {{"<b>x</b>", "x"}, {"<b>y</b>", "y"}}},
    {"greedy", "<b>(.*)</b>", "<b>x</b><b>y</b>", kOmitted, kOmitted, kOmitted,
     {{"<b>x</b><b>y</b>", "x</b><b>y"}}},
    {"counted", "\\d{2,3}", "1 12 1234", kOmitted, kOmitted, kOmitted, {{"12"}, {"123"}}},
    {"digits among CJK", "\\d+", "第12页共345页", kOmitted, kOmitted, kOmitted,
     {{"12"}, {"345"}}},
    // Line ends: "." crosses CR, never LF.
    {"two lines joined by CRLF", "(.*?)</li>", "a</li>\r\nb</li>", kOmitted, kOmitted, kOmitted,
     {{"a</li>", "a"}, {"b</li>", "b"}}},
    {"dot does not cross LF", "<p>(.*?)</p>", "<p>a\nb</p>", kOmitted, kOmitted, kOmitted, {}},
    {"dot crosses CR", "<p>(.*?)</p>", "<p>a\rb</p>", kOmitted, kOmitted, kOmitted,
     {{"<p>a\rb</p>", "a\rb"}}},
    {"dot does not cross LF, not multi-line", "a.b", "a\nb", kOmitted, false, kOmitted, {}},
    {"literal CR LF TAB span lines", "a\r\n\tb", "xa\r\n\tby", kOmitted, kOmitted, kOmitted,
     {{"a\r\n\tb"}}},
    // Letter case.
    {"case ignored by default", "ABC", "abc", kOmitted, kOmitted, kOmitted, {{"abc"}}},
    {"case sensitive", "ABC", "abc", true, kOmitted, kOmitted, {}},
    {"case sensitive, same case", "ABC", "xABC", true, kOmitted, kOmitted, {{"ABC"}}},
    {"case ignored explicitly", "abc", "ABC", false, kOmitted, kOmitted, {{"ABC"}}},
    {"full-width letters fold", "ａ", "Ａ", kOmitted, kOmitted, kOmitted, {{"Ａ"}}},
    // Multi-line.
    {"multi-line anchors by default", "^(\\w+)$", "one\ntwo\nthree", kOmitted, kOmitted,
     kOmitted, {{"one", "one"}, {"two", "two"}, {"three", "three"}}},
    {"not multi-line", "^(\\w+)$", "one\ntwo\nthree", kOmitted, false, kOmitted, {}},
    {"not multi-line, $ before final LF", "^(\\w+)$", "one\n", kOmitted, false, kOmitted,
     {{"one", "one"}}},
    {"multi-line with CRLF: $ only before LF", "^(\\w+)$", "one\r\ntwo", kOmitted, kOmitted,
     kOmitted, {{"two", "two"}}},
    // Global.
    {"global, non-overlapping", "aa", "aaaaa", kOmitted, kOmitted, kOmitted, {{"aa"}, {"aa"}}},
    {"first match only", "a(.)", "abacad", kOmitted, kOmitted, false, {{"ab", "b"}}},
    {"no match", "zzz", "abc", kOmitted, kOmitted, kOmitted, {}},
    // Empty matches: at each place a non-empty match is tried first after an empty one.
    {"empty matches around a non-empty one", "x*", "axb", kOmitted, kOmitted, kOmitted,
     {{""}, {"x"}, {""}, {""}}},
    {"empty pattern: one match per character boundary", "", "中a", kOmitted, kOmitted,
     kOmitted, {{""}, {""}, {""}}},
    {"empty text, empty-matching pattern", "a*", "", kOmitted, kOmitted, kOmitted, {{""}}},
    {"empty then non-empty at the same place", "(?=b)|b", "ab", kOmitted, kOmitted, kOmitted,
     {{""}, {"b"}}},
    // Back references and look-around.
    {"back reference", "(\\w)\\1", "abccdeef", kOmitted, kOmitted, kOmitted,
     {{"cc", "c"}, {"ee", "e"}}},
    {"back reference ignores case", "(a)\\1", "aA", kOmitted, kOmitted, kOmitted,
     {{"aA", "a"}}},
    {"lookahead", "\\w+(?=;)", "ab; cd, ef;", kOmitted, kOmitted, kOmitted, {{"ab"}, {"ef"}}},
    {"negative lookahead", "a(?!b)", "ab ac", kOmitted, kOmitted, kOmitted, {{"a"}}},
    // CJK: one character for ".", for counting and for literals.
    {"CJK is one character for dot", "^.$", "中", kOmitted, kOmitted, kOmitted, {{"中"}}},
    {"CJK counted as characters", ".{2}", "中文字", kOmitted, kOmitted, kOmitted,
     {{"中文"}}},
    {"CJK and full-width literals", "书名：(.*?)，", "书名：青岚，作者：无名，", kOmitted,
     kOmitted, kOmitted, {{"书名：青岚，", "青岚"}}},
    {"full-width brackets", "【(.*?)】", "【玄幻】x【都市】", kOmitted, kOmitted, kOmitted,
     {{"【玄幻】", "玄幻"}, {"【都市】", "都市"}}},
    {"full-width colon is not ASCII colon", "：", "a:b", kOmitted, kOmitted, kOmitted, {}},
    // Groups that took no part.
    {"group that took no part is empty", "(a)|(b)", "b", kOmitted, kOmitted, kOmitted,
     {{"b", "", "b"}}},
    {"optional group not taken", "x(y)?z", "xz", kOmitted, kOmitted, kOmitted, {{"xz", ""}}},
};

class RegexDialect : public testing::TestWithParam<DialectCase> {};

void ExpectDialectMatches(const RegexObject& regex, const DialectCase& c) {
  ASSERT_EQ(regex.MatchCount(), static_cast<int>(c.matches.size()));
  for (std::size_t i = 0; i < c.matches.size(); ++i) {
    const int match = static_cast<int>(i) + 1;
    EXPECT_EQ(regex.MatchText(match), c.matches[i][0]) << "match " << match;
    EXPECT_EQ(regex.MatchView(match), c.matches[i][0]) << "match " << match;
    for (std::size_t g = 1; g < c.matches[i].size(); ++g) {
      EXPECT_EQ(regex.SubMatchText(match, static_cast<int>(g)), c.matches[i][g])
          << "match " << match << " group " << g;
      EXPECT_EQ(regex.SubMatchView(match, static_cast<int>(g)), c.matches[i][g])
          << "match " << match << " group " << g;
    }
  }
  if (!c.matches.empty()) {
    EXPECT_EQ(regex.SubMatchCount(), static_cast<int>(c.matches[0].size()) - 1);
  } else {
    EXPECT_EQ(regex.SubMatchCount(), 0);
  }
  EXPECT_EQ(regex.Pattern(), c.pattern);
}

TEST_P(RegexDialect, MatchesAsExpected) {
  const DialectCase& c = GetParam();
  RegexObject regex;
  ASSERT_TRUE(regex.Run(c.pattern, c.text, c.case_sensitive, c.multi_line, c.all_matches));
  ExpectDialectMatches(regex, c);
}

// A page's text is searched without the care for invalid UTF-8, and matches alike: every
// text of the table that a GBK page can carry, as a page.
TEST_P(RegexDialect, MatchesAlikeInAPagesText) {
  const DialectCase& c = GetParam();
  const PageText page(codepage::Utf8_ToGbk(c.text));
  if (page.Text() != c.text) GTEST_SKIP() << "not a text a GBK page carries";
  RegexObject regex;
  ASSERT_TRUE(regex.Run(c.pattern, page, c.case_sensitive, c.multi_line, c.all_matches));
  ExpectDialectMatches(regex, c);
}

INSTANTIATE_TEST_SUITE_P(Table, RegexDialect, testing::ValuesIn(kDialect),
                         CaseName<DialectCase>);

// Every question answers empty: no matches, no groups, no position, no replacement.
void ExpectNoAnswers(const RegexObject& regex) {
  long position = 7;
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_EQ(regex.MatchText(1, &position), "");
  EXPECT_EQ(position, -2);
  EXPECT_EQ(regex.SubMatchText(1, 1), "");
  EXPECT_EQ(regex.Replace("x"), "");
}

TEST(RegexObject, BeforeTheFirstRunEverythingIsEmpty) {
  RegexObject regex;
  EXPECT_EQ(regex.Pattern(), "");
  ExpectNoAnswers(regex);
}

// An object that never ran owns no match data; destroying it leaves the compiled-pattern
// cache and every other object's answers as they were.
TEST(RegexObject, DestroyingAnObjectNeverRunIsAllowed) {
  RegexObject used;
  ASSERT_TRUE(used.Run("(\\w)(\\d)", "a1 b2"));
  for (int i = 0; i < 3; ++i) {
    RegexObject never_run;
    ExpectNoAnswers(never_run);
  }
  EXPECT_EQ(used.MatchCount(), 2);
  EXPECT_EQ(used.SubMatchText(2, 1), "b");
  RegexObject again;
  ASSERT_TRUE(again.Run("(\\w)(\\d)", "c3"));
  EXPECT_EQ(again.SubMatchText(1, 2), "3");
}

TEST(RegexObject, OutOfRangeQuestionsGiveEmptyTexts) {
  RegexObject regex;
  ASSERT_TRUE(regex.Run("(\\w)(\\d)", "a1 b2"));
  ASSERT_EQ(regex.MatchCount(), 2);
  ASSERT_EQ(regex.SubMatchCount(), 2);
  long position = 7;
  EXPECT_EQ(regex.SubMatchText(3, 1, &position), "");  // count + 1
  EXPECT_EQ(position, -2);
  EXPECT_EQ(regex.SubMatchText(1, 3), "");  // groups + 1
  EXPECT_EQ(regex.SubMatchText(1, 0), "");  // groups count from 1
  EXPECT_EQ(regex.SubMatchText(0, 1), "");
  EXPECT_EQ(regex.SubMatchText(-1, -1), "");
  EXPECT_EQ(regex.MatchText(0), "");
  EXPECT_EQ(regex.MatchText(3), "");
  EXPECT_EQ(regex.MatchText(2), "b2");
  EXPECT_EQ(regex.SubMatchText(2, 2), "2");
  for (const auto& [match, group] : {std::pair{3, 1}, {1, 3}, {1, 0}, {0, 1}, {-1, -1}}) {
    EXPECT_EQ(regex.SubMatchView(match, group), "") << match << ", " << group;
  }
  EXPECT_EQ(regex.MatchView(0), "");
  EXPECT_EQ(regex.MatchView(3), "");
}

TEST(RegexObject, SecondRunReplacesTheFirst) {
  RegexObject regex;
  ASSERT_TRUE(regex.Run("(a)(b)", "ab ab ab"));
  ASSERT_EQ(regex.MatchCount(), 3);
  ASSERT_TRUE(regex.Run("c", "c"));
  EXPECT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_EQ(regex.MatchText(2), "");
  EXPECT_EQ(regex.SubMatchText(1, 1), "");
  EXPECT_EQ(regex.Pattern(), "c");
  EXPECT_EQ(regex.Replace("d"), "d");
}

// A text shared with the object: two patterns read one page, which stays readable after
// the caller lets go of it; a null text is the empty one.
TEST(RegexObject, SharedTextIsReadLikeACopiedOne) {
  auto page = std::make_shared<const std::string>("<b>1</b> <i>2</i>");
  RegexObject bold;
  RegexObject italic;
  ASSERT_TRUE(bold.Run("<b>(.*?)</b>", page));
  ASSERT_TRUE(italic.Run("<i>(.*?)</i>", page));
  page.reset();
  EXPECT_EQ(bold.SubMatchText(1, 1), "1");
  long position = 0;
  EXPECT_EQ(italic.SubMatchText(1, 1, &position), "2");
  EXPECT_EQ(position, 12);
  EXPECT_EQ(italic.Replace("[$1]"), "<b>1</b> [2]");

  ASSERT_TRUE(bold.Run("x*", std::shared_ptr<const std::string>()));
  EXPECT_EQ(bold.MatchCount(), 1);
  EXPECT_EQ(bold.Replace("y"), "y");
}

TEST(RegexObject, OptionsOfARunDoNotSurviveIt) {
  RegexObject regex;
  ASSERT_TRUE(regex.Run("ABC", "abc", true));
  EXPECT_EQ(regex.MatchCount(), 0);
  ASSERT_TRUE(regex.Run("ABC", "abc"));
  EXPECT_EQ(regex.MatchCount(), 1);
}

TEST(RegexObject, InvalidPatternFails) {
  RegexObject regex;
  ASSERT_TRUE(regex.Run("(a)", "a"));
  EXPECT_FALSE(regex.Run("(", "a(b"));
  ExpectNoAnswers(regex);
  EXPECT_EQ(regex.Pattern(), "(");  // the pattern of the failed run (see the header)

  EXPECT_FALSE(regex.Run("[a", "a"));
  EXPECT_FALSE(regex.Run("a)", "a"));
  EXPECT_FALSE(regex.Run("\xFF", "a"));  // a pattern that is not UTF-8
  EXPECT_TRUE(regex.Run("a", "a"));      // and the object still works
  EXPECT_EQ(regex.MatchCount(), 1);
}

TEST(RegexObject, PositionsAreByteOffsetsInTheSearchedText) {
  RegexObject regex;
  ASSERT_TRUE(regex.Run("(中)(c)|(z)", "中文ab中c"));  // 中文 = 6 bytes, ab = 2
  ASSERT_EQ(regex.MatchCount(), 1);
  long position = 0;
  EXPECT_EQ(regex.MatchText(1, &position), "中c");
  EXPECT_EQ(position, 8);
  EXPECT_EQ(regex.SubMatchText(1, 1, &position), "中");
  EXPECT_EQ(position, 8);
  EXPECT_EQ(regex.SubMatchText(1, 2, &position), "c");
  EXPECT_EQ(position, 11);
  EXPECT_EQ(regex.SubMatchText(1, 3, &position), "");  // took no part
  EXPECT_EQ(position, -2);
  EXPECT_EQ(regex.SubMatchText(1, 4, &position), "");  // no such group
  EXPECT_EQ(position, -2);

  ASSERT_TRUE(regex.Run("x", "x中x"));
  EXPECT_EQ(regex.MatchText(1, &position), "x");
  EXPECT_EQ(position, 0);
  EXPECT_EQ(regex.MatchText(2, &position), "x");
  EXPECT_EQ(position, 4);

  ASSERT_TRUE(regex.Run("$", "中"));  // an empty match at the end
  ASSERT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.MatchText(1, &position), "");
  EXPECT_EQ(position, 3);
}

struct ReplaceCase {
  const char* name;
  std::string pattern;
  std::string text;
  std::optional<bool> all_matches;
  std::string replacement;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const ReplaceCase& c) { return out << c.name; }

const ReplaceCase kReplace[] = {
    {"plain", "b", "abcb", kOmitted, "X", "aXcX"},
    {"first match only", "a", "aaa", false, "b", "baa"},
    {"no match: text unchanged", "z", "abc", kOmitted, "X", "abc"},
    {"whole match", "b", "abc", kOmitted, "[$&]", "a[b]c"},
    {"twice the match", "b", "abc", kOmitted, "$&$&", "abbc"},
    {"before the match", "b", "abc", kOmitted, "[$`]", "a[a]c"},
    {"after the match", "b", "abc", kOmitted, "[$']", "a[c]c"},
    {"dollar", "b", "abc", kOmitted, "$$", "a$c"},
    {"dollar at the end", "b", "abc", kOmitted, "x$", "ax$c"},
    {"other dollar literal", "b", "abc", kOmitted, "$x", "a$xc"},
    {"group that does not exist", "b", "abc", kOmitted, "$1", "a$1c"},
    {"$0 is literal", "(b)", "abc", kOmitted, "$0", "a$0c"},
    {"groups swapped", "(\\w+)@(\\w+)", "x a@b y c@d", kOmitted, "$2@$1", "x b@a y d@c"},
    {"one digit then a literal digit", "(a)(b)", "ab", kOmitted, "$12|$21", "a2|b1"},
    {"leading zero", "(a)(b)", "ab", kOmitted, "$01$02", "ab"},
    {"two digits when the group exists", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)",
     "abcdefghijkl", kOmitted, "$12$10$1", "lja"},
    {"group that took no part", "(x)?b", "b", kOmitted, "[$1]", "[]"},
    {"CJK", "(青)(岚)", "青岚网", kOmitted, "$2$1", "岚青网"},
    {"empty matches", "x*", "axb", kOmitted, "-", "-a--b-"},
    {"line break tag", "<br>", "a<BR>b", kOmitted, "\r\n", "a\r\nb"},
};

class RegexReplace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(RegexReplace, ReplacesTheMatchesOfTheLastRun) {
  const ReplaceCase& c = GetParam();
  RegexObject regex;
  ASSERT_TRUE(regex.Run(c.pattern, c.text, {}, {}, c.all_matches));
  EXPECT_EQ(regex.Replace(c.replacement), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RegexReplace, testing::ValuesIn(kReplace),
                         CaseName<ReplaceCase>);

TEST(RegexObject, MatchLimitKeepsEarlierMatchesAndReturns) {
  // Nested quantifiers over a long run of "a" without the "b": exponential backtracking,
  // stopped by the match limit. The two "x" before it are kept.
  const std::string text = "x x " + std::string(40, 'a') + " x";
  RegexObject regex;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(regex.Run("x|(a+)+b", text));
  const auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(regex.MatchCount(), 2);
  EXPECT_EQ(regex.MatchText(2), "x");
  EXPECT_EQ(regex.MatchText(3), "");
  EXPECT_LT(elapsed, std::chrono::seconds(20));
}

// A run has one step budget for all its searches. Each table text holds many matches of
// "x"; reaching each costs the backtracking of "(a+)+b" over a run of "a" (some 100,000
// steps at its first start position, under any single limit of a search), so the whole
// text costs far more than a run may spend. The run ends early and keeps, intact, the
// matches it found.
struct BudgetCase {
  const char* name;
  std::string text;
  bool finds_some;  // the budget lasts past the first matches
};

std::ostream& operator<<(std::ostream& out, const BudgetCase& c) { return out << c.name; }

std::string Repeated(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

const std::string kBacktrackingBlock = std::string(16, 'a') + " ";

const BudgetCase kBudget[] = {
    // Every search is costly: a thousand matches, each behind its own run of "a".
    {"many costly searches", Repeated(kBacktrackingBlock + "x", 1000), true},
    // One search that crosses a thousand costly start positions before its match.
    {"one search over many costly start positions", Repeated(kBacktrackingBlock, 1000) + "x", false},
};

class RegexBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(RegexBudget, RunEndsEarlyKeepingTheMatchesFoundBeforeIt) {
  const BudgetCase& c = GetParam();
  std::vector<std::size_t> existing;
  for (std::size_t at = c.text.find('x'); at != std::string::npos; at = c.text.find('x', at + 1)) {
    existing.push_back(at);
  }
  RegexObject regex;
  ASSERT_TRUE(regex.Run("x|(a+)+b", c.text));
  ASSERT_LT(static_cast<std::size_t>(regex.MatchCount()), existing.size());
  if (c.finds_some) {
    EXPECT_GT(regex.MatchCount(), 0);
  }
  for (int match = 1; match <= regex.MatchCount(); ++match) {
    long position = 0;
    EXPECT_EQ(regex.MatchText(match, &position), "x") << match;
    EXPECT_EQ(position, static_cast<long>(existing[static_cast<std::size_t>(match - 1)])) << match;
  }
  EXPECT_EQ(regex.MatchText(regex.MatchCount() + 1), "");
}

INSTANTIATE_TEST_SUITE_P(Table, RegexBudget, testing::ValuesIn(kBudget), CaseName<BudgetCase>);

TEST(RegexObject, NextRunHasAFreshBudget) {
  RegexObject regex;
  ASSERT_TRUE(regex.Run("x|(a+)+b", Repeated(kBacktrackingBlock + "x", 1000)));
  ASSERT_LT(regex.MatchCount(), 1000);
  ASSERT_TRUE(regex.Run("x", Repeated("ax", 1000)));
  EXPECT_EQ(regex.MatchCount(), 1000);
}

// Long texts with long stretches between the matches, which a search covers in several
// calls of PCRE2 (windows of about 1 KiB of start positions): every match is found where
// one search over the whole text finds it.
struct LongTextCase {
  const char* name;
  std::string pattern;
  std::string text;
  std::vector<std::pair<long, std::string>> matches;  // position and text of each
};

std::ostream& operator<<(std::ostream& out, const LongTextCase& c) { return out << c.name; }

using Matches = std::vector<std::pair<long, std::string>>;

// Text of many kinds of characters (ASCII, 2-, 3- and 4-byte UTF-8, line ends) with an
// "x" now and then.
std::string SparseMixedText(int units) {
  const char* const kUnits[] = {"中", "é", "a", "\r\n", "😀", "文字", "ab", "\t", "书名"};
  std::string text;
  unsigned state = 7;
  for (int i = 0; i < units; ++i) {
    state = state * 1103515245u + 12345u;
    const unsigned pick = (state >> 16) % 400;
    text += pick == 0 ? "x" : kUnits[pick % (sizeof kUnits / sizeof kUnits[0])];
  }
  return text;
}

// Each occurrence of `what`, as a match of `length` bytes `skip` bytes into it.
Matches EveryOccurrence(const std::string& text, const std::string& what, std::size_t skip = 0,
                        std::size_t length = std::string::npos) {
  Matches found;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
    found.emplace_back(static_cast<long>(at + skip), what.substr(skip, length));
  }
  return found;
}

// `tail` after runs of "c" of the given lengths. Runs of 1023 and 2047 bytes put the
// character after the run's end at the first start position of a window.
std::string AfterGaps(const std::string& tail) {
  std::string text;
  for (const std::size_t gap : {1023, 5, 2047, 1024, 1022, 1023, 3000, 1023}) {
    text += std::string(gap, 'c') + tail;
  }
  return text;
}

// An empty match at every character boundary of valid UTF-8 text.
Matches EveryBoundary(const std::string& text) {
  Matches found;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      found.emplace_back(static_cast<long>(at), "");
    }
  }
  return found;
}

// Paragraphs whose lazy body is some 20,000 characters long.
std::string LongParagraphs(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += std::string(3000, ' ') + "<p>" + Repeated("正文", 10'000) + "</p>\n";
  }
  return text;
}

Matches EveryParagraph(const std::string& text) {
  Matches found;
  for (std::size_t at = text.find("<p>"); at != std::string::npos; at = text.find("<p>", at + 1)) {
    const std::size_t end = text.find("</p>", at) + 4;
    found.emplace_back(static_cast<long>(at), text.substr(at, end - at));
  }
  return found;
}

const std::string kSparseMixed = SparseMixedText(20'000);
const std::string kEmojiGaps = Repeated(Repeated("😀", 800) + "x", 5);
const std::string kBrokenGaps = Repeated(Repeated("\xE4\xB8" "a" "\xF0\x9F" "\xC3", 700) + "x", 4);
const std::string kNotUtf8Gaps = Repeated(Repeated("\xFF\x80", 3000) + "x", 4);
const std::string kPairsAfterGaps = AfterGaps("ab");
const std::string kLinesAfterGaps = AfterGaps("\nx");
const std::string kParagraphs = LongParagraphs(4);
const std::string kSmallMixed = SparseMixedText(1'500);

const LongTextCase kLongTexts[] = {
    {"literal after long stretches of mixed characters", "x", kSparseMixed,
     EveryOccurrence(kSparseMixed, "x")},
    {"literal after long stretches of 4-byte characters", "x", kEmojiGaps,
     EveryOccurrence(kEmojiGaps, "x")},
    {"literal after long stretches of broken UTF-8", "x", kBrokenGaps,
     EveryOccurrence(kBrokenGaps, "x")},
    {"literal after long stretches of bytes that are not UTF-8", "x", kNotUtf8Gaps,
     EveryOccurrence(kNotUtf8Gaps, "x")},
    {"lookbehind into the stretch before", "(?<=a)b", kPairsAfterGaps,
     EveryOccurrence(kPairsAfterGaps, "ab", 1)},
    {"line start after a line end", "^x", kLinesAfterGaps, EveryOccurrence(kLinesAfterGaps, "\nx", 1)},
    {"empty pattern", "", kSmallMixed, EveryBoundary(kSmallMixed)},
    // Each body costs more steps at its start position than a first try allows.
    {"long lazy bodies", "<p>(.*?)</p>", kParagraphs, EveryParagraph(kParagraphs)},
};

class RegexLongText : public testing::TestWithParam<LongTextCase> {};

TEST_P(RegexLongText, FindsEveryMatch) {
  const LongTextCase& c = GetParam();
  ASSERT_GT(c.matches.size(), 3u);
  RegexObject regex;
  ASSERT_TRUE(regex.Run(c.pattern, c.text));
  ASSERT_EQ(regex.MatchCount(), static_cast<int>(c.matches.size()));
  for (std::size_t i = 0; i < c.matches.size(); ++i) {
    long position = -1;
    const std::string text = regex.MatchText(static_cast<int>(i) + 1, &position);
    ASSERT_EQ(position, c.matches[i].first) << "match " << i + 1;
    ASSERT_EQ(text, c.matches[i].second) << "match " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RegexLongText, testing::ValuesIn(kLongTexts),
                         CaseName<LongTextCase>);

TEST(RegexObject, DeepBacktrackingDoesNotCrash) {
  // Each "a" is a nested backtracking point: beyond the JIT stack and the depth limit.
  const std::string text = "c " + std::string(1'000'000, 'a') + "c";
  RegexObject regex;
  EXPECT_TRUE(regex.Run("c|(?:a|b)*c", text));
  EXPECT_GE(regex.MatchCount(), 1);
  EXPECT_EQ(regex.MatchText(1), "c");
}

TEST(RegexObject, InvalidUtf8TextDoesNotCrash) {
  const std::string text = "a\xFF\xFE<b>x\x80y</b>\xE4\xB8<b>z</b>\xC3";
  RegexObject regex;
  ASSERT_TRUE(regex.Run("<b>(.*?)</b>", text));
  // An invalid byte is no character: "." does not match it, so the first pair fails.
  ASSERT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.SubMatchText(1, 1), "z");
  ASSERT_TRUE(regex.Run("y</b>", text));
  EXPECT_EQ(regex.MatchCount(), 1);
  ASSERT_TRUE(regex.Run("", text));  // empty matches stepping over invalid bytes
  EXPECT_GT(regex.MatchCount(), 0);
  ASSERT_TRUE(regex.Run(".", "\xFF\xFE"));
  EXPECT_EQ(regex.MatchCount(), 0);
  ASSERT_TRUE(regex.Run("x", std::string("\0x\0", 3)));  // zero bytes are plain bytes
  EXPECT_EQ(regex.MatchCount(), 1);
}

TEST(RegexObject, EmptyMatchesNextToInvalidBytesSkipNoMatch) {
  // After each empty match the search goes on at the next character, also where invalid
  // bytes follow: the lookahead matches before every "x".
  const std::string text = "x\xFFx\xE4\xB8xx\x80x";
  RegexObject regex;
  ASSERT_TRUE(regex.Run("(?=x)", text));
  std::vector<long> positions;
  for (int match = 1; match <= regex.MatchCount(); ++match) {
    long position = -1;
    EXPECT_EQ(regex.MatchText(match, &position), "");
    positions.push_back(position);
  }
  EXPECT_EQ(positions, (std::vector<long>{0, 2, 5, 6, 8}));
}

TEST(RegexObject, ManyPatternsBeyondTheCacheStillWork) {
  RegexObject regex;
  for (std::size_t i = 0; i < regex_engine::kPatternCacheCapacity + 20; ++i) {
    const std::string number = std::to_string(i);
    ASSERT_TRUE(regex.Run("n" + number + "\\b", "n" + number + " m"));
    ASSERT_EQ(regex.MatchCount(), 1) << number;
  }
  ASSERT_TRUE(regex.Run("n0\\b", "n0"));  // evicted long ago: compiled again
  EXPECT_EQ(regex.MatchCount(), 1);
}

TEST(RegexObject, EvictedEngineStaysAliveWhileUsed) {
  RegexObject kept;
  ASSERT_TRUE(kept.Run("(k)(e)pt", "kept"));
  RegexObject other;
  for (std::size_t i = 0; i < regex_engine::kPatternCacheCapacity + 5; ++i) {
    ASSERT_TRUE(other.Run("evict" + std::to_string(i), "x"));
  }
  EXPECT_EQ(kept.SubMatchText(1, 2), "e");
  EXPECT_EQ(kept.Replace("$2$1"), "ek");
}

TEST(RegexObject, ObjectsOnSeveralThreadsAtOnce) {
  constexpr int kThreads = 6;
  constexpr int kRunsPerThread = 300;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      std::string page;
      for (int row = 0; row < 20; ++row) {
        page += "<li><a href=\"/b" + std::to_string(row) + ".html\">书" + std::to_string(t) +
                "</a></li>\r\n";
      }
      for (int run = 0; run < kRunsPerThread; ++run) {
        RegexObject regex;
        // Shared patterns (the same cache entry on every thread) and own ones.
        const std::string own = "书(" + std::to_string(t) + ")</a>";
        const bool shared_ok = regex.Run("<a href=\"(.*?)\">(.*?)</a>", page) &&
                               regex.MatchCount() == 20 &&
                               regex.SubMatchText(20, 1) == "/b19.html";
        const bool own_ok = regex.Run(own + std::to_string(run % 7) + "?", page) &&
                            regex.MatchCount() == 20 &&
                            regex.SubMatchText(1, 1) == std::to_string(t);
        if (!shared_ok || !own_ok) failures.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace mozhou
