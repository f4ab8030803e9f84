// What a screen reader hears of the three windows: every control that can take the focus
// or shows a text has a name, and no two focusable controls of a window sound alike.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <map>

#include "tests/desktop/three_windows.h"

namespace mozhou::testing {
namespace {

struct Heard {
  QString name;
  QString description;
};

// Asks Qt for the widget's accessibility interface and reads its Name and Description texts; a
// widget without an interface is heard as two empty strings.
Heard Hear(QObject* object) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
  if (accessible == nullptr) return {};
  return {accessible->text(QAccessible::Name), accessible->text(QAccessible::Description)};
}

TEST(AccessibleNameTest, EveryReachableOrReadableControlHasAName) {
  ThreeWindows windows;
  for (const NamedWindow& named : windows.All()) {
    // Keys each focusable control's (name, description) pair to the control that first had it. On
    // a repeat, emplace keeps the old entry and returns it, so the message can name both controls.
    std::map<std::pair<QString, QString>, std::string> focusable;
    for (const auto& [name, widget] : Window_Controls(*named.window)) {
      // Uses isHidden rather than isVisible because these windows are never shown. isVisible would
      // be false for every control, while isHidden is true only for a control hidden on purpose.
      const bool reachable = widget->focusPolicy() != Qt::NoFocus && !widget->isHidden();
      std::vector<QWidget*> read;
      if (reachable || qobject_cast<QLabel*>(widget) || qobject_cast<QGroupBox*>(widget)) read.push_back(widget);
      // The status bar's parts are its child labels. Each part is read on its own, so each must
      // have a name even when the bar itself is neither focusable nor a label.
      if (name == "状态条1") {
        for (QLabel* part : widget->findChildren<QLabel*>()) read.push_back(part);
      }
      for (QWidget* shown : read) {
        EXPECT_FALSE(Hear(shown).name.trimmed().isEmpty())
            << named.name << " " << name << " " << shown->metaObject()->className();
      }
      // Only controls Tab can reach must be told apart; labels and group boxes may share a name.
      if (!reachable) continue;
      const Heard heard = Hear(widget);
      // The description belongs to the key. 按钮_GO1 ("GO", "分类") and 按钮_GO ("GO", "页码") share the
      // name GO, yet they count as distinct.
      const auto [other, fresh] = focusable.emplace(std::pair{heard.name, heard.description}, name);
      EXPECT_TRUE(fresh) << named.name << ": " << name << " and " << other->second << " both sound as \""
                         << heard.name.toStdString() << "\" / \"" << heard.description.toStdString() << "\"";
    }
  }
}

// The names are those kept beside the tables; the visible texts stay what they were.
TEST(AccessibleNameTest, NamesAndDescriptionsAsKeptBesideTheTables) {
  ThreeWindows windows;
  struct Expected {
    const char* window;
    const char* control;
    const char* name;
    const char* description;
  };
  const Expected expected[] = {
      {"launcher", "编辑框1", "说明", ""},
      {"launcher", "编辑框2", "当前版本", ""},
      {"launcher", "编辑框3", "公告", ""},
      {"launcher", "按钮1", "加载", ""},
      {"qinglan", "青岚_列表框", "书籍列表", ""},
      {"qinglan", "按钮_GO1", "GO", "分类"},
      {"qinglan", "按钮_GO", "GO", "页码"},
      {"qinglan", "按钮3", "编", "编号跳转"},
      {"qinglan", "编辑框1", "页码", ""},
      {"qinglan", "图片框_书籍图片", "封面", ""},
      {"yuemo", "悦墨_列表框", "书籍列表", ""},
      {"yuemo", "图片框_连载状态", "连载状态", ""},
  };
  std::map<std::string, ui::Window*> by_name;
  for (const NamedWindow& named : windows.All()) by_name[named.name] = named.window;
  for (const Expected& e : expected) {
    QWidget* widget = by_name[e.window]->Widget(e.control);
    ASSERT_NE(widget, nullptr) << e.control;
    const Heard heard = Hear(widget);
    EXPECT_EQ(heard.name.toStdString(), e.name) << e.window << " " << e.control;
    EXPECT_EQ(heard.description.toStdString(), e.description) << e.window << " " << e.control;
  }
  // The accessible texts leave the shown captions unchanged: 按钮3 is heard as "编" with "编号跳转" but
  // still displays "编".
  EXPECT_EQ(by_name["qinglan"]->Text("按钮3"), "编");
  EXPECT_EQ(by_name["launcher"]->Text("编辑框2"), "1.3.1");
}

// A status bar part or label is read by what it shows; while it shows nothing, by its name.
TEST(AccessibleNameTest, StatusPartsAreReadByWhatTheyShow) {
  ThreeWindows windows;
  // Index 1 of All() is the qinglan window.
  ui::Window& window = *windows.All()[1].window;
  // Picks the second label under 状态条1, the one that Status_SetPart part 1 writes to.
  auto* message = window.Root()->findChild<QWidget*>("状态条1")->findChildren<QLabel*>()[1];
  EXPECT_EQ(Hear(message).name.toStdString(), "状态信息");
  window.Status_SetPart("状态条1", 1, "正在加载...");
  EXPECT_EQ(Hear(message).name.toStdString(), "正在加载...");
  // Clearing the part brings back the fixed name, so an empty part is never read as nothing.
  window.Status_SetPart("状态条1", 1, "");
  EXPECT_EQ(Hear(message).name.toStdString(), "状态信息");

  QWidget* hint = window.Widget("标签_提示");
  EXPECT_EQ(Hear(hint).name.toStdString(), "所选分类");
  window.SetText("标签_提示", "玄幻奇幻");
  EXPECT_EQ(Hear(hint).name.toStdString(), "玄幻奇幻");
}

}  // namespace
}  // namespace mozhou::testing
