// The three windows worked with the keyboard alone: Tab goes round each window in the
// order of its table and out of every box, a category is chosen and loaded with the keys,
// and Return on a row previews it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "launcher/launcher_window.h"
#include "plugins/qinglan/catalogue_window.h"
#include "plugins/qinglan/kept_texts.h"
#include "plugins/qinglan/site.h"
#include "plugins/yuemo/catalogue_window.h"
#include "plugins/yuemo/kept_texts.h"
#include "plugins/yuemo/site.h"
#include "standin/standin.h"
#include "tests/support/gui_events.h"
#include "tests/support/scripted_desktop_scope.h"
#include "tests/support/yuemo_standins.h"

namespace mozhou::testing {
namespace {

using Ring = std::vector<std::string>;

constexpr int kCategory = 2;  // "玄幻奇幻" on both sites
constexpr int kActivationBoundMs = 60'000;

class KeyboardTest : public ::testing::Test {
 protected:
  void Activate(ui::Window& window) {
    window_ = &window;
    window.Show();
    window.Root()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.Root(), kActivationBoundMs));
  }

  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window_->Root(), key, modifiers);
  }

  std::string Focused() { return window_->FocusedControl(); }

  // Tab from the control that has the focus until the focus comes back to it: the
  // controls in the order Tab visits them, the first one last.
  Ring TabRing() {
    Ring ring;
    const std::string start = Focused();
    for (int step = 0; step < 50; ++step) {
      Press(Qt::Key_Tab);
      ring.push_back(Focused());
      if (ring.back() == start) break;
    }
    return ring;
  }

  // Tabs to `control`; false when the ring never reaches it.
  bool TabTo(const std::string& control) {
    for (int step = 0; step < 50 && Focused() != control; ++step) Press(Qt::Key_Tab);
    return Focused() == control;
  }

  // Chooses category `index` in 组合框1 with the arrow keys and presses 按钮_GO1 with Space.
  void ChooseCategoryByKeys(int index) {
    ASSERT_TRUE(TabTo("组合框1"));
    for (int i = 0; i < index; ++i) Press(Qt::Key_Down);
    ASSERT_EQ(window_->Combo_Selected("组合框1"), index);
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), "按钮_GO1");
    Press(Qt::Key_Space);
  }

  // Down to a row of `list` and Return; `row` is the row previewed.
  void PreviewByKeys(const char* list, int& row) {
    ASSERT_TRUE(TabTo(list));
    Press(Qt::Key_Down);
    row = window_->List_SelectedRow(list);
    ASSERT_GE(row, 0);
    Press(Qt::Key_Return);
  }

  ScriptedDesktopScope scripted_desktop;  // first: it outlives the windows
  ui::ScriptedDesktop* desktop = &scripted_desktop.desktop();
  ui::Window* window_ = nullptr;
};

TEST_F(KeyboardTest, Launcher) {
  launcher::Launcher launcher(launcher::LauncherPlaces{});
  ui::Window& window = launcher.window();
  ASSERT_NO_FATAL_FAILURE(Activate(window));
  ASSERT_TRUE(RunEventsUntil([&] { return launcher.UpdateCheckFinished(); }));
  window.SetEnabled("按钮1", true);  // as after a notice was read
  window.SetFocus("高级选择夹1");

  EXPECT_EQ(TabRing(), (Ring{"组合框1", "按钮1", "编辑框1", "编辑框2", "高级选择夹1"}));
  const std::string legend = window.Text("编辑框1");
  ASSERT_TRUE(TabTo("编辑框1"));
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focused(), "编辑框2") << "the legend box keeps no Tab";
  EXPECT_EQ(window.Text("编辑框1"), legend);

  // To the update page with the keys: its notice box is editable and still passes Tab on.
  ASSERT_TRUE(TabTo("高级选择夹1"));
  Press(Qt::Key_Right);
  ASSERT_EQ(window.Tab_Current("高级选择夹1"), 1);
  EXPECT_EQ(Focused(), "按钮3");
  window.SetFocus("高级选择夹1");
  EXPECT_EQ(TabRing(), (Ring{"编辑框3", "按钮3", "高级选择夹1"}));
  const std::string notice = window.Text("编辑框3");
  ASSERT_TRUE(TabTo("编辑框3"));
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focused(), "按钮3");
  EXPECT_EQ(window.Text("编辑框3"), notice);
}

class QinglanKeyboardTest : public KeyboardTest {
 protected:
  void TearDown() override {
    catalogue.reset();
    qinglan::Kept_Release();
  }
  std::unique_ptr<standin::Site> site = standin::Site::Start({standin::SiteKind::Qinglan});
  std::unique_ptr<qinglan::CatalogueWindow> catalogue;
};

TEST_F(QinglanKeyboardTest, TabCategoryAndPreview) {
  ASSERT_NE(site, nullptr);
  catalogue = std::make_unique<qinglan::CatalogueWindow>(site->Base());
  ui::Window& window = catalogue->window();
  ASSERT_NO_FATAL_FAILURE(Activate(window));
  window.SetFocus("青岚_列表框");
  EXPECT_EQ(TabRing(), (Ring{"组合框1", "按钮_GO1", "按钮3", "编辑框1", "按钮_GO", "按钮_上一页", "按钮_下一页",
                             "编辑框_内容简介", "按钮_在线阅读", "按钮_本地下载", "按钮_迅雷下载", "青岚_列表框"}));

  ASSERT_NO_FATAL_FAILURE(ChooseCategoryByKeys(kCategory));
  ASSERT_TRUE(RunEventsUntil([&] { return window.List_RowCount("青岚_列表框") > 0; }));
  int row = -1;
  ASSERT_NO_FATAL_FAILURE(PreviewByKeys("青岚_列表框", row));
  ASSERT_TRUE(RunEventsUntil([&] { return window.Status_Part("状态条1", 1) == "加载书籍完毕"; }));

  const std::string detail = qinglan::site::DetailPage("", window.List_Cell("青岚_列表框", row, 0));
  const std::vector<std::string> requested = site->RequestedPaths();
  EXPECT_NE(std::find(requested.begin(), requested.end(), detail), requested.end()) << detail << " was not asked for";
  EXPECT_EQ(window.Text("分组框_总"), window.List_Cell("青岚_列表框", row, 1));
}

class YuemoKeyboardTest : public KeyboardTest {
 protected:
  void TearDown() override {
    if (catalogue) {
      EXPECT_TRUE(RunEventsUntil([this] { return catalogue->Threads_Running() == 0; }));
    }
    catalogue.reset();
    yuemo::Plugin_ReleaseState();
  }
  YuemoStandins standins = Yuemo_StartStandins();
  std::unique_ptr<yuemo::CatalogueWindow> catalogue;
};

TEST_F(YuemoKeyboardTest, TabCategoryAndPreview) {
  ASSERT_NE(standins.site, nullptr);
  catalogue = std::make_unique<yuemo::CatalogueWindow>(standins.site->Base(), standins.covers->Base());
  ui::Window& window = catalogue->window();
  ASSERT_NO_FATAL_FAILURE(Activate(window));
  window.SetFocus("悦墨_列表框");
  // The buttons that need a list or a book are disabled at first; the picture button
  // never takes the focus.
  EXPECT_EQ(TabRing(), (Ring{"组合框1", "按钮_GO1", "按钮3", "编辑框1", "编辑框_内容简介", "悦墨_列表框"}));

  ASSERT_NO_FATAL_FAILURE(ChooseCategoryByKeys(kCategory));
  ASSERT_TRUE(RunEventsUntil([&] { return window.List_RowCount("悦墨_列表框") > 0 && catalogue->Threads_Running() == 0; }));
  int row = -1;
  ASSERT_NO_FATAL_FAILURE(PreviewByKeys("悦墨_列表框", row));
  ASSERT_TRUE(RunEventsUntil([&] { return window.Status_Part("状态条1", 1) == "预览加载完毕." && catalogue->Threads_Running() == 0; }));

  const std::string detail = yuemo::site::DetailPage("", window.List_Cell("悦墨_列表框", row, 0));
  const std::vector<std::string> requested = standins.site->RequestedPaths();
  EXPECT_NE(std::find(requested.begin(), requested.end(), detail), requested.end()) << detail << " was not asked for";
  EXPECT_TRUE(window.IsShown("图片框_连载状态"));
  const Ring ring = TabRing();
  EXPECT_EQ(std::count(ring.begin(), ring.end(), "图片框_连载状态"), 0) << "the shown picture button takes no focus either";
}

}  // namespace
}  // namespace mozhou::testing
