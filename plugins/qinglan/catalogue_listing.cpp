// Category GO, the three page commands and List_LoadPage.
#include <vector>

#include "plugins/common/catalogue_frame.h"
#include "plugins/qinglan/catalogue_window.h"
#include "plugins/qinglan/catalogue_window_table.h"
#include "plugins/qinglan/kept_texts.h"
#include "plugins/qinglan/site.h"
#include "toolkit/memory_trim.h"
#include "toolkit/regex_object.h"
#include "toolkit/text.h"

namespace mozhou::qinglan {
namespace {

// Hint colours: the first marks the prompt entry, the second a chosen category.
constexpr unsigned kRedText = 0xFF0000;
constexpr unsigned kMagentaText = 0xFF00FF;

}  // namespace

// Uses the key the last Category_Go stored; for example, key "sort01/list1" and page "3" give the
// base followed by "/soft/sort01/list1_3.html".
std::string CatalogueWindow::ListPageAddress(const std::string& page_number) const {
  return site::ListPage(site_base_, Kept().List_CurrentKey, page_number);
}

void CatalogueWindow::Category_Go() {
  catalogue::Status_Message(*window_, "类型板块跳转中...");
  const int n = window_->Combo_Selected(kCategoryBox);
  // Entry 0 is the prompt. It marks the hint and loads nothing. A negative index, or one at or
  // past kCategoryCount, changes only the status messages.
  if (n == 0) {
    window_->SetTextColor(kCategoryHint, kRedText);
    window_->SetText(kCategoryHint, "请选择...");
  } else if (n > 0 && n < site::kCategoryCount) {
    window_->SetTextColor(kCategoryHint, kMagentaText);
    window_->SetText(kCategoryHint, window_->Text(kCategoryBox));
    // The key is kept so that the page box and the pager addresses stay in this category; entry 2
    // stores "sort01/list1" and loads its page 1.
    Kept().List_CurrentKey = site::kCategories[n].key;
    List_LoadPage(ListPageAddress("1"));
  }
  catalogue::Status_Message(*window_, "跳转完毕.");
}

// Goes to the neighbour address the last pager line left; Page_Step copies it before the load
// rewrites it.
void CatalogueWindow::Page_Next() {
  Page_Step("下一页,加载中...", Kept().List_NextPageUrl, "加载完毕.");
}

void CatalogueWindow::Page_Previous() {
  Page_Step("上一页,加载中...", Kept().List_PrevPageUrl, "加载完毕.");
}

void CatalogueWindow::Page_GoTo() {
  // The page number goes into the address as typed.
  Page_Step("页面跳转,请稍后...", ListPageAddress(window_->Text(kPageNumberBox)), "页面跳转完毕.");
}

void CatalogueWindow::Page_Step(const char* status_text, const std::string& address,
                                const char* done_text) {
  const std::string target = address;  // the kept text may change while the page loads
  Memory_Trim();
  // Both GO buttons stay disabled while the fetch lets events run, and they are enabled again
  // afterwards whatever the load did.
  window_->SetEnabled(kCategoryGo, false);
  window_->SetEnabled(kPageGo, false);
  catalogue::Status_Message(*window_, status_text);
  List_LoadPage(target);
  window_->SetEnabled(kCategoryGo, true);
  window_->SetEnabled(kPageGo, true);
  catalogue::Status_Message(*window_, done_text);
  Memory_Trim();
}

void CatalogueWindow::List_LoadPage(const std::string& address) {
  // As in the detail load, the ticket comes before the fetch, so an older page that arrives later
  // drops its rows.
  const catalogue::NewestLoad::Ticket load = list_loads_.Start();
  const PageText page = catalogue::Page_Fetch(address);
  if (!list_loads_.IsNewest(load)) return;  // a newer load's rows stand

  RegexObject regex;
  regex.Run(site::kListPattern, page);
  std::vector<std::vector<std::string>> rows;
  rows.reserve(regex.MatchCount());
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int k = 1; k <= site::kListColumnCount; ++k) row.push_back(regex.SubMatchText(i, k));
  }
  // All rows are replaced in one call, so a page without matches leaves the list empty.
  window_->List_ReplaceRows(kList, std::move(rows));
  Page_ReadCounter(page);
}

// The pager line "&nbsp;CUR/COUNT页&nbsp;": the counter, the neighbour addresses and the
// paging controls. A page without it leaves all of them as they were.
void CatalogueWindow::Page_ReadCounter(const PageText& page) {
  RegexObject regex;
  regex.Run(site::kPagerPattern, page);
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    const std::string g1 = regex.SubMatchText(i, 1);
    const std::string g2 = regex.SubMatchText(i, 2);
    // The current page number is converted to a number and back so that it compares with the last
    // page in the same form and yields its neighbours.
    const double current_number = Text_ToNumber(g1);
    const std::string current = Number_ToText(current_number);
    Kept().List_PrevPageUrl = ListPageAddress(Number_ToText(current_number - 1));
    Kept().List_NextPageUrl = ListPageAddress(Number_ToText(current_number + 1));
    catalogue::Status_PageCounter(*window_, g1 + "/" + g2);
    const std::string last = Number_ToText(Text_ToNumber(g2));

    // Example: the pager "2/5" builds the addresses of pages 1 and 3, shows "2/5", and enables GO,
    // next and previous. On "5/5" next is disabled; on "1/1" all three are.
    window_->SetEnabled(kPageGo, last != "1");
    const bool on_last = current == last;
    window_->SetEnabled(kNextButton, !on_last);
    window_->Menu_SetEnabled(kMenu, kMenuNext, !on_last);
    const bool on_first = current == "1";
    window_->SetEnabled(kPreviousButton, !on_first);
    window_->Menu_SetEnabled(kMenu, kMenuPrevious, !on_first);
  }
}

}  // namespace mozhou::qinglan
