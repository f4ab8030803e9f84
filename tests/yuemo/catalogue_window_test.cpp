// The window as its table, the small commands and the library's one export.
#include <dlfcn.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <fstream>

#include "plugins/common/catalogue_frame.h"
#include "tests/yuemo/catalogue_fixture.h"

namespace mozhou::testing {
namespace {

// Opens the window with no site served. These tests check the layout and commands that fetch no
// page.
class WindowTest : public YuemoTest {
 protected:
  void SetUp() override {
    YuemoTest::SetUp();
    Open("http://127.0.0.1:1");
  }
};

// geometry() is relative to each widget's parent, which is why the list at 8,8 sits inside the
// first frame, and the group box and buttons sit inside the second. The state picture starts at
// 677, past the window's 672-pixel width.
TEST_F(WindowTest, OpensAsItsTable) {
  EXPECT_EQ(window().Title(), "悦墨测试1.3.1版");
  EXPECT_EQ(window().Root()->size(), QSize(672, 403));
  struct Placed {
    const char* name;
    int left, top, width, height;
  };
  for (const Placed& p : {Placed{"图片框_连载状态", 677, 0, 96, 74}, Placed{"状态条1", 0, 383, 672, 20},
                          Placed{"外形框1", 8, 8, 656, 256}, Placed{"悦墨_列表框", 8, 8, 640, 216},
                          Placed{"组合框1", 8, 228, 112, 20}, Placed{"按钮_GO1", 120, 226, 32, 24},
                          Placed{"标签_提示", 167, 230, 121, 16}, Placed{"按钮3", 296, 227, 32, 24},
                          Placed{"按钮1", 328, 227, 72, 24}, Placed{"编辑框1", 418, 228, 40, 24},
                          Placed{"按钮_GO", 460, 227, 32, 24}, Placed{"按钮_上一页", 506, 227, 64, 24},
                          Placed{"按钮_下一页", 577, 227, 64, 24}, Placed{"外形框2", 8, 264, 656, 112},
                          Placed{"分组框_总", 0, 2, 656, 110}, Placed{"图片框_书籍图片", 11, 15, 64, 80},
                          Placed{"编辑框_内容简介", 90, 22, 462, 66}, Placed{"按钮_在线阅读", 571, 7, 80, 25},
                          Placed{"按钮2", 571, 32, 80, 25}, Placed{"按钮_本地下载", 571, 58, 80, 25},
                          Placed{"按钮_迅雷下载", 571, 82, 80, 25}}) {
    QWidget* widget = window().Widget(p.name);
    ASSERT_NE(widget, nullptr) << p.name;
    EXPECT_EQ(widget->geometry(), QRect(p.left, p.top, p.width, p.height)) << p.name;
  }

  // The buttons for paging, downloads and the two unnamed actions start disabled; in the listing
  // tests a category step turns the six category buttons on. Only category GO, 按钮3, the combo, the
  // page box and the list take input at first.
  for (const char* off : {"按钮_GO", "按钮_上一页", "按钮_下一页", "按钮_在线阅读", "按钮_本地下载", "按钮_迅雷下载",
                          "按钮1", "按钮2"}) {
    EXPECT_FALSE(Enabled(off)) << off;
  }
  for (const char* on : {"按钮_GO1", "按钮3", "组合框1", "编辑框1", "悦墨_列表框"}) EXPECT_TRUE(Enabled(on)) << on;

  EXPECT_FALSE(window().IsShown(yuemo::kFinishedState));
  EXPECT_FALSE(window().Picture_IsEmpty(yuemo::kFinishedState)) << "it holds its own picture from the start";
  // The initial picture's bytes decode as a 93×54 GIF, smaller than the 96×74 box that holds it.
  const QImage initial = QImage::fromData(QByteArray::fromStdString(yuemo::FinishedState_InitialPicture()), "GIF");
  EXPECT_EQ(initial.size(), QSize(93, 54));
  EXPECT_TRUE(window().Picture_IsEmpty(yuemo::kCover));

  EXPECT_EQ(window().Text("分组框_总"), "等待加载.");
  // rfind with position 0 tests a prefix: the description must begin with the waiting text
  // followed by two CRLFs.
  EXPECT_EQ(window().Text(yuemo::kDescription).rfind("等待加载.\r\n\r\n", 0), 0u);
  EXPECT_EQ(window().Text(yuemo::kCategoryHint), "");
  EXPECT_EQ(window().Text(yuemo::kCategoryBox), "请选择...");
  // Fourteen items: the prompt at index 0, then categories 1 to 13.
  ASSERT_EQ(window().Combo_Count(yuemo::kCategoryBox), 14);
  EXPECT_EQ(window().Combo_Item(yuemo::kCategoryBox, 1), "最新全本");
  EXPECT_EQ(window().Combo_Item(yuemo::kCategoryBox, 13), "外国名著");
  const std::vector<std::string> parts = {"  状态:", "", "页数：", "0/0"};
  for (int part = 0; part < 4; ++part) EXPECT_EQ(Status(part), parts[static_cast<std::size_t>(part)]) << part;
  // Parts 4 and 5 are checked only for being non-empty; their texts are not fixed here.
  EXPECT_FALSE(Status(4).empty());
  EXPECT_FALSE(Status(5).empty());

  auto* list = qobject_cast<QTreeView*>(window().Widget(yuemo::kList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->columnCount(), 7);
  const std::pair<const char*, int> columns[] = {{"悦墨编号", 80}, {"小说名称", 180}, {"小说类型", 80}, {"是否全集", 80},
                                                 {"图片编号", 80}, {"下载详情", 100}, {"推荐下载度", 60}};
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(List_Title(list, c).toStdString(), columns[c].first);
    EXPECT_EQ(list->columnWidth(c), columns[c].second) << columns[c].first;
  }
}

TEST_F(WindowTest, OnlineReadingOnlySaysItIsNotSupported) {
  // The button starts disabled, so it is enabled by hand. The unchanged caption and empty desktop
  // log show the command only sets status text.
  window().SetEnabled(yuemo::kOnlineReadingButton, true);
  const std::string caption = window().Text("分组框_总");
  Click(yuemo::kOnlineReadingButton);
  EXPECT_EQ(Status(1), "当前网站不支持在线阅读或版本限制！");
  EXPECT_EQ(window().Text("分组框_总"), caption);
  EXPECT_TRUE(desktop->log().empty());
}

TEST_F(WindowTest, DownloadsWithoutABookStartNothing) {
  window().SetEnabled(yuemo::kSiteDownloadButton, true);
  window().SetEnabled(yuemo::kThunderDownloadButton, true);
  Click(yuemo::kSiteDownloadButton);
  Click(yuemo::kThunderDownloadButton);
  EXPECT_TRUE(desktop->Entries("download").empty());
  EXPECT_EQ(window().Browser_Address(catalogue::kDownloadBrowser), "");
}

// The site button puts the kept relative link into the download browser and also hands the desktop
// a download with the site base joined in front. The thunder link is handed on unchanged.
TEST_F(WindowTest, DownloadButtonsHandTheKeptLinksOn) {
  yuemo::Kept().Book_SiteLink = "/down/7.txt";
  yuemo::Kept().Book_ThunderLink = "thunder://QUFodHRwOi8vaC9hLnR4dFpa";  // AA http://h/a.txt ZZ
  window().SetEnabled(yuemo::kSiteDownloadButton, true);
  window().SetEnabled(yuemo::kThunderDownloadButton, true);
  Click(yuemo::kSiteDownloadButton);
  EXPECT_EQ(window().Browser_Address(catalogue::kDownloadBrowser), "/down/7.txt");
  Click(yuemo::kThunderDownloadButton);
  EXPECT_EQ(desktop->Entries("download"),
            (std::vector<std::string>{"download|http://127.0.0.1:1/down/7.txt",
                                      "download|thunder://QUFodHRwOi8vaC9hLnR4dFpa"}));
}

TEST_F(WindowTest, RightClickOnTheListShowsNothing) {
  auto* list = qobject_cast<QTreeView*>(window().Widget(yuemo::kList));
  ASSERT_NE(list, nullptr);
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(300, 150));
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  for (const QMenu* menu : window().Root()->findChildren<QMenu*>()) EXPECT_FALSE(menu->isVisible());
}

// Keys a user presses: Return in the page box runs no button, Escape closes nothing.
TEST_F(WindowTest, ReturnAndEscapeRunNoCommand) {
  // Return in the page box runs no GO, since no status text appears, and Escape leaves the window
  // open with the typed text in place.
  window().SetFocus(yuemo::kPageNumberBox);
  QTest::keyClicks(window().Widget(yuemo::kPageNumberBox), "3");
  QTest::keyClick(window().Widget(yuemo::kPageNumberBox), Qt::Key_Return);
  QTest::keyClick(window().Widget(yuemo::kPageNumberBox), Qt::Key_Escape);
  EXPECT_EQ(Status(1), "") << "no category step ran";
  EXPECT_EQ(window().Text(yuemo::kPageNumberBox), "3");
  EXPECT_TRUE(window().IsVisible());
}

TEST_F(WindowTest, ClosingEndsNothing) {
  window().Close();
  // An end code still at -1 means closing the window asked the desktop to end nothing.
  EXPECT_EQ(desktop->end_code(), -1);
  EXPECT_TRUE(desktop->log().empty());
}

TEST_F(WindowTest, ReleaseEmptiesTheSixKeptTexts) {
  // Aggregate order follows KeptTexts' six members, as listed in the loop below.
  yuemo::Kept() = {"k", "1", "3", "9", "/down/1.txt", "thunder://x"};
  yuemo::Plugin_ReleaseState();
  const yuemo::KeptTexts& kept = yuemo::Kept();
  for (const std::string* text : {&kept.List_CurrentKey, &kept.List_PrevPageRef, &kept.List_NextPageRef,
                                  &kept.List_LastPageRef, &kept.Book_SiteLink, &kept.Book_ThunderLink}) {
    EXPECT_EQ(*text, "");
    // clear() would keep the old capacity, so matching an empty string's capacity shows each
    // text's storage was released.
    EXPECT_EQ(text->capacity(), std::string().capacity());
  }
}

const std::string kLibrary = std::string(MOZHOU_BUILD_BIN) + "/bindll/yuemo.so";

TEST(YuemoLibrary, ExportsOnlyItsEntry) {
  ASSERT_TRUE(std::ifstream(kLibrary).good()) << kLibrary;
  QProcess nm;
  // nm -D --defined-only lists the library's defined dynamic symbols. One line, of type T, means
  // the entry is the only function it exports.
  nm.start("nm", {"-D", "--defined-only", QString::fromStdString(kLibrary)});
  ASSERT_TRUE(nm.waitForFinished(60000));
  const QStringList lines = QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].endsWith(" T 加载悦墨")) << lines[0].toStdString();
}

// The entry opens its window modally and returns non-zero once it has been closed; the
// argument may be null. The process goes on.
TEST(YuemoLibrary, EntryReturnsWhenTheWindowCloses) {
  ScriptedDesktopScope scripted;
  // RTLD_NOW resolves every symbol at load time, and RTLD_LOCAL keeps the library's symbols out of
  // the global namespace.
  void* library = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Entry = int (*)(const char*);
  const auto entry = reinterpret_cast<Entry>(dlsym(library, "加载悦墨"));
  ASSERT_NE(entry, nullptr);

  // Each pass opens and closes a fresh modal window, first with a text argument and then with
  // null.
  for (const char* argument : {"墨舟", static_cast<const char*>(nullptr)}) {
    std::string seen_title;
    // Closes the window once it shows; polls on the GUI thread inside the modal loop.
    std::function<void()> close_when_shown;
    // The lambda reschedules itself through close_when_shown, which is why it is a std::function
    // declared before it is assigned. Its timers fire inside the entry's modal loop every 10 ms
    // until the window shows.
    close_when_shown = [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle() == "悦墨测试1.3.1版") {
          seen_title = top->windowTitle().toStdString();
          top->close();
          return;
        }
      }
      QTimer::singleShot(10, close_when_shown);
    };
    QTimer::singleShot(0, close_when_shown);
    // This call blocks until the poller closes the window, then must return non-zero.
    EXPECT_NE(entry(argument), 0);
    EXPECT_EQ(seen_title, "悦墨测试1.3.1版");
  }
  EXPECT_EQ(scripted.desktop().end_code(), -1);
}

}  // namespace
}  // namespace mozhou::testing
