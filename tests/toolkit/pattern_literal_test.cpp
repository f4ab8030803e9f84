// The leading and trailing literals of a pattern and the search for them: which patterns
// have them (and which must not), where they are found, and that a run trying only where
// they allow finds exactly what a run trying every position finds.
#include "toolkit/pattern_literal.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/toolkit/case_name.h"
#include "toolkit/regex_object.h"

namespace mozhou::regex_engine {
namespace {

using testing_support::CaseName;

// One row of the two literal tables: the pattern with its caseless flag, and the literal expected
// from it, compared as bytes.
struct LiteralCase {
  const char* name;
  std::string pattern;
  bool caseless;
  std::optional<std::string> literal;  // none: the run tries every position
};

// Prints only the row's name, so a failing parameterized case is reported by that name rather than
// as a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const LiteralCase& c) { return out << c.name; }

// A shorthand that lets the table rows below write a missing literal in a short form.
const std::nullopt_t kNone = std::nullopt;

// Leading-literal cases. A quantifier binds to the character before it, so "abcd*e" keeps only
// "abc", and "ab*cdef" keeps "a", which is too short, like "<a". Folding with case ignored turns
// "<DIV Id=" into "<div id=". Anything at the top level whose start is uncertain (anchors, groups,
// option settings, alternatives) or that the scanner does not follow gives no literal at all.
const LiteralCase kLiterals[] = {
    {"markup up to the first group", "<div class=\"a\">(.*?)</div>", true, "<div class=\"a\">"},
    {"letters folded when case is ignored", "<DIV Id=", true, "<div id="},
    {"letters kept when case counts", "<DIV Id=", false, "<DIV Id="},
    {"line ends and tabs are literal", "\r\n\t<li>(.*?)</li>", true, "\r\n\t<li>"},
    {"escaped punctuation is literal", "a\\.html\\(x", true, "a.html(x"},
    {"escaped punctuation, then a quantifier", "abc\\.*", true, "abc"},
    {"a quantifier takes the last character", "abcd*e", true, "abc"},
    {"an optional last character", "abcd?", true, "abc"},
    {"a counted last character", "abcd{2}", true, "abc"},
    {"a quantified CJK character goes whole", "书名号*", false, "书名"},
    {"too short after the quantifier", "ab*cdef", true, kNone},
    {"too short", "<a", true, kNone},
    {"an escape that is a class ends it", "abc\\d+", true, "abc"},
    {"a word boundary first", "\\babc", true, kNone},
    {"a line start first", "^abc", true, kNone},
    {"a group first", "(abc)", true, kNone},
    {"an option setting first", "(?i)abc", false, kNone},
    {"alternatives at the top", "abc|def", true, kNone},
    {"alternatives after a group", "abc(d|e)|f", true, kNone},
    {"alternatives inside a group", "abc(?:d|e)f", true, "abc"},
    {"a bar inside a class", "abc[|]d", true, "abc"},
    {"a bracket first inside a class", "abc[]|]d", true, "abc"},
    {"an escaped bar", "abc\\|d", true, "abc|d"},
    {"a control escape takes a bar", "abc\\c|d", true, "abc"},
    {"a class holding an escaped bracket", "abc[\\]|]d", true, "abc"},
    {"POSIX classes are not followed", "abc[[:alpha:]|]", true, kNone},
    {"quoting is not followed", "abc\\Q|\\E", true, kNone},
    {"comments are not followed", "abc(?#|)", true, kNone},
    {"extended mode is not followed", "abc(?x)#(\n|d", true, kNone},
    {"backtracking verbs", "abc(*COMMIT)d", true, kNone},
    {"the search start", "abc\\Gd", true, kNone},
    {"callouts", "abc(?C1)d", true, kNone},
    {"case set later", "abc(?-i)D", true, "abc"},
    {"lookbehind later", "abc(?<=bc)d", true, "abc"},
    {"match start moved later", "abc\\Kd", true, "abc"},
    {"named groups later", "abc(?<n>x)\\k<n>", true, "abc"},
    {"CJK with case ignored", "书名：(.*?)，", true, "书名："},
    {"full-width punctuation with case ignored", "【玄幻】", true, "【玄幻】"},
    {"a letter outside ASCII ends it with case ignored", "abcéd", true, "abc"},
    {"a letter outside ASCII kept when case counts", "abcéd", false, "abcéd"},
    {"full-width letters have case", "abcＡ", true, "abc"},
    {"only letters of wider case form", "sks", true, kNone},
    {"letters of wider case form inside", "<span class=\"x\">", true, "<span class=\"x\">"},
};

// Parameterized fixture: each row of kLiterals becomes its own test, named by CaseName.
class PatternLiteralLeading : public testing::TestWithParam<LiteralCase> {};

// The literal may be absent or shorter than the pattern's prefix, but what it holds must be
// certain to begin every match.
TEST_P(PatternLiteralLeading, TakesTheCertainLiteralOnly) {
  const LiteralCase& c = GetParam();
  const std::optional<PatternLiteral> literal = PatternLiteral::Leading(c.pattern, c.caseless);
  // ASSERT rather than EXPECT, so that the test stops before dereferencing the expected literal
  // when the two presences differ.
  ASSERT_EQ(literal.has_value(), c.literal.has_value());
  if (literal) {
    EXPECT_EQ(literal->Bytes(), *c.literal);
  }
}

// Instantiates one test per row, named through CaseName from the row's name field.
INSTANTIATE_TEST_SUITE_P(Table, PatternLiteralLeading, testing::ValuesIn(kLiterals), CaseName<LiteralCase>);

// Trailing-literal cases. The literal is the certain run at the end of the pattern, taken after
// its last group or class. Anything that makes that end uncertain (a trailing quantifier, group,
// lookahead, class escape, or case set inside the pattern) gives none, and so does a pattern with
// no leading literal.
const LiteralCase kTrailingLiterals[] = {
    {"markup after the last group", "<a href=\"(.*?).htm\">下一页</a>", true, "htm\">下一页</a>"},
    {"letters folded when case is ignored", "<b>(.*?)</B>", true, "</b>"},
    {"a quantifier at the end", "<b>(.*?)</b>+", true, kNone},
    {"a group at the end", "<b>(x)", true, kNone},
    {"a lookahead at the end", "<b>x(?=y)", true, kNone},
    {"an escape that is a class at the end", "<b>x\\d", true, kNone},
    {"escaped punctuation", "<b>(.*?)\\.html", true, ".html"},
    {"a class before it", "<b>[xy]abc", true, "abc"},
    {"the whole pattern a literal", "<b>abc", false, "<b>abc"},
    {"case set in the pattern", "<b>(.*?)(?i)</B>", false, kNone},
    {"case set inside a group", "<b>(?-i:x)</b>", true, kNone},
    {"no leading literal", "(.*?)</b>", true, kNone},
    {"alternatives inside a group before it", "<b>(?:x|y)</b>", true, "</b>"},
    {"a CJK letter with case ignored", "<b>(.*?)é</b>", true, "</b>"},
};

class PatternLiteralTrailing : public testing::TestWithParam<LiteralCase> {};

// The same contract as the leading test, now read from the end of the pattern.
TEST_P(PatternLiteralTrailing, TakesTheCertainLiteralOnly) {
  const LiteralCase& c = GetParam();
  const std::optional<PatternLiteral> literal = PatternLiteral::Trailing(c.pattern, c.caseless);
  ASSERT_EQ(literal.has_value(), c.literal.has_value());
  if (literal) {
    EXPECT_EQ(literal->Bytes(), *c.literal);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PatternLiteralTrailing, testing::ValuesIn(kTrailingLiterals),
                         CaseName<LiteralCase>);

// A pattern stays on one line when nothing in it can match or assert across a line break.
TEST(PatternLiteral, PatternsThatStayOnOneLine) {
  // A lazy dot, a non-capturing group of alternatives, counted repeats and escaped punctuation all
  // stay within a line.
  for (const char* pattern : {"<a href=\"(.*?).htm\">下一页</a>", "a.b", "a(?:x|y)*b{2,3}", "\\.x+?"}) {
    EXPECT_TRUE(Pattern_StaysOnOneLine(pattern)) << pattern;
  }
  // A literal or escaped LF, a whitespace or line-break escape, a negated class, anchors, a
  // lookahead and a dot-all option setting can each reach past a line end, so none of them counts.
  for (const char* pattern : {"a\nb", "a\\nb", "a\\sb", "a[^x]b", "^ab", "ab$", "a(?=b)", "a(?s).b", "a\\Rb"}) {
    EXPECT_FALSE(Pattern_StaysOnOneLine(pattern)) << pattern;
  }
}

// Every offset Find reports, one after the other.
std::vector<std::size_t> AllFound(const PatternLiteral& literal, std::string_view text) {
  std::vector<std::size_t> found;
  // Restarting at at + 1 rather than after the found bytes lets overlapping occurrences be
  // reported; Find returning npos ends the loop.
  for (std::size_t at = literal.Find(text, 0); at != std::string_view::npos; at = literal.Find(text, at + 1)) {
    found.push_back(at);
  }
  return found;
}

const std::string kKelvin = "\xE2\x84\xAA";  // U+212A, matches "k" with case ignored
const std::string kLongS = "\xC5\xBF";       // U+017F, matches "s" with case ignored

// One Find case: a pattern, from which Leading must give a literal, a text, and the offsets where
// that literal surely stands.
struct FindCase {
  const char* name;
  std::string pattern;
  bool caseless;
  std::string text;
  std::vector<std::size_t> occurrences;
};

std::ostream& operator<<(std::ostream& out, const FindCase& c) { return out << c.name; }

// Offsets are byte offsets. In "wider forms of s", the first "<" sits at 1, and "<" + ſ(2) + "pan
// cla"(7) + ſ(2) + "s="(2) spans 14 bytes, so the next begins at 15; the next 12 bytes put the
// third at 27. In "CJK bytes", "书名:" is 3+3+1 = 7 bytes. In "broken UTF-8", the lone bytes sit at
// 0 and 4, so "<b>" and "<B>" fall at 1 and 5.
const FindCase kFinds[] = {
    {"every case", "<div class=", true, "<div class=<DIV CLASS=<Div Class=", {0, 11, 22}},
    {"exact case", "<div class=", false, "<DIV CLASS=<div class=", {11}},
    {"overlapping", "aaa", false, "aaaaa", {0, 1, 2}},
    {"wider forms of s", "<span class=", true,
     "x<" + kLongS + "pan cla" + kLongS + "s=<span claSS=<span cla" + kLongS + kLongS + "=", {1, 15, 27}},
    {"wider form of k before the anchor", "<k>markup", true, "<" + kKelvin + ">markup <K>MARKUP", {0, 12}},
    {"wider forms only where case is ignored", "<span", false, "<" + kLongS + "pan", {}},
    {"at the very end", "end", true, "the END", {4}},
    {"CJK bytes", "书名：", true, "书名:书名：", {7}},
    {"broken UTF-8 around", "<b>", true, "\xFF<b>\xE4<B>\x80", {1, 5}},
};

// Parameterized over kFinds, so each row runs as its own test.
class PatternLiteralFind : public testing::TestWithParam<FindCase> {};

// Find may give places where the literal turns out not to stand (the match decides), but
// never misses one, and gives them in order.
void ExpectEveryOccurrenceFound(const PatternLiteral& literal, const std::string& text,
                                const std::vector<std::size_t>& occurrences) {
  // Extra offsets in the result are allowed, so the test checks only that each expected offset is
  // present and that the offsets come in order.
  const std::vector<std::size_t> found = AllFound(literal, text);
  for (const std::size_t at : occurrences) {
    EXPECT_NE(std::find(found.begin(), found.end(), at), found.end()) << at;
  }
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
  // The bound on the last place, found from the end, lies at or after the last one.
  const std::size_t bound = literal.LastPlaceBound(text);
  // With no expected occurrence the bound may be anything, so it is checked only when at least one
  // exists.
  if (!occurrences.empty()) {
    ASSERT_NE(bound, std::string_view::npos);
    EXPECT_GE(bound, occurrences.back());
  }
}

TEST_P(PatternLiteralFind, FindsEveryOccurrenceInOrder) {
  const FindCase& c = GetParam();
  // Every row is built so that Leading yields a literal; the assertion guards the dereferences
  // below.
  const std::optional<PatternLiteral> literal = PatternLiteral::Leading(c.pattern, c.caseless);
  ASSERT_TRUE(literal.has_value());
  ExpectEveryOccurrenceFound(*literal, c.text, c.occurrences);
  // Long texts go through the wide comparisons: the same occurrences further on.
  const std::string padding(100, '.');
  std::vector<std::size_t> shifted;
  // Each expected offset moves by the 100 bytes of padding put in front.
  for (const std::size_t at : c.occurrences) shifted.push_back(at + padding.size());
  ExpectEveryOccurrenceFound(*literal, padding + c.text + padding, shifted);
  // Dots alone hold no place for any of these literals, so the bound must be npos.
  EXPECT_EQ(literal->LastPlaceBound(padding + padding), std::string_view::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, PatternLiteralFind, testing::ValuesIn(kFinds), CaseName<FindCase>);

// What the literal search relies on in PCRE2's caseless matching: among ASCII letters
// only "k" and "s" match a character outside ASCII (the KELVIN SIGN and the LONG S), and
// the characters a literal may hold outside ASCII have no other case.
std::string Utf8(char32_t c) {
  // Standard UTF-8 encoding by code point range. For example, é (0xE9) becomes 0xC0 | (0xE9 >> 6)
  // = 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9. Surrogates are not rejected here, so callers skip
  // them.
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Four inclusive code point ranges, the same ones as the class in the test below, so the ICU check
// and the PCRE2 check cover one set.
bool IsCaseFreeRange(char32_t c) {
  return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
         (c >= 0xFF5B && c <= 0xFF65);
}

// Every character outside ASCII (no surrogates), or those outside the case-free ranges.
std::string AllCharacters(bool outside_case_free_ranges_only) {
  std::string text;
  // Builds one text of every scalar value from 0x80 to 0x10FFFF, several megabytes, which both
  // assumption tests search in a single run.
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    // Surrogates have no valid UTF-8 form, so encoding them would only add invalid bytes to the
    // text.
    if ((c >= 0xD800 && c <= 0xDFFF) || (outside_case_free_ranges_only && IsCaseFreeRange(c))) continue;
    text += Utf8(c);
  }
  return text;
}

// Each lowercase letter runs as a one-character pattern, with case ignored by default, over every
// non-ASCII character. It must match exactly the one wider form the literal search accounts for,
// and nothing for the other 24 letters.
TEST(PatternLiteralAssumptions, OnlyKAndSMatchCharactersOutsideAscii) {
  const std::string all = AllCharacters(false);
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    // kEveryPosition tries every start, so the literal search under test plays no part in this
    // check.
    RegexObject regex(StartSearch::kEveryPosition);
    ASSERT_TRUE(regex.Run(std::string(1, letter), all));
    std::vector<std::string> found;
    for (int match = 1; match <= regex.MatchCount(); ++match) found.push_back(regex.MatchText(match));
    const std::vector<std::string> expected =
        letter == 'k' ? std::vector<std::string>{kKelvin} : letter == 's' ? std::vector<std::string>{kLongS}
                                                                            : std::vector<std::string>{};
    EXPECT_EQ(found, expected) << letter;
  }
}

TEST(PatternLiteralAssumptions, CaseFreeRangesHaveNoOtherCase) {
  RegexObject regex(StartSearch::kEveryPosition);
  // With case ignored, a match here would be a character outside the ranges folding into them;
  // zero matches rules that out in one direction.
  ASSERT_TRUE(regex.Run("[\\x{3000}-\\x{9FFF}\\x{FF01}-\\x{FF20}\\x{FF3B}-\\x{FF40}\\x{FF5B}-\\x{FF65}]",
                        AllCharacters(true)));
  EXPECT_EQ(regex.MatchCount(), 0);
  // The other direction is checked through ICU: each character inside the ranges folds and
  // uppercases to itself.
  for (char32_t c = 0x3000; c <= 0xFF65; ++c) {
    if (!IsCaseFreeRange(c)) continue;
    const auto code_point = static_cast<UChar32>(c);
    ASSERT_EQ(u_foldCase(code_point, U_FOLD_CASE_DEFAULT), code_point) << code_point;
    ASSERT_EQ(u_toupper(code_point), code_point) << code_point;
  }
}

// Runs that try only where the literal is and runs that try every position give the same
// matches and groups at the same places.
struct SameRunCase {
  // One comparison case. A null case_sensitive leaves the run's default case handling in place.
  const char* name;
  std::string pattern;
  std::string text;
  std::optional<bool> case_sensitive;
};

std::ostream& operator<<(std::ostream& out, const SameRunCase& c) { return out << c.name; }

// The texts put wider case forms, overlapping starts, moved match starts, lookbehind, broken UTF-8
// and line ends where a search that jumps between literal places could go wrong.
const SameRunCase kSameRuns[] = {
    {"wider forms in the literal and after it", "<span class=\"x\">(.*?)</span>",
     "<" + kLongS + "pan claſs=\"X\">a</" + kLongS + "pan><SPAN CLASS=\"x\">b</span>", std::nullopt},
    {"wider forms where case counts", "<span class=\"x\">(.*?)</span>",
     "<" + kLongS + "pan class=\"x\">a</span><span class=\"x\">b</span>", true},
    {"kelvin", "<k>(.*?)</k>", "<" + kKelvin + ">a</K><k>b</" + kKelvin + ">", std::nullopt},
    {"overlapping starts", "aab(.)", "aaabaabxaab", std::nullopt},
    {"match start moved past the literal", "abc\\K", "abcabc", std::nullopt},
    {"lookbehind before the literal", "abc(?<=xabc)d", "abcd xabcd", std::nullopt},
    {"lazy groups over broken UTF-8", "<b>(.*?)</b>", "\xFF<b>x</b>\xE4<b>y\x80</b><B>z</B>", std::nullopt},
    {"CJK literal", "书名：(.*?)，", "书名：青岚，书名:x，书名：悦墨，", std::nullopt},
    {"an alternative inside the match", "<a (?:href|src)=(\\w+)", "<a src=x <A HREF=y <a alt=z", std::nullopt},
    {"back reference", "<(b)>.*?</\\1>", "<b>x</b><B>y</b>", std::nullopt},
    {"trailing literal gone after the first matches", "<a href=\"(.*?)\">下一页</a>",
     "<a href=\"1\">下一页</a><a href=\"2\">下一页</a><a href=\"3\">上一页</a><a href=\"4\">", std::nullopt},
    {"trailing literal in its wider case form", "<i>(.*?)</k>", "<i>a</\xE2\x84\xAA><i>b</k><i>c</K>",
     std::nullopt},
    {"one line: the trailing literal on a later line or the same", "<a href=\"(.*?).htm\">下一页</a>",
     "<a href=\"/\">首页</a><a href=\"/x/\">x</a>\r\n<a href=\"/1.htm\">1</a> <a href=\"/2.htm\">下一页</a>\n"
     "<a href=\"/3.htm\">下一页</a><a href=\"/4.htm\">\n下一页</a>",
     std::nullopt},
};

class LiteralSearchRun : public testing::TestWithParam<SameRunCase> {};

// The counts are asserted first, so the loops below index only matches and groups that exist in
// both runs.
void ExpectSameRuns(const RegexObject& tried_at_literal, const RegexObject& tried_everywhere) {
  ASSERT_EQ(tried_at_literal.MatchCount(), tried_everywhere.MatchCount());
  ASSERT_EQ(tried_at_literal.SubMatchCount(), tried_everywhere.SubMatchCount());
  for (int match = 1; match <= tried_at_literal.MatchCount(); ++match) {
    // Positions come back through out-parameters, which are reused for every match and group.
    long at_literal = 0, everywhere = 0;
    EXPECT_EQ(tried_at_literal.MatchText(match, &at_literal), tried_everywhere.MatchText(match, &everywhere));
    EXPECT_EQ(at_literal, everywhere) << "match " << match;
    for (int group = 1; group <= tried_at_literal.SubMatchCount(); ++group) {
      EXPECT_EQ(tried_at_literal.SubMatchText(match, group, &at_literal),
                tried_everywhere.SubMatchText(match, group, &everywhere));
      EXPECT_EQ(at_literal, everywhere) << "match " << match << " group " << group;
    }
  }
}

TEST_P(LiteralSearchRun, FindsWhatEveryPositionFinds) {
  const SameRunCase& c = GetParam();
  // Default construction is the run that starts only at literal places; the other run tries every
  // position for reference.
  RegexObject tried_at_literal;
  RegexObject tried_everywhere(StartSearch::kEveryPosition);
  ASSERT_TRUE(tried_at_literal.Run(c.pattern, c.text, c.case_sensitive));
  ASSERT_TRUE(tried_everywhere.Run(c.pattern, c.text, c.case_sensitive));
  // Requires at least one match, so an empty run on both sides cannot pass by agreeing on nothing.
  ASSERT_GT(tried_everywhere.MatchCount(), 0);
  ExpectSameRuns(tried_at_literal, tried_everywhere);
}

INSTANTIATE_TEST_SUITE_P(Table, LiteralSearchRun, testing::ValuesIn(kSameRuns), CaseName<SameRunCase>);

// A page with a million places where the literal stands, each tried and charged to the
// run: the run ends, keeping the matches before them, and where the budget lasts (each try
// is cheap and costs one step) it finds the one after them too.
TEST(LiteralSearchRun, AMillionTriesEndKeepingTheMatchesFound) {
  // Each "<a " is a place where the literal "<a " stands, but the group and ">" fail there; only
  // the two first tags and the last one match.
  std::string text = "<a x><a x>";
  for (int i = 0; i < 1'000'000; ++i) text += "<a ";
  text += "<a y>";
  RegexObject regex;
  ASSERT_TRUE(regex.Run("<a (.)>", text));
  // The first two matches precede the million tries, so they must survive whether or not the
  // budget runs out.
  ASSERT_GE(regex.MatchCount(), 2);
  EXPECT_EQ(regex.SubMatchText(2, 1), "x");
  // Whether the budget lasts depends on the cost per try, so the third match is checked only when
  // the run did not end early.
  if (!regex.EndedEarly()) {
    ASSERT_EQ(regex.MatchCount(), 3);
    EXPECT_EQ(regex.SubMatchText(3, 1), "y");
  }
}

TEST(LiteralSearchRun, CostlyTriesEndTheRunKeepingEarlierMatches) {
  std::string text = "<a >x <a >y ";
  // In each block, the 16 "a" with no "b" force backtracking of the nested "(a+)+"; there are
  // 50,000 such blocks.
  const std::string costly = "<a " + std::string(16, 'a') + " ";
  for (int i = 0; i < 1'000'000 / 20; ++i) text += costly;
  text += "<a >z";
  RegexObject regex;
  ASSERT_TRUE(regex.Run("<a (?:(?:a+)+b|>(.))", text));
  // The blocks cost far more than a run's budget allows, so the run must end early and never reach
  // the final "z".
  EXPECT_TRUE(regex.EndedEarly());
  ASSERT_EQ(regex.MatchCount(), 2);
  EXPECT_EQ(regex.SubMatchText(2, 1), "y");
}

}  // namespace
}  // namespace mozhou::regex_engine
