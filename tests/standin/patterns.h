// The patterns the launcher and the 青岚 and 悦墨 plug-ins read the stand-in pages with,
// written out here on their own so the tests check the pages against the readers' text,
// not against the page generators.
#pragma once

#include <string>

namespace mozhou::standin::testing {

inline constexpr const char* kNoticePattern =
    "<h4>(.*?)</h4>\r\n<div>\r\n\t<ul>\r\n\t\t<li>最新版本：(.*?) 版</li>\r\n\t\t<li>最新版本下载地址:<a href=\"(.*?)\">.*?</a></li>\r\n\t\t<li>版本功能：(.*?)</li>\r\n\t\t<li>当前状态：(.*?)</li>";

inline constexpr const char* kListPattern =
    "<div class=\"mainListName\"><span class=\"mainSoftName\"><a href=\"/Shtml(.*?).html\" title=\"(.*?)\">.*?</a></span></div><div class=\"mainListSize\">(.*?)</div><div class=\"mainListDate\"><span class=\"oldDate\"><span class=\".*?\">(.*?)</span></span></div><div class=\"mainListHist\">(.*?)</div>\r\n\t\t\t\t</div>\r\n\t\t\t\t<div class=\"mainListIntro\" id=\"soft_content_1\">.*?</div>\r\n\t\t\t\t<div class=\"mainListBottom\">\r\n\t\t\t\t\t<div class=\"mainRunSystem\"><span class=\"mainGreen\">运行环境：</span>(.*?)</div><div class=\"mainAccredit\"><span class=\"mainGreen\">书籍作者：</span>(.*?)</div><div class=\"mainstar\"><span class=\"mainGreen\">推荐星级：</span><img src=\".*?\"></div>";

inline constexpr const char* kPagerPattern =
    "<td class=\"tabletitle1\" title=\"页次\">&nbsp;(.*?)/(.*?)页&nbsp;</td>";

inline constexpr const char* kTitlePattern = "var softname='(.*?)';\r\nvar softid=(.*?);";

inline constexpr const char* kCoverPattern =
    "<img src=\"(.*?)\" width=\"170\" height=\"210\" border=\"0\"/></a></DIV>\r\n\t\t\t\t\t<p class=\"downInfoRowL\"><b>运行环境：</b>(.*?)<br/>\r\n\t\t\t\t\t<b>书籍语言：</b>(.*?)<br/>\r\n\t\t\t\t\t<b>书籍大小：</b>(.*?)<br/>\r\n\t\t\t\t\t<b>书籍类型：</b>(.*?)<br/>\r\n\t\t\t\t\t<b>是否连载：</b>(.*?)<br/>\r\n\t\t\t\t\t<b>书籍作者：</b>(.*?)<br/>\r\n\t\t\t\t\t<b>更新时间：</b>(.*?)<br/>\r\n\t\t\t\t\t<b>书籍评级：</b><img src=\"(.*?)\"><br/>";

inline constexpr const char* kDescriptionPattern =
    "<div id=\"mainSoftIntro\"><div id='clickeye_content'>(.*?)</div>";

inline constexpr const char* kDownloadPattern =
    "thunderHref='(.*?)'class=downLinks>迅雷专用高速下载点</A><br><img src=.*?> <A  href='(.*?)'><strong>本站下载地址</strong></A>";

// ---- 悦墨网 ---------------------------------------------------------------------------

// The list pattern holds the cover server's address verbatim. Groups: 1 number, 2 cover
// name, 3 state, 4 title, 5 kind, 6 downloads, 7 raters, 8 score, 9 grade.
inline std::string YuemoListPattern(const std::string& cover_base) {
  return "<li>\r\n"
         "\t\t\t                <a href='/xiazai/txt/(.*?).htm' class=\"fm\" target=\"_blank\"><img src='" +
         cover_base +
         "/files/.*?/.*?/(.*?).gif' alt='.*?' title='.*?'/></a>\r\n"
         "\t\t\t                <div class=\"infocontent\">\r\n"
         "\t\t\t\t\t                <p class=\"now\">(.*?)</p>\r\n"
         "\t\t\t\t\t                <h4><a href='.*?' target=\"_blank\" title='(.*?)'>.*?</a></h4>\r\n"
         "\t\t\t\t\t                <dl>\r\n"
         "\t\t\t\t\t\t                <dt>类别：</dt>\r\n"
         "\t\t\t\t\t\t                <dd>(.*?)小说</dd>\r\n"
         "\t\t\t\t\t\t                <dt>统计：</dt>\r\n"
         "\t\t\t\t\t\t                <dd>(.*?)次下载，(.*?)人评分，平均得分：(.*?)</dd>\r\n"
         "\t\t\t\t\t\t                <dt class=\"detail\">简介：</dt>\r\n"
         "\t\t\t\t\t\t                <dd class=\"detail\">.*?</dd>\r\n"
         "\t\t\t\t\t                </dl>\r\n"
         "\t\t\t\t\t                <div class=\"movBtn\"></div>\r\n"
         "\t\t\t\t\t                <div class=\"grade\"><span>(.*?)</span></div>\r\n"
         "\t\t\t                </div>\r\n"
         "\t\t                </li>";
}

// The pager: the plug-in takes the text after the last `<a href="` in the group, or the
// whole group when there is none.
inline constexpr const char* kYuemoPreviousPattern = "<a href=\"(.*?).htm\">上一页</a>";
inline constexpr const char* kYuemoNextPattern = "<a href=\"(.*?).htm\">下一页</a>";
inline constexpr const char* kYuemoLastPattern = "<a href=\"(.*?).htm\">末页</a>";
inline constexpr const char* kYuemoCurrentPagePattern = "<span class=\"pageBarCurrentStyle\">(.*?)</span>";

// Detail page. Cover block groups: 1 cover, 2 yesterday's, 3 this week's, 4 this
// month's, 5 all downloads, 6 upload date.
inline constexpr const char* kYuemoCoverPattern =
    "<div class=\"picTitle\">\r\n"
    "            <img src=\"(.*?)\" alt=\".*?\"/>\r\n"
    "            <div class=\"master\">\r\n"
    "            .*?\r\n"
    "            <br /><font>.*?</font>\r\n"
    "            .*?\r\n"
    "            </div>\r\n"
    "            <div class=\"c\">\r\n"
    "                <ul>\r\n"
    "                    <li>昨日下载: (.*?)</li>\r\n"
    "                    <li>本周下载: (.*?)</li>\r\n"
    "                    <li>本月下载: (.*?)</li>\r\n"
    "                    <li>总共下载: (.*?)</li>\r\n"
    "                    <li>上传日期: (.*?)</li>";

// Groups: 1 title, 2 author, 3 finished-state picture.
inline constexpr const char* kYuemoTitlePattern =
    "<div id=\"bookTitle\">\r\n"
    "                <h1>(.*?)</h1>\r\n"
    "                <span>作者：(.*?)</span>\r\n"
    "                <p><img src=\"(.*?)\" id=\"IsFinishedImg\" alt=\"写作情况\" /></p>\r\n"
    "            </div>";

// Groups: 1 the site's link, 2 the Thunder link.
inline constexpr const char* kYuemoDownloadPattern =
    "<li><a class=\"dla\" href=\"(.*?)\" title=\".*?TXT全集下载\" onmousedown=\".*?\">本地下载</a></li>\r\n"
    "                <li>.*?</li>\r\n"
    "                <li><a href=\"#\" thunderHref=\"(.*?)\" thunderPid=\".*?\" thunderType=\".*?\" "
    "thunderResTitle=\".*?\" onClick=\".*?\" oncontextmenu=\".*?\"  onmousedown=\".*?\" "
    "id=\"xld\">【推荐】迅雷极速下载</a></li>";

inline constexpr const char* kYuemoSizePattern = "压缩包大小<em>(.*?)</em>";

inline constexpr const char* kYuemoDescriptionPattern = "<div class=\"item\"><p>内容简介</p>(.*?)</div>";

}  // namespace mozhou::standin::testing
