/*
 * Builds each control's Qt widget from its ControlSpec, then reads and writes that control's text,
 * colour, picture and accessible name through a Control record. Control_Make picks a maker by
 * kind, then sets the object name, geometry, enabled state, focus policy and visibility; a pop-up
 * menu returns before it is placed. Beside the widget, the Control record holds state the widget
 * does not keep: the hyperlink caption, the hidden browser's address, the status bar's part
 * labels, the colour and whether a picture shows. Control_Text and Control_SetText switch on the
 * same kind and cast the widget to the class its maker created.
 */
#include "ui/window_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

#include <utility>

#include "ui/desktop.h"
#include "ui/list_model.h"

namespace mozhou::ui::controls {
namespace {

constexpr const char* kMenuSeparator = "-";
constexpr int kStatusPartMargin = 2;
// The property that keeps a label's accessible name for the time it shows no text.
constexpr const char* kNameWhileEmpty = "mozhouNameWhileEmpty";

// QString::fromStdString reads the bytes as UTF-8, which is the encoding every text in this layer
// uses.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Unpacks 0xRRGGBB by shifting and masking: 0x336699 gives red 51, green 102 and blue 153. Bits
// above the low 24 are dropped.
QColor Rgb(std::uint32_t rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

bool Has(const ControlSpec& spec, ControlFlag flag) { return (spec.flags & flag) != 0; }

// A hyperlink opens its address through the desktop when it is clicked anywhere on its
// caption, so the program (and a test) sees the request.
class LinkOpener final : public QObject {
 public:
  // The label is the filter's parent, so Qt deletes the filter when it deletes the label.
  LinkOpener(QLabel* label, std::string address) : QObject(label), address_(std::move(address)) {
    label->installEventFilter(this);
  }

 protected:
  // A link opens only on a left-button release that lands inside the label, so a press dragged off
  // the label opens nothing. Returning false still passes every event on to the label.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const auto* label = static_cast<QWidget*>(watched);
      if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
        Desktop_Current().OpenAddress(address_);
      }
    }
    return false;
  }

 private:
  std::string address_;
};

// A label is read by the text it shows; while it shows none, the name kept for it stands
// in (an accessible name set for good would hide the text from a screen reader).
void Label_SetText(QLabel* label, const QString& text) {
  label->setText(text);
  // While text shows, the accessible name is cleared so a screen reader reads the text. While the
  // label is empty, the kept name is used, or an empty name if none was set.
  label->setAccessibleName(text.isEmpty() ? label->property(kNameWhileEmpty).toString() : QString());
}

// The name is kept as a dynamic property. The current text is then set again so the name applies
// at once to a label that is already empty.
void Label_SetNameWhileEmpty(QLabel* label, const QString& name) {
  label->setProperty(kNameWhileEmpty, name);
  Label_SetText(label, label->text());
}

QString LinkMarkup(const std::string& caption) {
  // The caption is HTML-escaped, so "<" and "&" show as they are. The "#" target is never
  // followed: text interaction is off, and LinkOpener handles the click.
  return QStringLiteral("<a href=\"#\">%1</a>").arg(Q(caption).toHtmlEscaped());
}

// Multi-line boxes use kReadOnly and kVScroll. Single-line boxes use kReadOnly and kCentered and
// ignore kVScroll. Both receive the text with "\r\n" collapsed to "\n".
QWidget* MakeEditBox(const ControlSpec& spec, QWidget* container) {
  if (Has(spec, kMultiLine)) {
    auto* edit = new QPlainTextEdit(container);
    edit->setPlainText(Q(Edit_ToWidget(spec.text)));
    edit->setReadOnly(Has(spec, kReadOnly));
    edit->setVerticalScrollBarPolicy(Has(spec, kVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    edit->setTabChangesFocus(true);  // Tab moves on to the next control, as everywhere else
    return edit;
  }
  auto* line = new QLineEdit(Q(Edit_ToWidget(spec.text)), container);
  line->setReadOnly(Has(spec, kReadOnly));
  if (Has(spec, kCentered)) line->setAlignment(Qt::AlignCenter);
  // Starts at the first character, so a long text shows its beginning.
  line->setCursorPosition(0);
  return line;
}

QWidget* MakeComboBox(const ControlSpec& spec, QWidget* container) {
  auto* combo = new QComboBox(container);
  combo->setEditable(false);
  for (const Item& item : spec.items) combo->addItem(Q(item.text));
  // Items "A" and "B" with text "C" give index -1, so nothing is selected and "C" shows as the
  // placeholder. Control_Text still reads as empty.
  const int index = combo->findText(Q(spec.text), Qt::MatchExactly);
  combo->setCurrentIndex(index);
  // A text that is no entry is shown while nothing is chosen.
  if (index < 0) combo->setPlaceholderText(Q(spec.text));
  return combo;
}

QWidget* MakeTabControl(const ControlSpec& spec, QWidget* container) {
  auto* tabs = new QTabWidget(container);
  // Each caption gets one empty page. Controls whose parent is this tab control are placed on
  // these pages through Control_ChildContainer.
  for (const Item& item : spec.items) tabs->addTab(new QWidget(tabs), Q(item.text));
  return tabs;
}

QWidget* MakeHyperlink(const ControlSpec& spec, QWidget* container, Control& control) {
  auto* label = new QLabel(container);
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  label->setText(LinkMarkup(spec.text));
  label->setCursor(Qt::PointingHandCursor);
  // The label holds markup, not the caption. Control_Text returns this stored copy instead.
  control.caption = spec.text;
  new LinkOpener(label, spec.items.empty() ? std::string() : spec.items.front().text);
  return label;
}

QWidget* MakeListView(const ControlSpec& spec, QWidget* container) {
  auto* list = new QTreeView(container);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setAllColumnsShowFocus(true);
  list->setSortingEnabled(false);
  list->header()->setStretchLastSection(false);
  list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QStringList titles;
  for (const Item& item : spec.items) titles << Q(item.text);
  // The model's parent is the view, so it is deleted with the view.
  list->setModel(new ListModel(titles, list));  // the view owns its rows
  // Column widths follow the items in order, one width per title.
  for (int column = 0; column < static_cast<int>(spec.items.size()); ++column) {
    list->setColumnWidth(column, spec.items[static_cast<std::size_t>(column)].width);
  }
  return list;
}

QWidget* MakeStatusBar(const ControlSpec& spec, QWidget* container, Control& control) {
  auto* bar = new QFrame(container);
  int left = 0;
  // Parts sit left to right, each as wide as its item and as tall as the bar. Widths 100 and 200
  // put the parts at x 0 and x 100. A part's index in control.parts is its item's index.
  for (const Item& item : spec.items) {
    auto* part = new QLabel(Q(item.text), bar);
    part->setTextFormat(Qt::PlainText);
    part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    part->setMargin(kStatusPartMargin);
    part->setGeometry(left, 0, item.width, spec.height);
    left += item.width;
    control.parts.push_back(part);
  }
  return bar;
}

QWidget* MakeMenu(const ControlSpec& spec, QWidget* container) {
  auto* menu = new QMenu(container);
  menu->setFont(DesignedFont());  // a pop-up is a window of its own: it inherits no font
  for (const Item& item : spec.items) {
    // A "-" item becomes a separator with no action, so it cannot be named, enabled or chosen.
    if (item.text == kMenuSeparator) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(Q(item.text));
    // Each action's object name is its text.
    action->setObjectName(Q(item.text));
    action->setEnabled(item.enabled);
  }
  return menu;
}

QLabel* PlainLabel(const std::string& text, QWidget* container) {
  auto* label = new QLabel(Q(text), container);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QWidget* MakeWidget(const ControlSpec& spec, QWidget* container, Control& control) {
  switch (spec.kind) {
    case ControlKind::Button:
    case ControlKind::SuperButton:
    case ControlKind::PictureButton: {
      auto* button = new QPushButton(Q(spec.text), container);
      // All three button kinds are plain QPushButtons. With autoDefault off, Return clicks none of
      // them.
      button->setAutoDefault(false);  // no button is the window's default one
      return button;
    }
    case ControlKind::Label:
      return PlainLabel(spec.text, container);
    case ControlKind::TransparentLabel: {
      QLabel* label = PlainLabel(spec.text, container);
      label->setAutoFillBackground(false);
      label->setAttribute(Qt::WA_TranslucentBackground);
      return label;
    }
    case ControlKind::EditBox:
      return MakeEditBox(spec, container);
    case ControlKind::CheckBox:
      return new QCheckBox(Q(spec.text), container);
    case ControlKind::ComboBox:
      return MakeComboBox(spec, container);
    case ControlKind::TabControl:
      return MakeTabControl(spec, container);
    case ControlKind::Hyperlink:
      return MakeHyperlink(spec, container, control);
    case ControlKind::ListView:
      return MakeListView(spec, container);
    case ControlKind::StatusBar:
      return MakeStatusBar(spec, container, control);
    case ControlKind::PictureBox: {
      auto* picture = new QLabel(container);
      // Centres the scaled pixmap that Control_SetPicture sets.
      picture->setAlignment(Qt::AlignCenter);
      return picture;
    }
    case ControlKind::GroupBox:
      return new QGroupBox(Q(spec.text), container);
    case ControlKind::ShapeBox: {
      auto* frame = new QFrame(container);
      frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return frame;
    }
    case ControlKind::PopupMenu:
      return MakeMenu(spec, container);
    case ControlKind::HiddenBrowser:
      // The spec's text is the initial address. The widget is an empty placeholder that
      // Control_Make always hides.
      control.address = spec.text;
      return new QWidget(container);
  }
  // Reached only for a kind value outside the enumeration.
  return new QWidget(container);
}

}  // namespace

// Drops a '\r' only when a '\n' follows it, so "a\r\nb\rc" becomes "a\nb\rc", and a lone '\r'
// survives.
std::string Edit_ToWidget(const std::string& text) {
  std::string converted;
  converted.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    converted += text[i];
  }
  return converted;
}

// Puts '\r' before every '\n', so "a\nb" becomes "a\r\nb". The reserve leaves room for one added
// byte per 16 before the string has to grow.
std::string Edit_FromWidget(const std::string& text) {
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

Control Control_Make(const ControlSpec& spec, QWidget* container) {
  Control control;
  control.kind = spec.kind;
  control.name = spec.name;
  control.color = spec.color;
  QWidget* widget = MakeWidget(spec, container, control);
  control.widget = widget;
  // The name is set before the menu check, so a pop-up menu gets its object name too.
  widget->setObjectName(Q(spec.name));

  // A menu keeps no geometry, enabled state, focus or visibility from its spec.
  if (spec.kind == ControlKind::PopupMenu) return control;  // a menu is never placed

  // Coordinates are relative to the container: the root or a tab page.
  widget->setGeometry(spec.left, spec.top, spec.width, spec.height);
  if (Has(spec, kDisabled)) widget->setEnabled(false);
  // Labels, transparent labels, hyperlinks and picture buttons never take focus, whether or not
  // kNoFocus is set.
  if (Has(spec, kNoFocus) || spec.kind == ControlKind::Label || spec.kind == ControlKind::TransparentLabel ||
      spec.kind == ControlKind::Hyperlink || spec.kind == ControlKind::PictureButton) {
    widget->setFocusPolicy(Qt::NoFocus);
  }
  // Only a transparent label applies its colour at creation. Other kinds keep the palette colour,
  // though control.color records spec.color.
  if (spec.kind == ControlKind::TransparentLabel) Control_SetTextColor(control, spec.color);
  if (spec.kind == ControlKind::HiddenBrowser || Has(spec, kHidden)) widget->hide();
  return control;
}

// For a tab control, returns the page widget; QTabWidget::widget gives nullptr for a page out of
// range. Any other kind returns its own widget and ignores page.
QWidget* Control_ChildContainer(const Control& control, int page) {
  if (control.kind == ControlKind::TabControl) {
    auto* tabs = static_cast<QTabWidget*>(control.widget);
    return tabs->widget(page);
  }
  return control.widget;
}

// Gives nullptr for every kind except a pop-up menu.
QMenu* Control_Menu(const Control& control) {
  return control.kind == ControlKind::PopupMenu ? static_cast<QMenu*>(control.widget) : nullptr;
}

std::string Control_Text(const Control& control) {
  QWidget* widget = control.widget;
  switch (control.kind) {
    case ControlKind::Button:
    case ControlKind::SuperButton:
    case ControlKind::PictureButton:
      return static_cast<QPushButton*>(widget)->text().toStdString();
    case ControlKind::Label:
    case ControlKind::TransparentLabel:
      return static_cast<QLabel*>(widget)->text().toStdString();
    case ControlKind::EditBox:
      if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        return Edit_FromWidget(edit->toPlainText().toStdString());
      }
      return Edit_FromWidget(static_cast<QLineEdit*>(widget)->text().toStdString());
    case ControlKind::CheckBox:
      return static_cast<QCheckBox*>(widget)->text().toStdString();
    case ControlKind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(widget);
      // A placeholder that is not an entry reads as empty while no entry is selected.
      return combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString();
    }
    case ControlKind::TabControl: {
      auto* tabs = static_cast<QTabWidget*>(widget);
      // With no pages, currentIndex is -1, and tabText gives an empty string.
      return tabs->tabText(tabs->currentIndex()).toStdString();
    }
    case ControlKind::Hyperlink:
      return control.caption;
    case ControlKind::GroupBox:
      return static_cast<QGroupBox*>(widget)->title().toStdString();
    case ControlKind::HiddenBrowser:
      return control.address;
    case ControlKind::ListView:
    case ControlKind::StatusBar:
    case ControlKind::PictureBox:
    case ControlKind::ShapeBox:
    case ControlKind::PopupMenu:
      break;
  }
  return {};
}

void Control_SetText(Control& control, const std::string& text) {
  QWidget* widget = control.widget;
  switch (control.kind) {
    case ControlKind::Button:
    case ControlKind::SuperButton:
    case ControlKind::PictureButton:
      static_cast<QPushButton*>(widget)->setText(Q(text));
      break;
    case ControlKind::Label:
    case ControlKind::TransparentLabel:
      Label_SetText(static_cast<QLabel*>(widget), Q(text));
      break;
    case ControlKind::EditBox:
      if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        edit->setPlainText(Q(Edit_ToWidget(text)));
      } else {
        auto* line = static_cast<QLineEdit*>(widget);
        line->setText(Q(Edit_ToWidget(text)));
        line->setCursorPosition(0);
      }
      break;
    case ControlKind::CheckBox:
      static_cast<QCheckBox*>(widget)->setText(Q(text));
      break;
    case ControlKind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(widget);
      const int index = combo->findText(Q(text), Qt::MatchExactly);
      // A text that is no entry leaves the current selection as it was.
      if (index >= 0) combo->setCurrentIndex(index);
      break;
    }
    case ControlKind::Hyperlink:
      control.caption = text;
      static_cast<QLabel*>(widget)->setText(LinkMarkup(text));
      break;
    case ControlKind::GroupBox:
      static_cast<QGroupBox*>(widget)->setTitle(Q(text));
      break;
    case ControlKind::TabControl:
    case ControlKind::ListView:
    case ControlKind::StatusBar:
    case ControlKind::PictureBox:
    case ControlKind::ShapeBox:
    case ControlKind::PopupMenu:
    case ControlKind::HiddenBrowser:  // its address is set through Browser_SetAddress
      break;
  }
}

void Status_SetPartText(Control& control, int part, const std::string& text) {
  // A part out of range does nothing.
  if (part < 0 || part >= static_cast<int>(control.parts.size())) return;
  Label_SetText(control.parts[static_cast<std::size_t>(part)], Q(text));
}

void Control_SetAccessible(Control& control, const AccessibleText& text) {
  QWidget* widget = control.widget;
  // A part index of 0 or more targets that status bar part. A part out of range changes nothing,
  // not even the description.
  if (text.part >= 0) {
    if (text.part >= static_cast<int>(control.parts.size())) return;
    widget = control.parts[static_cast<std::size_t>(text.part)];
  }
  // The description is set even when no name is given. An empty name leaves the current name
  // alone.
  if (!text.description.empty()) widget->setAccessibleDescription(Q(text.description));
  if (text.name.empty()) return;
  // Labels, including status bar parts and hyperlinks, get the name only while they show no text.
  // A picture box shows no text, so it gets the name outright.
  if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && control.kind != ControlKind::PictureBox) {
    Label_SetNameWhileEmpty(label, Q(text.name));
  } else {
    widget->setAccessibleName(Q(text.name));
  }
}

void Control_SetTextColor(Control& control, std::uint32_t rgb) {
  control.color = rgb;
  QWidget* widget = control.widget;
  QPalette palette = widget->palette();
  const QColor color = Rgb(rgb);
  // Three colour roles are set so the colour reaches label text (WindowText), edit text (Text) and
  // button text (ButtonText).
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  palette.setColor(QPalette::ButtonText, color);
  widget->setPalette(palette);
}

void Control_SetPicture(Control& control, const std::string& bytes) {
  QImage image;
  // Empty or oversized bytes skip decoding. The image then stays null and the box is emptied.
  if (!bytes.empty() && bytes.size() <= kPictureByteLimit) {
    image.loadFromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
  control.has_picture = !image.isNull();
  // Scales to the widget's current size and keeps the aspect ratio: a 200×100 image in a 100×100
  // box becomes 100×50.
  const QSize room = control.widget->size();
  const QPixmap pixmap = image.isNull() ? QPixmap()
                                        : QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio,
                                                                          Qt::SmoothTransformation));
  if (control.kind == ControlKind::PictureBox) {
    auto* label = static_cast<QLabel*>(control.widget);
    if (pixmap.isNull()) {
      label->clear();
    } else {
      label->setPixmap(pixmap);
    }
  } else if (control.kind == ControlKind::PictureButton) {
    auto* button = static_cast<QPushButton*>(control.widget);
    button->setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
    // The icon size is the whole button, so the scaled pixmap fills it.
    button->setIconSize(room);
  } else {
    // Other kinds show no picture, so they never report one.
    control.has_picture = false;
  }
}

}  // namespace mozhou::ui::controls
