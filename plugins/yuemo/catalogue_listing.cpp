// The category step, go to page, next and previous page, List_LoadPage with the pager,
// and the paging buttons' states.
#include <vector>

#include "plugins/common/catalogue_frame.h"
#include "plugins/yuemo/catalogue_window.h"
#include "plugins/yuemo/catalogue_window_table.h"
#include "plugins/yuemo/kept_texts.h"
#include "plugins/yuemo/site.h"
#include "toolkit/memory_trim.h"
#include "toolkit/regex_object.h"
#include "toolkit/text.h"

namespace mozhou::yuemo {
namespace {

constexpr unsigned kRedText = 0xFF0000;
constexpr unsigned kMagentaText = 0xFF00FF;

// One list row from match `i`, its cells in the order the site description gives.
std::vector<std::string> List_Row(const RegexObject& regex, int i) {
  std::vector<std::string> row(site::kListColumnCount);
  for (const site::ListColumn& cell : site::kListColumns) {
    row[static_cast<std::size_t>(cell.column)] =
        cell.group != 0 ? regex.SubMatchText(i, cell.group)
                        : site::ListDownloadDetail(regex.SubMatchText(i, 6), regex.SubMatchText(i, 7),
                                                   regex.SubMatchText(i, 8));
  }
  return row;
}

// Every match of a pager link pattern replaces `kept` in turn; without a match it stays.
void Pager_Read(RegexObject& regex, const char* pattern, const PageText& page, std::string& kept) {
  regex.Run(pattern, page);
  for (int i = 1; i <= regex.MatchCount(); ++i) kept = site::PagerReference(regex.SubMatchText(i, 1));
}

}  // namespace

void CatalogueWindow::Category_Go() {
  Memory_Trim();
  catalogue::Status_Message(*window_, "类型板块跳转中...");
  const int n = window_->Combo_Selected(kCategoryBox);
  if (n == 0) {
    window_->SetTextColor(kCategoryHint, kRedText);
    window_->SetText(kCategoryHint, window_->Text(kCategoryBox));
    list_loads_.Start();  // a list load still waiting must not fill the list after this
    window_->List_Clear(kList);
  } else if (n > 0 && n < site::kCategoryCount) {
    window_->SetTextColor(kCategoryHint, kMagentaText);
    window_->SetText(kCategoryHint, window_->Text(kCategoryBox));
    Kept().List_CurrentKey = site::kCategories[n].key;
    List_LoadPage(site::FirstListPage(site_base_, Kept().List_CurrentKey));
  }
  Memory_Trim();
  Thread_Start(&CatalogueWindow::List_EnableByCategory);
  catalogue::Status_Message(*window_, "跳转完毕.");
}

void CatalogueWindow::Page_GoTo() {
  // The page box's text goes into the address as typed.
  Page_Step("_页数跳转中...", site::ListPage(site_base_, Kept().List_CurrentKey, window_->Text(kPageNumberBox)),
            "_页数跳转完毕");
}

void CatalogueWindow::Page_Next() {
  Page_Step("_下一页 加载中...", site::ListPage(site_base_, Kept().List_CurrentKey, Kept().List_NextPageRef),
            "_下一页 加载完毕");
}

void CatalogueWindow::Page_Previous() {
  Page_Step("_上一页 加载中...", site::ListPage(site_base_, Kept().List_CurrentKey, Kept().List_PrevPageRef),
            "_上一页 加载完毕");
}

// The status texts start with the category box's text as it reads at that moment.
void CatalogueWindow::Page_Step(const char* loading, const std::string& address, const char* loaded) {
  catalogue::Status_Message(*window_, window_->Text(kCategoryBox) + loading);
  List_LoadPage(address);
  catalogue::Status_Message(*window_, window_->Text(kCategoryBox) + loaded);
  Memory_Trim();
}

void CatalogueWindow::List_LoadPage(const std::string& address) {
  const catalogue::NewestLoad::Ticket load = list_loads_.Start();
  const PageText page = catalogue::Page_Fetch(address);
  if (!list_loads_.IsNewest(load)) return;  // a newer load's rows stand

  RegexObject regex;
  regex.Run(site::ListPattern(cover_base_), page);
  std::vector<std::vector<std::string>> rows;
  rows.reserve(static_cast<std::size_t>(regex.MatchCount()));
  for (int i = 1; i <= regex.MatchCount(); ++i) rows.push_back(List_Row(regex, i));
  window_->List_ReplaceRows(kList, std::move(rows));

  Pager_Read(regex, site::kPrevPagePattern, page, Kept().List_PrevPageRef);
  Pager_Read(regex, site::kNextPagePattern, page, Kept().List_NextPageRef);
  Pager_Read(regex, site::kLastPagePattern, page, Kept().List_LastPageRef);
  regex.Run(site::kCurrentPagePattern, page);
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    catalogue::Status_PageCounter(*window_, regex.SubMatchText(i, 1) + "/" + Kept().List_LastPageRef);
  }

  Memory_Trim();
  List_UpdatePagerButtons();
}

// Next − 1 as text, compared as text with "1" and with the last page: on the first page
// "上一页" is off, on the last "下一页".
void CatalogueWindow::List_UpdatePagerButtons() {
  const std::string next_less_one = Number_ToText(Text_ToNumber(Kept().List_NextPageRef) - 1);
  window_->SetEnabled(kPreviousButton, next_less_one != "1");
  window_->SetEnabled(kNextButton, next_less_one != Number_ToText(Text_ToNumber(Kept().List_LastPageRef)));
  Memory_Trim();
}

void CatalogueWindow::List_EnableByCategory(const std::shared_ptr<Shared>& shared) {
  const std::optional<int> index = shared->Ask<int>([](ui::Window& w) { return w.Combo_Selected(kCategoryBox); });
  if (!index) return;  // the window is gone
  const bool enabled = *index != 0;
  shared->OnGui([enabled](ui::Window& w) {
    for (const char* button : kCategoryButtons) w.SetEnabled(button, enabled);
  });
  Memory_Trim();
}

}  // namespace mozhou::yuemo
