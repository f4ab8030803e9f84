/*
 * Builds the catalogue window, wires each control's event to a command, and then fills the Shared
 * block that worker threads use to reach the window. Thread_Start counts each worker in Shared and
 * posts the decrement to the GUI queue when the work returns or throws. OnGui runs a change at
 * once on the GUI thread and posts it from any other thread. The two download commands pass the
 * kept links to the common download code. Online reading only shows a refusal message.
 */
#include "plugins/yuemo/catalogue_window.h"

#include <system_error>
#include <utility>

#include "platform/event_pump.h"
#include "platform/http_session.h"
#include "plugins/common/catalogue_frame.h"
#include "plugins/yuemo/catalogue_window_table.h"
#include "plugins/yuemo/kept_texts.h"
#include "toolkit/memory_trim.h"

namespace mozhou::yuemo {
namespace {

using ui::Event;

// Both download commands pass these same trims.
constexpr catalogue::DownloadTrims kDownloadTrims{1, 1};

}  // namespace

void CatalogueWindow::Shared::OnGui(std::function<void(ui::Window&)> change) {
  // On the GUI thread the change is applied before OnGui returns, so a caller there can rely on it
  // right away.
  if (pump::OnGuiThread()) {
    change(*window);
    return;
  }
  // Only the Shared block is captured; the window pointer is read when the posted step runs, not
  // when it is posted.
  queue->Post([this, change = std::move(change)] { change(*window); });
}

CatalogueWindow::CatalogueWindow(std::string site_base, std::string cover_base)
    : site_base_(std::move(site_base)), cover_base_(std::move(cover_base)) {
  std::vector<ui::EventSpec> events = {
      {"", Event::Created, [] { Memory_Trim(); }},
      {kCategoryGo, Event::Clicked, [this] { Category_Go(); }},
      {kPageGo, Event::Clicked, [this] { Page_GoTo(); }},
      {kPreviousButton, Event::Clicked, [this] { Page_Previous(); }},
      {kNextButton, Event::Clicked, [this] { Page_Next(); }},
      {kList, Event::DoubleClicked, [this] {
         Preview_Start();
         Memory_Trim();
       }},
      {kJumpButton, Event::Clicked, [this] { Book_JumpByNumber(); }},
      {kOnlineReadingButton, Event::Clicked, [this] { Online_Reading(); }},
      {kSiteDownloadButton, Event::Clicked, [this] { Download_BySiteLink(); }},
      {kThunderDownloadButton, Event::Clicked, [this] { Download_ByThunderLink(); }},
  };
  // Each handler captures this, and window_ is a member, so the window and its handlers go away
  // with this object.
  window_ = std::make_unique<ui::Window>(CatalogueWindowSpec(), std::move(events));
  window_->Picture_SetBytes(kFinishedState, FinishedState_InitialPicture());
  window_->Browser_SetSiteBase(catalogue::kDownloadBrowser, site_base_);

  // Shared is filled after window_ exists, because it takes the queue and the raw window pointer
  // from it.
  shared_ = std::make_shared<Shared>();
  shared_->site_base = site_base_;
  shared_->queue = window_->Queue();
  shared_->window = window_.get();
}

CatalogueWindow::~CatalogueWindow() = default;

int CatalogueWindow::Threads_Running() const { return shared_->threads_running; }

void CatalogueWindow::Thread_Start(std::function<void(const std::shared_ptr<Shared>&)> work) {
  // Raised before the start so that the catch below can undo it when no thread is made.
  ++shared_->threads_running;
  try {
    // The lambda holds its own copy of the shared_ptr, so Shared stays alive while the thread
    // runs, even after the window is gone.
    net::Worker_Start([shared = shared_, work = std::move(work)] {
      // The count drops on the GUI thread after every step the thread posted.
      struct Finished final {
        // Refers to the lambda's captured copy, which lives as long as the body runs.
        const std::shared_ptr<Shared>& shared;
        // Runs whether work returns or throws, so every started thread posts its decrement.
        ~Finished() {
          // A fresh copy is captured so that Shared outlives the thread until the posted step has
          // run.
          shared->queue->Post([shared = shared] { --shared->threads_running; });
        }
      } finished{shared};
      work(shared);
    });
  } catch (const std::system_error&) {
    --shared_->threads_running;  // no thread: the command does nothing
  }
}

void CatalogueWindow::Download_BySiteLink() {
  catalogue::Download_Start(*window_, Kept().Book_SiteLink, kDownloadTrims);
}

void CatalogueWindow::Download_ByThunderLink() {
  catalogue::Download_Start(*window_, Kept().Book_ThunderLink, kDownloadTrims);
}

void CatalogueWindow::Online_Reading() {
  catalogue::Status_Message(*window_, catalogue::kOnlineReadingRefused);
  Memory_Trim();
}

}  // namespace mozhou::yuemo
