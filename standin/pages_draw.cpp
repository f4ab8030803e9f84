#include "standin/pages_draw.h"

#include <QByteArray>

#include "standin/pages_markup.h"

namespace mozhou::standin::draw {
namespace {

constexpr std::array<std::string_view, 10> kChineseNumerals{"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

}  // namespace

std::string ThunderLink(const std::string& address) {
  const std::string wrapped = "AA" + address + "ZZ";
  return "thunder://" + QByteArray(wrapped.data(), static_cast<qsizetype>(wrapped.size())).toBase64().toStdString();
}

std::string BookText(int number, const std::string& title, const std::string& author, int chapters,
                     int paragraphs, const std::function<std::string(int chapter)>& chapter_title,
                     const std::function<std::string_view(std::uint64_t draw)>& sentence) {
  std::string text = title + "\r\n作者：" + author + "\r\n\r\n";
  // The chapter count is capped at ten because the numeral table stops at 十, so any extra chapters
  // a caller asks for are dropped without notice.
  for (int chapter = 0; chapter < chapters && chapter < static_cast<int>(kChineseNumerals.size()); ++chapter) {
    text += "第" + std::string{kChineseNumerals[static_cast<std::size_t>(chapter)]} + "章 " + chapter_title(chapter) +
            "\r\n\r\n";
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
      text += "　　";
      // Draw indexes start at 16, above the 1 to 11 the catalogue uses for a book's fields. They
      // overlap between paragraphs: chapter 0 paragraph 0 uses 16, 17, 18 and paragraph 1 uses 17,
      // 18, 19, so neighbouring paragraphs share two sentences.
      for (int n = 0; n < 3; ++n) text += sentence(Draw(number, 16 + chapter * 8 + paragraph + n));
      text += "\r\n";
    }
    text += "\r\n";
  }
  text += "（全书完）\r\n";
  return markup::Gbk(text);
}

}  // namespace mozhou::standin::draw
