// The Qt event loop behind the waits of platform/event_pump.h, installed as this library
// is loaded: every program with windows has it, the command-line tools do not.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "platform/event_pump.h"

namespace mozhou::ui {
namespace {

class QtGuiLoop final : public pump::GuiLoop {
 public:
  bool OnGuiThread() const override {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
  }

  std::function<void()> Waker() const override {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    return [dispatcher] {
      if (dispatcher != nullptr) dispatcher->wakeUp();
    };
  }

  void RunEvents(std::chrono::milliseconds most) override {
    // The timer bounds the wait for more events.
    QTimer bound;
    bound.setSingleShot(true);
    bound.setTimerType(Qt::PreciseTimer);
    bound.start(most);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }

  void RunPendingEvents() override { QCoreApplication::processEvents(); }
};

// Never destroyed: a worker may still wait while the process ends.
[[maybe_unused]] const bool installed = [] {
  pump::GuiLoop_Install(new QtGuiLoop);
  return true;
}();

}  // namespace
}  // namespace mozhou::ui
