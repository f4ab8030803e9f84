// The windows keep the font they were laid out in, whatever the desktop sets, and at that
// font their captions fit the places the tables give them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QTreeView>
#include <set>

#include "tests/desktop/three_windows.h"
#include "ui/window.h"

namespace mozhou::testing {
namespace {

// What a font looks like, as far as drawing goes.
std::string Face(const QFont& font) {
  return font.family().toStdString() + " " + std::to_string(font.pixelSize()) + "px " +
         std::to_string(font.pointSizeF()) + "pt weight " + std::to_string(font.weight()) +
         (font.italic() ? " italic" : "");
}

// Puts the application font (and the per-class fonts a platform theme sets) back after a
// test changed them.
class ApplicationFontScope final {
 public:
  ApplicationFontScope() : font_(QApplication::font()) {}
  ~ApplicationFontScope() {
    QApplication::setFont(font_);
    for (const char* name : kThemedClasses) QApplication::setFont(font_, name);
  }
  static constexpr const char* kThemedClasses[] = {"QPushButton", "QComboBox", "QHeaderView", "QLabel",
                                                   "QLineEdit", "QMenu", "QTabBar", "QGroupBox"};

 private:
  QFont font_;
};

// A desktop with an 11 pt font, set after the windows were built, as a platform theme
// (qt6ct, KDE) sets it: the application font and the fonts of single widget classes.
TEST(WindowFontTest, ADesktopFontSetLaterReachesNoControl) {
  ThreeWindows windows;
  // Every widget counts, parts of controls (a list's header, a tab bar, a pop-up menu)
  // included.
  const auto faces = [&windows] {
    std::vector<std::string> seen;
    for (const NamedWindow& named : windows.All()) {
      for (QWidget* widget : named.window->Root()->findChildren<QWidget*>()) {
        seen.push_back(named.name + " " + widget->metaObject()->className() + " " +
                       widget->objectName().toStdString() + ": " + Face(widget->font()));
      }
    }
    return seen;
  };
  const std::vector<std::string> before = faces();

  ApplicationFontScope restore;
  QFont desktop("DejaVu Serif");
  desktop.setPointSize(11);
  desktop.setBold(true);
  QApplication::setFont(desktop);
  for (const char* name : ApplicationFontScope::kThemedClasses) QApplication::setFont(desktop, name);
  QCoreApplication::processEvents();

  const std::vector<std::string> after = faces();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
  for (const NamedWindow& named : windows.All()) EXPECT_EQ(named.window->Root()->font().pixelSize(), 12) << named.name;
}

// Where a control's text is drawn, and which text: the room its style gives the text.
struct Caption {
  QString text;
  QRect room;
};

std::vector<Caption> Captions(QWidget* widget) {
  QStyle* style = widget->style();
  std::vector<Caption> captions;
  if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(check);
    captions.push_back({check->text(), style->subElementRect(QStyle::SE_CheckBoxContents, &option, check)});
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    captions.push_back({button->text(), style->subElementRect(QStyle::SE_PushButtonContents, &option, button)});
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i) captions.push_back({combo->itemText(i), field});
    captions.push_back({combo->placeholderText(), field});
  } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    constexpr int kInnerMargin = 2;  // QLineEdit's own, each side
    const int frame = line->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line) : 0;
    const QMargins margins = line->textMargins();
    QRect room = line->rect().adjusted(frame, frame, -frame, -frame);
    room.adjust(margins.left() + kInnerMargin, margins.top(), -margins.right() - kInnerMargin, -margins.bottom());
    captions.push_back({line->text(), room});
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    captions.push_back({group->title(), style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group)});
    captions.back().room = QRect(0, 0, group->width(), captions.back().room.height());  // the title may run on
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    QString text = label->text();
    if (label->textFormat() == Qt::RichText) {
      QTextDocument document;
      document.setHtml(text);
      text = document.toPlainText();
    }
    const int margin = label->margin();
    captions.push_back({text, label->contentsRect().adjusted(margin, margin, -margin, -margin)});
  } else if (auto* list = qobject_cast<QTreeView*>(widget)) {
    QHeaderView* header = list->header();
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < header->count(); ++column) {
      captions.push_back({list->model()->headerData(column, Qt::Horizontal).toString(),
                          QRect(0, 0, header->sectionSize(column) - 2 * margin, header->height())});
    }
  }
  return captions;
}

// Controls the tables make too small for their caption at the designed font: they are
// drawn as the tables give them.
const std::set<std::string> kTooSmallInTheTables = {
    R"x(launcher/选择框1 "加载皮肤(未开放)")x",  // 14 px high: the brackets reach 15
    R"x(qinglan/状态条1 "页数：")x",            // a 40 px part
    R"x(yuemo/状态条1 "页数：")x",
    R"x(yuemo/悦墨_列表框 "推荐下载度")x",      // a 60 px column
};

TEST(WindowFontTest, EveryCaptionFitsItsControlAtTheDesignedFont) {
  ThreeWindows windows;
  for (const NamedWindow& named : windows.All()) {
    for (const auto& [name, widget] : Window_Controls(*named.window)) {
      std::vector<QWidget*> parts = {widget};
      if (name == "状态条1") {
        parts.clear();
        for (QLabel* part : widget->findChildren<QLabel*>()) parts.push_back(part);
      }
      for (QWidget* part : parts) {
        const QFontMetrics metrics(part->font());
        for (const Caption& caption : Captions(part)) {
          if (caption.text.isEmpty()) continue;
          const std::string where = named.name + "/" + name + " \"" + caption.text.toStdString() + "\"";
          const bool fits = metrics.horizontalAdvance(caption.text) <= caption.room.width() &&
                            metrics.tightBoundingRect(caption.text).height() <= caption.room.height();
          EXPECT_EQ(fits, !kTooSmallInTheTables.contains(where))
              << where << ": " << metrics.horizontalAdvance(caption.text) << "x"
              << metrics.tightBoundingRect(caption.text).height() << " in " << caption.room.width() << "x"
              << caption.room.height();
        }
      }
    }
  }
}

}  // namespace
}  // namespace mozhou::testing
