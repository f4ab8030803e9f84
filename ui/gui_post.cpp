#include "ui/gui_post.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

namespace mozhou::ui {

// Lives on the GUI thread; each queued call of Wake() runs the steps waiting then. The
// call is made by name, so Qt builds and frees its event itself and no code of ours
// touches memory that crossed the threads outside the queue's lock.
class GuiQueueReceiver final : public QObject {
  Q_OBJECT

 public:
  explicit GuiQueueReceiver(std::function<void()> run) : run_(std::move(run)) {}
  Q_INVOKABLE void Wake() { run_(); }

 private:
  std::function<void()> run_;
};

GuiQueue::GuiQueue() : receiver_(new GuiQueueReceiver([this] { RunPending(); })) {
  if (const QCoreApplication* app = QCoreApplication::instance()) receiver_->moveToThread(app->thread());
}

GuiQueue::~GuiQueue() {
  // Close() ran on the GUI thread unless the queue was never handed to a window.
  if (receiver_ != nullptr) receiver_->deleteLater();
}

void GuiQueue::Post(std::function<void()> step) {
  std::unique_lock lock(mutex_);
  if (receiver_ == nullptr) return;  // closed: `step` is dropped on the way out
  steps_.push_back(std::move(step));
  // Under the lock, so Close() cannot delete the receiver meanwhile.
  QMetaObject::invokeMethod(receiver_, "Wake", Qt::QueuedConnection);
}

void GuiQueue::RunPending() {
  for (;;) {
    std::function<void()> step;
    {
      const std::lock_guard lock(mutex_);
      if (steps_.empty() || receiver_ == nullptr) return;
      step = std::move(steps_.front());
      steps_.pop_front();
    }
    try {
      step();
    } catch (...) {
      // A step must not unwind through Qt's event delivery.
    }
  }
}

void GuiQueue::Close() {
  std::deque<std::function<void()>> dropped;
  GuiQueueReceiver* receiver = nullptr;
  {
    const std::lock_guard lock(mutex_);
    dropped.swap(steps_);
    receiver = std::exchange(receiver_, nullptr);
  }
  delete receiver;
}  // the dropped steps go here, outside the lock

bool GuiQueue::OnGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

void Gui_Post(const Window& window, std::function<void()> step) { window.Queue()->Post(std::move(step)); }

}  // namespace mozhou::ui

#include "gui_post.moc"
