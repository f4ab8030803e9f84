/*
 * Turns a fetch result into a Page with an outcome, then builds the report's checks on that page.
 * Each check starts from OnPage, which copies the page's outcome and reason, and puts its own
 * finding in their place only when the page is Ok. Check_Pattern leaves its run in the caller's
 * RegexObject, and Check_DownloadBlock reads the links out of that run.
 */
#include "tools/check/page_checks.h"

#include "platform/links.h"
#include "tools/check/bot_wall.h"
#include "tools/check/picture_header.h"
#include "toolkit/text.h"

namespace mozhou::check {
namespace {

// "1 row", "30 rows", "2 matches".
std::string Counted(int count, const std::string& unit) {
  if (count == 1) return "1 " + unit;
  // Units ending in "ch" take "es": 2 and "match" give "2 matches", 30 and "row" give "30 rows",
  // and 0 is plural too.
  return std::to_string(count) + " " + unit + (unit.ends_with("ch") ? "es" : "s");
}

// Failures of the answer rather than of the connection.
bool IsAnswerError(FetchFailure failure) {
  // Page_Of reports these as Error and every other failure as Down.
  return failure == FetchFailure::TooLarge || failure == FetchFailure::RedirectLoop ||
         failure == FetchFailure::BadAnswer;
}

// A check on `page` that takes the page's outcome, reason, time and size.
Check OnPage(const std::string& name, const Page& page) {
  Check check;
  check.name = name;
  check.outcome = page.outcome;
  check.figure = page.reason;
  check.address = page.address;
  check.fetched = page.fetched;
  check.took = page.took;
  check.bytes = page.size;
  return check;
}

// The figure names the check this one waited on; the address is whatever link text there was.
Check Skipped(const std::string& name, const std::string& link, const Check& source) {
  Check check;
  check.name = name;
  check.figure = Depends_On(source);
  check.address = link;
  return check;
}

}  // namespace

const char* Outcome_Word(Outcome outcome) {
  switch (outcome) {
    case Outcome::Ok: return "ok";
    case Outcome::Changed: return "changed";
    case Outcome::Down: return "down";
    case Outcome::Blocked: return "blocked";
    case Outcome::Error: return "error";
    case Outcome::Skipped: return "skipped";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

Page Page_Of(Fetched fetched) {
  Page page;
  page.address = std::move(fetched.address);
  page.fetched = fetched.sent;
  page.took = fetched.took;
  // Taken before the body can be moved out below, so size holds for every outcome.
  page.size = fetched.body.size();
  // A failed read is judged by its failure alone; the status is not looked at.
  if (fetched.failure != FetchFailure::None) {
    page.outcome = IsAnswerError(fetched.failure) ? Outcome::Error : Outcome::Down;
    page.reason = std::move(fetched.failure_text);
    return page;
  }
  page.reason = "HTTP " + std::to_string(fetched.status);
  // Tested before the 2xx range, so 403, 429 and 503 come out Blocked rather than Error.
  if (BotWall_Status(fetched.status)) {
    page.outcome = Outcome::Blocked;
  } else if (fetched.status < 200 || fetched.status > 299) {
    page.outcome = Outcome::Error;
  } else if (fetched.body.empty()) {
    page.outcome = Outcome::Error;
    page.reason += " with an empty body";
  } else {
    page.text = Page_Text(fetched.body);
    // Both the raw body and the decoded text are searched, since a wall may be written in either
    // encoding; a walled page keeps neither bytes nor text.
    if (const std::optional<std::string> tell_tale = BotWall_TellTale(fetched.body, page.text)) {
      page.outcome = Outcome::Blocked;
      page.reason += ", a bot wall (" + *tell_tale + ")";
      page.text.clear();
    } else {
      page.bytes = std::move(fetched.body);
    }
  }
  return page;
}

Page Page_Skipped(std::string reason) {
  Page page;
  page.outcome = Outcome::Skipped;
  page.reason = std::move(reason);
  return page;
}

Check Check_Answers(const std::string& name, const Page& page) { return OnPage(name, page); }

Check Check_Pattern(const std::string& name, const Pattern& pattern, RegexObject& regex, const Page& page) {
  Check check = OnPage(name, page);
  check.pattern = pattern.name;
  // Runs before the outcome test, so regex always holds this page's run and never an earlier
  // page's when a caller reads it next.
  regex.Run(pattern.text, page.text);
  if (page.outcome != Outcome::Ok) return check;
  check.figure = Counted(regex.MatchCount(), pattern.unit);
  if (regex.MatchCount() == 0) {
    check.outcome = Outcome::Changed;
    check.departure = Pattern_Departure(pattern.text, page.text);
  }
  return check;
}

Check Check_Picture(const std::string& name, const Page& page) {
  Check check = OnPage(name, page);
  if (page.outcome != Outcome::Ok) return check;
  // Judged from the raw bytes; a page that is no picture reads, for instance, "HTTP 200, not a
  // picture".
  const std::optional<std::string> picture = Picture_Describe(page.bytes);
  check.outcome = picture ? Outcome::Ok : Outcome::Error;
  check.figure = picture ? *picture : page.reason + ", not a picture";
  return check;
}

std::vector<Check> Check_DownloadBlock(const char* pattern, int site_link_group, int thunder_group, RegexObject& regex,
                                       const Page& detail, const std::string& site_base) {
  const Check block = Check_Pattern("detail downloads", {"downloads", pattern}, regex, detail);
  // Both links are read from the match at index MatchCount() before the outcome is tested, so even
  // skipped link checks show whatever text the regex held.
  const std::string site_link = regex.SubMatchText(regex.MatchCount(), site_link_group);
  const std::string thunder_link = regex.SubMatchText(regex.MatchCount(), thunder_group);
  if (block.outcome != Outcome::Ok) {
    return {block, Skipped("site download link", site_link, block), Skipped("thunder link", thunder_link, block)};
  }
  const std::optional<std::string> handed = links::Link_ForSystem(site_link, site_base);
  // Ok only when the link resolves against site_base and the result is a web address; anything
  // else is Changed.
  const bool web = handed && links::Link_IsWeb(*handed);
  const std::optional<std::string> inner = links::Thunder_Decode(thunder_link);
  return {block,
          {"site download link", web ? Outcome::Ok : Outcome::Changed, web ? "handed on as " + *handed : "refused",
           site_link},
          {"thunder link", inner ? Outcome::Ok : Outcome::Changed, inner ? "decodes to " + *inner : "does not decode",
           thunder_link}};
}

std::string Depends_On(const Check& source) {
  return "depends on " + source.name + ", which is " + Outcome_Word(source.outcome);
}

}  // namespace mozhou::check
