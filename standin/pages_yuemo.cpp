// 悦墨网's pages: home, list pages with their pager, detail pages; the pictures (covers on
// the cover server, the finished-state badges on the site) as GIF.
//
// The list entries, the pager and the detail blocks are written in exactly the markup the
// plug-in's patterns read: CR LF line ends, list lines indented by TABs and then sixteen
// blanks, detail blocks by blanks. A few entries on each list page use a promoted or an
// older layout that the list pattern does not take.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "standin/pages_gif.h"
#include "standin/pages_markup.h"
#include "standin/standin.h"

namespace mozhou::standin {
namespace {

// The site name that ends every page title.
constexpr std::string_view kSiteName = "悦墨网";

// The page that list entries, the home page and covers link a book to.
std::string DetailAddress(int book_number) { return "/xiazai/txt/" + std::to_string(book_number) + ".htm"; }

// Page 1 is the category's folder itself, ending in "/"; page k is "k.htm" inside that folder,
// matching the relative links Pager writes.
std::string ListAddress(int category, int page) {
  return "/" + Yuemo_ListKey(category) + "/" + (page == 1 ? std::string{} : std::to_string(page) + ".htm");
}

// Shown in each list entry's detail field.
std::string Intro(const YuemoBook& book) {
  return "《" + book.title + "》，" + book.author + "著，" + book.kind + "小说，" + book.state + "。";
}

// ---- list pages ------------------------------------------------------------------

enum class Layout {
  List,        // the layout the list pattern reads
  Promoted,    // <li class="top">
  LfOnly,      // an older template: LF line ends
  BlanksOnly,  // an older template: indented by blanks only
};

// The entry's lines with the number of TABs before each (the first line has no
// indentation at all).
std::vector<std::pair<int, std::string>> EntryLines(const YuemoBook& book, const std::string& cover_base) {
  // The same address is used for the cover link and the title link.
  const std::string address = DetailAddress(book.number);
  return {
      {0, "<li>"},
      {3, "<a href='" + address + "' class=\"fm\" target=\"_blank\"><img src='" +
              Yuemo_CoverAddress(book.number, cover_base) + "' alt='" + book.title + "' title='" + book.title +
              "'/></a>"},
      {3, "<div class=\"infocontent\">"},
      {5, "<p class=\"now\">" + book.state + "</p>"},
      {5, "<h4><a href='" + address + "' target=\"_blank\" title='" + book.title + "'>" + book.title + "</a></h4>"},
      {5, "<dl>"},
      {6, "<dt>类别：</dt>"},
      {6, "<dd>" + book.kind + "小说</dd>"},
      {6, "<dt>统计：</dt>"},
      {6, "<dd>" + book.downloads + "次下载，" + book.raters + "人评分，平均得分：" + book.score + "</dd>"},
      {6, "<dt class=\"detail\">简介：</dt>"},
      {6, "<dd class=\"detail\">" + Intro(book) + "</dd>"},
      {5, "</dl>"},
      {5, "<div class=\"movBtn\"></div>"},
      {5, "<div class=\"grade\"><span>" + book.grade + "</span></div>"},
      {3, "</div>"},
      {2, "</li>"},
  };
}

// List: TABs, then sixteen blanks, with CR LF. Promoted replaces the first "<li>" line. LfOnly
// keeps the indentation but ends lines with LF. BlanksOnly turns each TAB into four blanks, so a
// three-TAB line gets 28 blanks.
std::string Entry(const YuemoBook& book, const std::string& cover_base, Layout layout) {
  constexpr std::size_t kBlanks = 16;
  const std::string_view line_end = layout == Layout::LfOnly ? "\n" : "\r\n";
  std::string entry;
  bool first = true;
  for (auto& [tabs, text] : EntryLines(book, cover_base)) {
    const auto count = static_cast<std::size_t>(tabs);
    // The first line is never indented, whatever the layout.
    if (first) {
      entry += layout == Layout::Promoted ? "<li class=\"top\">" : text;
    } else if (layout == Layout::BlanksOnly) {
      entry += std::string(4 * count + kBlanks, ' ') + text;
    } else {
      entry += std::string(count, '\t') + std::string(kBlanks, ' ') + text;
    }
    entry += line_end;
    first = false;
  }
  return entry;
}

// The entries that do not follow the list layout point at books of the next category.
YuemoBook RecommendedBook(int category, int page, int entry) {
  // Takes the next category, with the last one wrapping round to category 1.
  const int other = category % kYuemoCategoryCount + 1;
  // Folds the page into the other category's page count so it always names a listed page: page 5
  // in a three-page category becomes (4 % 3) + 1 = 2.
  const int other_page = (page - 1) % Yuemo_PageCount(other) + 1;
  // Relies on Yuemo_Book accepting every number Yuemo_BookNumber builds for a listed place.
  return *Yuemo_Book(Yuemo_BookNumber(other, other_page, entry));
}

// Rows 1 to 20 in the list layout, with the other layouts between them: a promoted entry
// after row 3, an LF-only one after row 12 and, on odd pages, a blank-indented one after
// row 18.
std::string Entries(int category, int page, const std::string& cover_base) {
  std::string entries;
  for (int entry = 1; entry <= kYuemoEntriesPerPage; ++entry) {
    entries += Entry(*Yuemo_Book(Yuemo_BookNumber(category, page, entry)), cover_base, Layout::List);
    // The three extra entries use rows 1, 2 and 3 of the next category, so they repeat books that
    // are listed elsewhere.
    if (entry == 3) entries += Entry(RecommendedBook(category, page, 1), cover_base, Layout::Promoted);
    if (entry == 12) entries += Entry(RecommendedBook(category, page, 2), cover_base, Layout::LfOnly);
    // Only odd pages get the blank-indented entry, so even pages have one extra entry fewer.
    if (entry == 18 && page % 2 == 1) {
      entries += Entry(RecommendedBook(category, page, 3), cover_base, Layout::BlanksOnly);
    }
  }
  return entries;
}

// Links relative to the category's folder: page k is "k.htm". Normally one line; the
// categories with "下一页" first put it at the start of a line of its own.
std::string Pager(int category, int page) {
  const int count = Yuemo_PageCount(category);
  auto link = [](int target, std::string_view text) {
    return "<a href=\"" + std::to_string(target) + ".htm\">" + std::string{text} + "</a>";
  };
  const std::string back = page > 1 ? link(1, "首页") + link(page - 1, "上一页") : std::string{};
  std::string numbers;
  // A window of up to five numbers around the current page, clipped to 1 … count. With 6 pages,
  // page 1 shows 1 to 3 and page 5 shows 3 to 6.
  for (int target = std::max(1, page - 2); target <= std::min(count, page + 2); ++target) {
    numbers += target == page ? "<span class=\"pageBarCurrentStyle\">" + std::to_string(page) + "</span>"
                              : link(target, std::to_string(target));
  }
  // The "下一页" and "末页" links appear only before the last page, just as the back links appear only
  // after page 1.
  const std::string forward = page < count ? link(page + 1, "下一页") + link(count, "末页") : std::string{};
  if (!Yuemo_PagerNextFirst(category)) return "\t\t<div class=\"pageBar\">" + back + numbers + forward + "</div>\r\n";

  std::string pager = "\t\t<div class=\"pageBar\">\r\n";
  if (!back.empty()) pager += "\t\t\t" + back + "\r\n";
  pager += "\t\t\t" + numbers + "\r\n";
  // The forward line has no indentation, so "下一页" starts a line of its own.
  if (!forward.empty()) pager += forward + "\r\n";
  pager += "\t\t</div>\r\n";
  return pager;
}

// The navigation bar links to each category's first list page.
std::string Header() {
  std::string header = "<div id=\"header\"><h1><a href=\"/\">悦墨网</a></h1><p>TXT小说免费下载</p></div>\r\n";
  header += "<ul class=\"nav\">\r\n\t<li><a href=\"/\">首页</a></li>\r\n";
  for (int category = 1; category <= kYuemoCategoryCount; ++category) {
    header += "\t<li><a href=\"" + ListAddress(category, 1) + "\">" + Yuemo_CategoryName(category) + "</a></li>\r\n";
  }
  header += "</ul>\r\n";
  return header;
}

std::string Footer() {
  return "<div id=\"footer\">悦墨网 所有小说均由网友上传，仅供试读，请于下载后24小时内删除。</div>\r\n";
}

// ---- detail pages ------------------------------------------------------------------

struct Statistics {
  // Counts for yesterday, this week, this month and in total.
  std::uint64_t yesterday, week, month, total;
};

// The counters under the cover: the total is the list's download count.
Statistics DownloadStatistics(const YuemoBook& book) {
  const auto number = static_cast<std::uint64_t>(book.number);
  // The total is parsed from the list's download text; text with no leading digits gives 0, and
  // then every counter is 0.
  const std::uint64_t total = std::strtoull(book.downloads.c_str(), nullptr, 10);
  // Each counter divides the one above it by a divisor taken from the book number. Number 52001
  // with a total of 9000 gives 9000 / 4 = 2250, then 2250 / 4 = 562, then 562 / 7 = 80.
  const std::uint64_t month = total / (2 + number % 3);
  const std::uint64_t week = month / (3 + number % 2);
  return {week / (5 + number % 3), week, month, total};
}

// Newest first: each list page goes further back, two rows a day.
std::string UploadDate(const YuemoBook& book) {
  // Counts back from a date one month earlier than the other catalogue's.
  constexpr std::chrono::year_month_day kNewest{std::chrono::year{2024}, std::chrono::month{5}, std::chrono::day{31}};
  // Category 3, page 1, row 5 gives 4 / 2 + 3 = 5 days back, so the upload date is 2024-05-26.
  const int days_back = ((book.page - 1) * kYuemoEntriesPerPage + book.entry - 1) / 2 + book.category;
  const std::chrono::year_month_day date{std::chrono::sys_days{kNewest} - std::chrono::days{days_back}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// Ten thousands of characters in the text: two GBK bytes each.
long WordsInTenThousands(const YuemoBook& book) {
  const double megabytes = std::strtod(book.size.c_str(), nullptr);
  // Reads the leading number of the size as megabytes. "2.50 MB" gives 2.5 × 1048576 / 2 / 10000 =
  // 131.07, rounded to 131; anything that rounds below 1 shows as 1.
  return std::max(1L, std::lround(megabytes * 1024 * 1024 / 2 / 10000));
}

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// Every line of this block keeps the exact TAB or blank indentation the detail pattern reads.
std::string CoverBlock(const YuemoBook& book, const std::string& cover_base) {
  const Statistics counted = DownloadStatistics(book);
  const std::string b12 = Blanks(12);
  const std::string b20 = Blanks(20);
  std::string block = "\t\t<div class=\"picTitle\">\r\n";
  block += b12 + "<img src=\"" + Yuemo_CoverAddress(book.number, cover_base) + "\" alt=\"" + book.title + "\"/>\r\n";
  block += b12 + "<div class=\"master\">\r\n";
  block += b12 + "作者：" + book.author + "\r\n";
  block += b12 + "<br /><font>" + book.kind + "小说</font>\r\n";
  block += b12 + "字数：约" + std::to_string(WordsInTenThousands(book)) + "万字\r\n";
  block += b12 + "</div>\r\n";
  block += b12 + "<div class=\"c\">\r\n";
  block += Blanks(16) + "<ul>\r\n";
  block += b20 + "<li>昨日下载: " + std::to_string(counted.yesterday) + "</li>\r\n";
  block += b20 + "<li>本周下载: " + std::to_string(counted.week) + "</li>\r\n";
  block += b20 + "<li>本月下载: " + std::to_string(counted.month) + "</li>\r\n";
  block += b20 + "<li>总共下载: " + std::to_string(counted.total) + "</li>\r\n";
  block += b20 + "<li>上传日期: " + UploadDate(book) + "</li>\r\n";
  block += Blanks(16) + "</ul>\r\n";
  block += b12 + "</div>\r\n";
  block += "\t\t</div>\r\n";
  return block;
}

std::string TitleBlock(const YuemoBook& book, const std::string& site_base) {
  // Books without a title block get a one-line bookName div. The others get a bookTitle block with
  // the finished-state badge.
  if (!book.has_title_block) return "\t\t<div class=\"bookName\"><b>" + book.title + "</b></div>\r\n";
  std::string block = "\t\t<div id=\"bookTitle\">\r\n";
  block += Blanks(16) + "<h1>" + book.title + "</h1>\r\n";
  block += Blanks(16) + "<span>作者：" + book.author + "</span>\r\n";
  block += Blanks(16) + "<p><img src=\"" + Yuemo_FinishedPictureAddress(book.number, site_base) +
           "\" id=\"IsFinishedImg\" alt=\"写作情况\" /></p>\r\n";
  block += Blanks(12) + "</div>\r\n";
  return block;
}

std::string DownloadBlock(const YuemoBook& book, const std::string& site_base) {
  const std::string number = std::to_string(book.number);
  std::string block = "\t\t<div class=\"downInfo\">\r\n\t\t\t<ul class=\"size\">\r\n";
  block += "\t\t\t\t<li>压缩包大小<em>" + book.size + "</em></li>\r\n\t\t\t\t<li>格式：TXT</li>\r\n\t\t\t</ul>\r\n";
  // The three download links appear only for books that have downloads; the others get a notice
  // instead.
  if (book.has_downloads) {
    block += "\t\t\t<ul class=\"downList\">\r\n";
    // Both local links point to the same site link. dlCount receives the book number.
    block += Blanks(16) + "<li><a class=\"dla\" href=\"" + Yuemo_SiteLink(book.number) + "\" title=\"" + book.title +
             "TXT全集下载\" onmousedown=\"dlCount(" + number + ")\">本地下载</a></li>\r\n";
    block += Blanks(16) + "<li><a href=\"" + Yuemo_SiteLink(book.number) + "\" class=\"dlb\">备用下载</a></li>\r\n";
    block += Blanks(16) + "<li><a href=\"#\" thunderHref=\"" + Yuemo_ThunderLink(book.number, site_base) +
             "\" thunderPid=\"12345\" thunderType=\"\" thunderResTitle=\"" + book.title +
             "\" onClick=\"return OnDownloadClick_Simple(this,2)\" oncontextmenu=\"ThunderNetwork_SetHref(this)\"  "
             "onmousedown=\"ThunderNetwork_SetHref(this)\" id=\"xld\">【推荐】迅雷极速下载</a></li>\r\n";
    block += "\t\t\t</ul>\r\n";
  } else {
    block += "\t\t\t<p>本书暂无下载。</p>\r\n";
  }
  block += "\t\t</div>\r\n";
  return block;
}

// ---- pictures ----------------------------------------------------------------------

constexpr int kCoverWidth = 90;
// The cover is 90 × 120 with a 3-pixel frame. The title band covers rows 16 to 33, and the
// gradient has 64 shades, so the palette has 66 colours and is padded to 128.
constexpr int kCoverHeight = 120;
constexpr int kCoverFrame = 3;
constexpr int kCoverBandTop = 16;
constexpr int kCoverBandHeight = 18;
constexpr int kCoverShades = 64;

constexpr int kBadgeWidth = 93;
constexpr int kBadgeHeight = 54;
constexpr int kBadgeBorder = 3;

// Linear steps from one channel value to another: step 0 gives from and step steps − 1 gives to.
// For example, 200 to 50 at step 21 of 64 gives (200 × 42 + 50 × 21) / 63 = 150.
std::uint8_t Blend(std::uint8_t from, std::uint8_t to, int step, int steps) {
  return static_cast<std::uint8_t>((from * (steps - 1 - step) + to * step) / (steps - 1));
}

// Palette: the frame, the title band, then a gradient between two colours drawn from
// the book number, top to bottom.
std::string DrawCover(int book_number) {
  // Unsigned 32-bit multiplication wraps, and the top colour takes the product's three high bytes.
  const std::uint32_t seed = static_cast<std::uint32_t>(book_number) * 2654435761U;
  const gif::Colour top{static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                        static_cast<std::uint8_t>(seed >> 8)};
  // The bottom colour rotates the top colour's channels and divides each by three, so it is
  // darker.
  const gif::Colour bottom{static_cast<std::uint8_t>(top.blue / 3), static_cast<std::uint8_t>(top.red / 3),
                           static_cast<std::uint8_t>(top.green / 3)};
  // Palette index 0 is the frame and index 1 is the band; the shades follow from index 2.
  gif::Picture picture{kCoverWidth, kCoverHeight, {{40, 30, 20}, {245, 235, 210}}, {}};
  for (int step = 0; step < kCoverShades; ++step) {
    picture.palette.push_back({Blend(top.red, bottom.red, step, kCoverShades),
                               Blend(top.green, bottom.green, step, kCoverShades),
                               Blend(top.blue, bottom.blue, step, kCoverShades)});
  }
  picture.pixels.reserve(static_cast<std::size_t>(kCoverWidth) * kCoverHeight);
  for (int y = 0; y < kCoverHeight; ++y) {
    for (int x = 0; x < kCoverWidth; ++x) {
      const bool frame = x < kCoverFrame || y < kCoverFrame || x >= kCoverWidth - kCoverFrame ||
                         y >= kCoverHeight - kCoverFrame;
      // The band is inset 9 pixels from each side, three times the frame width.
      const bool band = y >= kCoverBandTop && y < kCoverBandTop + kCoverBandHeight && x >= 3 * kCoverFrame &&
                        x < kCoverWidth - 3 * kCoverFrame;
      // Row 0 uses index 2 and row 119 uses 2 + 63 = 65, the last shade. Row 60 gives 60 × 63 /
      // 119 = 31, so index 33.
      const int shade = 2 + y * (kCoverShades - 1) / (kCoverHeight - 1);
      picture.pixels.push_back(frame ? 0 : band ? 1 : static_cast<std::uint8_t>(shade));
    }
  }
  return gif::Encode(picture);
}

// A badge: border, fill, and a lighter stripe across the upper third.
std::string DrawBadge(gif::Colour border, gif::Colour fill, gif::Colour light) {
  // Index 0 is the border, 1 the fill and 2 the light stripe.
  gif::Picture picture{kBadgeWidth, kBadgeHeight, {border, fill, light}, {}};
  for (int y = 0; y < kBadgeHeight; ++y) {
    for (int x = 0; x < kBadgeWidth; ++x) {
      const bool edge = x < kBadgeBorder || y < kBadgeBorder || x >= kBadgeWidth - kBadgeBorder ||
                        y >= kBadgeHeight - kBadgeBorder;
      // Rows under kBadgeHeight / 3 = 18 that are inside the border use the light colour.
      picture.pixels.push_back(edge ? 0 : y < kBadgeHeight / 3 ? 2 : 1);
    }
  }
  return gif::Encode(picture);
}

// The listed book whose cover is `cover_name` ("52001s"); 0 for any other name.
int BookOfCover(const std::string& cover_name) {
  int number = 0;
  const char* end = cover_name.data() + cover_name.size();
  if (cover_name.empty()) return 0;
  // Parses everything but the last character as the number: "52001s" parses as 52001. Anything
  // that is not a digit before the last character fails the stop check below.
  const auto [stop, error] = std::from_chars(cover_name.data(), end - 1, number);
  if (error != std::errc{} || stop != end - 1) return 0;
  const std::optional<YuemoBook> book = Yuemo_Book(number);
  // The suffix is checked only by comparing the whole name with the book's own cover name.
  return book && book->cover == cover_name ? number : 0;
}

}  // namespace

// An unlisted category or page makes row 1's number 0, so the page comes back empty.
std::string Yuemo_ListPage(int category, int page, const std::string& /*site_base*/, const std::string& cover_base) {
  if (Yuemo_BookNumber(category, page, 1) == 0) return {};
  const std::string name = Yuemo_CategoryName(category);
  std::string body = Header();
  body += "<div id=\"main\">\r\n\t<div class=\"listBox\">\r\n";
  body += "\t\t<h2>" + name + "</h2>\r\n\t\t<ul class=\"list\">\r\n";
  body += Entries(category, page, cover_base);
  body += "\t\t</ul>\r\n";
  body += Pager(category, page);
  body += "\t</div>\r\n</div>\r\n";
  body += Footer();
  // The page title carries the page number; the finished document is converted once with
  // markup::Gbk.
  return markup::Gbk(markup::Document(name + "_第" + std::to_string(page) + "页 - " + std::string{kSiteName}, body));
}

std::string Yuemo_DetailPage(int book_number, const std::string& site_base, const std::string& cover_base) {
  const std::optional<YuemoBook> found = Yuemo_Book(book_number);
  // Numbers that Yuemo_Book rejects give an empty page.
  if (!found) return {};
  const YuemoBook& book = *found;
  std::string body = Header();
  body += "<div id=\"main\">\r\n";
  // The breadcrumb links back to the list page the book is on.
  body += "\t<div class=\"position\">当前位置：<a href=\"/\">悦墨网</a> &gt; <a href=\"" +
          ListAddress(book.category, book.page) + "\">" + Yuemo_CategoryName(book.category) + "</a> &gt; " +
          book.title + "</div>\r\n";
  body += "\t<div class=\"bookInfo\">\r\n";
  body += CoverBlock(book, cover_base);
  body += TitleBlock(book, site_base);
  body += DownloadBlock(book, site_base);
  body += "\t\t<div class=\"item\"><p>内容简介</p>" + book.description + "</div>\r\n";
  body += "\t</div>\r\n</div>\r\n";
  body += Footer();
  return markup::Gbk(markup::Document(book.title + "TXT全集下载 - " + std::string{kSiteName}, body));
}

std::string Yuemo_HomePage() {
  // Shows the first ten rows of category 1, page 1, which assumes a page has at least ten entries.
  constexpr int kNewestShown = 10;
  std::string body = Header();
  body += "<div id=\"main\">\r\n\t<h2>最新全本</h2>\r\n\t<ul class=\"newest\">\r\n";
  for (int entry = 1; entry <= kNewestShown; ++entry) {
    const YuemoBook book = *Yuemo_Book(Yuemo_BookNumber(1, 1, entry));
    body += "\t\t<li><a href=\"" + DetailAddress(book.number) + "\">" + book.title + "</a> <span>" + book.author +
            "</span></li>\r\n";
  }
  body += "\t</ul>\r\n</div>\r\n";
  body += Footer();
  return markup::Gbk(markup::Document(std::string{kSiteName} + " - TXT小说下载", body));
}

std::string YuemoCover_HomePage() {
  return markup::Gbk(markup::Document("悦墨网 封面服务器", "<p>悦墨网封面图片服务器。</p>\r\n"));
}

std::string Yuemo_Cover(const std::string& cover_name) {
  const int number = BookOfCover(cover_name);
  if (number == 0) return {};
  // Encoded once per book; the servers' threads share the cache.
  static std::mutex mutex;
  // Holds one entry per distinct cover requested. BookOfCover admits only listed books, so that
  // bounds its size.
  static std::map<int, std::string> drawn;
  // The lock is held while a cover is drawn, so first requests for different books wait for each
  // other.
  const std::lock_guard lock(mutex);
  auto [place, fresh] = drawn.try_emplace(number);
  // A cover that fails to encode is cached as an empty string and is not retried.
  if (fresh) place->second = DrawCover(number);
  return place->second;
}

std::string Yuemo_FinishedPicture(const std::string& name) {
  // Each badge is drawn once, on first use; local static initialisation is thread-safe in C++11
  // and later.
  static const std::string finished = DrawBadge({20, 90, 40}, {46, 160, 87}, {130, 215, 160});
  static const std::string running = DrawBadge({150, 70, 10}, {235, 130, 40}, {250, 195, 130});
  // Only these two names have a picture; any other name gets an empty one.
  if (name == "wanjie") return finished;
  if (name == "lianzai") return running;
  return {};
}

}  // namespace mozhou::standin
