// Where a page departs from a pattern, and the one-line form the report shows it in.
#include <gtest/gtest.h>

#include "tools/check/departure.h"
#include "tools/check/picture_header.h"

namespace mozhou::check {
namespace {

TEST(DepartureTest, LongestLeadingPartThatMatches) {
  struct Case {
    const char* pattern;
    const char* page;
    bool found;
    const char* held;
    const char* page_has;
  };
  const Case cases[] = {
      {"<div class=\"mainListSize\">(.*?)</div>", "x<div class=\"mainListSz\">1 MB</div>", true,
       "<div class=\"mainListS", "z\">1 MB</div>"},
      // A group is never cut open: the part ends before it or after it.
      {"<b>(\\d+)</b>", "<b>x</b>", true, "<b>", "x</b>"},
      {"<h1>(.*?)</h1>\r\n<span>", "<h1>书名</h1>\r\n<p>", true, "<h1>(.*?)</h1>\r\n<", "p>"},
      // Nothing of the pattern is in the page: what is there is the page from its start.
      {"zzz", "abc", false, "", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const Departure departure = Pattern_Departure(c.pattern, c.page);
    EXPECT_EQ(departure.found, c.found);
    EXPECT_EQ(departure.held, c.held);
    EXPECT_EQ(departure.held + departure.wanted, c.pattern);
    EXPECT_EQ(departure.page_has, c.page_has);
  }
}

// The line quotes the page, never the pattern, for what the page has.
TEST(DepartureTest, LineQuotesWhereThePageDeparts) {
  EXPECT_EQ(Departure_Line(Pattern_Departure("<b>(\\d+)</b>", "<b>x</b>")),
            "the pattern holds up to `<b>`; it wants `(\\d+)</b>` where the page has `x</b>`");
  EXPECT_EQ(Departure_Line(Pattern_Departure("<div class=\"list\">", "站点维护中\r\n请稍后再来")),
            "no part of the pattern is found in the page; the page starts `站点维护中\\r\\n请稍后再来`");
}

TEST(DepartureTest, OneLineEscapesAndShortens) {
  EXPECT_EQ(OneLine("a\r\n\tb", 10), "a\\r\\n\\tb");
  EXPECT_EQ(OneLine("一二三四五", 3), "一二三…");
  EXPECT_EQ(OneLine("一二三四五", 3, true), "…三四五");
  EXPECT_EQ(OneLine("短", 3), "短");
}

TEST(PictureHeaderTest, FormatAndSizeFromTheFirstBytes) {
  const std::string gif = std::string("GIF89a\x5d\x00\x36\x00", 10) + std::string(8, '\0');
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string("\0\0\0\xaa\0\0\0\xd2", 8);
  EXPECT_EQ(Picture_Describe(gif), "GIF 93×54");
  EXPECT_EQ(Picture_Describe(png), "PNG 170×210");
  EXPECT_EQ(Picture_Describe("\xFF\xD8\xFF\xE0"), "JPEG");
  EXPECT_EQ(Picture_Describe(std::string("GIF89a") + std::string(6, '\0')), std::nullopt) << "an empty size";
  EXPECT_EQ(Picture_Describe("<html>404</html>"), std::nullopt);
  EXPECT_EQ(Picture_Describe(""), std::nullopt);
}

}  // namespace
}  // namespace mozhou::check
