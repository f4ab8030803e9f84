/*
 * Reduces a site's checks and page reads to one outcome, a one-line summary and, across sites, the
 * run's exit status. Checks are tallied into an array indexed by the Outcome enum's numeric value,
 * so kOutcomes must list every outcome in declaration order. Site_Summary picks its wording from
 * Site_Outcome. Ok gives a count and a time, Changed names the changed patterns, and the failing
 * outcomes count answered pages and give the reasons the rest failed.
 */
#include "tools/check/site_summary.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace mozhou::check {
namespace {

// Must list every Outcome, in declaration order: Counts takes its size from here, and
// CountOutcomes indexes by the enum value.
constexpr Outcome kOutcomes[] = {Outcome::Ok,      Outcome::Changed, Outcome::Down,
                                 Outcome::Blocked, Outcome::Error,   Outcome::Skipped};
// The order here settles ties in Site_Outcome: an earlier outcome keeps its place unless a later
// one has strictly more checks.
constexpr Outcome kUnchecked[] = {Outcome::Down, Outcome::Blocked, Outcome::Error};

using Counts = std::array<int, std::size(kOutcomes)>;

Counts CountOutcomes(const SiteReport& site) {
  Counts counts{};
  // Casting the outcome to an index relies on Outcome's six enumerators taking the default values
  // 0 to 5.
  for (const Check& check : site.checks) ++counts[static_cast<std::size_t>(check.outcome)];
  return counts;
}

int CountOf(const Counts& counts, Outcome outcome) { return counts[static_cast<std::size_t>(outcome)]; }

// "41 checks, 30 ok, 5 down, 6 skipped": every outcome that occurs.
std::string Tally(const SiteReport& site) {
  const Counts counts = CountOutcomes(site);
  // Ok is always written, even at zero; the loop then adds the other outcomes only where they
  // occur.
  std::string text = std::to_string(site.checks.size()) + " checks, " + std::to_string(CountOf(counts, Outcome::Ok)) + " ok";
  for (const Outcome outcome : kOutcomes) {
    if (outcome != Outcome::Ok && CountOf(counts, outcome) > 0) {
      text += ", " + std::to_string(CountOf(counts, outcome)) + " " + Outcome_Word(outcome);
    }
  }
  return text;
}

std::string Pages(int count) { return std::to_string(count) + (count == 1 ? " page" : " pages"); }

// "list pattern on 14 of 14 pages, title pattern on 1 of 1 page": each pattern that
// changed, on how many of the pages it was run over.
std::string ChangedPatterns(const SiteReport& site) {
  std::vector<std::pair<std::string, std::pair<int, int>>> patterns;  // name, changed, run over
  for (const Check& check : site.checks) {
    // Only checks where the pattern actually ran are counted. A skipped, down, blocked or error
    // check says nothing about the pattern, so it enters neither number.
    if (check.pattern.empty() || (check.outcome != Outcome::Ok && check.outcome != Outcome::Changed)) continue;
    auto found = std::find_if(patterns.begin(), patterns.end(), [&](const auto& p) { return p.first == check.pattern; });
    // A vector searched with find_if keeps patterns in first-seen order, so the summary names them
    // as the walk met them.
    if (found == patterns.end()) found = patterns.insert(patterns.end(), {check.pattern, {0, 0}});
    found->second.first += check.outcome == Outcome::Changed ? 1 : 0;
    found->second.second += 1;
  }
  std::string text;
  for (const auto& [name, tally] : patterns) {
    // A pattern that held on every page it ran over is left out of the text.
    if (tally.first == 0) continue;
    text += (text.empty() ? "" : ", ") + name + " pattern on " + std::to_string(tally.first) + " of " + Pages(tally.second);
  }
  return text;
}

// "(refused)", "(12 timed out, 4 refused)": why the pages that failed failed.
std::string FailureReasons(const SiteReport& site) {
  std::vector<std::pair<std::string, int>> reasons;
  for (const PageRead& page : site.pages) {
    if (page.outcome == Outcome::Ok) continue;
    auto found = std::find_if(reasons.begin(), reasons.end(), [&](const auto& r) { return r.first == page.reason; });
    if (found == reasons.end()) found = reasons.insert(reasons.end(), {page.reason, 0});
    ++found->second;
  }
  if (reasons.empty()) return "";
  // A single reason is shown bare, as (refused); several get counts in first-seen order, as (12
  // timed out, 4 refused).
  if (reasons.size() == 1) return " (" + reasons[0].first + ")";
  std::string text;
  for (const auto& [reason, count] : reasons) text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + reason;
  return " (" + text + ")";
}

std::string Seconds(std::chrono::milliseconds took) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(took.count()) / 1000.0);
  return text;
}

}  // namespace

Outcome Site_Outcome(const SiteReport& site) {
  const Counts counts = CountOutcomes(site);
  // Any Changed check decides the site, however many others are down or blocked.
  if (CountOf(counts, Outcome::Changed) > 0) return Outcome::Changed;
  // Skipped checks never move the outcome, so a site with only ok and skipped checks is Ok.
  Outcome most = Outcome::Ok;
  for (const Outcome outcome : kUnchecked) {
    // While most is still Ok the bar is zero, so the first unchecked outcome present wins; after
    // that, a later outcome needs a strictly higher count. Down 3, Blocked 3, Error 1 stays Down.
    if (CountOf(counts, outcome) > (most == Outcome::Ok ? 0 : CountOf(counts, most))) most = outcome;
  }
  return most;
}

std::string Site_Summary(const SiteReport& site) {
  const Outcome outcome = Site_Outcome(site);
  std::string line = site.site + ": " + Outcome_Word(outcome) + " — ";
  switch (outcome) {
    case Outcome::Ok: {
      line += std::to_string(site.checks.size()) + " checks in " + Seconds(site.took);
      const int skipped = CountOf(CountOutcomes(site), Outcome::Skipped);
      if (skipped > 0) line += ", " + std::to_string(skipped) + " skipped";
      return line;
    }
    case Outcome::Changed:
      return line + ChangedPatterns(site) + "; " + Tally(site);
    default: {
      line += std::to_string(Site_PagesAnswered(site)) + " of " + Pages(static_cast<int>(site.pages.size())) + " answered" +
              FailureReasons(site);
      // An unreachable site's line stops after the failure reasons; any other failing site also
      // gets the full tally.
      return Site_Unreachable(site) ? line : line + "; " + Tally(site);
    }
  }
}

int Site_PagesAnswered(const SiteReport& site) {
  return static_cast<int>(std::count_if(site.pages.begin(), site.pages.end(),
                                        [](const PageRead& page) { return page.outcome == Outcome::Ok; }));
}

bool Site_Unreachable(const SiteReport& site) {
  // A site with no pages read is not unreachable; the empty test keeps all_of's true on an empty
  // range from counting.
  return !site.pages.empty() && std::all_of(site.pages.begin(), site.pages.end(), [](const PageRead& page) {
    return page.outcome == Outcome::Down || page.outcome == Outcome::Blocked;
  });
}

const PageRead* Site_FirstFailingPage(const SiteReport& site) {
  for (const PageRead& page : site.pages) {
    if (page.outcome != Outcome::Ok) return &page;
  }
  return nullptr;
}

int Run_ExitStatus(const std::vector<SiteReport>& sites) {
  int status = kExitAllOk;
  for (const SiteReport& site : sites) {
    const Outcome outcome = Site_Outcome(site);
    // A changed site returns at once. Other non-Ok sites only set the status to unchecked, which a
    // later changed site still overrides.
    if (outcome == Outcome::Changed) return kExitChanged;
    if (outcome != Outcome::Ok) status = kExitUnchecked;
  }
  return status;
}

}  // namespace mozhou::check
