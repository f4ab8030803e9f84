/*
 * Builds the 青岚 catalogue window. The constructor binds each control event to its command, creates
 * the window from the control table and gives the hidden browser the site base. The menu's paging
 * items are posted back to the GUI thread instead of running inside the menu handler. The small
 * commands hand the window to the shared catalogue routines.
 */
#include "plugins/qinglan/catalogue_window.h"

#include "ui/desktop.h"
#include "ui/gui_post.h"
#include "plugins/common/catalogue_frame.h"
#include "plugins/qinglan/catalogue_window_table.h"
#include "plugins/qinglan/kept_texts.h"
#include "toolkit/memory_trim.h"

namespace mozhou::qinglan {
namespace {

// No trim before a download hand-off, two after it.
constexpr catalogue::DownloadTrims kDownloadTrims{0, 2};

}  // namespace

using ui::Event;

CatalogueWindow::CatalogueWindow(std::string site_base) : site_base_(std::move(site_base)) {
  // Entries with a fifth field select one menu item by its text. Closing the window ends the whole
  // process with code 0.
  std::vector<ui::EventSpec> events = {
      {"", Event::Created, [] { Memory_Trim(); }},
      {"", Event::WillBeDestroyed, [] { ui::Desktop_Current().EndProcess(0); }},
      {kList, Event::DoubleClicked, [this] { Book_Preview(); }},
      {kList, Event::RightButtonReleased, [this] { Menu_Show(); }},
      {kMenu, Event::MenuSelected, [this] { Book_Preview(); }, kMenuPreview},
      {kMenu, Event::MenuSelected, [this] { Defer(&CatalogueWindow::Page_Previous); }, kMenuPrevious},
      {kMenu, Event::MenuSelected, [this] { Defer(&CatalogueWindow::Page_Next); }, kMenuNext},
      {kCategoryGo, Event::Clicked, [this] { Category_Go(); }},
      {kPageGo, Event::Clicked, [this] { Page_GoTo(); }},
      {kPreviousButton, Event::Clicked, [this] { Page_Previous(); }},
      {kNextButton, Event::Clicked, [this] { Page_Next(); }},
      {kJumpButton, Event::Clicked, [this] { Book_JumpByNumber(); }},
      {kOnlineReadingButton, Event::Clicked, [this] { Online_Reading(); }},
      {kSiteDownloadButton, Event::Clicked, [this] { Download_BySiteLink(); }},
      {kThunderDownloadButton, Event::Clicked, [this] { Download_ByThunderLink(); }},
      {kTitleLabel, Event::DoubleClicked, [this] { Title_Copy(); }},
  };
  window_ = std::make_unique<ui::Window>(CatalogueWindowSpec(), std::move(events));
  window_->Browser_SetSiteBase(catalogue::kDownloadBrowser, site_base_);
}

CatalogueWindow::~CatalogueWindow() = default;

// The command runs later from the GUI queue, after the menu handler has returned.
void CatalogueWindow::Defer(void (CatalogueWindow::*command)()) {
  ui::Gui_Post(*window_, [this, command] { (this->*command)(); });
}

void CatalogueWindow::Download_BySiteLink() {
  catalogue::Download_Start(*window_, Kept().Book_SiteLink, kDownloadTrims);
}

void CatalogueWindow::Download_ByThunderLink() {
  catalogue::Download_Start(*window_, Kept().Book_ThunderLink, kDownloadTrims);
}

// Online reading is not offered: the button only puts the refusal in the status bar.
void CatalogueWindow::Online_Reading() {
  Memory_Trim();
  catalogue::Status_Message(*window_, catalogue::kOnlineReadingRefused);
  Memory_Trim();
}

void CatalogueWindow::Title_Copy() { catalogue::Title_Copy(*window_); }

void CatalogueWindow::Menu_Show() { window_->Menu_Popup(kMenu); }

}  // namespace mozhou::qinglan
