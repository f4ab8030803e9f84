// What a page read comes to, and what the checks on it then say.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "tools/check/page_checks.h"

namespace mozhou::check {
namespace {

// Builds a fetch result for a request that was sent and answered with the given status and body,
// with no failure set.
Fetched Answer(long status, std::string body) {
  Fetched fetched;
  fetched.address = "http://127.0.0.1:9/a.html";
  fetched.sent = true;
  fetched.status = status;
  fetched.body = std::move(body);
  return fetched;
}

// Builds a failed fetch: status 0, an empty body, and the failure kind with the text the page's
// reason should repeat.
Fetched Failure(FetchFailure failure, std::string text) {
  Fetched fetched = Answer(0, "");
  fetched.failure = failure;
  fetched.failure_text = std::move(text);
  return fetched;
}

const std::string kChallenge =
    "<!DOCTYPE html><html><head><title>Just a moment...</title></head><body>Checking</body></html>";

TEST(PageOutcomeTest, FromWhatTheFetchGot) {
  struct Case {
    const char* what;
    Fetched fetched;
    Outcome outcome;
    std::string reason;
  };
  // Blocked covers 403, 429 and 503. Every other non-2xx status, including an unfollowed 302, is
  // an error. A 2xx status is ok only with a non-empty body that is not a wall. The GBK case shows
  // the body is decoded before the wall test.
  const Case cases[] = {
      {"the site's page", Answer(200, "<html>书</html>"), Outcome::Ok, "HTTP 200"},
      {"another 2xx", Answer(203, "<html></html>"), Outcome::Ok, "HTTP 203"},
      {"forbidden", Answer(403, "<html>no</html>"), Outcome::Blocked, "HTTP 403"},
      {"too many requests", Answer(429, ""), Outcome::Blocked, "HTTP 429"},
      {"unavailable", Answer(503, "<html>wait</html>"), Outcome::Blocked, "HTTP 503"},
      {"not found", Answer(404, "<html>404</html>"), Outcome::Error, "HTTP 404"},
      {"server error", Answer(500, ""), Outcome::Error, "HTTP 500"},
      {"a redirect not followed", Answer(302, ""), Outcome::Error, "HTTP 302"},
      {"an empty 200", Answer(200, ""), Outcome::Error, "HTTP 200 with an empty body"},
      {"a challenge page with 200", Answer(200, kChallenge), Outcome::Blocked,
       "HTTP 200, a bot wall (<title>Just a moment...</title>)"},
      {"a wall in GBK", Answer(200, codepage::Utf8_ToGbk("<p>请完成安全验证后继续访问</p>")), Outcome::Blocked,
       "HTTP 200, a bot wall (请完成安全验证)"},
      // A tell-tale title quoted in the page's text is no wall.
      {"a page that names a wall", Answer(200, "<p>Just a moment...</p>"), Outcome::Ok, "HTTP 200"},
      {"refused", Failure(FetchFailure::Refused, "refused"), Outcome::Down, "refused"},
      {"timed out", Failure(FetchFailure::TimedOut, "timed out"), Outcome::Down, "timed out"},
      {"cut short", Failure(FetchFailure::CutShort, "body cut short"), Outcome::Down, "body cut short"},
      {"no route", Failure(FetchFailure::Other, "No route to host"), Outcome::Down, "No route to host"},
      {"too large", Failure(FetchFailure::TooLarge, "body over 64 MiB"), Outcome::Error, "body over 64 MiB"},
      {"redirect loop", Failure(FetchFailure::RedirectLoop, "more than 20 redirects"), Outcome::Error,
       "more than 20 redirects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same table gives both the outcome and the reason text that summaries quote.
    const Page page = Page_Of(c.fetched);
    EXPECT_EQ(page.outcome, c.outcome);
    EXPECT_EQ(page.reason, c.reason);
    // Only the site's own page is there to be read.
    EXPECT_EQ(page.text.empty(), c.outcome != Outcome::Ok);
  }
}

TEST(PageOutcomeTest, ChecksOnAPageTakeItsOutcome) {
  // The third field ends up in the figure, pluralised: two matches give "2 rows".
  const Pattern rows{"list", "<li>(.*?)</li>", "row"};
  // One regex object is shared across all the checks below. Its match count after the walled page
  // shows whether that page was read at all.
  RegexObject regex;

  const Check ok = Check_Pattern("list a", rows, regex, Page_Of(Answer(200, "<li>一</li><li>二</li>")));
  EXPECT_EQ(ok.outcome, Outcome::Ok);
  EXPECT_EQ(ok.figure, "2 rows");
  EXPECT_FALSE(ok.departure);

  const Check changed = Check_Pattern("list a", rows, regex, Page_Of(Answer(200, "<ul><li class=x>一</li></ul>")));
  EXPECT_EQ(changed.outcome, Outcome::Changed);
  ASSERT_TRUE(changed.departure);
  // The page has "<li class=x>", so the pattern holds only up to "<li".
  EXPECT_EQ(changed.departure->held, "<li");

  // A wall's page is not read with the pattern: nothing is left matched for a step after it.
  const Check walled = Check_Pattern("list a", rows, regex, Page_Of(Answer(200, kChallenge + "<li>x</li>")));
  EXPECT_EQ(walled.outcome, Outcome::Blocked);
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_FALSE(walled.departure);

  const Check down = Check_Pattern("list a", rows, regex, Page_Of(Failure(FetchFailure::Refused, "refused")));
  EXPECT_EQ(down.outcome, Outcome::Down);
  // When a page is down, the check's figure is the page's reason text.
  EXPECT_EQ(down.figure, "refused");

  // An answered page whose bytes carry no known picture header is an error for a picture check.
  EXPECT_EQ(Check_Picture("cover", Page_Of(Answer(200, "<html>no</html>"))).outcome, Outcome::Error);
}

TEST(PageOutcomeTest, DownloadLinksFollowTheirBlock) {
  // The block has two groups, one for the site link and one for the thunder link.
  const char* const block = "<a href='(.*?)'>本站</a><a href='(.*?)'>迅雷</a>";
  const std::string base = "http://127.0.0.1:9";
  RegexObject regex;
  const auto outcomes = [](const std::vector<Check>& checks) {
    std::vector<std::pair<Outcome, std::string>> found;
    for (const Check& check : checks) found.emplace_back(check.outcome, check.figure);
    return found;
  };
  using Found = std::vector<std::pair<Outcome, std::string>>;

  // The body is GBK-encoded, so the checks read the page as the site sends it.
  const Page good = Page_Of(Answer(
      200, codepage::Utf8_ToGbk("<a href='/down/1.txt'>本站</a><a href='thunder://QUFodHRwOi8vYS9iLnR4dFpa'>迅雷</a>")));
  EXPECT_EQ(outcomes(Check_DownloadBlock(block, 1, 2, regex, good, base)),
            (Found{{Outcome::Ok, "1 match"},
                   {Outcome::Ok, "handed on as http://127.0.0.1:9/down/1.txt"},
                   {Outcome::Ok, "decodes to http://a/b.txt"}}));

  // Links the block still finds but the program cannot use are a change of the site too.
  const Page unusable = Page_Of(
      Answer(200, codepage::Utf8_ToGbk("<a href='javascript:go()'>本站</a><a href='thunder://!!'>迅雷</a>")));
  EXPECT_EQ(outcomes(Check_DownloadBlock(block, 1, 2, regex, unusable, base)),
            (Found{{Outcome::Ok, "1 match"}, {Outcome::Changed, "refused"}, {Outcome::Changed, "does not decode"}}));

  // A page that never answered makes the block check down. Both link checks are then skipped,
  // naming the check they depend on.
  EXPECT_EQ(outcomes(Check_DownloadBlock(block, 1, 2, regex, Page_Of(Failure(FetchFailure::Reset, "connection reset")),
                                         base)),
            (Found{{Outcome::Down, "connection reset"},
                   {Outcome::Skipped, "depends on detail downloads, which is down"},
                   {Outcome::Skipped, "depends on detail downloads, which is down"}}));
}

}  // namespace
}  // namespace mozhou::check
