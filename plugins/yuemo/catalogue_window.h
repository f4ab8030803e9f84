// The 悦墨 catalogue window: categories and paging, book preview and jump by number, the
// online-reading message and the two download buttons.
//
// Commands run on the GUI thread, except two kinds that run on a thread of their own:
// each preview (Book_Preview), and the enabling of the six buttons after a category step
// (List_EnableByCategory). Those threads fetch pages and read pictures themselves and
// reach the window only through its GUI queue: a control is read by a call that runs on
// the GUI thread and waits for its answer, and every change is posted there. A fetch
// keeps the window's events running, so loads can overlap: the newest load of the list,
// and the newest load of the detail area, is the one that stands.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/gui_post.h"
#include "ui/window.h"
#include "plugins/common/newest_load.h"

namespace mozhou::yuemo {

class CatalogueWindow final {
 public:
  CatalogueWindow(std::string site_base, std::string cover_base);
  ~CatalogueWindow();

  ui::Window& window() { return *window_; }
  int ShowModal() { return window_->ShowModal(); }

  // Listing and paging.
  void Category_Go();
  void Page_GoTo();
  void Page_Next();
  void Page_Previous();
  void List_LoadPage(const std::string& address);
  void List_UpdatePagerButtons();

  // Book details.
  void Preview_Start();  // the list's double-click: Book_Preview on a thread of its own
  void Book_JumpByNumber();

  // Small commands.
  void Download_BySiteLink();
  void Download_ByThunderLink();
  void Online_Reading();

  // Threads this window started whose last step has not yet run on the GUI thread.
  // GUI thread only.
  int Threads_Running() const;

  // What the window's threads share with it; it outlives the window while they run.
  struct Shared;

 private:
  void Thread_Start(std::function<void(const std::shared_ptr<Shared>&)> work);
  void Page_Step(const char* loading, const std::string& address, const char* loaded);

  static void Book_Preview(const std::shared_ptr<Shared>& shared, const std::string& number,
                           catalogue::NewestLoad::Ticket load);
  static void Book_LoadDetail(const std::shared_ptr<Shared>& shared, const std::string& address,
                              catalogue::NewestLoad::Ticket load);
  static void List_EnableByCategory(const std::shared_ptr<Shared>& shared);

  std::string site_base_;
  std::string cover_base_;
  std::unique_ptr<ui::Window> window_;
  std::shared_ptr<Shared> shared_;
  catalogue::NewestLoad list_loads_;
};

struct CatalogueWindow::Shared {
  std::string site_base;
  std::shared_ptr<ui::GuiQueue> queue;
  catalogue::NewestLoad detail_loads;
  int threads_running = 0;  // GUI thread only
  // Read and written only by steps on the GUI thread, which the queue drops once the
  // window is gone.
  ui::Window* window = nullptr;

  // Runs `change` on the GUI thread: at once there, else posted.
  void OnGui(std::function<void(ui::Window&)> change);
  // The answer of `ask`, run on the GUI thread; nullopt once the window is gone.
  template <typename Answer>
  std::optional<Answer> Ask(std::function<Answer(ui::Window&)> ask) {
    return queue->Ask<Answer>([this, ask = std::move(ask)] { return ask(*window); });
  }
};

}  // namespace mozhou::yuemo
