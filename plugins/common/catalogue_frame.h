// The parts of a site's catalogue window that every plug-in has in common: the status
// bar `状态条1` (part 1 carries the messages, part 3 the page counter), the hidden
// browser `超文本浏览框1` that hands download links to the system, the title in the
// caption of `分组框_总`, and the page fetch.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/text.h"
#include "ui/window.h"

namespace mozhou::catalogue {

inline constexpr const char* kStatusBar = "状态条1";
inline constexpr int kStatusMessagePart = 1;
inline constexpr int kStatusPageCounterPart = 3;
inline constexpr const char* kDownloadBrowser = "超文本浏览框1";
inline constexpr const char* kTitleGroup = "分组框_总";

inline constexpr const char* kOnlineReadingRefused = "当前网站不支持在线阅读或版本限制！";
inline constexpr const char* kTitleCopied = "置剪辑板标题成功！";
inline constexpr const char* kTitleNotCopied = "置剪辑板标题失败！";

// The entries of the category box from a site's category table (entry 0 the prompt).
template <typename Category, std::size_t N>
std::vector<ui::Item> Category_Items(const Category (&categories)[N]) {
  std::vector<ui::Item> items;
  for (const Category& category : categories) items.push_back({category.text});
  return items;
}

// What a screen reader says of the controls both windows' tables name alike, where their
// visible text does not say it; `list` is the site's list view.
std::vector<ui::AccessibleText> Catalogue_AccessibleTexts(const char* list);

void Status_Message(ui::Window& window, const std::string& text);
void Status_PageCounter(ui::Window& window, const std::string& text);

// How many Memory_Trim calls a site makes before and after a download hand-off.
struct DownloadTrims {
  int before;
  int after;
};

// Points the hidden browser at `link`, which hands it to the system's downloader (an
// empty or refused link starts nothing), with the site's trims around it.
void Download_Start(ui::Window& window, const std::string& link, DownloadTrims trims);

// The page at `address` as text, shared by the patterns that read it (empty for a failed
// fetch, the time-out message for a timed-out one).
PageText Page_Fetch(const std::string& address);

// Puts the caption of `分组框_总` on the clipboard and says in the status bar whether
// the clipboard took it.
void Title_Copy(ui::Window& window);

}  // namespace mozhou::catalogue
