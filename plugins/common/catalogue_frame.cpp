/*
 * Implements the catalogue pieces the site plug-ins share: the accessible-text table both windows
 * start from, the two status bar parts, the download hand-off through the hidden browser, the page
 * fetch and the title copy. Each routine works only on the window it is given and keeps no state
 * of its own.
 */
#include "plugins/common/catalogue_frame.h"

#include "ui/desktop.h"
#include "toolkit/memory_trim.h"
#include "toolkit/text.h"
#include "toolkit/web_fetch.h"

namespace mozhou::catalogue {

std::vector<ui::AccessibleText> Catalogue_AccessibleTexts(const char* list) {
  return {
      // control            name          description     status bar part
      {list,                "书籍列表"},
      {"组合框1",           "分类"},
      {"按钮_GO1",          "",           "分类"},
      {"标签_提示",         "所选分类"},
      {"按钮3",             "",           "编号跳转"},
      {"编辑框1",           "页码"},
      {"按钮_GO",           "",           "页码"},
      {"图片框_书籍图片",   "封面"},
      {"编辑框_内容简介",   "内容简介"},
      {kStatusBar,          "状态栏"},
      {kStatusBar,          "状态信息",   "",             kStatusMessagePart},
      {kStatusBar,          "页码",       "当前页/总页数", kStatusPageCounterPart},
  };
}

void Status_Message(ui::Window& window, const std::string& text) {
  window.Status_SetPart(kStatusBar, kStatusMessagePart, text);
}

void Status_PageCounter(ui::Window& window, const std::string& text) {
  window.Status_SetPart(kStatusBar, kStatusPageCounterPart, text);
}

// The trims run in the caller, in order; with {0, 2} nothing is trimmed before the address changes
// and two trims follow it.
void Download_Start(ui::Window& window, const std::string& link, DownloadTrims trims) {
  for (int i = 0; i < trims.before; ++i) Memory_Trim();
  window.Browser_SetAddress(kDownloadBrowser, link);
  for (int i = 0; i < trims.after; ++i) Memory_Trim();
}

PageText Page_Fetch(const std::string& address) {
  std::string fetch_address = address;  // Web_Fetch may rewrite its argument
  return PageText(Web_Fetch(fetch_address));
}

void Title_Copy(ui::Window& window) {
  const std::string title = window.Text(kTitleGroup);
  // The caption is offered even when it is empty, and the status text reports only whether the
  // clipboard accepted it.
  const bool copied = ui::Desktop_Current().SetClipboardText(title);
  Status_Message(window, copied ? kTitleCopied : kTitleNotCopied);
}

}  // namespace mozhou::catalogue
