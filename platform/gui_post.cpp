#include "platform/gui_post.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <utility>

namespace mozhou::ui {

// Lives on the GUI thread; each of its events runs the steps waiting then.
class GuiQueue::Receiver final : public QObject {
 public:
  explicit Receiver(GuiQueue& queue) : queue_(queue) {}

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    queue_.RunPending();
    return true;
  }

 private:
  GuiQueue& queue_;
};

GuiQueue::GuiQueue() : receiver_(new Receiver(*this)) {}

GuiQueue::~GuiQueue() {
  // Close() ran on the GUI thread unless the queue was never handed to a window.
  if (receiver_ != nullptr) receiver_->deleteLater();
}

void GuiQueue::Post(std::function<void()> step) {
  std::unique_lock lock(mutex_);
  if (receiver_ == nullptr) return;  // closed: `step` is dropped on the way out
  steps_.push_back(std::move(step));
  // Under the lock, so Close() cannot delete the receiver meanwhile. The queue owns the event.
  QCoreApplication::postEvent(receiver_, new QEvent(QEvent::User));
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
  Receiver* receiver = nullptr;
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
