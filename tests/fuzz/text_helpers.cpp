// The text helpers: Text_ReplacePairs with fuzzed pairs and options, Text_AfterLast, and
// the number reading and writing.
//
// Input: fields split at byte 0x1F. Field 0 the options as words: "n<count>",
// "s<start>", "c" (letter case counts), "i" (letter case ignored); field 1 the text;
// then find and replacement texts in turn (pairs beyond the fifth are given too, and must
// be ignored).
//
// Text_ReplacePairs is compared with a plain reading of its contract (pairs in turn, each
// scanning by UTF-8 character from the start position, inserted text not scanned again by
// the same pair); Text_AfterLast gives a tail that holds no separator; a number written
// by Number_ToText reads back as the same number.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "toolkit/text.h"

namespace {

using mozhou::ReplaceOptions;
using mozhou::ReplacePair;

std::optional<int> NumberAfter(std::string_view word) {
  int value = 0;
  const auto result = std::from_chars(word.data() + 1, word.data() + word.size(), value);
  if (result.ec != std::errc{}) return std::nullopt;
  return value;
}

ReplaceOptions OptionsOf(std::string_view field) {
  ReplaceOptions options;
  for (std::string_view word : mozhou::fuzz::SplitAll(field, ' ')) {
    if (word.empty()) continue;
    if (word[0] == 'n') options.count = NumberAfter(word);
    if (word[0] == 's') options.start = NumberAfter(word);
    if (word == "c") options.case_sensitive = true;
    if (word == "i") options.case_sensitive = false;
  }
  return options;
}

// Text_ReplacePairs takes its pairs as an initializer list.
std::string ReplaceWith(std::string_view text, const std::vector<ReplacePair>& p,
                        const ReplaceOptions& options) {
  switch (p.size()) {
    case 0: return mozhou::Text_ReplacePairs(text, {}, options);
    case 1: return mozhou::Text_ReplacePairs(text, {p[0]}, options);
    case 2: return mozhou::Text_ReplacePairs(text, {p[0], p[1]}, options);
    case 3: return mozhou::Text_ReplacePairs(text, {p[0], p[1], p[2]}, options);
    case 4: return mozhou::Text_ReplacePairs(text, {p[0], p[1], p[2], p[3]}, options);
    case 5: return mozhou::Text_ReplacePairs(text, {p[0], p[1], p[2], p[3], p[4]}, options);
    case 6: return mozhou::Text_ReplacePairs(text, {p[0], p[1], p[2], p[3], p[4], p[5]}, options);
    default:
      return mozhou::Text_ReplacePairs(text, {p[0], p[1], p[2], p[3], p[4], p[5], p[6]}, options);
  }
}

// ---- the contract, read plainly ------------------------------------------------------

// The length of the character at `at`: a well-formed UTF-8 sequence (by its lead byte's
// length, continuation bytes following), else the one byte.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t want = lead >= 0xF0 && lead <= 0xF4   ? 4
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                                                          : 1;
  if (at + want > text.size()) return 1;
  for (std::size_t k = 1; k < want; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
  }
  return want;
}

bool SameText(std::string_view a, std::string_view b, bool case_sensitive) {
  if (a.size() != b.size()) return false;
  if (case_sensitive) return a == b;
  return mozhou::fuzz::StartsWithNoCase(a, b);
}

std::string ExpectedReplace(std::string_view text, const std::vector<ReplacePair>& pairs,
                            const ReplaceOptions& options) {
  std::size_t start = static_cast<std::size_t>(std::max(options.start.value_or(1), 1));
  const bool case_sensitive = options.case_sensitive.value_or(false);
  std::string result(text);
  if (start > text.size()) return result;
  for (std::size_t p = 0; p < pairs.size() && p < mozhou::kMaxReplacePairs; ++p) {
    const ReplacePair& pair = pairs[p];
    if (pair.find.empty()) continue;
    // The scan starts at the first character boundary at or after the start position.
    std::size_t begin = start - 1;
    while (begin < result.size() && (static_cast<unsigned char>(result[begin]) & 0xC0) == 0x80) {
      ++begin;
    }
    if (begin >= result.size()) continue;
    std::string out = result.substr(0, begin);
    int replaced = 0;
    std::size_t at = begin;
    while (at < result.size()) {
      if (options.count.has_value() && replaced >= *options.count) break;
      const std::string_view here = std::string_view(result).substr(at, pair.find.size());
      if (SameText(here, pair.find, case_sensitive)) {
        out.append(pair.replacement);
        at += pair.find.size();
        ++replaced;
      } else {
        const std::size_t length = CharacterLength(result, at);
        out.append(result, at, length);
        at += length;
      }
    }
    out.append(result, at);
    result = out;
  }
  return result;
}

void CheckReplace(std::string_view text, const std::vector<ReplacePair>& pairs,
                  const ReplaceOptions& options) {
  const std::string replaced = ReplaceWith(text, pairs, options);
  FUZZ_CHECK(replaced == ExpectedReplace(text, pairs, options));

  // Before the start position nothing changes.
  const std::size_t start = static_cast<std::size_t>(std::max(options.start.value_or(1), 1));
  FUZZ_CHECK(replaced.starts_with(text.substr(0, std::min(start - 1, text.size()))));
  if (options.count.has_value() && *options.count <= 0) FUZZ_CHECK(replaced == text);
  if (pairs.size() > mozhou::kMaxReplacePairs) {
    const std::vector<ReplacePair> first(pairs.begin(), pairs.begin() + mozhou::kMaxReplacePairs);
    FUZZ_CHECK(replaced == ReplaceWith(text, first, options));
  }
  // A pair that puts back what it finds changes nothing when letter case counts.
  if (options.case_sensitive.value_or(false) && !pairs.empty()) {
    const ReplacePair same{pairs[0].find, pairs[0].find};
    FUZZ_CHECK(ReplaceWith(text, {same}, options) == text);
  }
}

void CheckAfterLast(std::string_view text, std::string_view separator) {
  const std::string tail = mozhou::Text_AfterLast(text, separator);
  FUZZ_CHECK(text.ends_with(tail));
  const std::size_t found = separator.empty() ? std::string_view::npos : text.rfind(separator);
  if (found == std::string_view::npos) {
    FUZZ_CHECK(tail == text);
  } else {
    FUZZ_CHECK(tail.size() + separator.size() <= text.size());
    FUZZ_CHECK(text.substr(text.size() - tail.size() - separator.size(), separator.size()) == separator);
    FUZZ_CHECK(tail.find(separator) == std::string::npos);
  }
}

void CheckNumber(std::string_view text) {
  const double value = mozhou::Text_ToNumber(text);
  FUZZ_CHECK(std::isfinite(value));
  const std::string written = mozhou::Number_ToText(value);
  FUZZ_CHECK(mozhou::Text_ToNumber(written) == value);
  FUZZ_CHECK(mozhou::Number_ToText(mozhou::Text_ToNumber(written)) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> fields = mozhou::fuzz::SplitAll(mozhou::fuzz::AsText(data, size), '\x1F');
  const ReplaceOptions options = OptionsOf(fields[0]);
  const std::string_view text = fields.size() > 1 ? fields[1] : std::string_view();
  // Each pair can multiply the text by its replacement's length over its find text's, and
  // the pairs work one after the other: 800 bytes of input can ask for 80 MB. Pairs are
  // taken while the result stays below kResultBound, which the program's own constant
  // pairs never come near.
  constexpr double kResultBound = 1 << 20;
  std::vector<ReplacePair> pairs;
  double bound = static_cast<double>(text.size()) + 1;
  for (std::size_t i = 2; i < fields.size() && pairs.size() < 7; i += 2) {
    const ReplacePair pair{fields[i], i + 1 < fields.size() ? fields[i + 1] : std::string_view()};
    if (pairs.size() < mozhou::kMaxReplacePairs && !pair.find.empty()) {
      bound *= std::max(1.0, static_cast<double>(pair.replacement.size()) /
                                 static_cast<double>(pair.find.size()));
      if (bound > kResultBound) break;
    }
    pairs.push_back(pair);
  }

  CheckReplace(text, pairs, options);
  CheckReplace(text, pairs, ReplaceOptions{});
  for (const ReplacePair& pair : pairs) CheckAfterLast(text, pair.find);
  CheckAfterLast(text, "<a href=\"");
  CheckNumber(text);
  CheckNumber(fields[0]);
  return 0;
}
