// What the 悦墨 plug-in knows of 悦墨网: its categories, its addresses, the patterns its
// pages are read with and what their groups mean. No window code here; the catalogue
// window and the maintainers' tools read the site through this description.
//
// Every address is the site's base address (scheme and host, no trailing "/") followed
// by a path; covers come from a server of their own, whose base address stands verbatim
// inside the list pattern. All patterns run with the regular-expression defaults: letter
// case ignored, "." not matching a line feed, all matches.
#pragma once

#include <string>

namespace mozhou::yuemo::site {

// ---- categories: the entries of the category box, in order ---------------------------

struct Category {
  const char* text;
  const char* key;  // nullptr for the prompt entry
};

inline constexpr Category kCategories[] = {
    {"请选择...", nullptr},
    {"最新全本", "newbook"},
    {"玄幻奇幻", "xuanhuan"},
    {"言情小说", "yanqing"},
    {"武侠修真", "wuxia"},
    {"历史军事", "lishi"},
    {"网游小说", "wangyou"},
    {"科幻小说", "kehuan"},
    {"恐怖小说", "kongbu"},
    {"文学名著", "mingzhu"},
    {"人物传记", "zhuanji"},
    {"经管励志", "jingji"},
    {"法律教育", "jiaoyu"},
    {"外国名著", "waiguo"},
};
inline constexpr int kCategoryCount = sizeof(kCategories) / sizeof(kCategories[0]);

// ---- addresses ---------------------------------------------------------------------

// A category's first list page: "/" + key + "/".
inline std::string FirstListPage(const std::string& site_base, const std::string& key) {
  return site_base + "/" + key + "/";
}

// A further list page by its page reference (the pager link's file name without ".htm",
// or the number typed in the page box, used as it is).
inline std::string ListPage(const std::string& site_base, const std::string& key, const std::string& page_ref) {
  return site_base + "/" + key + "/" + page_ref + ".htm";
}

// A book's detail page by its number, used as it is.
inline std::string DetailPage(const std::string& site_base, const std::string& book_number) {
  return site_base + "/xiazai/txt/" + book_number + ".htm";
}

// ---- list page ---------------------------------------------------------------------

// One book entry: 17 lines joined by CR LF, each after the first indented with TABs and
// 16 spaces. Groups: 1 book number, 2 cover file name (without ".gif"), 3 finished state,
// 4 title, 5 category text before "小说", 6 downloads, 7 raters, 8 average score, 9 grade.
std::string ListPattern(const std::string& cover_base);

// The list columns, in the order a row's cells are set, with the group each shows.
// Column 5 joins groups 6, 7 and 8 (ListDownloadDetail).
struct ListColumn {
  int column;
  int group;  // 0: the joined download detail
};
inline constexpr ListColumn kListColumns[] = {
    {0, 1}, {4, 2}, {3, 3}, {1, 4}, {2, 5}, {5, 0}, {6, 9},
};
inline constexpr int kListColumnCount = 7;

// Column 5: "123 次下载, 4 人评分, 平均得分:8.5" (ASCII comma and colon).
inline std::string ListDownloadDetail(const std::string& downloads, const std::string& raters,
                                      const std::string& score) {
  return downloads + " 次下载, " + raters + " 人评分, 平均得分:" + score;
}

// Pager: group 1 of each link pattern runs from the first link of its line up to the
// named link; the page reference is what follows the last "<a href=\"" in it (the whole
// group when the named link comes first on its line). PagerReference does that.
inline constexpr const char* kPrevPagePattern = "<a href=\"(.*?).htm\">上一页</a>";
inline constexpr const char* kNextPagePattern = "<a href=\"(.*?).htm\">下一页</a>";
inline constexpr const char* kLastPagePattern = "<a href=\"(.*?).htm\">末页</a>";
inline constexpr const char* kPagerLinkStart = "<a href=\"";
// Group 1: the current page number.
inline constexpr const char* kCurrentPagePattern = "<span class=\"pageBarCurrentStyle\">(.*?)</span>";

std::string PagerReference(const std::string& group);

// ---- detail page -------------------------------------------------------------------

// Group 1: the cover's full address. Groups 2 to 6 (downloads yesterday, this week, this
// month, in all; upload date) only anchor the block.
extern const char* const kCoverPattern;
// Group 1: the title; 2: the author; 3: the finished-state picture's full address.
extern const char* const kTitlePattern;
// Group 1: the site's own download link; 2: the Thunder link.
extern const char* const kDownloadPattern;
// Group 1: the archive size as the page writes it.
inline constexpr const char* kSizePattern = "压缩包大小<em>(.*?)</em>";
// Group 1: the description; only one that stands on one line is found.
inline constexpr const char* kDescriptionPattern = "<div class=\"item\"><p>内容简介</p>(.*?)</div>";

// After a title the window's title reads title + kTitleSuffix; the caption gains
// kSizeJoin + size for every size found.
inline constexpr const char* kTitleSuffix = " - 悦墨测试1.3.1版";
inline constexpr const char* kSizeJoin = "   压缩大小：";
// The one entity the description is cleaned of.
inline constexpr const char* kMiddleDotEntity = "&#183;";
inline constexpr const char* kMiddleDot = "·";

}  // namespace mozhou::yuemo::site
