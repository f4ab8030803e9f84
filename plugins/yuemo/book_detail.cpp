// Book_Preview (on a thread of its own), the jump by book number (on the GUI thread)
// and Book_LoadDetail, which both end in.
#include <vector>

#include "ui/desktop.h"
#include "plugins/common/catalogue_frame.h"
#include "plugins/common/picture_read.h"
#include "plugins/yuemo/catalogue_window.h"
#include "plugins/yuemo/catalogue_window_table.h"
#include "plugins/yuemo/kept_texts.h"
#include "plugins/yuemo/site.h"
#include "toolkit/memory_trim.h"
#include "toolkit/regex_object.h"
#include "toolkit/text.h"

namespace mozhou::yuemo {

// The book and its place in line are taken here, on the GUI thread, at the double-click:
// of two previews started in quick succession the second stands, however late the
// first one's thread comes to run.
void CatalogueWindow::Preview_Start() {
  const int row = window_->List_SelectedRow(kList);
  const std::string number = row >= 0 ? window_->List_Cell(kList, row, 0) : std::string();
  const catalogue::NewestLoad::Ticket load = shared_->detail_loads.Start();
  Thread_Start([number, load](const std::shared_ptr<Shared>& shared) { Book_Preview(shared, number, load); });
}

void CatalogueWindow::Book_Preview(const std::shared_ptr<Shared>& shared, const std::string& number,
                                   catalogue::NewestLoad::Ticket load) {
  Memory_Trim();
  shared->OnGui([](ui::Window& w) { catalogue::Status_Message(w, "正在预览加载..."); });
  Book_LoadDetail(shared, site::DetailPage(shared->site_base, number), load);
  shared->OnGui([](ui::Window& w) { catalogue::Status_Message(w, "预览加载完毕."); });
  Memory_Trim();
}

void CatalogueWindow::Book_JumpByNumber() {
  const std::string number =
      ui::Desktop_Current().Input("请输入悦墨编号!\r\n例:12345", "编号跳转", "", true);
  if (number.empty()) {
    ui::Desktop_Current().Message("请输入正确的悦墨编码", "错误", ui::MessageButtons::Ok);
    return;
  }
  Memory_Trim();
  catalogue::Status_Message(*window_, "编号跳转...");
  Book_LoadDetail(shared_, site::DetailPage(site_base_, number), shared_->detail_loads.Start());
  catalogue::Status_Message(*window_, "编号跳转完毕.");
  window_->SetEnabled(kOnlineReadingButton, true);
  window_->SetEnabled(kSiteDownloadButton, true);
  window_->SetEnabled(kThunderDownloadButton, true);
  Memory_Trim();
}

// Runs on the caller's thread. The page and the pictures are read there; every change
// of the window (and of the kept links) runs on the GUI thread, in this order, and only
// while no detail load newer than `load` has started.
void CatalogueWindow::Book_LoadDetail(const std::shared_ptr<Shared>& shared, const std::string& address,
                                      catalogue::NewestLoad::Ticket load) {
  Memory_Trim();
  const PageText page = catalogue::Page_Fetch(address);

  const auto newest = [&shared, load] { return shared->detail_loads.IsNewest(load); };
  const auto apply = [&shared, load](std::function<void(ui::Window&)> change) {
    shared->OnGui([shared, load, change = std::move(change)](ui::Window& w) {
      if (shared->detail_loads.IsNewest(load)) change(w);
    });
  };

  RegexObject regex;
  // Cover, from its full address. Only the last match's picture is read: each one would
  // replace the one before at once.
  regex.Run(site::kCoverPattern, page);
  if (const int covers = regex.MatchCount(); covers > 0 && newest()) {
    const std::string cover = catalogue::Picture_Read(regex.SubMatchText(covers, 1));
    apply([cover](ui::Window& w) { w.Picture_SetBytes(kCover, cover); });
  }

  // Title: caption, window title, then the finished-state picture, shown from now on.
  regex.Run(site::kTitlePattern, page);
  const int titles = regex.MatchCount();
  if (titles > 0 && newest()) {
    const std::string title = regex.SubMatchText(titles, 1);
    apply([title](ui::Window& w) {
      w.SetText(catalogue::kTitleGroup, title);
      w.SetTitle(title + site::kTitleSuffix);
    });
    const std::string picture = catalogue::Picture_Read(regex.SubMatchText(titles, 3));
    apply([picture](ui::Window& w) {
      w.Picture_SetBytes(kFinishedState, picture);
      w.SetShown(kFinishedState, true);
    });
  }

  // The two links are replaced together. A page that shows another book but has no
  // links empties them: the buttons must not download the previous book in its name.
  regex.Run(site::kDownloadPattern, page);
  if (const int links = regex.MatchCount(); links > 0) {
    apply([site_link = regex.SubMatchText(links, 1), thunder_link = regex.SubMatchText(links, 2)](ui::Window&) {
      Kept().Book_SiteLink = site_link;
      Kept().Book_ThunderLink = thunder_link;
    });
  } else if (titles > 0) {
    apply([](ui::Window&) {
      Kept().Book_SiteLink.clear();
      Kept().Book_ThunderLink.clear();
    });
  }

  // Each size found is appended to the caption as the box holds it then.
  regex.Run(site::kSizePattern, page);
  std::vector<std::string> sizes;
  for (int i = 1; i <= regex.MatchCount(); ++i) sizes.push_back(regex.SubMatchText(i, 1));
  if (!sizes.empty()) {
    apply([sizes](ui::Window& w) {
      for (const std::string& size : sizes) {
        w.SetText(catalogue::kTitleGroup, w.Text(catalogue::kTitleGroup) + site::kSizeJoin + size);
      }
    });
  }

  // The description, then the box's own text with "&#183;" turned into "·".
  regex.Run(site::kDescriptionPattern, page);
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    apply([description = regex.SubMatchText(i, 1)](ui::Window& w) {
      w.SetText(kDescription, description);
      w.SetText(kDescription, Text_ReplacePairs(w.Text(kDescription), {{site::kMiddleDotEntity, site::kMiddleDot}}));
    });
  }
  Memory_Trim();
}

}  // namespace mozhou::yuemo
