// What the 青岚 plug-in knows of 青岚网: its categories, its addresses, the patterns its
// pages are read with and what their groups mean. No window code here; the catalogue
// window, the benchmarks and the maintainers' tools read the site through this
// description.
//
// Every address is the site's base address (scheme and host, no trailing "/") followed
// by a path. All patterns run with the regular-expression defaults: letter case ignored,
// "." not matching a line feed, all matches.
#pragma once

#include <string>

namespace mozhou::qinglan::site {

// ---- categories: the entries of the category box, in order ---------------------------

struct Category {
  const char* text;
  const char* key;  // nullptr for the prompt entry
};

inline constexpr Category kCategories[] = {
    {"请选择...", nullptr},
    {"最新全本", "special/new_0_0"},
    {"玄幻奇幻", "sort01/list1"},
    {"武侠仙侠", "sort02/list2"},
    {"女频言情", "sort03/list3"},
    {"现代都市", "sort04/list4"},
    {"历史军事", "sort05/list5"},
    {"游戏竞技", "sort06/list6"},
    {"科幻灵异", "sort07/list7"},
    {"美文同人", "sort08/list8"},
    {"剧本教程", "sort09/list9"},
    {"名著杂志", "sort010/list10"},
    {"技术其它", "sort011/list11"},
    {"手机互动", "sort012/list12"},
    {"软件工具", "sort013/list13"},
    {"游戏休闲", "sort014/list14"},
};
inline constexpr int kCategoryCount = sizeof(kCategories) / sizeof(kCategories[0]);

// ---- addresses ---------------------------------------------------------------------

// A list page: "/soft/" + key + "_" + page + ".html"; the page number is used as it is
// (typed in the page box, or counted from the page counter).
inline std::string ListPage(const std::string& site_base, const std::string& key, const std::string& page) {
  return site_base + "/soft/" + key + "_" + page + ".html";
}

// A book's detail page by its number, used as it is.
inline std::string DetailPage(const std::string& site_base, const std::string& book_number) {
  return site_base + "/Shtml" + book_number + ".html";
}

// A cover: the site base and the cover block's site-relative address.
inline std::string Cover(const std::string& site_base, const std::string& cover_path) {
  return site_base + cover_path;
}

// ---- list page ---------------------------------------------------------------------

// One book entry. Groups, which are the list's columns 0 to 6 in order: 1 book number,
// 2 title, 3 size, 4 date, 5 type, 6 environment, 7 author.
inline constexpr const char* kListPattern =
    "<div class=\"mainListName\"><span class=\"mainSoftName\"><a href=\"/Shtml(.*?).html\" "
    "title=\"(.*?)\">.*?</a></span></div><div class=\"mainListSize\">(.*?)</div><div "
    "class=\"mainListDate\"><span class=\"oldDate\"><span class=\".*?\">(.*?)</span></span></div>"
    "<div class=\"mainListHist\">(.*?)</div>\r\n\t\t\t\t</div>\r\n\t\t\t\t<div "
    "class=\"mainListIntro\" id=\"soft_content_1\">.*?</div>\r\n\t\t\t\t<div "
    "class=\"mainListBottom\">\r\n\t\t\t\t\t<div class=\"mainRunSystem\"><span "
    "class=\"mainGreen\">运行环境：</span>(.*?)</div><div class=\"mainAccredit\"><span "
    "class=\"mainGreen\">书籍作者：</span>(.*?)</div><div class=\"mainstar\"><span "
    "class=\"mainGreen\">推荐星级：</span><img src=\".*?\"></div>";
inline constexpr int kListColumnCount = 7;  // column c shows group c + 1

// The page counter "&nbsp;CUR/COUNT页&nbsp;": group 1 the current page, group 2 the count.
inline constexpr const char* kPagerPattern = "<td class=\"tabletitle1\" title=\"页次\">&nbsp;(.*?)/(.*?)页&nbsp;</td>";

// ---- detail page -------------------------------------------------------------------

// Group 1: the title; 2: the book number.
inline constexpr const char* kTitlePattern = "var softname='(.*?)';\r\nvar softid=(.*?);";

// Group 1: the cover's site-relative address; groups 2 to 9 (environment, language,
// size, type, serial state, author, date, rating picture) only anchor the block.
inline constexpr const char* kCoverPattern =
    "<img src=\"(.*?)\" width=\"170\" height=\"210\" border=\"0\"/></a></DIV>\r\n\t\t\t\t\t"
    "<p class=\"downInfoRowL\"><b>运行环境：</b>(.*?)<br/>\r\n\t\t\t\t\t"
    "<b>书籍语言：</b>(.*?)<br/>\r\n\t\t\t\t\t<b>书籍大小：</b>(.*?)<br/>\r\n\t\t\t\t\t"
    "<b>书籍类型：</b>(.*?)<br/>\r\n\t\t\t\t\t<b>是否连载：</b>(.*?)<br/>\r\n\t\t\t\t\t"
    "<b>书籍作者：</b>(.*?)<br/>\r\n\t\t\t\t\t<b>更新时间：</b>(.*?)<br/>\r\n\t\t\t\t\t"
    "<b>书籍评级：</b><img src=\"(.*?)\"><br/>";

// Group 1: the description, as markup.
inline constexpr const char* kDescriptionPattern = "<div id=\"mainSoftIntro\"><div id='clickeye_content'>(.*?)</div>";

// Group 1: the Thunder link; 2: the site's own download link.
inline constexpr const char* kDownloadPattern =
    "thunderHref='(.*?)'class=downLinks>迅雷专用高速下载点</A><br><img src=.*?> "
    "<A  href='(.*?)'><strong>本站下载地址</strong></A>";

// After a title the window's title reads title + kTitleSuffix.
inline constexpr const char* kTitleSuffix = " - 青岚测试1.3.1版";

}  // namespace mozhou::qinglan::site
