// The category step, paging and the page counter, against the stand-in site and against
// pages of the test's own.
#include "tests/support/http_fixture.h"
#include "tests/yuemo/catalogue_fixture.h"
#include "tests/yuemo/yuemo_pages.h"
#include "plugins/yuemo/site.h"

namespace mozhou::testing {
namespace {

using yuemo::Kept;

std::vector<std::string> RowCells(ui::Window& window, int row) {
  std::vector<std::string> cells;
  for (int column = 0; column < 7; ++column) cells.push_back(window.List_Cell(yuemo::kList, row, column));
  return cells;
}

bool AllCategoryButtons(ui::Window& window, bool enabled) {
  for (const char* button : yuemo::kCategoryButtons) {
    if (window.IsEnabled(button) != enabled) return false;
  }
  return true;
}

using ListingOnStandinTest = StandinYuemoTest;

// Walks categories 1 to kYuemoCategoryCount in one window, so each step starts from whatever the
// category before left in the kept texts and the status bar. Index 0 is the prompt entry and is
// tested on its own.
TEST_F(ListingOnStandinTest, EveryCategoryShowsItsFirstPage) {
  for (int category = 1; category <= standin::kYuemoCategoryCount; ++category) {
    SCOPED_TRACE(standin::Yuemo_CategoryName(category));
    ChooseCategory(category);
    ASSERT_EQ(Rows(), standin::kYuemoEntriesPerPage);
    EXPECT_EQ(Kept().List_CurrentKey, standin::Yuemo_ListKey(category));
    EXPECT_EQ(window().Text(yuemo::kCategoryHint), standin::Yuemo_CategoryName(category));
    EXPECT_EQ(window().TextColor(yuemo::kCategoryHint), 0xFF00FFu);
    EXPECT_EQ(Status(1), "跳转完毕.");
    // A one-page category has no "末页" link: the last page of the category before stays.
    const int pages = standin::Yuemo_PageCount(category);
    if (pages > 1) {
      EXPECT_EQ(Status(3), "1/" + std::to_string(pages));
    }
    // This check runs for every category. The counter's right side must equal the kept last-page
    // reference, whether this page's pager set it or the previous category's value was carried
    // over.
    EXPECT_EQ(Status(3), "1/" + Kept().List_LastPageRef);
    EXPECT_TRUE(AllCategoryButtons(window(), true)) << "enabled by the step's own thread";

    const standin::YuemoBook book = *standin::Yuemo_Book(standin::Yuemo_BookNumber(category, 1, 1));
    EXPECT_EQ(RowCells(window(), 0),
              (std::vector<std::string>{std::to_string(book.number), book.title, book.kind, book.state, book.cover,
                                        book.downloads + " 次下载, " + book.raters + " 人评分, 平均得分:" + book.score,
                                        book.grade}));
  }
}

// Both pager layouts: "下一页" after other links on its line (xuanhuan), and first on a
// line of its own (lishi), where the bare reference is kept.
TEST_F(ListingOnStandinTest, NextPreviousAndGoToPageInBothPagerLayouts) {
  for (const int category : {2, 5}) {
    const std::string key = standin::Yuemo_ListKey(category);
    const std::string name = standin::Yuemo_CategoryName(category);
    const std::string last = std::to_string(standin::Yuemo_PageCount(category));
    SCOPED_TRACE(key);
    // Guards the premise of the loop: of the two categories, only 5 serves its pager with the next
    // link first on its line.
    ASSERT_EQ(standin::Yuemo_PagerNextFirst(category), category == 5);

    ChooseCategory(category);
    EXPECT_EQ(Kept().List_NextPageRef, "2");
    EXPECT_EQ(Kept().List_LastPageRef, last);
    EXPECT_TRUE(Enabled(yuemo::kPreviousButton)) << "the category step's thread enables it after the load";

    // The page commands are checked straight after the click, with no wait for threads, so the
    // test expects each page load to be done when the click returns.
    Click(yuemo::kNextButton);
    EXPECT_EQ(Status(1), name + "_下一页 加载完毕");
    EXPECT_EQ(Status(3), "2/" + last);
    EXPECT_EQ(window().List_Cell(yuemo::kList, 0, 0), std::to_string(standin::Yuemo_BookNumber(category, 2, 1)));
    EXPECT_EQ(Kept().List_PrevPageRef, "1");
    EXPECT_EQ(Kept().List_NextPageRef, "3");
    EXPECT_TRUE(Enabled(yuemo::kPreviousButton));

    Click(yuemo::kPreviousButton);
    EXPECT_EQ(Status(1), name + "_上一页 加载完毕");
    EXPECT_EQ(Status(3), "1/" + last);

    // Going to the last page number makes the counter read last over last; for a nine-page
    // category that is 9/9.
    window().SetText(yuemo::kPageNumberBox, last);
    Click(yuemo::kPageGo);
    EXPECT_EQ(Status(1), name + "_页数跳转完毕");
    EXPECT_EQ(Status(3), last + "/" + last);
    EXPECT_EQ(window().List_Cell(yuemo::kList, 0, 0),
              std::to_string(standin::Yuemo_BookNumber(category, std::stoi(last), 1)));
  }
}

TEST_F(ListingOnStandinTest, PromptEntryEmptiesTheListAndDisablesTheSixButtons) {
  ChooseCategory(1);
  ASSERT_EQ(Rows(), standin::kYuemoEntriesPerPage);
  ASSERT_TRUE(AllCategoryButtons(window(), true));
  // The counter is remembered here to show that choosing the prompt entry leaves it as it was.
  const std::string counter = Status(3);

  ChooseCategory(0);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(window().Text(yuemo::kCategoryHint), "请选择...");
  EXPECT_EQ(window().TextColor(yuemo::kCategoryHint), 0xFF0000u);
  EXPECT_EQ(Status(1), "跳转完毕.");
  EXPECT_EQ(Status(3), counter);
  // Even the prompt entry sets the current key to newbook, the same key that category 1 fetches as
  // /newbook/ in ListingTest.
  EXPECT_EQ(Kept().List_CurrentKey, "newbook");
  EXPECT_TRUE(AllCategoryButtons(window(), false));

  // "在线阅读" after a category with its buttons on: only the status text changes.
  ChooseCategory(3);
  // Category 3 turned the six buttons on, so this click reaches the command. The unchanged row
  // count shows the list is untouched.
  Click(yuemo::kOnlineReadingButton);
  EXPECT_EQ(Status(1), "当前网站不支持在线阅读或版本限制！");
  EXPECT_EQ(Rows(), standin::kYuemoEntriesPerPage);
}

// Serves the window's pages from a LoopbackServer the test fills itself, so list entries and pager
// markup can be given exactly.
class ListingTest : public YuemoTest {
 protected:
  void SetUp() override {
    YuemoTest::SetUp();
    Open(server.Base(), kCoverBase);
  }
  // A list page at `path`: `entries` entries, then `pager` as it is.
  void ServeList(const std::string& path, const std::string& pager, int entries = 2) {
    // Entry numbers count up from 7001, so the default of two entries gives rows 7001 and 7002,
    // followed by the pager text verbatim.
    std::string body;
    for (int i = 0; i < entries; ++i) {
      YuemoEntry entry;
      entry.number = std::to_string(7001 + i);
      body += Yuemo_ListEntry(entry, kCoverBase);
    }
    server.ServeBytes(path, Yuemo_Page(body + pager));
  }
  // Returns an empty string when nothing was requested, so the comparison fails plainly instead of
  // calling back() on an empty list.
  std::string LastRequest() { return server.Requests().empty() ? "" : server.Requests().back().request_line; }

  static constexpr const char* kCoverBase = "http://127.0.0.1:47806";
  LoopbackServer server;
};

// A single request for the category path with its trailing slash shows the first page is fetched
// only once. The other cells of row 7002 are YuemoEntry's defaults.
TEST_F(ListingTest, NewestFullBooksLoadsItsFirstPageOnce) {
  ServeList("/newbook/", "");
  ChooseCategory(1);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(LastRequest(), "GET /newbook/ HTTP/1.1");
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(RowCells(window(), 1),
            (std::vector<std::string>{"7002", "书名", "玄幻", "已完结", "7001s", "123 次下载, 4 人评分, 平均得分:8.5",
                                      "★★★★"}));
  EXPECT_TRUE(AllCategoryButtons(window(), true));
}

TEST_F(ListingTest, PromptEntryFetchesNothing) {
  ChooseCategory(0);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Status(1), "跳转完毕.");
  EXPECT_TRUE(AllCategoryButtons(window(), false));
}

// Of the three entries, the first has its CRLFs turned into LFs and the second names another cover
// base. Only the third, a default YuemoEntry, is listed, and its first cell reads 7001.
TEST_F(ListingTest, EntriesInAnotherLayoutAreSkipped) {
  YuemoEntry lf_only;
  lf_only.number = "9";
  std::string changed = Yuemo_ListEntry(lf_only, kCoverBase);
  // The search restarts from the front after each replacement. The loop ends because every pass
  // removes one CRLF.
  for (std::size_t at; (at = changed.find("\r\n")) != std::string::npos;) changed.replace(at, 2, "\n");
  YuemoEntry other_cover;
  other_cover.number = "10";
  server.ServeBytes("/xuanhuan/", Yuemo_Page(changed + Yuemo_ListEntry(other_cover, "http://elsewhere") +
                                             Yuemo_ListEntry(YuemoEntry{}, kCoverBase)));
  ChooseCategory(2);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(window().List_Cell(yuemo::kList, 0, 0), "7001");
}

// The pager's references and the paging buttons they give, page by page.
TEST_F(ListingTest, PagerReferencesAndButtons) {
  struct Case {
    const char* what;
    std::string pager;
    const char* prev;
    const char* next;
    const char* last;
    const char* counter;
    bool previous_enabled;
    bool next_enabled;
  };
  const std::string numbers = Yuemo_Link("1", "1") + Yuemo_Current("2") + Yuemo_Link("3", "3");
  // The cases run in order and share the kept references. A pager without a given link keeps the
  // value from the case before: cases two and three have no previous link yet still expect 1, and
  // the empty pager keeps 9, 11 and 10 from case four. Next is off only where the next reference,
  // 11, passes the last, 10.
  const Case cases[] = {
      {"next after other links", Yuemo_Link("1", "上一页") + numbers + Yuemo_Link("3", "下一页") +
                                     Yuemo_Link("57", "末页"),
       "1", "3", "57", "2/57", true, true},
      {"next first on its line", numbers + "\r\n" + Yuemo_Link("5", "下一页") + Yuemo_Link("10", "末页"), "1", "5",
       "10", "2/10", true, true},
      {"next 2, last 10", Yuemo_Current("1") + Yuemo_Link("2", "下一页") + Yuemo_Link("10", "末页"), "1", "2", "10",
       "1/10", false, true},
      {"next 11, last 10", Yuemo_Link("9", "上一页") + Yuemo_Current("10") + Yuemo_Link("11", "下一页") +
                               Yuemo_Link("10", "末页"),
       "9", "11", "10", "10/10", true, false},
      {"no pager: all kept", "", "9", "11", "10", "10/10", true, false},
  };
  int category = 6;  // one category a case: a path is served once
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // kCategories is indexed like the category box, so cases use indexes 6 to 10 and each fetches
    // a path of its own.
    const std::string key = yuemo::site::kCategories[category].key;
    ServeList("/" + key + "/", c.pager);
    ChooseCategory(category++);
    EXPECT_EQ(Kept().List_PrevPageRef, c.prev);
    EXPECT_EQ(Kept().List_NextPageRef, c.next);
    EXPECT_EQ(Kept().List_LastPageRef, c.last);
    EXPECT_EQ(Status(3), c.counter);
    // The category step's own thread enabled the six buttons after the load; the page
    // commands set the two paging buttons from the references.
    window().SetText(yuemo::kPageNumberBox, "x");
    // The page x serves the same pager, so the paging buttons come from the page command reading
    // the same references.
    server.ServeBytes("/" + key + "/x.htm", Yuemo_Page(c.pager));
    Click(yuemo::kPageGo);
    EXPECT_EQ(Enabled(yuemo::kPreviousButton), c.previous_enabled);
    EXPECT_EQ(Enabled(yuemo::kNextButton), c.next_enabled);
  }
}

// Unlike an empty pager, a pager holding only the current page empties the next and last
// references. The counter therefore reads 2/, and with no next reference both paging buttons stay
// on.
TEST_F(ListingTest, EmptyNextReferenceLeavesBothPagingButtonsOn) {
  ServeList("/wuxia/", Yuemo_Current("1"));
  ChooseCategory(4);
  window().SetText(yuemo::kPageNumberBox, "2");
  ServeList("/wuxia/2.htm", Yuemo_Current("2"));
  Click(yuemo::kPageGo);
  EXPECT_EQ(Kept().List_NextPageRef, "");
  EXPECT_TRUE(Enabled(yuemo::kPreviousButton));
  EXPECT_TRUE(Enabled(yuemo::kNextButton));
  EXPECT_EQ(Status(3), "2/");
}

TEST_F(ListingTest, GoToPageSendsTheBoxTextAsTyped) {
  ServeList("/lishi/", Yuemo_Current("1") + Yuemo_Link("2", "下一页") + Yuemo_Link("9", "末页"));
  ChooseCategory(5);
  // Requests are cleared each time, so exactly one request belongs to each click. The box text
  // goes into the path unchanged: empty gives /lishi/.htm and x7 gives /lishi/x7.htm.
  for (const char* typed : {"3", "", "x7"}) {
    server.ClearRequests();
    window().SetText(yuemo::kPageNumberBox, typed);
    Click(yuemo::kPageGo);
    ASSERT_EQ(server.Requests().size(), 1u) << typed;
    EXPECT_EQ(LastRequest(), "GET /lishi/" + std::string(typed) + ".htm HTTP/1.1");
  }
}

// An empty page (or a failed fetch) empties the list; the references and the counter
// stay, and the status still closes. The status texts take the category box's text as it
// reads then, though the address keeps the key of the last category step.
TEST_F(ListingTest, EmptyPageKeepsReferencesAndCounter) {
  ServeList("/jingji/", Yuemo_Current("1") + Yuemo_Link("2", "下一页") + Yuemo_Link("2", "末页"));
  ChooseCategory(11);
  ASSERT_EQ(Rows(), 2);
  // Selecting index 3 without its GO changes only the box text. The next-page request still uses
  // the jingji key kept by the last category step.
  window().Combo_Select(yuemo::kCategoryBox, 3);
  Click(yuemo::kNextButton);  // nothing is served at /jingji/2.htm
  EXPECT_EQ(LastRequest(), "GET /jingji/2.htm HTTP/1.1");
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Status(1), "言情小说_下一页 加载完毕");
  EXPECT_EQ(Status(3), "1/2");
  EXPECT_EQ(Kept().List_NextPageRef, "2");
}

}  // namespace
}  // namespace mozhou::testing
