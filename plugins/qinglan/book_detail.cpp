// Preview, jump by book number and Book_LoadDetail.
#include "ui/desktop.h"
#include "plugins/common/catalogue_frame.h"
#include "plugins/common/picture_read.h"
#include "plugins/qinglan/catalogue_window.h"
#include "plugins/qinglan/catalogue_window_table.h"
#include "plugins/qinglan/kept_texts.h"
#include "plugins/qinglan/site.h"
#include "toolkit/memory_trim.h"
#include "toolkit/regex_object.h"
#include "toolkit/text.h"

namespace mozhou::qinglan {
namespace {

// Turns the description's markup into box text: non-breaking spaces become spaces, both line-break
// tag forms become CRLF, and the escaped angle brackets become angle brackets again.
std::string Description_Clean(const std::string& text) {
  return Text_ReplacePairs(text, {{"&nbsp;", " "},
                                  {"<br>", "\r\n"},
                                  {"<br/>", "\r\n"},
                                  {"&lt;", "<"},
                                  {"&gt;", ">"}});
}

}  // namespace

std::string CatalogueWindow::DetailAddress(const std::string& book_number) const {
  return site::DetailPage(site_base_, book_number);
}

void CatalogueWindow::Book_Preview() {
  Memory_Trim();
  catalogue::Status_Message(*window_, "正在加载书籍...");
  const int row = window_->List_SelectedRow(kList);
  // With no selected row the number is empty, and the address becomes the site base followed by
  // "/Shtml.html".
  const std::string number = row >= 0 ? window_->List_Cell(kList, row, 0) : std::string();
  Book_LoadDetail(DetailAddress(number));
  catalogue::Status_Message(*window_, "加载书籍完毕");
  Memory_Trim();
}

void CatalogueWindow::Book_JumpByNumber() {
  const std::string number =
      ui::Desktop_Current().Input("请输入青岚编号!\r\n例:12345", "编号跳转", "", true);
  // An empty entry shows the error and loads nothing; any other text goes into the address
  // unchecked.
  if (number.empty()) {
    ui::Desktop_Current().Message("请输入正确的青岚编码", "错误", ui::MessageButtons::Ok);
    return;
  }
  Memory_Trim();
  Book_LoadDetail(DetailAddress(number));
  Memory_Trim();
}

void CatalogueWindow::Book_LoadDetail(const std::string& address) {
  // The ticket is taken before the fetch because the window's events keep running during it and
  // can start a newer detail load.
  const catalogue::NewestLoad::Ticket load = detail_loads_.Start();
  const PageText page = catalogue::Page_Fetch(address);
  if (!detail_loads_.IsNewest(load)) return;  // a newer load's book stands

  RegexObject regex;
  regex.Run(site::kTitlePattern, page);
  // Remembered so that the link step below can tell that another book's page was loaded.
  const bool shows_new_title = regex.MatchCount() > 0;
  // Matches are applied in order, so the last title found stays in both the window title and the
  // caption.
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    const std::string title = regex.SubMatchText(i, 1);
    window_->SetTitle(title + site::kTitleSuffix);
    window_->SetText(catalogue::kTitleGroup, title);
  }

  // Only the last cover is read: each one replaces the one before at once.
  regex.Run(site::kCoverPattern, page);
  if (const int covers = regex.MatchCount(); covers > 0) {
    const std::string cover = catalogue::Picture_Read(site::Cover(site_base_, regex.SubMatchText(covers, 1)));
    // Checked again because reading the picture also lets events run.
    if (!detail_loads_.IsNewest(load)) return;  // overtaken while the picture was read
    window_->Picture_SetBytes(kCover, cover);
  }

  regex.Run(site::kDescriptionPattern, page);
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    window_->SetText(kDescription, regex.SubMatchText(i, 1));
    // The raw text is written first, then read back from the box and cleaned, so the last match is
    // the one left.
    window_->SetText(kDescription, Description_Clean(window_->Text(kDescription)));
  }

  regex.Run(site::kDownloadPattern, page);
  if (shows_new_title && regex.MatchCount() == 0) {
    // Another book is shown now: the previous book's links must not download in its name.
    Kept().Book_ThunderLink.clear();
    Kept().Book_SiteLink.clear();
  }
  // With several download blocks the last pair stands; with none, the old links stay unless a new
  // title was shown.
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    Kept().Book_ThunderLink = regex.SubMatchText(i, 1);
    Kept().Book_SiteLink = regex.SubMatchText(i, 2);
  }

  Memory_Trim();
  Memory_Trim();
  Memory_Trim();
}

}  // namespace mozhou::qinglan
