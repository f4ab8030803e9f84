// Fuzzed patterns, options and replacement texts over a fixed page: a 青岚 list page of
// the stand-in site as the plug-in reads it, and over the replacement text
// itself (any bytes, so not valid UTF-8 as a rule).
//
// Input: byte 0 the options (bits 0-1 letter case, 2-3 multi-line, 4-5 all matches; each
// 0 unset, 1 false, 2 or 3 true), then the pattern up to the first line feed, then the
// replacement text.
//
// A pattern that compiles gives matches that are the searched text at their positions
// (regex_check.h), and the same as a run that tries every position finds (not only where
// the pattern's leading literal stands), also over the page held as a page's text
// (PageText); the first match of an all-matches run is the match of a first-match run;
// Replace gives the text its contract describes, built here from the matches and groups
// the object reports. A pattern that does not compile leaves nothing to ask for.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "standin/standin.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/regex_check.h"
#include "toolkit/regex_object.h"
#include "toolkit/text.h"

namespace {

// The page as the plug-in holds it.
const mozhou::PageText& Page() {
  static const mozhou::PageText page(mozhou::standin::Qinglan_ListPage(2, 1, "http://127.0.0.1:1"));
  return page;
}

std::optional<bool> OptionOf(unsigned bits) {
  if (bits == 0) return std::nullopt;
  return bits >= 2;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Replace as its contract reads: "$n" / "$nn" group n (two digits only when that group
// exists), "$&" the match, "$`" the text before it, "$'" the text after it, "$$" one "$";
// any other "$" literal; a group that took no part is empty.
std::string ExpectedReplace(const mozhou::RegexObject& regex, std::string_view searched,
                            std::string_view replacement) {
  const int groups = regex.SubMatchCount();
  std::string out;
  std::size_t copied = 0;
  for (int match = 1; match <= regex.MatchCount(); ++match) {
    long at_signed = 0;
    const std::string whole = regex.MatchText(match, &at_signed);
    const auto at = static_cast<std::size_t>(at_signed);
    out.append(searched.substr(copied, at - copied));
    for (std::size_t i = 0; i < replacement.size(); ++i) {
      if (replacement[i] != '$' || i + 1 == replacement.size()) {
        out.push_back(replacement[i]);
        continue;
      }
      const char next = replacement[i + 1];
      if (next == '$') {
        out.push_back('$');
        ++i;
      } else if (next == '&') {
        out.append(whole);
        ++i;
      } else if (next == '`') {
        out.append(searched.substr(0, at));
        ++i;
      } else if (next == '\'') {
        out.append(searched.substr(at + whole.size()));
        ++i;
      } else if (IsDigit(next) && i + 2 < replacement.size() && IsDigit(replacement[i + 2]) &&
                 (next - '0') * 10 + (replacement[i + 2] - '0') >= 1 &&
                 (next - '0') * 10 + (replacement[i + 2] - '0') <= groups) {
        out.append(regex.SubMatchText(match, (next - '0') * 10 + (replacement[i + 2] - '0')));
        i += 2;
      } else if (IsDigit(next) && next != '0' && next - '0' <= groups) {
        out.append(regex.SubMatchText(match, next - '0'));
        ++i;
      } else {
        out.push_back('$');
      }
    }
    copied = at + whole.size();
  }
  out.append(searched.substr(copied));
  return out;
}

void RunOver(std::string_view pattern, std::string_view searched, std::string_view replacement,
             std::optional<bool> case_sensitive, std::optional<bool> multi_line,
             std::optional<bool> all_matches) {
  mozhou::RegexObject regex;
  FUZZ_CHECK(regex.Replace("x").empty());
  const auto started = std::chrono::steady_clock::now();
  const bool compiled = regex.Run(pattern, searched, case_sensitive, multi_line, all_matches);
  const auto spent = std::chrono::steady_clock::now() - started;
  FUZZ_CHECK(regex.Pattern() == pattern);
  if (!compiled) {
    FUZZ_CHECK(regex.MatchCount() == 0);
    FUZZ_CHECK(regex.SubMatchCount() == 0);
    FUZZ_CHECK(regex.Replace(replacement).empty());
    return;
  }
  // Look-around may put a group outside its match.
  mozhou::fuzz::CheckRun(regex, searched, /*groups_in_match=*/false, /*match_budget=*/4096);
  mozhou::fuzz::CheckSameAsEveryPosition(regex, pattern, searched, case_sensitive, multi_line, all_matches);
  // "$`" and "$'" copy the text around each match: over many matches the result grows
  // with the square of the text, which costs time and memory and finds nothing new.
  const bool surrounding = replacement.find("$`") != std::string_view::npos ||
                           replacement.find("$'") != std::string_view::npos;
  if (regex.MatchCount() <= (surrounding ? 64 : 4096)) {
    FUZZ_CHECK(regex.Replace(replacement) == ExpectedReplace(regex, searched, replacement));
  }

  // A run also ends on its time budget, which a loaded machine reaches sooner: the two
  // runs are compared only when the first one stayed far from it.
  if (all_matches.value_or(true) && spent < mozhou::regex_engine::kRunTimeBudget / 4) {
    mozhou::RegexObject first;
    const auto first_started = std::chrono::steady_clock::now();
    FUZZ_CHECK(first.Run(pattern, searched, case_sensitive, multi_line, false));
    if (std::chrono::steady_clock::now() - first_started >= mozhou::regex_engine::kRunTimeBudget / 4) return;
    FUZZ_CHECK(first.MatchCount() == (regex.MatchCount() > 0 ? 1 : 0));
    if (first.MatchCount() == 1) {
      long at_all = 0, at_first = 0;
      FUZZ_CHECK(first.MatchText(1, &at_first) == regex.MatchText(1, &at_all));
      FUZZ_CHECK(at_first == at_all);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned options = data[0];
  const auto [pattern, replacement] = mozhou::fuzz::SplitFirst(mozhou::fuzz::AsText(data + 1, size - 1), '\n');
  const std::optional<bool> case_sensitive = OptionOf(options & 3u);
  const std::optional<bool> multi_line = OptionOf((options >> 2) & 3u);
  const std::optional<bool> all_matches = OptionOf((options >> 4) & 3u);
  RunOver(pattern, Page().Text(), replacement, case_sensitive, multi_line, all_matches);
  // Read as a page's text, without the care for invalid UTF-8: the same matches.
  mozhou::RegexObject over_page;
  if (over_page.Run(pattern, Page(), case_sensitive, multi_line, all_matches)) {
    mozhou::fuzz::CheckSameAsEveryPosition(over_page, pattern, Page().Text(), case_sensitive, multi_line, all_matches);
  }
  RunOver(pattern, replacement, pattern, case_sensitive, multi_line, all_matches);
  return 0;
}
