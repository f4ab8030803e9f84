// The two sites' catalogue windows as a road test drives them from outside (by object
// names, the way a user or an accessibility tool finds them): which launcher entry starts
// each, what its window and list are called, and the category step.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "standin/standin.h"

namespace mozhou::testing {

struct SiteWindow {
  const char* entry;         // the launcher's site-list entry that starts it
  const char* plugin;        // its file in the plug-in folder
  const char* title_prefix;  // the window's title when it opens
  const char* list;          // the list view's control name
  const char* previewed;     // status bar part 1 once a preview has ended
  std::string (*category_name)(int);
  int (*book_number)(int, int, int);
  int rows;                  // rows of a full list page
};

inline const SiteWindow kQinglanWindow{"青岚网【下载类】(正常)", "qinglan.so", "青岚测试", "青岚_列表框",
                                       "加载书籍完毕", &standin::Qinglan_CategoryName,
                                       &standin::Qinglan_BookNumber, standin::kQinglanEntriesPerPage};
inline const SiteWindow kYuemoWindow{"悦墨网【下载类】(正常)", "yuemo.so", "悦墨测试", "悦墨_列表框",
                                     "预览加载完毕.", &standin::Yuemo_CategoryName, &standin::Yuemo_BookNumber,
                                     standin::kYuemoEntriesPerPage};

// Runs `drive` on the shown window whose title starts with `title_prefix` as soon as
// there is one, looking from the GUI thread's events every 20 ms for up to a minute (a
// modal run started after this call opens it). `reached` tells whether it came.
inline void Site_WhenShown(const char* title_prefix, std::function<void(QWidget*)> drive, bool& reached) {
  constexpr int kLooks = 3000;
  constexpr int kLookEveryMs = 20;
  auto look = std::make_shared<std::function<void(int)>>();
  *look = [title_prefix, drive = std::move(drive), &reached, look_ref = std::weak_ptr(look)](int left) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->windowTitle().startsWith(QString::fromUtf8(title_prefix))) {
        reached = true;
        drive(top);
        return;
      }
    }
    const auto again = look_ref.lock();
    if (left > 0 && again) QTimer::singleShot(kLookEveryMs, [again, left] { (*again)(left - 1); });
  };
  QTimer::singleShot(0, [look] { (*look)(kLooks); });
}

// Chooses `category` in 组合框1 and presses 按钮_GO1; `list` is the window's list view
// afterwards (nullptr when it has none).
inline void Site_ChooseCategory(QWidget* dialog, const SiteWindow& site, int category, QTreeView*& list) {
  list = nullptr;
  auto* box = dialog->findChild<QComboBox*>("组合框1");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->itemText(category).toStdString(), site.category_name(category));
  box->setCurrentIndex(category);
  auto* go = dialog->findChild<QAbstractButton*>("按钮_GO1");
  ASSERT_NE(go, nullptr);
  go->click();
  list = dialog->findChild<QTreeView*>(site.list);
  ASSERT_NE(list, nullptr);
}

}  // namespace mozhou::testing
