// Checks of a RegexObject after a run, shared by the regex fuzz targets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "toolkit/regex_object.h"

namespace mozhou::fuzz {

// What every run must give: matches in order that do not overlap, each one the searched
// text at its position; groups inside the text, each the text at its position, or empty at
// -2 when it took no part; nothing for numbers out of range. Checks the first
// `match_budget` matches and the last one. `groups_in_match`: the pattern has no
// look-around, so every group lies inside its match.
inline void CheckRun(const RegexObject& regex, std::string_view searched, bool groups_in_match,
                     int match_budget = 1 << 30) {
  const int matches = regex.MatchCount();
  const int groups = regex.SubMatchCount();
  FUZZ_CHECK(matches >= 0);
  FUZZ_CHECK(groups >= 0);
  if (matches == 0) FUZZ_CHECK(groups == 0);

  long previous_end = 0;
  for (int match = 1; match <= matches; ++match) {
    if (match > match_budget && match != matches) continue;
    long at = 0;
    const std::string whole = regex.MatchText(match, &at);
    FUZZ_CHECK(at >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(at) + whole.size() <= searched.size());
    FUZZ_CHECK(searched.compare(static_cast<std::size_t>(at), whole.size(), whole) == 0);
    if (match <= match_budget) {
      FUZZ_CHECK(at >= previous_end);
      previous_end = at + static_cast<long>(whole.size());
    }
    for (int group = 1; group <= groups; ++group) {
      long group_at = 0;
      const std::string text = regex.SubMatchText(match, group, &group_at);
      if (group_at == -2) {
        FUZZ_CHECK(text.empty());
        continue;
      }
      FUZZ_CHECK(group_at >= 0);
      FUZZ_CHECK(static_cast<std::size_t>(group_at) + text.size() <= searched.size());
      FUZZ_CHECK(searched.compare(static_cast<std::size_t>(group_at), text.size(), text) == 0);
      if (groups_in_match) {
        FUZZ_CHECK(group_at >= at);
        FUZZ_CHECK(static_cast<std::size_t>(group_at) + text.size() <=
                   static_cast<std::size_t>(at) + whole.size());
      }
    }
    long none = 0;
    FUZZ_CHECK(regex.SubMatchText(match, 0, &none).empty() && none == -2);
    FUZZ_CHECK(regex.SubMatchText(match, groups + 1, &none).empty() && none == -2);
  }
  long none = 0;
  FUZZ_CHECK(regex.MatchText(matches + 1, &none).empty() && none == -2);
  FUZZ_CHECK(regex.MatchText(0, &none).empty() && none == -2);
}

// A run that tries where the pattern's leading literal stands (`regex`, just run) must find
// what a run trying every position finds: the same matches and groups at the same places.
// Runs that ended on their budget are not compared: the two spend it differently.
inline void CheckSameAsEveryPosition(const RegexObject& regex, std::string_view pattern, std::string_view text,
                                     std::optional<bool> case_sensitive = {}, std::optional<bool> multi_line = {},
                                     std::optional<bool> all_matches = {}) {
  RegexObject everywhere(regex_engine::StartSearch::kEveryPosition);
  FUZZ_CHECK(everywhere.Run(pattern, text, case_sensitive, multi_line, all_matches));
  if (regex.EndedEarly() || everywhere.EndedEarly()) return;
  FUZZ_CHECK(regex.MatchCount() == everywhere.MatchCount());
  FUZZ_CHECK(regex.SubMatchCount() == everywhere.SubMatchCount());
  for (int match = 1; match <= regex.MatchCount(); ++match) {
    for (int group = 0; group <= regex.SubMatchCount(); ++group) {
      long at = 0, everywhere_at = 0;
      const std::string found = group == 0 ? regex.MatchText(match, &at) : regex.SubMatchText(match, group, &at);
      const std::string everywhere_found = group == 0 ? everywhere.MatchText(match, &everywhere_at)
                                                      : everywhere.SubMatchText(match, group, &everywhere_at);
      FUZZ_CHECK(at == everywhere_at);
      FUZZ_CHECK(found == everywhere_found);
    }
  }
}

}  // namespace mozhou::fuzz
