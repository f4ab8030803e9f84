// 青岚网's generated catalogue: which books each list page shows, and what each book is.
//
// A book's number encodes where it is listed (category, page, row), and everything else
// about it is drawn from fixed word tables by a hash of that number, so every run, every
// process and every test sees the same catalogue.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "standin/pages_draw.h"
#include "standin/pages_markup.h"
#include "standin/standin.h"

namespace mozhou::standin {
namespace {

using draw::Draw;
using draw::Pick;

// One row of the category table: the display name, the key that Qinglan_ListKey returns, and the
// page count that bounds valid page numbers in Qinglan_BookNumber.
struct Category {
  std::string_view name;
  std::string_view key;
  int pages;
};

// The plug-in's category table, items 1 to 15, with how many list pages each has.
constexpr std::array<Category, kQinglanCategoryCount> kCategories{{
    {"最新全本", "special/new_0_0", 8},
    {"玄幻奇幻", "sort01/list1", 5},
    {"武侠仙侠", "sort02/list2", 3},
    {"女频言情", "sort03/list3", 1},
    {"现代都市", "sort04/list4", 6},
    {"历史军事", "sort05/list5", 4},
    {"游戏竞技", "sort06/list6", 2},
    {"科幻灵异", "sort07/list7", 7},
    {"美文同人", "sort08/list8", 3},
    {"剧本教程", "sort09/list9", 1},
    {"名著杂志", "sort010/list10", 5},
    {"技术其它", "sort011/list11", 2},
    {"手机互动", "sort012/list12", 4},
    {"软件工具", "sort013/list13", 6},
    {"游戏休闲", "sort014/list14", 3},
}};

// Book numbers from 10000: category × 1000 + (page − 1) × 30 + row.
constexpr draw::BookNumbering kNumbering{10000, kQinglanEntriesPerPage};

// 玄幻奇幻 page 1 row 7, and row 1 of 剧本教程 (a one-page category).
constexpr std::array<int, 2> kWithoutDownloads{12007, 20001};

// A title is a head, an optional "之" and a tail, which gives 24 × 2 × 24 forms, so different book
// numbers can share a title.
constexpr std::array<std::string_view, 24> kTitleHeads{
    "九天", "星河", "苍穹", "青云", "龙城", "玄黄", "万古", "长夜", "明月", "风雪", "山河", "天命",
    "烟雨", "剑影", "紫霄", "沧海", "落日", "寒江", "乱世", "逍遥", "北冥", "南山", "白帝", "幽州"};
constexpr std::array<std::string_view, 24> kTitleTails{
    "剑主", "神帝", "传说", "归来", "战记", "仙途", "狂歌", "密录", "风云", "问道", "长歌", "侠客",
    "天下", "无双", "纪元", "行者", "仙门", "奇谭", "血脉", "王座", "旧梦", "繁华", "烽火", "残卷"};
// An author is a surname followed by a given name, only 20 × 16 = 320 names, so authors repeat
// across books.
constexpr std::array<std::string_view, 20> kSurnames{
    "李", "王", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
    "林", "萧", "叶", "苏", "沈", "顾", "唐", "楚", "慕容", "上官"};
constexpr std::array<std::string_view, 16> kGivenNames{
    "青山", "子墨", "流云", "一笑", "长风", "半夏", "听雨", "无忌",
    "清秋", "三少", "孤城", "小刀", "醉月", "南风", "墨白", "知秋"};
// These sentences feed the intro, the description and the archive text. Draw 8 is used both for
// the intro and for the description's first sentence, so the two always agree.
constexpr std::array<std::string_view, 8> kSentences{
    "少年偶得奇遇，自此踏上修行之路。",
    "一座孤城，一段被遗忘的往事。",
    "乱世之中英雄辈出，谁主沉浮？",
    "平凡的日子里，藏着不平凡的心事。",
    "江湖路远，一剑一酒一知己。",
    "星海尽头，人类最后的舰队正在集结。",
    "千年古卷重现人间，引来各方争夺。",
    "都市喧嚣之下，另有一番天地。"};
// "TXT全本" is listed twice, so it is drawn about half the time. "TXT连载" is drawn about a quarter of
// the time and is the only type that makes serial "连载中".
constexpr std::array<std::string_view, 4> kTypes{"TXT全本", "TXT全本", "TXT精校", "TXT连载"};
constexpr std::array<std::string_view, 3> kEnvironments{
    "Win9x/NT/2000/XP/2003", "Win9x/NT/2000/XP/2003/Vista", "Win9x/NT/2000/XP"};

// Date counts back from this day; the category and row decide how far.
constexpr std::chrono::year_month_day kNewestDate{std::chrono::year{2024}, std::chrono::month{6},
                                                  std::chrono::day{30}};

// Categories are numbered from 1; the getters index the table with category − 1 only after this
// check.
bool InCategories(int category) { return category >= 1 && category <= kQinglanCategoryCount; }

// Uses draws 1 to 3. It is also called with offset numbers (book + 7, book + 100 + chapter) to
// make other titles, and those numbers need not be listed books.
std::string Title(int number) {
  std::string title{Pick(kTitleHeads, Draw(number, 1))};
  // The "之" joiner appears for about one book in four.
  if (Draw(number, 2) % 4 == 0) title += "之";
  title += Pick(kTitleTails, Draw(number, 3));
  return title;
}

std::string Author(int number) {
  return std::string{Pick(kSurnames, Draw(number, 4))} + std::string{Pick(kGivenNames, Draw(number, 5))};
}

// One draw decides both the unit and the value. About one in ten sizes is 300 to 999 KB. The rest
// are (50 + draw / 10 % 1250) / 100 MB, 0.50 to 12.99; for example 1234 gives "12.84 MB".
std::string Size(int number) {
  const std::uint64_t draw = Draw(number, 6);
  char text[32];
  if (draw % 10 == 0) {
    std::snprintf(text, sizeof text, "%d KB", static_cast<int>(300 + draw / 10 % 700));
  } else {
    std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(50 + draw / 10 % 1250) / 100.0);
  }
  return text;
}

// Newest first: each page goes further back in time, two rows a day.
std::string Date(int category, int page, int entry) {
  // Two rows share a day, and each category is shifted back by its number. Category 3, page 1, row
  // 5 gives (0 + 4) / 2 + 3 = 5 days back, so the date is 2024-06-25.
  const int days_back = ((page - 1) * kQinglanEntriesPerPage + entry - 1) / 2 + category;
  // Arithmetic on sys_days carries across month and year ends, which a plain day field would not.
  const std::chrono::year_month_day date{std::chrono::sys_days{kNewestDate} - std::chrono::days{days_back}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// One line of markup (no LF): line breaks in both letter cases, the self-closing form,
// and the entities the plug-in turns back into text, plus one it leaves alone.
std::string Description(const QinglanBook& book) {
  // Each sentence is indented by four &nbsp; entities, written as markup rather than as literal
  // spaces.
  const std::string indent = "&nbsp;&nbsp;&nbsp;&nbsp;";
  std::string text = indent + std::string{Pick(kSentences, Draw(book.number, 8))} + "<br>";
  text += indent + std::string{Pick(kSentences, Draw(book.number, 9))} + "<BR>";
  // The other work's title is drawn from number + 7. &lt;, &gt; and &amp; are among the entities
  // the plug-in turns back into text.
  text += indent + "作者" + book.author + "另著有&lt;" + Title(book.number + 7) +
          "&gt;，书末附人物&amp;门派一览。<br/>";
  text += "排版说明：原书分段记号&lt;br&gt;照录。";
  // Only books on the no-download list get this extra line, so their description ends differently.
  if (!book.has_downloads) text += "<br>因版权原因，本书暂停下载。";
  return text;
}

}  // namespace

// Returns 0 for an unknown category, which also makes Qinglan_BookNumber reject every page of it.
int Qinglan_PageCount(int category) { return InCategories(category) ? kCategories[category - 1].pages : 0; }

std::string Qinglan_ListKey(int category) {
  return InCategories(category) ? std::string{kCategories[category - 1].key} : std::string{};
}

std::string Qinglan_CategoryName(int category) {
  return InCategories(category) ? std::string{kCategories[category - 1].name} : std::string{};
}

// Returns 0 for any place outside the table. For example, category 2, page 1, row 7 gives 10000 +
// 2000 + 0 + 7 = 12007, the first number in kWithoutDownloads.
int Qinglan_BookNumber(int category, int page, int entry) {
  if (!InCategories(category) || page < 1 || page > Qinglan_PageCount(category) || entry < 1 ||
      entry > kQinglanEntriesPerPage) {
    return 0;
  }
  return kNumbering.NumberOf({category, page, entry});
}

std::optional<QinglanBook> Qinglan_Book(int book_number) {
  const std::optional<draw::BookPlace> place = kNumbering.PlaceOf(book_number);
  // PlaceOf also decodes places that no list shows, so the number is rebuilt and compared. 26001
  // decodes to category 16 and is rejected; 12000 has no row and fails in PlaceOf itself.
  if (!place || Qinglan_BookNumber(place->category, place->page, place->entry) != book_number) return std::nullopt;
  const auto [category, page, entry] = *place;

  QinglanBook book;
  book.number = book_number;
  book.category = category;
  book.page = page;
  book.entry = entry;
  book.title = Title(book_number);
  book.size = Size(book_number);
  book.date = Date(category, page, entry);
  book.type = std::string{Pick(kTypes, Draw(book_number, 7))};
  book.environment = std::string{Pick(kEnvironments, Draw(book_number, 10))};
  book.author = Author(book_number);
  book.intro = book.title + "：" + std::string{Pick(kSentences, Draw(book_number, 8))};
  book.serial = book.type == "TXT连载" ? "连载中" : "已完结";
  // Stars run from 1 to 5.
  book.stars = static_cast<int>(Draw(book_number, 11) % 5) + 1;
  for (int without : kWithoutDownloads) {
    if (without == book_number) book.has_downloads = false;
  }
  // The description is built last because it reads author and has_downloads from the book.
  book.description = Description(book);
  return book;
}

// Returns the same numbers that Qinglan_Book marks as having no downloads.
std::vector<int> Qinglan_BooksWithoutDownloads() { return {kWithoutDownloads.begin(), kWithoutDownloads.end()}; }

// The path is site-relative; Qinglan_ThunderLink puts site_base in front of it.
std::string Qinglan_SiteLink(int book_number) { return "/down/" + std::to_string(book_number) + ".txt"; }

std::string Qinglan_ThunderLink(int book_number, const std::string& site_base) {
  return draw::ThunderLink(site_base + Qinglan_SiteLink(book_number));
}

// Returns empty for any number Qinglan_Book rejects. Otherwise it builds five chapters of six
// paragraphs, with chapter titles drawn from number + 100 + chapter.
std::string Qinglan_Archive(int book_number) {
  const std::optional<QinglanBook> book = Qinglan_Book(book_number);
  if (!book) return {};
  return draw::BookText(book_number, book->title, book->author, 5, 6,
                        [book_number](int chapter) { return Title(book_number + 100 + chapter); },
                        [](std::uint64_t draw) { return Pick(kSentences, draw); });
}

}  // namespace mozhou::standin
