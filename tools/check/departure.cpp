/*
 * Finds how far a pattern gets into a page before it stops matching, and writes that as one line
 * of the report. CutPoints lists the pattern lengths that compile, Pattern_Departure halves over
 * them and runs the longest that matches once more to see where its first match ends, and
 * Departure_Line renders the result through OneLine.
 */
#include "tools/check/departure.h"

#include <vector>

#include "toolkit/regex_object.h"

namespace mozhou::check {
namespace {

constexpr std::size_t kShown = 48;  // characters of pattern or page shown on a line

// A byte of the form 10xxxxxx continues a UTF-8 character, so a cut just before it would split
// that character.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The lengths at which the pattern can be cut: a character boundary where the leading
// part compiles on its own.
std::vector<std::size_t> CutPoints(const std::string& pattern) {
  std::vector<std::size_t> cuts;
  RegexObject regex;
  // Lengths stop one short of the whole pattern, so a pattern of one character gives no cuts at
  // all.
  for (std::size_t length = 1; length < pattern.size(); ++length) {
    if (IsUtf8Continuation(pattern[length])) continue;
    // Running over an empty subject only tries the leading part; its return is taken as whether
    // that part compiles.
    if (regex.Run(pattern.substr(0, length), "")) cuts.push_back(length);
  }
  return cuts;
}

}  // namespace

Departure Pattern_Departure(const std::string& pattern, const std::string& page) {
  const std::vector<std::size_t> cuts = CutPoints(pattern);
  RegexObject regex;
  const auto matches = [&](std::size_t length) {
    return regex.Run(pattern.substr(0, length), page) && regex.MatchCount() > 0;
  };
  // The longest cut whose leading part matches: the first that does not is found by halving.
  std::size_t low = 0;
  // After the loop, low counts the cuts that match: with cuts 1, 3, 5, 8 where only 1 and 3 match,
  // low ends at 2 and the part held is 3 bytes long.
  std::size_t high = cuts.size();
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (matches(cuts[middle])) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  Departure departure;
  // Covers both no matching cut and no cuts at all; found stays false.
  if (low == 0) {
    departure.wanted = pattern;
    departure.page_has = page;
    return departure;
  }
  const std::size_t held = cuts[low - 1];
  // The last probe of the search may have been a failing cut, so the held part runs again to put
  // its own match back in regex.
  matches(held);
  long position = -2;
  const std::string first = regex.MatchText(1, &position);
  departure.found = true;
  departure.held = pattern.substr(0, held);
  departure.wanted = pattern.substr(held);
  departure.page_has = page.substr(static_cast<std::size_t>(position) + first.size());
  return departure;
}

std::string Departure_Line(const Departure& departure) {
  if (!departure.found) {
    return "no part of the pattern is found in the page; the page starts `" + OneLine(departure.page_has, kShown) +
           "`";
  }
  return "the pattern holds up to `" + OneLine(departure.held, kShown, true) + "`; it wants `" +
         OneLine(departure.wanted, kShown) + "` where the page has `" + OneLine(departure.page_has, kShown) + "`";
}

std::string OneLine(const std::string& text, std::size_t limit, bool from_end) {
  // Whole characters only; each escape counts as one.
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = i + 1;
    while (next < text.size() && IsUtf8Continuation(text[next])) ++next;
    const std::string character = text.substr(i, next - i);
    characters.push_back(character == "\r" ? "\\r" : character == "\n" ? "\\n" : character == "\t" ? "\\t" : character);
    i = next;
  }
  const bool cut = characters.size() > limit;
  // With from_end the ellipsis goes first: 50 characters with a limit of 48 keep characters 2 to
  // 49 after it.
  std::string line = cut && from_end ? "…" : "";
  const std::size_t first = cut && from_end ? characters.size() - limit : 0;
  for (std::size_t i = first; i < characters.size() && i < first + limit; ++i) line += characters[i];
  if (cut && !from_end) line += "…";
  return line;
}

}  // namespace mozhou::check
