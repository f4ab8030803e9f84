/*
 * Builds a window from a WindowSpec: a QDialog root holding the listed controls, wired so that
 * clicks, double-clicks, right-button releases, tab changes, menu choices, creation and closing
 * become calls of the matching EventSpec actions. Window::Impl owns the dialog, a QObject that is
 * the context of every signal connection, an event filter relaying label and list input, and maps
 * from control names to widgets and back. Every event goes through Fire, which copies the matching
 * actions before running them and checks a shared Activity, so a handler may destroy the window.
 * The destructor closes the GUI queue and cuts the connections first; if a handler or modal run is
 * still on the stack, the dialog is hidden and deleted later. The other methods look a control up
 * by name (and kind) and do nothing, or return an empty value, when it is missing or of another
 * kind.
 */
#include "ui/window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "ui/desktop.h"
#include "ui/dialog_texts.h"
#include "ui/gui_post.h"
#include "platform/links.h"
#include "ui/list_model.h"
#include "ui/program_identity.h"
#include "ui/window_controls.h"

namespace mozhou::ui {
namespace {

using controls::Control;

constexpr const char* kCjkFontFamily = "Noto Sans CJK SC";
constexpr int kFontPixelSize = 12;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Keypad keys carry KeypadModifier, so Enter on the number pad still counts as plain, while any
// Shift, Control, Alt or Meta makes a key not plain.
bool IsPlainKey(const QKeyEvent& key) { return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

// The root widget. Closing it by the title bar or by Close() runs the hook first (the
// window's WillBeDestroyed). It behaves as a main window, not as a dialog: Escape closes
// nothing, and Return runs no default button; Return on a focused button presses it.
class WindowDialog final : public QDialog {
 public:
  // Set by Wire to fire WillBeDestroyed; the Window destructor clears it before the dialog may
  // outlive the Impl.
  std::function<void()> on_user_close;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Only a visible window fires the hook; a close event for a hidden one goes straight to
    // QDialog.
    if (isVisible() && on_user_close) {
      const std::function<void()> hook = on_user_close;  // the hook may clear the member
      hook();
    }
    QDialog::closeEvent(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    // A modified key maps to 0 and falls to the default branch, so Ctrl+Return, for example, keeps
    // QDialog's own handling.
    switch (IsPlainKey(*event) ? event->key() : 0) {
      case Qt::Key_Escape:
        // Accepted and dropped, because QDialog would otherwise reject and hide the window on
        // Escape.
        event->accept();
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Only a focused, enabled push button is clicked; with focus anywhere else, Return does
        // nothing rather than pressing a default button.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button != nullptr && button->isEnabled()) {
          button->click();
        }
        event->accept();
        return;
      default:
        QDialog::keyPressEvent(event);
    }
  }
};

// Passes the watched objects' mouse and key events on to the window, which says whether
// it has handled one.
class EventRelay final : public QObject {
 public:
  // Set by Wire to ObserveInput; a true answer stops the event there.
  std::function<bool(QObject*, QEvent*)> observe;

 protected:
  // Until Wire sets observe, every event passes through untouched.
  bool eventFilter(QObject* watched, QEvent* event) override { return observe && observe(watched, event); }
};

// Outlives the Window while one of its handlers or its modal run is on the stack.
struct Activity final {
  int running = 0;  // handlers and modal runs in progress
  // Cleared by the Window destructor; Fire checks it between actions so that no further action
  // runs for a destroyed window.
  bool alive = true;
};

}  // namespace

// Returns the running QApplication, or creates the one this process keeps. A running core
// application that is not a QApplication is refused with runtime_error, since widgets cannot be
// built on it.
QApplication& EnsureApplication() {
  if (QCoreApplication* existing = QCoreApplication::instance()) {
    auto* app = qobject_cast<QApplication*>(existing);
    if (app == nullptr) throw std::runtime_error("the running Qt application has no widgets");
    return *app;
  }
  // Never destroyed: windows, plug-ins and process-wide state may outlive any owner.
  static int argc = 1;
  // QApplication keeps references to argc and argv, so both are static and outlive this call.
  static char program_name[] = "mozhou";
  static char* argv[] = {program_name, nullptr};
  // A function-local static, so it is made on the first call only. The program's name, icon and
  // Chinese button texts are set here once, before any window exists; if the translation fails,
  // the buttons keep English texts.
  static QApplication* const created = [] {
    auto* app = new QApplication(argc, argv);
    Application_SetIdentity(*app);  // name, desktop file and window icon of the program
    DialogTexts_Install(*app);
    return app;
  }();
  return *created;
}

// The one font every window gets: the CJK family at 12 pixels, normal weight and style, whatever
// the application's font is.
QFont DesignedFont() {
  QFont font;
  font.setFamilies({kCjkFontFamily});
  font.setPixelSize(kFontPixelSize);
  font.setWeight(QFont::Normal);
  font.setStyle(QFont::StyleNormal);
  // Every property counts as set, so nothing of the application font shows through.
  font.setResolveMask(QFont::AllPropertiesResolved);
  return font;
}

// The state of one window. The queue and activity are shared pointers that may outlive it;
// everything else goes with the Impl.
struct Window::Impl final {
  std::unique_ptr<WindowDialog> dialog;
  std::unique_ptr<QObject> wiring;  // context of every connection: gone, all are cut
  std::unique_ptr<EventRelay> relay;
  // Uses a transparent less, so lookups by string_view need no string copy; Wire walks it in name
  // order.
  std::map<std::string, Control, std::less<>> controls;
  std::unordered_map<const QObject*, std::string> names;  // widget → control name
  // Widgets whose mouse (and, for a list view, key) events become the control's events.
  std::unordered_map<const QObject*, std::pair<std::string, ControlKind>> input_targets;
  // The handlers as given to the constructor. Fire scans all of them for each event, so several
  // may answer one event, and they run in this order.
  std::vector<EventSpec> events;
  // Shared with Fire and ShowModal so they can still check it after a handler has destroyed the
  // window.
  std::shared_ptr<Activity> activity = std::make_shared<Activity>();
  // Queue() hands out copies, so a thread may keep the queue after the window is gone; the
  // destructor closes it.
  std::shared_ptr<GuiQueue> queue = std::make_shared<GuiQueue>();
  // Keeps Created to a single firing, however often Show or ShowModal is called.
  bool created_scheduled = false;

  void Add(const ControlSpec& spec);
  void Wire();
  void Fire(std::string_view control, Event event, std::string_view item = {});
  bool ObserveInput(QObject* watched, QEvent* event);
  void ScheduleCreated();

  Control* Find(std::string_view name) {
    auto found = controls.find(name);
    return found == controls.end() ? nullptr : &found->second;
  }
  const Control* Find(std::string_view name) const {
    auto found = controls.find(name);
    return found == controls.end() ? nullptr : &found->second;
  }
  // Null when the name is unknown or names a control of another kind, so a list call made with a
  // combo box name does nothing.
  template <typename W>
  W* Find(std::string_view name, ControlKind kind) const {
    const Control* control = Find(name);
    return control != nullptr && control->kind == kind ? static_cast<W*>(control->widget) : nullptr;
  }
  QTreeView* List(std::string_view name) const { return Find<QTreeView>(name, ControlKind::ListView); }
  controls::ListModel* Rows(std::string_view name) const {
    QTreeView* list = List(name);
    return list != nullptr ? static_cast<controls::ListModel*>(list->model()) : nullptr;
  }
  QComboBox* Combo(std::string_view name) const { return Find<QComboBox>(name, ControlKind::ComboBox); }
  QAction* MenuItem(std::string_view menu, std::string_view item) const;
};

// Adds one control. A parent must be listed before its children, since Find sees only controls
// already added. A duplicate name, an unknown parent or a page the parent lacks throws
// invalid_argument, which propagates out of the Window constructor.
void Window::Impl::Add(const ControlSpec& spec) {
  if (controls.contains(spec.name)) throw std::invalid_argument("duplicate control name: " + spec.name);
  QWidget* container = dialog.get();
  if (!spec.parent.empty()) {
    const Control* parent = Find(spec.parent);
    if (parent == nullptr) {
      throw std::invalid_argument("control " + spec.name + " is inside " + spec.parent +
                                  ", which is not listed before it");
    }
    // The parent's container for spec.page; null when the parent has no such page.
    container = controls::Control_ChildContainer(*parent, spec.page);
    if (container == nullptr) {
      throw std::invalid_argument("control " + spec.name + " is on a page " + spec.parent + " lacks");
    }
  }
  Control control = controls::Control_Make(spec, container);
  // Keyed by widget pointer so that FocusedControl can map focus back to a control name.
  names.emplace(control.widget, spec.name);
  controls.emplace(spec.name, std::move(control));
}

// Connects every control to Fire once all controls exist; only the constructor calls it. Each
// connection has wiring as its context, so resetting wiring cuts them all, and label and list
// input goes through the relay's filter.
void Window::Impl::Wire() {
  QObject* context = wiring.get();
  for (auto& [name, control] : controls) {
    QWidget* widget = control.widget;
    switch (control.kind) {
      case ControlKind::Button:
      case ControlKind::SuperButton:
      case ControlKind::PictureButton:
      case ControlKind::CheckBox:
        // Uses clicked rather than toggled, so a check box fires Clicked on a user click or
        // click(), but not on setChecked.
        QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, context,
                         [this, name = name] { Fire(name, Event::Clicked); });
        break;
      case ControlKind::Label:
      case ControlKind::TransparentLabel:
        // Labels have no click signal, so their mouse events are caught by the filter instead.
        input_targets.emplace(widget, std::pair{name, control.kind});
        widget->installEventFilter(relay.get());
        break;
      case ControlKind::ListView: {
        // The whole list area, rows or not, takes double and right clicks; the list
        // itself takes Return and Enter, which activate its current row.
        for (QObject* target : {static_cast<QObject*>(static_cast<QTreeView*>(widget)->viewport()),
                                static_cast<QObject*>(widget)}) {
          // Both the viewport, where mouse events land, and the view, which takes key events, map
          // to the same control name.
          input_targets.emplace(target, std::pair{name, control.kind});
          target->installEventFilter(relay.get());
        }
        break;
      }
      case ControlKind::TabControl:
        // Fires also when Tab_SetCurrent changes the page, not only on a user's click.
        QObject::connect(static_cast<QTabWidget*>(widget), &QTabWidget::currentChanged, context,
                         [this, name = name] { Fire(name, Event::PageChanged); });
        break;
      case ControlKind::PopupMenu:
        // Each item is identified by its objectName, captured when wired; separators are skipped
        // and fire nothing.
        for (QAction* action : controls::Control_Menu(control)->actions()) {
          if (action->isSeparator()) continue;
          QObject::connect(action, &QAction::triggered, context,
                           [this, name = name, item = action->objectName().toStdString()] {
                             Fire(name, Event::MenuSelected, item);
                           });
        }
        break;
      default:
        break;
    }
    // A transparent label lies over a neighbour's caption (a group box title): it stays
    // above every sibling, whatever the table order, to be seen and clicked.
    if (control.kind == ControlKind::TransparentLabel) widget->raise();
  }
  // Installed after every filter is in place; until then the relay lets everything through.
  relay->observe = [this](QObject* watched, QEvent* event) { return ObserveInput(watched, event); };
  // The window itself is the empty control name, so it matches EventSpecs whose control is empty.
  dialog->on_user_close = [this] { Fire("", Event::WillBeDestroyed); };
}

// Returns true only to swallow a key that a list turned into DoubleClicked. Mouse events always
// pass on, so the list still selects the row that was clicked.
bool Window::Impl::ObserveInput(QObject* watched, QEvent* event) {
  const auto target = input_targets.find(watched);
  if (target == input_targets.end()) return false;
  const auto& [name, kind] = target->second;
  switch (event->type()) {
    case QEvent::MouseButtonDblClick:
      // Only a left-button double-click counts. Any point of a label, or of the list area with or
      // without a row under it, qualifies.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Fire(std::string(name), Event::DoubleClicked);
      return false;
    case QEvent::MouseButtonRelease:
      // A right-button release fires only for lists; on a label it passes with no event.
      if (kind == ControlKind::ListView && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        Fire(std::string(name), Event::RightButtonReleased);
      }
      return false;
    case QEvent::KeyPress: {
      // Return or Enter on a row does what a double-click on it does.
      const auto* key = static_cast<QKeyEvent*>(event);
      // A viewport is not a QTreeView, so only key presses on the view itself can count.
      const auto* list = qobject_cast<QTreeView*>(watched);
      // Without a current row, Return passes on unchanged; an empty list, for example, never gets
      // DoubleClicked this way.
      if (list == nullptr || !IsPlainKey(*key) || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
          !list->currentIndex().isValid()) {
        return false;
      }
      Fire(std::string(name), Event::DoubleClicked);
      // Swallowed so the view does not also act on Return.
      return true;
    }
    default:
      return false;
  }
}

// Runs every EventSpec whose event and control match (and, for MenuSelected, whose item matches
// too); specs without an action are skipped.
void Window::Impl::Fire(std::string_view control, Event event, std::string_view item) {
  // Copies first: a handler may destroy this window or re-enter it from a nested loop.
  std::vector<std::function<void()>> actions;
  for (const EventSpec& spec : events) {
    if (spec.event == event && spec.control == control &&
        (event != Event::MenuSelected || spec.item == item) && spec.action) {
      actions.push_back(spec.action);
    }
  }
  // This local copy keeps the Activity alive even when an action deletes the Window together with
  // its Impl.
  const std::shared_ptr<Activity> activity_kept = activity;
  for (const auto& action : actions) {
    // Once an action has destroyed the window, the remaining actions are skipped.
    if (!activity_kept->alive) return;
    // A nonzero count tells the destructor a handler is on the stack, so it defers deleting the
    // widgets.
    ++activity_kept->running;
    try {
      action();
    } catch (...) {
      // An exception must not unwind through Qt's event delivery; the handler is over.
    }
    // Always reached, because the catch swallows every exception.
    --activity_kept->running;
  }
}

// Created fires from the event loop after the showing call returns, once per window. The timer's
// context is wiring, so destroying the window before then cancels it.
void Window::Impl::ScheduleCreated() {
  if (created_scheduled) return;
  created_scheduled = true;
  QTimer::singleShot(0, wiring.get(), [this] { Fire("", Event::Created); });
}

// Finds a non-separator action of the pop-up menu by objectName; null when the control is unknown,
// Control_Menu gives no menu, or no item has that name.
QAction* Window::Impl::MenuItem(std::string_view menu, std::string_view item) const {
  const Control* control = Find(menu);
  QMenu* qmenu = control != nullptr ? controls::Control_Menu(*control) : nullptr;
  if (qmenu == nullptr) return nullptr;
  const QString wanted = QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
  for (QAction* action : qmenu->actions()) {
    if (!action->isSeparator() && action->objectName() == wanted) return action;
  }
  return nullptr;
}

// Builds the application if needed, then the dialog, the controls in table order, the accessible
// texts, and finally the wiring. Wire comes last because it walks the finished control map and
// sets the hooks.
Window::Window(const WindowSpec& spec, std::vector<EventSpec> events) : impl_(std::make_unique<Impl>()) {
  EnsureApplication();
  Impl& impl = *impl_;
  impl.events = std::move(events);
  impl.wiring = std::make_unique<QObject>();
  impl.relay = std::make_unique<EventRelay>();
  impl.dialog = std::make_unique<WindowDialog>();
  impl.dialog->setWindowTitle(Q(spec.title));
  impl.dialog->move(spec.left, spec.top);
  // The spec's size includes the frame, so the allowance is taken off and the result clamped at
  // zero. The size is fixed, so the user cannot resize the window.
  impl.dialog->setFixedSize(std::max(0, spec.width - kFrameAllowanceWidth),
                            std::max(0, spec.height - kFrameAllowanceHeight));
  impl.dialog->setFont(DesignedFont());  // the controls take it from here
  for (const ControlSpec& control : spec.controls) impl.Add(control);
  for (const AccessibleText& text : spec.accessible) {
    // Accessible texts naming an unknown control are skipped without a word.
    if (Control* control = impl.Find(text.control)) controls::Control_SetAccessible(*control, text);
  }
  impl.Wire();
}

// Clearing alive and closing the queue come before the connections are cut, so no queued step,
// later handler or filter reaches a half-destroyed Impl. With no handler running, the dialog and
// its child widgets are deleted along with the Impl.
Window::~Window() {
  Impl& impl = *impl_;
  impl.activity->alive = false;
  impl.queue->Close();  // no step for this window runs any more
  impl.wiring.reset();  // no handler of this window runs again
  impl.relay.reset();
  impl.dialog->on_user_close = nullptr;
  if (impl.activity->running > 0) {
    // A handler or a modal run of this window is still on the stack: the widgets go
    // once control is back in the event loop.
    impl.dialog->hide();
    // Qt now owns the dialog and deletes it from the event loop; the Impl's pointer is left null.
    impl.dialog.release()->deleteLater();
  }
}

void Window::Show() {
  impl_->dialog->show();
  // Scheduled after show, so Created runs once the window is on screen.
  impl_->ScheduleCreated();
}

// Runs a nested event loop until the dialog closes, and always returns 1 whatever the dialog's
// result. Created is scheduled first, so it fires inside that modal loop.
int Window::ShowModal() {
  impl_->ScheduleCreated();
  WindowDialog* dialog = impl_->dialog.get();
  // Application-modal: while it runs, every other window of the program is blocked.
  dialog->setWindowModality(Qt::ApplicationModal);
  const std::shared_ptr<Activity> activity = impl_->activity;
  // Counted as running, so a handler that destroys the Window inside the modal loop leaves the
  // dialog alive until exec has returned.
  ++activity->running;
  dialog->exec();  // a handler may destroy this Window meanwhile: touch nothing after
  --activity->running;
  // After exec, only the local Activity copy is touched, since it outlives the Window.
  return 1;
}

void Window::Hide() { impl_->dialog->hide(); }
// Goes through closeEvent, so a visible window fires WillBeDestroyed before it hides.
void Window::Close() { impl_->dialog->close(); }
bool Window::IsVisible() const { return impl_->dialog->isVisible(); }
QWidget* Window::Root() const { return impl_->dialog.get(); }
std::shared_ptr<GuiQueue> Window::Queue() const { return impl_->queue; }

QWidget* Window::Widget(std::string_view name) const {
  const Control* control = impl_->Find(name);
  return control != nullptr ? control->widget : nullptr;
}

std::string Window::Title() const { return impl_->dialog->windowTitle().toStdString(); }
void Window::SetTitle(const std::string& title) { impl_->dialog->setWindowTitle(Q(title)); }

std::string Window::Text(std::string_view name) const {
  const Control* control = impl_->Find(name);
  return control != nullptr ? controls::Control_Text(*control) : std::string();
}

void Window::SetText(std::string_view name, const std::string& text) {
  if (Control* control = impl_->Find(name)) controls::Control_SetText(*control, text);
}

bool Window::IsEnabled(std::string_view name) const {
  const Control* control = impl_->Find(name);
  return control != nullptr && control->widget->isEnabled();
}

void Window::SetEnabled(std::string_view name, bool enabled) {
  if (Control* control = impl_->Find(name)) control->widget->setEnabled(enabled);
}

// Reads the widget's own hidden flag rather than whether it is on screen, so a control in a hidden
// window may still count as shown. Pop-up menus never count as shown.
bool Window::IsShown(std::string_view name) const {
  const Control* control = impl_->Find(name);
  return control != nullptr && control->kind != ControlKind::PopupMenu && !control->widget->isHidden();
}

// Pop-up menus and the hidden browser keep their visibility whatever is asked.
void Window::SetShown(std::string_view name, bool shown) {
  Control* control = impl_->Find(name);
  if (control == nullptr || control->kind == ControlKind::PopupMenu ||
      control->kind == ControlKind::HiddenBrowser) {
    return;
  }
  control->widget->setVisible(shown);
}

std::uint32_t Window::TextColor(std::string_view name) const {
  const Control* control = impl_->Find(name);
  // The colour stored in the control; 0 for an unknown name.
  return control != nullptr ? control->color : 0;
}

void Window::SetTextColor(std::string_view name, std::uint32_t rgb) {
  if (Control* control = impl_->Find(name)) controls::Control_SetTextColor(*control, rgb);
}

void Window::SetFocus(std::string_view name) {
  if (Control* control = impl_->Find(name)) control->widget->setFocus(Qt::OtherFocusReason);
}

// Walks up from the focused widget to the first widget with a control name, so focus inside a
// control's child widget reports that control. It stops at the dialog and is empty when nothing
// named has focus.
std::string Window::FocusedControl() const {
  for (const QWidget* widget = impl_->dialog->focusWidget(); widget != nullptr && widget != impl_->dialog.get();
       widget = widget->parentWidget()) {
    const auto found = impl_->names.find(widget);
    if (found != impl_->names.end()) return found->second;
  }
  return {};
}

// Combo box

void Window::Combo_Clear(std::string_view name) {
  if (QComboBox* combo = impl_->Combo(name)) combo->clear();
}

void Window::Combo_Add(std::string_view name, const std::string& text) {
  if (QComboBox* combo = impl_->Combo(name)) combo->addItem(Q(text));
}

void Window::Combo_Select(std::string_view name, int index) {
  QComboBox* combo = impl_->Combo(name);
  if (combo == nullptr) return;
  // An index outside the items clears the selection rather than keeping the old one; for example,
  // 5 on a three-item box selects nothing.
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int Window::Combo_Selected(std::string_view name) const {
  const QComboBox* combo = impl_->Combo(name);
  return combo != nullptr ? combo->currentIndex() : -1;
}

int Window::Combo_Count(std::string_view name) const {
  const QComboBox* combo = impl_->Combo(name);
  return combo != nullptr ? combo->count() : 0;
}

std::string Window::Combo_Item(std::string_view name, int index) const {
  const QComboBox* combo = impl_->Combo(name);
  if (combo == nullptr || index < 0 || index >= combo->count()) return {};
  return combo->itemText(index).toStdString();
}

// Tab control

int Window::Tab_Current(std::string_view name) const {
  const auto* tabs = impl_->Find<QTabWidget>(name, ControlKind::TabControl);
  return tabs != nullptr ? tabs->currentIndex() : -1;
}

void Window::Tab_SetCurrent(std::string_view name, int page) {
  auto* tabs = impl_->Find<QTabWidget>(name, ControlKind::TabControl);
  // An out-of-range page leaves the current page as it is.
  if (tabs != nullptr && page >= 0 && page < tabs->count()) tabs->setCurrentIndex(page);
}

// List view

void Window::List_Clear(std::string_view name) {
  // Clears with a single model reset rather than removing rows one by one.
  if (controls::ListModel* rows = impl_->Rows(name)) rows->ReplaceRows({});
}

int Window::List_AppendRow(std::string_view name) {
  controls::ListModel* rows = impl_->Rows(name);
  // -1 when the name is not a list view.
  return rows != nullptr ? rows->AppendRow() : -1;
}

void Window::List_SetCell(std::string_view name, int row, int column, const std::string& text) {
  if (controls::ListModel* rows = impl_->Rows(name)) rows->SetCell(row, column, text);
}

void Window::List_ReplaceRows(std::string_view name, std::vector<std::vector<std::string>> rows) {
  if (controls::ListModel* model = impl_->Rows(name)) model->ReplaceRows(std::move(rows));
}

std::string Window::List_Cell(std::string_view name, int row, int column) const {
  const controls::ListModel* rows = impl_->Rows(name);
  return rows != nullptr ? rows->Cell(row, column) : std::string();
}

int Window::List_RowCount(std::string_view name) const {
  const controls::ListModel* rows = impl_->Rows(name);
  return rows != nullptr ? rows->rowCount() : 0;
}

int Window::List_SelectedRow(std::string_view name) const {
  const QTreeView* list = impl_->List(name);
  if (list == nullptr) return -1;
  // Only the first of the selected rows counts.
  const QModelIndexList selected = list->selectionModel()->selectedRows();
  return selected.isEmpty() ? -1 : selected.front().row();
}

void Window::List_SelectRow(std::string_view name, int row) {
  QTreeView* list = impl_->List(name);
  if (list == nullptr) return;
  // The model gives an invalid index for a row outside 0 to rowCount−1, so a row of -1, for
  // example, clears the selection.
  const QModelIndex index = list->model()->index(row, 0);
  if (!index.isValid()) {
    list->selectionModel()->clear();
    return;
  }
  // Sets the current row as well as selecting it, so a Return afterwards acts on that row.
  list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Status bar

std::string Window::Status_Part(std::string_view name, int part) const {
  const Control* control = impl_->Find(name);
  // A part outside the status bar's parts gives the empty text.
  if (control == nullptr || part < 0 || part >= static_cast<int>(control->parts.size())) return {};
  return control->parts[static_cast<std::size_t>(part)]->text().toStdString();
}

void Window::Status_SetPart(std::string_view name, int part, const std::string& text) {
  if (Control* control = impl_->Find(name)) controls::Status_SetPartText(*control, part, text);
}

// Picture box

void Window::Picture_SetBytes(std::string_view name, const std::string& bytes) {
  if (Control* control = impl_->Find(name)) controls::Control_SetPicture(*control, bytes);
}

bool Window::Picture_IsEmpty(std::string_view name) const {
  const Control* control = impl_->Find(name);
  // True for an unknown name too.
  return control == nullptr || !control->has_picture;
}

// Pop-up menu

void Window::Menu_Popup(std::string_view menu) {
  const Control* control = impl_->Find(menu);
  if (QMenu* qmenu = control != nullptr ? controls::Control_Menu(*control) : nullptr) {
    // Opens at the mouse pointer without waiting; a choice arrives later as MenuSelected through
    // the connection made in Wire.
    qmenu->popup(QCursor::pos());
  }
}

bool Window::Menu_IsEnabled(std::string_view menu, std::string_view item) const {
  const QAction* action = impl_->MenuItem(menu, item);
  return action != nullptr && action->isEnabled();
}

void Window::Menu_SetEnabled(std::string_view menu, std::string_view item, bool enabled) {
  if (QAction* action = impl_->MenuItem(menu, item)) action->setEnabled(enabled);
}

void Window::Menu_Trigger(std::string_view menu, std::string_view item) {
  // An enabled item's trigger reaches Fire just as a user's choice would.
  if (QAction* action = impl_->MenuItem(menu, item)) action->trigger();  // a disabled item does nothing
}

// Hidden browser

void Window::Browser_SetSiteBase(std::string_view name, const std::string& site_base) {
  Control* control = impl_->Find(name);
  // Stored only for the hidden browser, and handed to Link_ForSystem with every later address.
  if (control != nullptr && control->kind == ControlKind::HiddenBrowser) control->site_base = site_base;
}

void Window::Browser_SetAddress(std::string_view name, const std::string& address) {
  Control* control = impl_->Find(name);
  if (control == nullptr || control->kind != ControlKind::HiddenBrowser) return;
  // The address is stored even when it yields no download, so Browser_Address reports it back.
  control->address = address;
  // Only an address that Link_ForSystem turns into a link goes to the desktop's downloader; any
  // other address goes no further.
  if (const auto link = links::Link_ForSystem(address, control->site_base)) {
    Desktop_Current().HandDownload(*link);
  }
}

std::string Window::Browser_Address(std::string_view name) const {
  const Control* control = impl_->Find(name);
  return control != nullptr && control->kind == ControlKind::HiddenBrowser ? control->address : std::string();
}

}  // namespace mozhou::ui
