// What a page read comes to, and the checks on it: that it answers, a pattern's matches
// (with the departure when there are none), that a picture is one, that a download link
// is usable. A check on a page that did not come back as the site's takes that page's
// outcome; a check that needs something an earlier check did not give is skipped.
#pragma once

#include <string>
#include <vector>

#include "tools/check/page_fetch.h"
#include "tools/check/site_check.h"
#include "toolkit/regex_object.h"

namespace mozhou::check {

struct Page {
  std::string address;
  Outcome outcome = Outcome::Ok;  // Ok: the site's own page came back (2xx, a body, no wall)
  std::string reason;             // "HTTP 200"; for the other outcomes why not ("HTTP 403", "refused")
  bool fetched = false;           // it was sent and something came of it
  std::chrono::milliseconds took{0};
  std::size_t size = 0;           // bytes of the body
  std::string bytes;              // the body as it came, Ok pages only
  std::string text;               // the body as the program reads it, Ok pages only
};

// Down (or Error for an answer past the cap, a redirect loop, or no HTTP), Blocked on
// 403, 429, 503 or a bot wall, Error on any other non-2xx status or an empty body; Ok
// otherwise.
Page Page_Of(Fetched fetched);
Page Page_Skipped(std::string reason);

// A pattern as a check names it: "list" for the list pattern; `unit` names one match.
struct Pattern {
  const char* name;
  std::string text;
  const char* unit = "match";
};

// Ok with the status when the page came back as the site's.
Check Check_Answers(const std::string& name, const Page& page);

// Runs the pattern over the page into `regex` (over nothing when the page did not come
// back, so that it then holds no match); Ok when it found a match, Changed otherwise.
Check Check_Pattern(const std::string& name, const Pattern& pattern, RegexObject& regex, const Page& page);

// Ok when the page is a GIF, PNG, JPEG or BMP picture; Error when it is something else.
Check Check_Picture(const std::string& name, const Page& page);

// The download block's pattern over the detail page, then the links of its last match:
// the site's own link (group `site_link_group`), Ok when resolved against the site as the
// download button does it is an http or https address, and the Thunder link (group
// `thunder_group`), Ok when it decodes to one; a link that does not is Changed. The links
// are skipped when the block is not found.
std::vector<Check> Check_DownloadBlock(const char* pattern, int site_link_group, int thunder_group, RegexObject& regex,
                                       const Page& detail, const std::string& site_base);

// "depends on detail cover, which is down": why something that needs `source` is skipped.
std::string Depends_On(const Check& source);

}  // namespace mozhou::check
