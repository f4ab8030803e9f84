// Preview (on a thread of its own), jump by number and the detail area.
#include "tests/support/gate.h"
#include "tests/support/http_fixture.h"
#include "tests/yuemo/catalogue_fixture.h"
#include "tests/yuemo/yuemo_pages.h"

namespace mozhou::testing {
namespace {

using yuemo::Kept;

// Window titles are the book title followed by this suffix. With no title shown, the title is the
// bare name without the " - " separator, as SizeWithoutTitleIsAppendedOnEveryLoad expects.
const std::string kSuffix = " - 悦墨测试1.3.1版";

// The group box text is the detail area's caption, for example a title followed by "   压缩大小：" and
// the size.
std::string Caption(ui::Window& window) { return window.Text("分组框_总"); }

using DetailOnStandinTest = StandinYuemoTest;

// The test previews row 0 in category 2 and compares against the data of book (2, 1, 1).
TEST_F(DetailOnStandinTest, PreviewFillsTheDetailArea) {
  ChooseCategory(2);
  const int number = standin::Yuemo_BookNumber(2, 1, 1);
  const standin::YuemoBook book = *standin::Yuemo_Book(number);
  const bool enabled_before = Enabled(yuemo::kSiteDownloadButton);

  Preview(0);
  EXPECT_EQ(Status(1), "预览加载完毕.");
  EXPECT_EQ(window().Title(), book.title + kSuffix);
  EXPECT_EQ(Caption(window()), book.title + "   压缩大小：" + book.size);
  EXPECT_FALSE(window().Picture_IsEmpty(yuemo::kCover));
  EXPECT_TRUE(window().IsShown(yuemo::kFinishedState));
  EXPECT_FALSE(window().Picture_IsEmpty(yuemo::kFinishedState));
  std::string description = book.description;
  // Only "&#183;" entities become middle dots. The loop rewrites every occurrence, and "&nbsp;"
  // stays.
  for (std::size_t at; (at = description.find("&#183;")) != std::string::npos;) description.replace(at, 6, "·");
  EXPECT_EQ(window().Text(yuemo::kDescription), description);
  EXPECT_NE(description.find("&nbsp;"), std::string::npos) << "left as it is";
  EXPECT_EQ(Kept().Book_SiteLink, standin::Yuemo_SiteLink(number));
  EXPECT_EQ(Kept().Book_ThunderLink, standin::Yuemo_ThunderLink(number, standins.site->Base()));
  EXPECT_EQ(Enabled(yuemo::kSiteDownloadButton), enabled_before) << "a preview changes no button";

  // The download handed to the desktop is the site's base address followed by the kept site link.
  Click(yuemo::kSiteDownloadButton);
  EXPECT_EQ(desktop->Entries("download"),
            std::vector<std::string>{"download|" + standins.site->Base() + standin::Yuemo_SiteLink(number)});
}

// The stand-in's special books, each after a book that shows everything.
TEST_F(DetailOnStandinTest, BooksWithoutABlock) {
  // Each special book is loaded right after a book with every part, so anything left over from
  // that book can be told apart.
  const auto jump_to = [this](int number) { Jump(std::to_string(number)); };
  const standin::YuemoBook full = *standin::Yuemo_Book(standin::Yuemo_BookNumber(2, 1, 1));

  const int no_links = standin::Yuemo_BooksWithoutDownloads().front();
  jump_to(full.number);
  jump_to(no_links);
  EXPECT_EQ(window().Title(), standin::Yuemo_Book(no_links)->title + kSuffix);
  // A book with a title but no links clears both kept links.
  EXPECT_EQ(Kept().Book_SiteLink, "") << "a new title without links empties the kept links";
  EXPECT_EQ(Kept().Book_ThunderLink, "");

  const int no_title = standin::Yuemo_BooksWithoutTitleBlock().front();
  jump_to(full.number);
  jump_to(no_title);
  const standin::YuemoBook untitled = *standin::Yuemo_Book(no_title);
  // A page without a title block keeps the previous title and caption, and appends its own size
  // after them.
  EXPECT_EQ(Caption(window()), full.title + "   压缩大小：" + full.size + "   压缩大小：" + untitled.size);
  EXPECT_EQ(window().Title(), full.title + kSuffix);

  const int multi_line = standin::Yuemo_BooksWithMultiLineDescription().front();
  const std::string shown = window().Text(yuemo::kDescription);
  jump_to(multi_line);
  EXPECT_EQ(window().Title(), standin::Yuemo_Book(multi_line)->title + kSuffix);
  // A multi-line description does not replace the one already shown.
  EXPECT_EQ(window().Text(yuemo::kDescription), shown);
}

class DetailTest : public YuemoTest {
 protected:
  // The two state pictures are served before Open(), so they are in place when the first detail
  // page refers to them.
  void SetUp() override {
    YuemoTest::SetUp();
    server.ServeBytes("/c.gif", standin::Yuemo_FinishedPicture("wanjie"), "image/gif");
    server.ServeBytes("/f.gif", standin::Yuemo_FinishedPicture("lianzai"), "image/gif");
    Open(server.Base());
  }
  // The fields are cover address, title, finished-state picture address, site link, thunder link,
  // size and description. The cover and state picture come from this server's /c.gif and /f.gif.
  YuemoDetail Book(const std::string& title, const std::string& link = "/down/1.txt") {
    return {server.Base() + "/c.gif", title, server.Base() + "/f.gif", link, "thunder://" + title, "2.5MB",
            "简介"};
  }
  void Serve(const std::string& number, const YuemoDetail& detail) {
    // Book number N is served at /xiazai/txt/N.htm.
    server.ServeBytes("/xiazai/txt/" + number + ".htm", Yuemo_DetailPage(detail));
  }
  // Returns the request line of the newest request, or "" when none has arrived yet.
  std::string LastRequest() { return server.Requests().empty() ? "" : server.Requests().back().request_line; }
  LoopbackServer server;
};

TEST_F(DetailTest, JumpFillsEverythingAndEnablesTheThreeButtons) {
  Serve("42", Book("星河长歌"));
  Jump("42");
  // The number comes from the desktop's input box. Its prompt is logged before the page is
  // requested.
  EXPECT_EQ(desktop->Entries("input"), std::vector<std::string>{"input|编号跳转|请输入悦墨编号!\r\n例:12345"});
  EXPECT_EQ(server.Requests().front().request_line, "GET /xiazai/txt/42.htm HTTP/1.1");
  EXPECT_EQ(window().Title(), "星河长歌" + kSuffix);
  EXPECT_EQ(Caption(window()), "星河长歌   压缩大小：2.5MB");
  EXPECT_FALSE(window().Picture_IsEmpty(yuemo::kCover));
  EXPECT_TRUE(window().IsShown(yuemo::kFinishedState));
  EXPECT_EQ(Kept().Book_SiteLink, "/down/1.txt");
  EXPECT_EQ(Kept().Book_ThunderLink, "thunder://星河长歌");
  EXPECT_EQ(Status(1), "编号跳转完毕.");
  for (const char* on : {yuemo::kOnlineReadingButton, yuemo::kSiteDownloadButton, yuemo::kThunderDownloadButton}) {
    EXPECT_TRUE(Enabled(on)) << on;
  }
  // A jump enables the three book buttons but not the page GO button.
  EXPECT_FALSE(Enabled(yuemo::kPageGo));
}

TEST_F(DetailTest, CancelledOrEmptyNumberAsksForACorrectOne) {
  // The error message is shown, nothing is requested, and the buttons stay disabled.
  Jump("");  // a cancelled box gives the empty text
  EXPECT_EQ(desktop->Entries("message"), std::vector<std::string>{"message|错误|请输入正确的悦墨编码"});
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(Enabled(yuemo::kSiteDownloadButton));
}

TEST_F(DetailTest, MinusAloneIsANumberToFetch) {
  // "-" is not rejected. It is requested as it stands, the jump ends with the done status, and the
  // caption keeps its initial text.
  Jump("-");
  EXPECT_EQ(LastRequest(), "GET /xiazai/txt/-.htm HTTP/1.1");
  EXPECT_EQ(Status(1), "编号跳转完毕.");
  EXPECT_TRUE(Enabled(yuemo::kThunderDownloadButton));
  EXPECT_EQ(Caption(window()), "等待加载.");
}

TEST_F(DetailTest, DoubleClickWithoutASelectedRowPreviewsTheEmptyNumber) {
  // With no selected row the number is empty, so the request path is "/.htm".
  Preview(-1);
  EXPECT_EQ(LastRequest(), "GET /xiazai/txt/.htm HTTP/1.1");
  EXPECT_EQ(Status(1), "预览加载完毕.");
}

TEST_F(DetailTest, SizeWithoutTitleIsAppendedOnEveryLoad) {
  YuemoDetail sized;
  sized.size = "2.5MB";
  Serve("1", sized);
  Jump("1");
  Jump("1");
  // Each load appends the size to the caption as it stands, so two loads give the initial caption
  // plus two size parts. The title keeps its bare name.
  EXPECT_EQ(Caption(window()), "等待加载.   压缩大小：2.5MB   压缩大小：2.5MB");
  EXPECT_EQ(window().Title(), "悦墨测试1.3.1版");
}

TEST_F(DetailTest, DescriptionLosesOnlyItsMiddleDotEntities) {
  YuemoDetail book = Book("书");
  book.description = "甲&#183;乙&nbsp;丙&#183;丁&lt;";
  Serve("1", book);
  Jump("1");
  EXPECT_EQ(window().Text(yuemo::kDescription), "甲·乙&nbsp;丙·丁&lt;");

  YuemoDetail multi_line = Book("书二");
  multi_line.description = "第一行\r\n第二行";
  Serve("2", multi_line);
  Jump("2");
  // The second description has a line break, so the first one stays.
  EXPECT_EQ(window().Text(yuemo::kDescription), "甲·乙&nbsp;丙·丁&lt;");
}

TEST_F(DetailTest, LinksStayOnlyWhileNoOtherTitleIsShown) {
  Serve("1", Book("有链接"));
  YuemoDetail untitled = Book("");
  untitled.site_link.clear();
  Serve("2", untitled);
  Serve("3", Book("无链接", ""));

  Jump("1");
  // A page with neither title nor links leaves the first book's pair in place.
  Jump("2");  // no title, no links: still the first book's
  EXPECT_EQ(Kept().Book_SiteLink, "/down/1.txt");
  EXPECT_EQ(Kept().Book_ThunderLink, "thunder://有链接");
  // A titled page with no site link clears both kept links. The download button then passes
  // nothing to the desktop.
  Jump("3");  // another book shown, no links: its buttons download nothing
  EXPECT_EQ(Kept().Book_SiteLink, "");
  EXPECT_EQ(Kept().Book_ThunderLink, "");
  Click(yuemo::kSiteDownloadButton);
  EXPECT_TRUE(desktop->Entries("download").empty());
}

TEST_F(DetailTest, AddressesWithOtherSchemesAreNeitherReadNorHandedOn) {
  // The site link, cover and thunder link all use schemes other than the page's: the cover stays
  // empty and neither button passes a download on.
  YuemoDetail book = Book("书", "file:///etc/passwd");
  book.cover = "file:///etc/passwd";
  book.thunder_link = "javascript:alert(1)";
  Serve("1", book);
  Jump("1");
  EXPECT_TRUE(window().Picture_IsEmpty(yuemo::kCover));
  Click(yuemo::kSiteDownloadButton);
  Click(yuemo::kThunderDownloadButton);
  EXPECT_TRUE(desktop->Entries("download").empty());
}

class OverlapTest : public DetailTest {
 protected:
  // The gate is opened before the base teardown, so every held response can finish before the
  // server stops.
  void TearDown() override {
    gate.Open();
    DetailTest::TearDown();
  }
  void ListTwoBooks() {
    YuemoEntry first, second;
    first.number = "1";
    second.number = "2";
    // The list page holds books numbered 1 and 2. The fixture then requires exactly two rows.
    server.ServeBytes("/newbook/", Yuemo_Page(Yuemo_ListEntry(first, "http://127.0.0.1:1") +
                                              Yuemo_ListEntry(second, "http://127.0.0.1:1")));
    ChooseCategory(1);
    ASSERT_EQ(Rows(), 2);
  }
  Gate gate;  // after the server in the fixture's order: opened before the server stops
};

// A slow preview, a fast preview and a jump overlap: the newest load stands, and the
// kept links are one book's pair.
TEST_F(OverlapTest, NewestDetailLoadStands) {
  // The page for book 1 is held at the gate until gate.Open(). Books 2 and 3 answer at once.
  server.Get("/xiazai/txt/1.htm", gate.Hold(Yuemo_DetailPage(Book("慢书", "/down/slow.txt"))));
  Serve("2", Book("快书", "/down/fast.txt"));
  Serve("3", Book("跳书", "/down/jump.txt"));
  ListTwoBooks();

  DoubleClickList(0);  // the slow one
  // The second preview starts only after the first has reached the server and is held.
  ASSERT_TRUE(RunEventsUntil([this] { return gate.Held() == 1; }));
  DoubleClickList(1);
  // The prefix test (rfind at 0) waits until the fast preview's caption is showing.
  ASSERT_TRUE(RunEventsUntil([this] { return Caption(window()).rfind("快书", 0) == 0; }));
  Jump("3");
  gate.Open();
  WaitForThreads();

  EXPECT_EQ(window().Title(), "跳书" + kSuffix);
  EXPECT_EQ(Caption(window()), "跳书   压缩大小：2.5MB");
  EXPECT_EQ(Kept().Book_SiteLink, "/down/jump.txt");
  EXPECT_EQ(Kept().Book_ThunderLink, "thunder://跳书");
  // Even though its detail does not stand, the slow preview still writes its status last.
  EXPECT_EQ(Status(1), "预览加载完毕.") << "the slow preview still ends its status";
}

// Two previews in quick succession, the first one's page held back until the second has
// shown: each asks for the row it was started on, and the second stands however late the
// first one's thread runs.
TEST_F(OverlapTest, OfTwoQuickPreviewsTheSecondStands) {
  server.Get("/xiazai/txt/1.htm", gate.Hold(Yuemo_DetailPage(Book("慢书", "/down/slow.txt"))));
  Serve("2", Book("快书", "/down/fast.txt"));
  ListTwoBooks();

  DoubleClickList(0);
  DoubleClickList(1);
  // Both conditions must hold together. The held request for page 1 shows that the first preview
  // asked for row 0's book, not the row that was current when its thread ran.
  ASSERT_TRUE(RunEventsUntil([this] { return gate.Held() == 1 && Caption(window()).rfind("快书", 0) == 0; }))
      << "the first preview must ask for the first row's book";
  gate.Open();
  WaitForThreads();
  EXPECT_EQ(window().Title(), "快书" + kSuffix);
  EXPECT_EQ(Kept().Book_SiteLink, "/down/fast.txt");
  EXPECT_EQ(Status(1), "预览加载完毕.");
}

// A load overtaken while it reads its cover shows nothing of its book.
TEST_F(OverlapTest, LoadOvertakenWhileItsCoverIsReadAppliesNothing) {
  YuemoDetail slow = Book("慢书", "/down/slow.txt");
  slow.cover = server.Base() + "/slow.gif";
  // Here the detail page answers at once; only the cover read is held.
  server.Get("/slow.gif", gate.Hold(standin::Yuemo_FinishedPicture("wanjie"), "image/gif"));
  Serve("1", slow);
  Serve("2", Book("快书", "/down/fast.txt"));
  ListTwoBooks();

  DoubleClickList(0);
  ASSERT_TRUE(RunEventsUntil([this] { return gate.Held() == 1; }));
  DoubleClickList(1);  // runs to its end while the first still reads
  ASSERT_TRUE(RunEventsUntil([this] { return Caption(window()) == "快书   压缩大小：2.5MB"; }));
  // The fast load finished while the slow one's cover read was still held.
  EXPECT_EQ(gate.Held(), 1);
  gate.Open();
  WaitForThreads();
  EXPECT_EQ(window().Title(), "快书" + kSuffix);
  EXPECT_EQ(Kept().Book_SiteLink, "/down/fast.txt");
}

// A jump runs on the GUI thread; while its cover server takes its time the window's
// events keep running. The probe below opens the cover's gate from a timer: were the
// window frozen, the read would run into its time-out and leave the cover empty.
TEST_F(OverlapTest, WindowKeepsRunningWhileAJumpReadsItsCover) {
  YuemoDetail book = Book("书");
  book.cover = server.Base() + "/slow.gif";
  server.Get("/slow.gif", gate.Hold(standin::Yuemo_FinishedPicture("wanjie"), "image/gif"));
  Serve("1", book);

  int probes_while_held = 0;
  QTimer probe;
  // Only ticks while a request is held count. The third such tick opens the gate, which needs the
  // window's event loop to keep running during Jump().
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (gate.Held() == 0) return;
    if (++probes_while_held == 3) gate.Open();
  });
  probe.start(5);
  Jump("1");
  probe.stop();
  // Three ticks during the held read show the events ran. A cover present afterwards shows the
  // read was released rather than timed out.
  EXPECT_GE(probes_while_held, 3);
  EXPECT_FALSE(window().Picture_IsEmpty(yuemo::kCover));
  EXPECT_EQ(Status(1), "编号跳转完毕.");
}

}  // namespace
}  // namespace mozhou::testing
