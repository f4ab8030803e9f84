// Where a page departs from a pattern that finds nothing in it.
//
// The longest leading part of the pattern that still compiles and matches somewhere in
// the page (leading parts are tried at every character boundary of the pattern; a part
// that holds matches wherever a longer one does, so the longest is found by halving),
// what the pattern wants next, and the page's text just after where that part matched.
#pragma once

#include <string>

namespace mozhou::check {

struct Departure {
  bool found = false;     // some leading part matched
  std::string held;       // the leading part that matched
  std::string wanted;     // the rest of the pattern
  std::string page_has;   // the page from the end of that part's first match on; the
                          // whole page when no part matched
};

Departure Pattern_Departure(const std::string& pattern, const std::string& page);

// The departure as one line of the report: what held, what the pattern wants next and
// what the page has there; or, when no part matched, how the page begins.
std::string Departure_Line(const Departure& departure);

// `text` on one line of at most `limit` characters: CR, LF and TAB written \r, \n, \t;
// `from_end` keeps the last characters instead of the first.
std::string OneLine(const std::string& text, std::size_t limit, bool from_end = false);

}  // namespace mozhou::check
