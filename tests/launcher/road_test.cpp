// The whole road in one process: the notice is read, the list filled, "加载" starts the
// real plug-in (bin/bindll/qinglan.so or bin/bindll/yuemo.so), whose window loads a
// category, previews a row and hands its download link to the desktop; closing it
// returns to the launcher.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/library.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/gui_events.h"
#include "tests/support/list_view.h"
#include "tests/support/site_windows.h"
#include "tests/support/yuemo_standins.h"

namespace mozhou::testing {
namespace {

constexpr int kCategory = 2;  // "玄幻奇幻" on both sites
const std::string kPluginDirectory = MOZHOU_BUILD_BIN "/bindll";

// What the road needs to know of one site's plug-in and window.
const SiteWindow& kQinglan = kQinglanWindow;
const SiteWindow& kYuemo = kYuemoWindow;

// What the drive of a site's window saw.
struct Road {
  bool reached = false;
  bool launcher_hidden = false;
  int rows = 0;
  std::string first_number;
  std::string first_title;
  std::string caption;
};


// The text of the status bar's message part (part 1): the parts are the bar's labels,
// in order.
QString StatusMessage(QWidget* dialog) {
  auto* bar = dialog->findChild<QWidget*>("状态条1");
  if (bar == nullptr) return {};
  const QList<QLabel*> parts = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  return parts.size() > 1 ? parts[1]->text() : QString();
}

// Works a site's window as a user would: category, GO, preview of the first row (which
// may run on a thread of its own), "本地下载" once it is enabled. The window is closed in
// any case.
void Site_Drive(QWidget* dialog, const SiteWindow& site, Road& road) {
  struct CloseAtEnd {
    QWidget* dialog;
    ~CloseAtEnd() { dialog->close(); }
  } close_at_end{dialog};

  QTreeView* list = nullptr;
  ASSERT_NO_FATAL_FAILURE(Site_ChooseCategory(dialog, site, kCategory, list));
  road.rows = List_Rows(list);
  ASSERT_GT(road.rows, 0);
  road.first_number = List_Text(list, 0, 0).toStdString();
  road.first_title = List_Text(list, 0, 1).toStdString();
  const QPoint at = List_RowCentre(list, 0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(RunEventsUntil([&] { return StatusMessage(dialog) == site.previewed; }))
      << "the preview did not end; the status reads " << StatusMessage(dialog).toStdString();

  auto* detail = dialog->findChild<QGroupBox*>("分组框_总");
  ASSERT_NE(detail, nullptr);
  road.caption = detail->title().toStdString();
  auto* download = dialog->findChild<QAbstractButton*>("按钮_本地下载");
  ASSERT_NE(download, nullptr);
  ASSERT_TRUE(RunEventsUntil([download] { return download->isEnabled(); }))
      << "本地下载 stayed disabled";
  download->click();
}

class LauncherRoadTest : public LauncherTest {
 protected:
  // Points the settings at these home pages and the stand-in notice server (云笺书屋 at
  // a home page that answers), and shows the launcher with the real plug-in directory.
  void StartLauncher(const std::string& qinglan_base, const std::string& yuemo_base) {
    notice_server = standin::Site::Start({standin::SiteKind::Notice});
    ASSERT_NE(notice_server, nullptr);
    Environment_Set("MOZHOU_QINGLAN_BASE", qinglan_base);
    Environment_Set("MOZHOU_YUEMO_BASE", yuemo_base);
    Environment_Set("MOZHOU_YUNJIAN_BASE", yunjian.Base());
    Environment_Set("MOZHOU_NOTICE_BASE", notice_server->Base());
    Start(launcher::LauncherPlaces_Default().notice_address, kPluginDirectory);
  }

  void Environment_Set(const char* name, const std::string& value) {
    environment.push_back(std::make_unique<ScopedEnvironment>(name, value));
  }

  // Chooses the site in 组合框1, presses "加载" and drives the site's window once it
  // has opened; returns when the plug-in's entry has returned.
  void Travel(const SiteWindow& site, Road& road) {
    ASSERT_TRUE(std::filesystem::exists(kPluginDirectory + "/" + site.plugin))
        << "build the plug-in " << site.plugin;
    window().SetText("组合框1", site.entry);
    ASSERT_EQ(window().Text("组合框1"), site.entry) << "the launcher does not list the site";
    ASSERT_TRUE(desktop->log().empty());

    Site_WhenShown(site.title_prefix, [&](QWidget* dialog) {
      road.launcher_hidden = !window().IsVisible();
      Site_Drive(dialog, site, road);
    }, road.reached);
    Click("按钮1");  // returns once the site's window has closed

    ASSERT_TRUE(road.reached) << "the window " << site.title_prefix << " did not open";
    EXPECT_TRUE(road.launcher_hidden);
    ASSERT_FALSE(road.first_number.empty()) << "no rows in the category";
    EXPECT_TRUE(window().IsVisible()) << "the launcher comes back when the entry returns";
  }

  HomePage yunjian{Home::Up};
  std::vector<std::unique_ptr<ScopedEnvironment>> environment;  // restored after the test
};

// The road runs on the platform it was started on (offscreen here, Wayland from
// wayland_road.sh), not on one Qt fell back to.
TEST(PlatformTest, TheOneAskedFor) {
  const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_EQ(QGuiApplication::platformName(), asked);
}

TEST_F(LauncherRoadTest, FromTheNoticeToADownloadInTheQinglanWindow) {
  auto qinglan = standin::Site::Start({standin::SiteKind::Qinglan});
  ASSERT_NE(qinglan, nullptr);
  HomePage yuemo(Home::Up);
  ASSERT_NO_FATAL_FAILURE(StartLauncher(qinglan->Base(), yuemo.Base()));
  ASSERT_EQ(window().Text("组合框1"), kQinglan.entry) << "the first entry is chosen at start";

  Road road;
  ASSERT_NO_FATAL_FAILURE(Travel(kQinglan, road));
  EXPECT_EQ(road.first_number, std::to_string(standin::Qinglan_BookNumber(kCategory, 1, 1)));
  EXPECT_EQ(road.caption, road.first_title);
  EXPECT_EQ(desktop->Entries("download"),
            std::vector<std::string>{"download|" + qinglan->Base() +
                                     standin::Qinglan_SiteLink(std::stoi(road.first_number))});
  EXPECT_EQ(desktop->end_code(), 0) << "closing the 青岚 window ends the process";
}

TEST_F(LauncherRoadTest, FromTheNoticeToADownloadInTheYuemoWindow) {
  const YuemoStandins yuemo = Yuemo_StartStandins();
  ASSERT_NE(yuemo.site, nullptr);
  HomePage qinglan(Home::Up);
  Environment_Set("MOZHOU_YUEMO_COVER_BASE", yuemo.covers->Base());
  ASSERT_NO_FATAL_FAILURE(StartLauncher(qinglan.Base(), yuemo.site->Base()));

  Road road;
  ASSERT_NO_FATAL_FAILURE(Travel(kYuemo, road));
  EXPECT_EQ(road.rows, standin::kYuemoEntriesPerPage);
  EXPECT_EQ(road.first_number, std::to_string(standin::Yuemo_BookNumber(kCategory, 1, 1)));
  const std::optional<standin::YuemoBook> book = standin::Yuemo_Book(std::stoi(road.first_number));
  ASSERT_TRUE(book.has_value());
  EXPECT_EQ(road.first_title, book->title);
  EXPECT_EQ(road.caption, book->title + "   压缩大小：" + book->size);
  EXPECT_EQ(desktop->Entries("download"),
            std::vector<std::string>{"download|" + yuemo.site->Base() +
                                     standin::Yuemo_SiteLink(std::stoi(road.first_number))});
  EXPECT_EQ(desktop->end_code(), -1) << "closing the 悦墨 window ends nothing";
}

}  // namespace
}  // namespace mozhou::testing
