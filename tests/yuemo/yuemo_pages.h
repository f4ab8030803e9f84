// Small 悦墨 pages for tests that need a page of their own (a pager that reads a given
// way, a detail page with or without one of its blocks), in the site's markup.
#pragma once

#include <string>

#include "platform/codepage.h"

namespace mozhou::testing {

// A pattern line of a list entry: CR LF, `tabs` TABs and 16 spaces.
inline std::string Yuemo_EntryLine(int tabs, const std::string& text) {
  return "\r\n" + std::string(static_cast<std::size_t>(tabs), '\t') + std::string(16, ' ') + text;
}

struct YuemoEntry {
  std::string number = "7001";
  std::string cover = "7001s";
  std::string state = "已完结";
  std::string title = "书名";
  std::string kind = "玄幻";
  std::string downloads = "123";
  std::string raters = "4";
  std::string score = "8.5";
  std::string grade = "★★★★";
};

inline std::string Yuemo_ListEntry(const YuemoEntry& e, const std::string& cover_base) {
  return "<li>" +
         Yuemo_EntryLine(3, "<a href='/xiazai/txt/" + e.number + ".htm' class=\"fm\" target=\"_blank\"><img src='" +
                                cover_base + "/files/7/" + e.number + "/" + e.cover + ".gif' alt='" + e.title +
                                "' title='" + e.title + "'/></a>") +
         Yuemo_EntryLine(3, "<div class=\"infocontent\">") +
         Yuemo_EntryLine(5, "<p class=\"now\">" + e.state + "</p>") +
         Yuemo_EntryLine(5, "<h4><a href='/xiazai/txt/" + e.number + ".htm' target=\"_blank\" title='" + e.title +
                                "'>" + e.title + "</a></h4>") +
         Yuemo_EntryLine(5, "<dl>") + Yuemo_EntryLine(6, "<dt>类别：</dt>") +
         Yuemo_EntryLine(6, "<dd>" + e.kind + "小说</dd>") + Yuemo_EntryLine(6, "<dt>统计：</dt>") +
         Yuemo_EntryLine(6, "<dd>" + e.downloads + "次下载，" + e.raters + "人评分，平均得分：" + e.score + "</dd>") +
         Yuemo_EntryLine(6, "<dt class=\"detail\">简介：</dt>") + Yuemo_EntryLine(6, "<dd class=\"detail\">简介</dd>") +
         Yuemo_EntryLine(5, "</dl>") + Yuemo_EntryLine(5, "<div class=\"movBtn\"></div>") +
         Yuemo_EntryLine(5, "<div class=\"grade\"><span>" + e.grade + "</span></div>") + Yuemo_EntryLine(3, "</div>") +
         Yuemo_EntryLine(2, "</li>") + "\r\n";
}

// A pager link and the current-page span as the site writes them.
inline std::string Yuemo_Link(const std::string& page, const std::string& text) {
  return "<a href=\"" + page + ".htm\">" + text + "</a>";
}
inline std::string Yuemo_Current(const std::string& page) {
  return "<span class=\"pageBarCurrentStyle\">" + page + "</span>";
}

inline std::string Yuemo_Page(const std::string& utf8_body) {
  return codepage::Utf8_ToGbk("<html><body>\r\n" + utf8_body + "</body></html>\r\n");
}

// The detail page's blocks; an empty field leaves its block out.
struct YuemoDetail {
  std::string cover;         // the cover's full address
  std::string title;
  std::string finished;      // the finished-state picture's full address
  std::string site_link;
  std::string thunder_link;
  std::string size;
  std::string description;   // as the page holds it
};

inline std::string Yuemo_DetailBody(const YuemoDetail& d) {
  const std::string s12(12, ' '), s16(16, ' '), s20(20, ' ');
  std::string page;
  if (!d.cover.empty()) {
    page += "<div class=\"picTitle\">\r\n" + s12 + "<img src=\"" + d.cover + "\" alt=\"封面\"/>\r\n" + s12 +
            "<div class=\"master\">\r\n" + s12 + "作者：某人\r\n" + s12 + "<br /><font>玄幻小说</font>\r\n" + s12 +
            "字数：约30万字\r\n" + s12 + "</div>\r\n" + s12 + "<div class=\"c\">\r\n" + s16 + "<ul>\r\n" + s20 +
            "<li>昨日下载: 1</li>\r\n" + s20 + "<li>本周下载: 2</li>\r\n" + s20 + "<li>本月下载: 3</li>\r\n" + s20 +
            "<li>总共下载: 4</li>\r\n" + s20 + "<li>上传日期: 2024-05-01</li>\r\n" + s16 + "</ul>\r\n";
  }
  if (!d.title.empty()) {
    page += "<div id=\"bookTitle\">\r\n" + s16 + "<h1>" + d.title + "</h1>\r\n" + s16 + "<span>作者：某人</span>\r\n" +
            s16 + "<p><img src=\"" + d.finished + "\" id=\"IsFinishedImg\" alt=\"写作情况\" /></p>\r\n" + s12 +
            "</div>\r\n";
  }
  if (!d.site_link.empty()) {
    page += "<ul><li><a class=\"dla\" href=\"" + d.site_link + "\" title=\"" + d.title +
            "TXT全集下载\" onmousedown=\"dl(1)\">本地下载</a></li>\r\n" + s16 + "<li>备用</li>\r\n" + s16 +
            "<li><a href=\"#\" thunderHref=\"" + d.thunder_link +
            "\" thunderPid=\"1\" thunderType=\"\" thunderResTitle=\"t\" onClick=\"return c(this)\" "
            "oncontextmenu=\"s(this)\"  onmousedown=\"s(this)\" id=\"xld\">【推荐】迅雷极速下载</a></li></ul>\r\n";
  }
  if (!d.size.empty()) page += "<li>压缩包大小<em>" + d.size + "</em></li>\r\n";
  if (!d.description.empty()) page += "<div class=\"item\"><p>内容简介</p>" + d.description + "</div>\r\n";
  return page;
}

inline std::string Yuemo_DetailPage(const YuemoDetail& d) { return Yuemo_Page(Yuemo_DetailBody(d)); }

}  // namespace mozhou::testing
