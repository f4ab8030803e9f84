// What both stand-in catalogues draw their books with: a fixed hash of the book number,
// picks from word tables, the Thunder link of an address and the text of a book.
// Deterministic: every run, process and machine sees the same catalogue.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mozhou::standin::draw {

// splitmix64: a fixed, well-spread hash, the same on every machine.
inline std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The n-th independent draw for a book.
inline std::uint64_t Draw(int number, int n) {
  return Mix(static_cast<std::uint64_t>(number) * 64 + static_cast<std::uint64_t>(n));
}

template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& table, std::uint64_t draw) {
  return table[draw % N];
}

// Where a book is listed, and its number: base + category × 1000 + (page − 1) × the
// entries a page + entry. The number alone gives the place back.
struct BookPlace {
  int category = 0;
  int page = 0;
  int entry = 0;
};

struct BookNumbering {
  static constexpr int kPerCategory = 1000;
  int base;
  int per_page;

  int NumberOf(const BookPlace& place) const {
    return base + place.category * kPerCategory + (place.page - 1) * per_page + place.entry;
  }
  // The place a number stands for, whether or not a list shows it; nullopt for none.
  std::optional<BookPlace> PlaceOf(int number) const {
    const int offset = number - base;
    const int index = offset % kPerCategory - 1;
    if (offset <= 0 || index < 0) return std::nullopt;
    return BookPlace{offset / kPerCategory, index / per_page + 1, index % per_page + 1};
  }
};

// "thunder://" + base64("AA" + address + "ZZ").
std::string ThunderLink(const std::string& address);

// A book's text behind its download link, GBK: title, author, then `chapters` chapters
// (titled by `chapter_title`) of `paragraphs` paragraphs of three sentences each, the
// sentences drawn by `sentence` from the book's number.
std::string BookText(int number, const std::string& title, const std::string& author, int chapters,
                     int paragraphs, const std::function<std::string(int chapter)>& chapter_title,
                     const std::function<std::string_view(std::uint64_t draw)>& sentence);

}  // namespace mozhou::standin::draw
