// 悦墨网's stand-in pages, read the way the plug-in reads them: the body decoded with
// Page_Text, then each pattern run with a fresh RegexObject and its default options.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageReader>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "standin/pages_gif.h"
#include "standin/standin.h"
#include "tests/standin/patterns.h"
#include "toolkit/regex_object.h"
#include "toolkit/text.h"

namespace mozhou::standin {
namespace {

using namespace mozhou::standin::testing;

// No server is started in this file; these bases are only text inside generated pages. The list
// pattern is built from the same kCoverBase, so the pages and the patterns agree.
const std::string kBase = "http://127.0.0.1:47804";
const std::string kCoverBase = "http://127.0.0.1:47806";

// Overlapping occurrences are counted, because the search resumes one character after each hit;
// for example, "aa" is found twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Group 1 of every match, as the plug-in uses it: the part after the last `<a href="`.
std::vector<std::string> References(const char* pattern, const std::string& text) {
  // Run is expected to succeed even when nothing matches. In that case MatchCount is zero and the
  // returned list is empty, which is what the pager test expects on the first and last pages.
  RegexObject regex;
  EXPECT_TRUE(regex.Run(pattern, text));
  std::vector<std::string> references;
  // Matches are numbered from 1. A group such as `x <a href="3` becomes "3", and a group without
  // the marker is kept whole.
  for (int match = 1; match <= regex.MatchCount(); ++match) {
    references.push_back(Text_AfterLast(regex.SubMatchText(match, 1), "<a href=\""));
  }
  return references;
}

// Gives the number of matches, and prints the pattern if Run fails.
int CountOf(const std::string& pattern, const std::string& text) {
  RegexObject regex;
  EXPECT_TRUE(regex.Run(pattern, text)) << pattern;
  return regex.MatchCount();
}

// Qt decodes the bytes as a GIF. Bytes it cannot read give a null image, which the picture tests
// assert against.
QImage Decoded(const std::string& bytes) {
  return QImage::fromData(QByteArray::fromStdString(bytes), "GIF");
}

// ---- list pages ------------------------------------------------------------------

struct ListCase {
  int category;
  int page;
};

// Walks every category from 1 to kYuemoCategoryCount and each of its pages in order. The same list
// feeds the parameterised tests and the catalogue checks.
std::vector<ListCase> EveryListPage() {
  std::vector<ListCase> pages;
  for (int category = 1; category <= kYuemoCategoryCount; ++category) {
    for (int page = 1; page <= Yuemo_PageCount(category); ++page) pages.push_back({category, page});
  }
  return pages;
}

// Gives names such as "xuanhuan_3". The list keys are plain lowercase words (see the category
// table), so each name is a valid test name.
std::string ListCaseName(const ::testing::TestParamInfo<ListCase>& info) {
  return Yuemo_ListKey(info.param.category) + "_" + std::to_string(info.param.page);
}

class YuemoListPage : public ::testing::TestWithParam<ListCase> {};

TEST_P(YuemoListPage, GivesTwentyEntriesInPageOrderAndSkipsTheOtherLayouts) {
  const auto [category, page] = GetParam();
  const std::string text = Page_Text(Yuemo_ListPage(category, page, kBase, kCoverBase));
  RegexObject regex;
  // The pattern holds the cover base verbatim, so it only matches a page generated with the same
  // cover base.
  ASSERT_TRUE(regex.Run(YuemoListPattern(kCoverBase), text));
  ASSERT_EQ(regex.MatchCount(), kYuemoEntriesPerPage);
  for (int entry = 1; entry <= kYuemoEntriesPerPage; ++entry) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    const std::optional<YuemoBook> book = Yuemo_Book(Yuemo_BookNumber(category, page, entry));
    ASSERT_TRUE(book);
    // These are in the order of YuemoListPattern's groups 1 to 9, so expected[group - 1] is the
    // value for that group.
    const std::string expected[] = {std::to_string(book->number), book->cover,  book->state,
                                    book->title,                  book->kind,   book->downloads,
                                    book->raters,                 book->score,  book->grade};
    for (int group = 1; group <= 9; ++group) EXPECT_EQ(regex.SubMatchText(entry, group), expected[group - 1]) << group;
  }
  // The promoted, LF-only and (odd pages) blank-indented entries are there, and were not
  // taken: each entry links its detail page twice.
  const std::size_t others = page % 2 == 1 ? 3 : 2;
  // Each entry links its detail page twice, and the other-layout entries do too. With twenty
  // entries, an odd page has 2 × (20 + 3) = 46 links and an even page has 44.
  EXPECT_EQ(Occurrences(text, "href='/xiazai/txt/"), 2 * (kYuemoEntriesPerPage + others));
  // The promoted entry starts with a CRLF-ended "<li class=\"top\">" and the LF-only entry with
  // "<li>\n". The list pattern needs "<li>\r\n" exactly, so neither is among the twenty matches.
  EXPECT_NE(text.find("<li class=\"top\">\r\n"), std::string::npos);
  EXPECT_NE(text.find("<li>\n"), std::string::npos);
  // Only the blank-indented layout has a detail link after leading spaces. It appears once on odd
  // pages and never on even ones.
  EXPECT_EQ(CountOf("^ +<a href='/xiazai/txt/", text), page % 2 == 1 ? 1 : 0);
  // The navigation bar links every category.
  for (int other = 1; other <= kYuemoCategoryCount; ++other) {
    EXPECT_NE(text.find("<li><a href=\"/" + Yuemo_ListKey(other) + "/\">" + Yuemo_CategoryName(other) + "</a></li>"),
              std::string::npos);
  }
}

TEST_P(YuemoListPage, PagerLeadsToTheNeighbouringAndLastPages) {
  const auto [category, page] = GetParam();
  const int count = Yuemo_PageCount(category);
  const std::string text = Page_Text(Yuemo_ListPage(category, page, kBase, kCoverBase));
  using Refs = std::vector<std::string>;
  const Refs none;

  // "Previous" appears only after page 1, "next" and "last" only before the final page, and the
  // current page is always marked once.
  EXPECT_EQ(References(kYuemoPreviousPattern, text), page > 1 ? Refs{std::to_string(page - 1)} : none);
  EXPECT_EQ(References(kYuemoNextPattern, text), page < count ? Refs{std::to_string(page + 1)} : none);
  EXPECT_EQ(References(kYuemoLastPattern, text), page < count ? Refs{std::to_string(count)} : none);
  EXPECT_EQ(References(kYuemoCurrentPagePattern, text), Refs{std::to_string(page)});

  // Normally "下一页" follows other links on its line, so the plug-in's "after the last
  // link" step is needed; in the other layout it starts its line and the group is bare.
  if (page < count) {
    RegexObject next;
    ASSERT_TRUE(next.Run(kYuemoNextPattern, text));
    // The group is bare when it equals the next page's number exactly, meaning the lazy group did
    // not start at an earlier link on the same line.
    const bool bare = next.SubMatchText(1, 1) == std::to_string(page + 1);
    EXPECT_EQ(bare, Yuemo_PagerNextFirst(category)) << next.SubMatchText(1, 1);
    // In the next-first layout the link follows a line break directly, which is what makes the
    // group bare.
    EXPECT_EQ(text.find("\n<a href=\"" + std::to_string(page + 1) + ".htm\">下一页</a>") != std::string::npos,
              Yuemo_PagerNextFirst(category));
  }
  // A one-page list carries no link to its own first page at all.
  if (count == 1) {
    EXPECT_EQ(text.find("<a href=\"1.htm\">"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPage, YuemoListPage, ::testing::ValuesIn(EveryListPage()), ListCaseName);

// ---- the catalogue -----------------------------------------------------------------

TEST(YuemoCatalogue, CategoryTableAsThePlugInHasIt) {
  // The table is in category order, so category c is row c - 1.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"newbook", "最新全本"}, {"xuanhuan", "玄幻奇幻"}, {"yanqing", "言情小说"}, {"wuxia", "武侠修真"},
      {"lishi", "历史军事"},   {"wangyou", "网游小说"},  {"kehuan", "科幻小说"},  {"kongbu", "恐怖小说"},
      {"mingzhu", "文学名著"}, {"zhuanji", "人物传记"},  {"jingji", "经管励志"},  {"jiaoyu", "法律教育"},
      {"waiguo", "外国名著"},
  };
  ASSERT_EQ(table.size(), static_cast<std::size_t>(kYuemoCategoryCount));
  for (int category = 1; category <= kYuemoCategoryCount; ++category) {
    EXPECT_EQ(Yuemo_ListKey(category), table[category - 1].first);
    EXPECT_EQ(Yuemo_CategoryName(category), table[category - 1].second);
  }
  // 0 and one past the last category must give an empty key and name, no pages and no next-first
  // layout.
  for (int outside : {0, kYuemoCategoryCount + 1}) {
    EXPECT_EQ(Yuemo_ListKey(outside), "");
    EXPECT_EQ(Yuemo_CategoryName(outside), "");
    EXPECT_EQ(Yuemo_PageCount(outside), 0);
    EXPECT_FALSE(Yuemo_PagerNextFirst(outside));
  }
}

// One-page lists, long pagers and both pager layouts on several pages are all there.
TEST(YuemoCatalogue, PageCountsAndPagerLayoutsCoverTheCases) {
  int one_page = 0;
  int ten_or_more = 0;
  int three_or_more = 0;
  int next_first_with_pages = 0;
  int normal_with_pages = 0;
  for (int category = 1; category <= kYuemoCategoryCount; ++category) {
    const int count = Yuemo_PageCount(category);
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 12);
    one_page += count == 1;
    ten_or_more += count >= 10;
    three_or_more += count >= 3;
    // Only categories with three or more pages count towards the layouts, so that each layout is
    // seen on some middle page that has both a previous and a next link.
    if (count >= 3) (Yuemo_PagerNextFirst(category) ? next_first_with_pages : normal_with_pages) += 1;
  }
  EXPECT_GE(one_page, 1);
  EXPECT_GE(ten_or_more, 1);
  EXPECT_GE(three_or_more, 4);
  EXPECT_GE(next_first_with_pages, 1);
  EXPECT_GE(normal_with_pages, 1);
}

TEST(YuemoCatalogue, BookNumbersAreUniqueAndLeadBackToTheirEntry) {
  std::set<int> seen;
  for (const ListCase& list : EveryListPage()) {
    for (int entry = 1; entry <= kYuemoEntriesPerPage; ++entry) {
      const int number = Yuemo_BookNumber(list.category, list.page, entry);
      // insert().second is false for a number that was already seen, so a number used on two lists
      // fails here.
      ASSERT_TRUE(seen.insert(number).second) << number;
      const std::optional<YuemoBook> book = Yuemo_Book(number);
      ASSERT_TRUE(book) << number;
      EXPECT_EQ(book->number, number);
      EXPECT_EQ(book->category, list.category);
      EXPECT_EQ(book->page, list.page);
      EXPECT_EQ(book->entry, entry);
    }
  }
}

// The fields are what the list shows and the plug-in turns into numbers and pictures.
TEST(YuemoCatalogue, BookFieldsAreWellFormed) {
  // One RegexObject is reused for several Run calls, each of which is checked on its own.
  RegexObject number;
  std::set<std::string> states;
  for (const ListCase& list : EveryListPage()) {
    for (int entry = 1; entry <= kYuemoEntriesPerPage; ++entry) {
      const YuemoBook book = *Yuemo_Book(Yuemo_BookNumber(list.category, list.page, entry));
      SCOPED_TRACE(book.number);
      states.insert(book.state);
      EXPECT_TRUE(book.state == "已完结" || book.state == "连载中") << book.state;
      EXPECT_EQ(book.cover, std::to_string(book.number) + "s");
      EXPECT_FALSE(book.title.empty());
      EXPECT_FALSE(book.author.empty());
      EXPECT_FALSE(book.kind.empty());
      // The list pattern's kind group is followed by a literal "小说", so a kind ending in "小说"
      // would be cut short.
      EXPECT_EQ(book.kind.find("小说"), std::string::npos);
      // 最新全本 lists books of every kind; the others their own.
      if (list.category != 1) {
        // A book's kind must appear inside its category's name. Category 1 is left out because it
        // mixes kinds.
        EXPECT_NE(Yuemo_CategoryName(list.category).find(book.kind), std::string::npos) << book.kind;
      }
      // The downloads and raters are joined by a line break. Two matches means each of them is all
      // digits, which relies on ^ and $ holding at that break, as the test expects.
      ASSERT_TRUE(number.Run("^\\d+$", book.downloads + "\n" + book.raters));
      EXPECT_EQ(number.MatchCount(), 2) << book.downloads << " " << book.raters;
      ASSERT_TRUE(number.Run("^\\d\\.\\d$", book.score));
      EXPECT_EQ(number.MatchCount(), 1) << book.score;
      ASSERT_TRUE(number.Run("^[★☆]{5}$", book.grade));
      EXPECT_EQ(number.MatchCount(), 1) << book.grade;
      ASSERT_TRUE(number.Run("^\\d+\\.\\d\\dMB$", book.size));
      EXPECT_EQ(number.MatchCount(), 1) << book.size;
    }
  }
  // The walk must meet both states, so each finished-picture branch is reached.
  EXPECT_EQ(states.size(), 2u);
}

TEST(YuemoCatalogue, NothingOutsideTheCatalogue) {
  EXPECT_EQ(Yuemo_ListPage(0, 1, kBase, kCoverBase), "");
  EXPECT_EQ(Yuemo_ListPage(kYuemoCategoryCount + 1, 1, kBase, kCoverBase), "");
  EXPECT_EQ(Yuemo_ListPage(2, 0, kBase, kCoverBase), "");
  EXPECT_EQ(Yuemo_ListPage(2, Yuemo_PageCount(2) + 1, kBase, kCoverBase), "");
  EXPECT_EQ(Yuemo_BookNumber(2, 1, 0), 0);
  EXPECT_EQ(Yuemo_BookNumber(2, 1, kYuemoEntriesPerPage + 1), 0);
  // This is one more than the number of the last book on category 2's last page.
  const int past_last_page = Yuemo_BookNumber(2, Yuemo_PageCount(2), kYuemoEntriesPerPage) + 1;
  // Zero, negative numbers, the listed in-between values and numbers past the end all have no
  // book. Every generator must give an empty string for them.
  for (int number : {0, -1, 50000, 51000, 52000, 52021 - kYuemoEntriesPerPage - 1, past_last_page, 64001, 99999}) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(Yuemo_Book(number));
    EXPECT_EQ(Yuemo_DetailPage(number, kBase, kCoverBase), "");
    EXPECT_EQ(Yuemo_CoverAddress(number, kCoverBase), "");
    EXPECT_EQ(Yuemo_FinishedPictureAddress(number, kBase), "");
    EXPECT_EQ(Yuemo_Cover(std::to_string(number) + "s"), "");
    EXPECT_EQ(Yuemo_Archive(number), "");
  }
}

TEST(YuemoCatalogue, SpecialBooksAreListedAndAllOnPageOneOfXuanhuan) {
  struct Kind {
    std::vector<int> numbers;
    // A pointer to a member selects which YuemoBook flag this kind is checked on.
    // flag_when_special is the value that flag takes on the kind's books.
    bool YuemoBook::*flag;
    bool flag_when_special;
  };
  const Kind kinds[] = {
      {Yuemo_BooksWithoutDownloads(), &YuemoBook::has_downloads, false},
      {Yuemo_BooksWithoutTitleBlock(), &YuemoBook::has_title_block, false},
      {Yuemo_BooksWithMultiLineDescription(), &YuemoBook::multi_line_description, true},
  };
  std::set<int> special;
  for (const Kind& kind : kinds) {
    ASSERT_FALSE(kind.numbers.empty());
    bool on_xuanhuan_page_one = false;
    for (int number : kind.numbers) {
      SCOPED_TRACE(number);
      const std::optional<YuemoBook> book = Yuemo_Book(number);
      ASSERT_TRUE(book);
      EXPECT_EQ((*book).*kind.flag, kind.flag_when_special);
      // A number that appears in two of the special lists fails this insert.
      EXPECT_TRUE(special.insert(number).second) << "a book of two special kinds";
      on_xuanhuan_page_one = on_xuanhuan_page_one || (book->category == 2 && book->page == 1);
    }
    // Each special kind must have at least one book on page 1 of category 2, which is xuanhuan in
    // the table above.
    EXPECT_TRUE(on_xuanhuan_page_one);
  }
  // Every other book is an ordinary one.
  for (const ListCase& list : EveryListPage()) {
    for (int entry = 1; entry <= kYuemoEntriesPerPage; ++entry) {
      const YuemoBook book = *Yuemo_Book(Yuemo_BookNumber(list.category, list.page, entry));
      if (special.contains(book.number)) continue;
      EXPECT_TRUE(book.has_downloads && book.has_title_block && !book.multi_line_description) << book.number;
    }
  }
}

// ---- detail pages ------------------------------------------------------------------

TEST(YuemoDetailPage, EachPatternMatchesOnceWithTheBooksValues) {
  const int number = Yuemo_BookNumber(5, 3, 9);
  const YuemoBook book = *Yuemo_Book(number);
  const std::string n = std::to_string(number);
  const std::string text = Page_Text(Yuemo_DetailPage(number, kBase, kCoverBase));

  RegexObject cover;
  ASSERT_TRUE(cover.Run(kYuemoCoverPattern, text));
  ASSERT_EQ(cover.MatchCount(), 1);
  // The cover address is the cover base, then "/files/55/", then the number as a directory, then
  // the number with "s.gif"; it must also equal Yuemo_CoverAddress.
  EXPECT_EQ(cover.SubMatchText(1, 1), kCoverBase + "/files/55/" + n + "/" + n + "s.gif");
  EXPECT_EQ(cover.SubMatchText(1, 1), Yuemo_CoverAddress(number, kCoverBase));
  // The counts are parsed with atol. They must be non-decreasing from yesterday to week to month
  // to all downloads, and the last must equal the list's downloads value.
  const long yesterday = std::atol(cover.SubMatchText(1, 2).c_str());
  const long week = std::atol(cover.SubMatchText(1, 3).c_str());
  const long month = std::atol(cover.SubMatchText(1, 4).c_str());
  EXPECT_EQ(cover.SubMatchText(1, 5), book.downloads);
  EXPECT_LE(yesterday, week);
  EXPECT_LE(week, month);
  EXPECT_LE(month, std::atol(book.downloads.c_str()));
  RegexObject date;
  // The upload date must be the whole of group 6, in the year-month-day form this pattern fixes.
  ASSERT_TRUE(date.Run("^2024-\\d\\d-\\d\\d$", cover.SubMatchText(1, 6)));
  EXPECT_EQ(date.MatchCount(), 1) << cover.SubMatchText(1, 6);
  // The author and the kind sit in the master block, which the cover pattern skips with lazy
  // wildcards, so they are checked as plain text instead.
  EXPECT_NE(text.find("作者：" + book.author + "\r\n            <br /><font>" + book.kind + "小说</font>"),
            std::string::npos);

  RegexObject title;
  ASSERT_TRUE(title.Run(kYuemoTitlePattern, text));
  ASSERT_EQ(title.MatchCount(), 1);
  EXPECT_EQ(title.SubMatchText(1, 1), book.title);
  EXPECT_EQ(title.SubMatchText(1, 2), book.author);
  EXPECT_EQ(title.SubMatchText(1, 3), Yuemo_FinishedPictureAddress(number, kBase));

  RegexObject links;
  ASSERT_TRUE(links.Run(kYuemoDownloadPattern, text));
  ASSERT_EQ(links.MatchCount(), 1);
  EXPECT_EQ(links.SubMatchText(1, 1), "/down/" + n + ".txt");
  EXPECT_EQ(links.SubMatchText(1, 1), Yuemo_SiteLink(number));
  const std::string thunder = links.SubMatchText(1, 2);
  EXPECT_EQ(thunder, Yuemo_ThunderLink(number, kBase));
  ASSERT_EQ(thunder.rfind("thunder://", 0), 0u) << thunder;
  const QByteArray wrapped = QByteArray::fromBase64(QByteArray::fromStdString(thunder.substr(10)));
  EXPECT_EQ(wrapped.toStdString(), "AA" + kBase + "/down/" + n + ".txtZZ");

  RegexObject size;
  ASSERT_TRUE(size.Run(kYuemoSizePattern, text));
  ASSERT_EQ(size.MatchCount(), 1);
  EXPECT_EQ(size.SubMatchText(1, 1), book.size);

  RegexObject description;
  ASSERT_TRUE(description.Run(kYuemoDescriptionPattern, text));
  ASSERT_EQ(description.MatchCount(), 1);
  EXPECT_EQ(description.SubMatchText(1, 1), book.description);
  // The description carries the entities "&#183;" twice and "&nbsp;" once, and they must come
  // through the match exactly as they are.
  EXPECT_EQ(Occurrences(book.description, "&#183;"), 2u);
  EXPECT_EQ(Occurrences(book.description, "&nbsp;"), 1u);
}

TEST(YuemoDetailPage, FinishedPictureFollowsTheState) {
  std::set<std::string> pictures;
  for (int entry = 1; entry <= kYuemoEntriesPerPage; ++entry) {
    const YuemoBook book = *Yuemo_Book(Yuemo_BookNumber(3, 1, entry));
    // "已完结" leads to wanjie.gif and any other state to lianzai.gif, both on the site's own base.
    const std::string expected = kBase + (book.state == "已完结" ? "/images/wanjie.gif" : "/images/lianzai.gif");
    EXPECT_EQ(Yuemo_FinishedPictureAddress(book.number, kBase), expected);
    RegexObject title;
    ASSERT_TRUE(title.Run(kYuemoTitlePattern, Page_Text(Yuemo_DetailPage(book.number, kBase, kCoverBase))));
    ASSERT_EQ(title.MatchCount(), 1);
    EXPECT_EQ(title.SubMatchText(1, 3), expected);
    pictures.insert(expected);
  }
  // Page 1 of category 3 must hold books in both states, so both pictures are checked.
  EXPECT_EQ(pictures.size(), 2u);
}

// The number of matches that each detail pattern must give for every book in the list.
struct SpecialCase {
  const char* kind;
  std::vector<int> numbers;
  int title_blocks;
  int download_blocks;
  int one_line_descriptions;
};

TEST(YuemoDetailPage, SpecialBooksLackExactlyTheirBlock) {
  const SpecialCase cases[] = {
      {"ordinary", {Yuemo_BookNumber(2, 1, 4), Yuemo_BookNumber(2, 1, 8), Yuemo_BookNumber(13, 10, 20)}, 1, 1, 1},
      {"without downloads", Yuemo_BooksWithoutDownloads(), 1, 0, 1},
      {"without title block", Yuemo_BooksWithoutTitleBlock(), 0, 1, 1},
      {"multi-line description", Yuemo_BooksWithMultiLineDescription(), 1, 1, 0},
  };
  for (const SpecialCase& special : cases) {
    for (int number : special.numbers) {
      SCOPED_TRACE(std::string{special.kind} + " " + std::to_string(number));
      const YuemoBook book = *Yuemo_Book(number);
      const std::string text = Page_Text(Yuemo_DetailPage(number, kBase, kCoverBase));
      EXPECT_EQ(CountOf(kYuemoCoverPattern, text), 1);
      EXPECT_EQ(CountOf(kYuemoSizePattern, text), 1);
      EXPECT_EQ(CountOf(kYuemoTitlePattern, text), special.title_blocks);
      EXPECT_EQ(CountOf(kYuemoDownloadPattern, text), special.download_blocks);
      EXPECT_EQ(CountOf(kYuemoDescriptionPattern, text), special.one_line_descriptions);
      // Whatever is missing, the title and the description are still on the page.
      EXPECT_NE(text.find(book.title), std::string::npos);
      EXPECT_NE(text.find("<div class=\"item\"><p>内容简介</p>" + book.description + "</div>"), std::string::npos);
      // A description containing CRLF is the multi-line kind, and for it the description pattern
      // is expected to find no match, even though the whole description is on the page.
      EXPECT_EQ(book.description.find("\r\n") != std::string::npos, special.one_line_descriptions == 0);
      // The site download path appears on the page only when the download block is there.
      EXPECT_EQ(text.find("/down/" + std::to_string(number) + ".txt") != std::string::npos,
                special.download_blocks == 1);
    }
  }
}

// ---- pictures and archives ---------------------------------------------------------

TEST(YuemoPictures, GifIsReadable) {
  // Every picture test decodes with Qt, so the GIF reader must be present.
  ASSERT_TRUE(QImageReader::supportedImageFormats().contains("gif"));
}

TEST(YuemoPictures, EncoderKeepsEveryPixelsColour) {
  // Three colours: the encoder pads the palette to four.
  const gif::Picture picture{3, 2, {{255, 0, 0}, {0, 128, 0}, {10, 20, 250}}, {0, 1, 2, 2, 1, 0}};
  const std::string bytes = gif::Encode(picture);
  ASSERT_EQ(bytes.rfind("GIF89a", 0), 0u);
  const QImage image = Decoded(bytes);
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // The pixel at (x, y) is index y × 3 + x; for example, (2, 1) is index 5, which holds
      // palette entry 0, red.
      const gif::Colour colour = picture.palette[picture.pixels[static_cast<std::size_t>(y * 3 + x)]];
      EXPECT_EQ(image.pixel(x, y), qRgb(colour.red, colour.green, colour.blue)) << x << "," << y;
    }
  }
}

TEST(YuemoPictures, EncoderRefusesMalformedPictures) {
  const struct {
    const char* what;
    gif::Picture picture;
  } cases[] = {
      {"no pixels", {0, 0, {{0, 0, 0}}, {}}},
      {"fewer pixels than the size", {2, 2, {{0, 0, 0}}, {0, 0, 0}}},
      {"an index outside the palette", {2, 1, {{0, 0, 0}, {1, 1, 1}}, {0, 2}}},
      {"no palette", {1, 1, {}, {0}}},
      {"a palette of 257 colours", {1, 1, std::vector<gif::Colour>(257), {0}}},
  };
  // Each malformed picture must give an empty string instead of GIF bytes.
  for (const auto& malformed : cases) EXPECT_EQ(gif::Encode(malformed.picture), "") << malformed.what;
}

TEST(YuemoPictures, CoverIsA90By120GifPerBook) {
  const YuemoBook first = *Yuemo_Book(Yuemo_BookNumber(2, 1, 1));
  const YuemoBook second = *Yuemo_Book(Yuemo_BookNumber(2, 1, 2));
  // A cover is named by the book number followed by "s". The same name must give the same bytes
  // every time, and another book must give different bytes.
  const std::string bytes = Yuemo_Cover(first.cover);
  ASSERT_EQ(bytes.rfind("GIF89a", 0), 0u);
  const QImage image = Decoded(bytes);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(90, 120));
  EXPECT_EQ(Yuemo_Cover(first.cover), bytes);
  EXPECT_NE(Yuemo_Cover(second.cover), bytes);
  // Names that are near the real one but not it must give no picture.
  for (const std::string& name :
       {first.cover + ".gif", std::to_string(first.number), "0" + first.cover, std::string{"s"}, std::string{}}) {
    EXPECT_EQ(Yuemo_Cover(name), "") << name;
  }
}

TEST(YuemoPictures, FinishedStateBadgesDiffer) {
  const QImage finished = Decoded(Yuemo_FinishedPicture("wanjie"));
  const QImage running = Decoded(Yuemo_FinishedPicture("lianzai"));
  ASSERT_FALSE(finished.isNull());
  ASSERT_FALSE(running.isNull());
  EXPECT_EQ(finished.size(), QSize(93, 54));
  EXPECT_EQ(running.size(), QSize(93, 54));
  // The two badges are the same size and differ at this one sampled pixel.
  EXPECT_NE(finished.pixel(46, 40), running.pixel(46, 40));
  for (const char* name : {"logo", "wanjie.gif", ""}) EXPECT_EQ(Yuemo_FinishedPicture(name), "") << name;
}

TEST(YuemoArchive, HoldsTheBooksTextInGbk) {
  const YuemoBook book = *Yuemo_Book(Yuemo_BookNumber(9, 4, 20));
  // The archive is decoded with Page_Text. It must start with the title, CRLF, "作者：" with the
  // author, and CRLF, and it must contain a first-chapter heading.
  const std::string text = Page_Text(Yuemo_Archive(book.number));
  EXPECT_EQ(text.rfind(book.title + "\r\n作者：" + book.author + "\r\n", 0), 0u);
  EXPECT_NE(text.find("第一章"), std::string::npos);
}

}  // namespace
}  // namespace mozhou::standin
