/*
 * Builds the list-page pattern and defines the three detail-page patterns, whose line breaks and
 * indentation must match the page markup exactly. The list pattern's lines are joined by CR LF and
 * indented with TABs and 16 spaces, so a change in the site's indentation stops every match.
 * PagerReference cuts a pager group down to the last link on its line.
 */
#include "plugins/yuemo/site.h"

#include "toolkit/text.h"

namespace mozhou::yuemo::site {
namespace {

constexpr const char* kEntryIndent = "                ";  // 16 spaces after the TABs

// A pattern line after CR LF: `tabs` TABs, 16 spaces, the text.
std::string EntryLine(int tabs, const std::string& text) {
  // For example, EntryLine(3, "<dl>") gives CR LF, three TABs, 16 spaces and then "<dl>".
  return "\r\n" + std::string(static_cast<std::size_t>(tabs), '\t') + kEntryIndent + text;
}

}  // namespace

// cover_base is pasted into the pattern as it is, so any regex characters in it (such as the dots
// of a host name) act as pattern syntax.
std::string ListPattern(const std::string& cover_base) {
  // Only the opening "<li>" has no CR LF before it; every following line starts with one.
  return "<li>" +
         EntryLine(3, "<a href='/xiazai/txt/(.*?).htm' class=\"fm\" target=\"_blank\"><img src='" + cover_base +
                          "/files/.*?/.*?/(.*?).gif' alt='.*?' title='.*?'/></a>") +
         EntryLine(3, "<div class=\"infocontent\">") +
         EntryLine(5, "<p class=\"now\">(.*?)</p>") +
         EntryLine(5, "<h4><a href='.*?' target=\"_blank\" title='(.*?)'>.*?</a></h4>") +
         EntryLine(5, "<dl>") +
         EntryLine(6, "<dt>类别：</dt>") +
         EntryLine(6, "<dd>(.*?)小说</dd>") +
         EntryLine(6, "<dt>统计：</dt>") +
         EntryLine(6, "<dd>(.*?)次下载，(.*?)人评分，平均得分：(.*?)</dd>") +
         EntryLine(6, "<dt class=\"detail\">简介：</dt>") +
         EntryLine(6, "<dd class=\"detail\">.*?</dd>") +
         EntryLine(5, "</dl>") +
         EntryLine(5, "<div class=\"movBtn\"></div>") +
         EntryLine(5, "<div class=\"grade\"><span>(.*?)</span></div>") +
         EntryLine(3, "</div>") +
         EntryLine(2, "</li>");
}

// For example, the group 2.htm">2</a><a href="3 gives "3"; a group that holds no link start comes
// back whole.
std::string PagerReference(const std::string& group) { return Text_AfterLast(group, kPagerLinkStart); }

// Unlike the list pattern, these lines are indented with spaces only, and every line except the
// last ends with CR LF.
const char* const kCoverPattern =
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

const char* const kTitlePattern =
    "<div id=\"bookTitle\">\r\n"
    "                <h1>(.*?)</h1>\r\n"
    "                <span>作者：(.*?)</span>\r\n"
    "                <p><img src=\"(.*?)\" id=\"IsFinishedImg\" alt=\"写作情况\" /></p>\r\n"
    "            </div>";

// The double space before onmousedown is part of the text that must match.
const char* const kDownloadPattern =
    "<li><a class=\"dla\" href=\"(.*?)\" title=\".*?TXT全集下载\" onmousedown=\".*?\">本地下载</a></li>\r\n"
    "                <li>.*?</li>\r\n"
    "                <li><a href=\"#\" thunderHref=\"(.*?)\" thunderPid=\".*?\" thunderType=\".*?\" "
    "thunderResTitle=\".*?\" onClick=\".*?\" oncontextmenu=\".*?\"  onmousedown=\".*?\" "
    "id=\"xld\">【推荐】迅雷极速下载</a></li>";

}  // namespace mozhou::yuemo::site
