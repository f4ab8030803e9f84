// 悦墨网's generated catalogue: which books each list page shows, and what each book is.
//
// As for 青岚网, a book's number encodes where it is listed (category, page, row) and the
// rest is drawn from fixed word tables by a hash of that number, so every run, process
// and test sees the same catalogue.

#include <algorithm>
#include <array>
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

struct Category {
  std::string_view name;
  std::string_view key;
  std::string_view kind;  // what the list's "类别" shows before "小说"; empty: drawn per book
  int pages;
  bool pager_next_first;
};

// The plug-in's category table, items 1 to 13, with how many list pages each has and
// how its pager is laid out.
constexpr std::array<Category, kYuemoCategoryCount> kCategories{{
    {"最新全本", "newbook", "", 6, false},
    {"玄幻奇幻", "xuanhuan", "玄幻", 5, false},
    {"言情小说", "yanqing", "言情", 3, false},
    {"武侠修真", "wuxia", "武侠", 4, false},
    {"历史军事", "lishi", "历史", 12, true},
    {"网游小说", "wangyou", "网游", 2, false},
    {"科幻小说", "kehuan", "科幻", 3, false},
    {"恐怖小说", "kongbu", "恐怖", 3, true},
    {"文学名著", "mingzhu", "名著", 4, false},
    {"人物传记", "zhuanji", "传记", 1, false},
    {"经管励志", "jingji", "励志", 2, false},
    {"法律教育", "jiaoyu", "教育", 1, false},
    {"外国名著", "waiguo", "外国", 10, true},
}};

// Book numbers from 50000: category × 1000 + (page − 1) × 20 + row.
constexpr draw::BookNumbering kNumbering{50000, kYuemoEntriesPerPage};

// Page 1 of 玄幻奇幻 has one book of each kind (rows 5, 6, 7); the others are spread
// over the catalogue: 历史军事's last page, 人物传记 (one page), 外国名著.
constexpr std::array<int, 2> kWithoutDownloads{52005, 55233};
constexpr std::array<int, 2> kWithoutTitleBlock{52006, 60001};
constexpr std::array<int, 2> kWithMultiLineDescription{52007, 63011};

constexpr std::array<std::string_view, 24> kTitleHeads{
    "墨染", "云中", "长安", "青衫", "雪夜", "孤灯", "听涛", "归途", "星落", "浮生", "半城", "素笺",
    "霜华", "楚天", "江南", "塞北", "烟波", "锦绣", "天涯", "梦回", "寒山", "碧落", "流年", "故园"};
constexpr std::array<std::string_view, 24> kTitleTails{
    "书", "录", "记", "传", "志", "曲", "辞", "赋", "诀", "谣", "梦", "劫",
    "行", "歌", "令", "谱", "图", "约", "引", "吟", "局", "卷", "灯", "客"};
constexpr std::array<std::string_view, 20> kSurnames{
    "江", "秦", "韩", "许", "孟", "白", "钟", "程", "温", "沐",
    "宋", "陆", "谢", "方", "卫", "夏侯", "司马", "欧阳", "诸葛", "东方"};
constexpr std::array<std::string_view, 16> kGivenNames{
    "小楼", "怀瑾", "如晦", "寄北", "行舟", "未央", "长宁", "云起",
    "折枝", "惊鸿", "明远", "疏影", "照夜", "书白", "砚秋", "临川"};
constexpr std::array<std::string_view, 10> kSentences{
    "一封迟到多年的家书，揭开尘封的往事。",
    "少年负剑出山，只为寻回失落的名字。",
    "王朝末年，群雄并起，天下将归何人？",
    "深夜的老宅里，总有人在楼上踱步。",
    "她在古镇开了一间小书店，等一个人回来。",
    "飞船穿过星门，眼前却是一片陌生的海。",
    "从街头小贩到商界巨子，他走了二十年。",
    "一场比赛，一支队伍，一段青春的约定。",
    "荒岛之上，幸存者们各怀心事。",
    "史书没有写下的，是小人物的悲欢。"};

template <std::size_t N>
bool Holds(const std::array<int, N>& numbers, int number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

bool InCategories(int category) { return category >= 1 && category <= kYuemoCategoryCount; }

std::string Title(int number) {
  std::string title{Pick(kTitleHeads, Draw(number, 1))};
  if (Draw(number, 2) % 3 == 0) title += Pick(kTitleHeads, Draw(number, 12));
  title += Pick(kTitleTails, Draw(number, 3));
  return title;
}

std::string Author(int number) {
  return std::string{Pick(kSurnames, Draw(number, 4))} + std::string{Pick(kGivenNames, Draw(number, 5))};
}

// 最新全本 lists books of every kind; the other categories their own.
std::string Kind(int category, int number) {
  if (!kCategories[category - 1].kind.empty()) return std::string{kCategories[category - 1].kind};
  return std::string{kCategories[1 + Draw(number, 13) % (kYuemoCategoryCount - 1)].kind};
}

std::string Size(int number) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fMB", static_cast<double>(50 + Draw(number, 6) % 1250) / 100.0);
  return text;
}

// "9.3": 5.0 to 9.9, in tenths.
int ScoreTenths(int number) { return 50 + static_cast<int>(Draw(number, 7) % 50); }

std::string Score(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

// Five stars, the score out of ten halved and rounded.
std::string Grade(int tenths) {
  const int stars = (tenths + 10) / 20;
  std::string grade;
  for (int star = 0; star < 5; ++star) grade += star < stars ? "★" : "☆";
  return grade;
}

// One line holding "&#183;" twice and "&nbsp;" once; or, for some books, several lines.
std::string Description(const YuemoBook& book) {
  const std::string first{Pick(kSentences, Draw(book.number, 8))};
  const std::string second{Pick(kSentences, Draw(book.number, 9))};
  if (book.multi_line_description) {
    const std::string indent = "&nbsp;&nbsp;&nbsp;&nbsp;";
    return indent + first + "<br />\r\n" + indent + second + "<br />\r\n" + indent + "作者" + book.author +
           "，全书" + std::to_string(3 + Draw(book.number, 14) % 5) + "卷。";
  }
  return "&nbsp;" + first + second + "书末附人物表&#183;地名表&#183;大事年表。";
}

}  // namespace

int Yuemo_PageCount(int category) { return InCategories(category) ? kCategories[category - 1].pages : 0; }

std::string Yuemo_ListKey(int category) {
  return InCategories(category) ? std::string{kCategories[category - 1].key} : std::string{};
}

std::string Yuemo_CategoryName(int category) {
  return InCategories(category) ? std::string{kCategories[category - 1].name} : std::string{};
}

bool Yuemo_PagerNextFirst(int category) { return InCategories(category) && kCategories[category - 1].pager_next_first; }

int Yuemo_BookNumber(int category, int page, int entry) {
  if (!InCategories(category) || page < 1 || page > Yuemo_PageCount(category) || entry < 1 ||
      entry > kYuemoEntriesPerPage) {
    return 0;
  }
  return kNumbering.NumberOf({category, page, entry});
}

std::optional<YuemoBook> Yuemo_Book(int book_number) {
  const std::optional<draw::BookPlace> place = kNumbering.PlaceOf(book_number);
  if (!place || Yuemo_BookNumber(place->category, place->page, place->entry) != book_number) return std::nullopt;
  const auto [category, page, entry] = *place;

  YuemoBook book;
  book.number = book_number;
  book.category = category;
  book.page = page;
  book.entry = entry;
  book.title = Title(book_number);
  book.cover = std::to_string(book_number) + "s";
  book.kind = Kind(category, book_number);
  book.state = Draw(book_number, 10) % 4 == 0 ? "连载中" : "已完结";
  const std::uint64_t downloads = 200 + Draw(book_number, 11) % 60000;
  book.downloads = std::to_string(downloads);
  book.raters = std::to_string(1 + downloads / (20 + Draw(book_number, 15) % 40));
  const int tenths = ScoreTenths(book_number);
  book.score = Score(tenths);
  book.grade = Grade(tenths);
  book.author = Author(book_number);
  book.size = Size(book_number);
  book.has_downloads = !Holds(kWithoutDownloads, book_number);
  book.has_title_block = !Holds(kWithoutTitleBlock, book_number);
  book.multi_line_description = Holds(kWithMultiLineDescription, book_number);
  book.description = Description(book);
  return book;
}

std::vector<int> Yuemo_BooksWithoutDownloads() { return {kWithoutDownloads.begin(), kWithoutDownloads.end()}; }

std::vector<int> Yuemo_BooksWithoutTitleBlock() { return {kWithoutTitleBlock.begin(), kWithoutTitleBlock.end()}; }

std::vector<int> Yuemo_BooksWithMultiLineDescription() {
  return {kWithMultiLineDescription.begin(), kWithMultiLineDescription.end()};
}

// "/files/52/52001/52001s.gif": two directory levels, the thousands and the number.
std::string Yuemo_CoverAddress(int book_number, const std::string& cover_base) {
  const std::optional<YuemoBook> book = Yuemo_Book(book_number);
  if (!book) return {};
  return cover_base + "/files/" + std::to_string(book_number / 1000) + "/" + std::to_string(book_number) + "/" +
         book->cover + ".gif";
}

std::string Yuemo_FinishedPictureAddress(int book_number, const std::string& site_base) {
  const std::optional<YuemoBook> book = Yuemo_Book(book_number);
  if (!book) return {};
  return site_base + (book->state == "已完结" ? "/images/wanjie.gif" : "/images/lianzai.gif");
}

std::string Yuemo_SiteLink(int book_number) { return "/down/" + std::to_string(book_number) + ".txt"; }

std::string Yuemo_ThunderLink(int book_number, const std::string& site_base) {
  return draw::ThunderLink(site_base + Yuemo_SiteLink(book_number));
}

std::string Yuemo_Archive(int book_number) {
  const std::optional<YuemoBook> book = Yuemo_Book(book_number);
  if (!book) return {};
  return draw::BookText(book_number, book->title, book->author, 4, 5,
                        [book_number](int chapter) { return Title(book_number + 100 + chapter); },
                        [](std::uint64_t draw) { return Pick(kSentences, draw); });
}

}  // namespace mozhou::standin
