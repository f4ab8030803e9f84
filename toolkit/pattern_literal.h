// Literal text that every match of a pattern holds, and a fast search for where it
// stands: the leading literal, which every match begins with (a run tries its pattern
// only where it stands, not at every character), and the trailing literal, which every
// match ends with (where it no longer stands further on, no match can start there).
//
// A literal is taken conservatively: where the pattern's structure leaves any doubt that
// every match holds it, there is none, and the run tries every position.
// With letter case ignored, the literal's ASCII letters match either case; "k" and "s"
// also match the KELVIN SIGN (U+212A) and LATIN SMALL LETTER LONG S (U+017F), as PCRE2's
// caseless matching does, so a literal may occur in more than one length.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mozhou::regex_engine {

// Shorter literals help too little: a search for them stops as often as PCRE2's own.
inline constexpr std::size_t kMinLiteralBytes = 3;

class PatternLiteral final {
 public:
  // The literal that `pattern` (already known to compile, in UTF mode, LF the only
  // newline, not extended) begins with, when it is at least kMinLiteralBytes long, else none.
  static std::optional<PatternLiteral> Leading(std::string_view pattern, bool caseless);
  // The literal it ends with, likewise; only for a pattern with a leading literal, and
  // none where the letter case of its characters may be set otherwise within the pattern.
  static std::optional<PatternLiteral> Trailing(std::string_view pattern, bool caseless);

  // The first offset at or after `from` where the literal may stand in `text`, or npos:
  // every place where it stands is found, and few where it does not (its longest part
  // and its first byte are there, at their distance).
  std::size_t Find(std::string_view text, std::size_t from) const;

  // An offset at or after the last place where the literal may stand in `text`, or npos
  // when it stands nowhere: from any offset past it, the literal stands nowhere further on.
  std::size_t LastPlaceBound(std::string_view text) const;

  // The literal's bytes; with case ignored, ASCII letters in lower case.
  const std::string& Bytes() const { return bytes_; }

 private:
  // A run of the literal that matches text of its own length: its bytes, with 0x20 set in
  // `folds` at each letter that matches either case. With case ignored, a letter of wider
  // case form ("k" or "s") stands between two pieces.
  struct Piece {
    std::string bytes;
    std::string folds;
    char wider_after = 0;  // the letter after the piece, or 0 after the last
  };

  PatternLiteral(std::string bytes, bool caseless);
  // Whether it has a part to search for: not only letters of wider case form.
  bool HasAnchor() const { return !pieces_[anchor_].bytes.empty(); }

  // True when the literal's first byte stands at `at`.
  bool StartsAt(std::string_view text, std::size_t at) const {
    const Piece& first = pieces_.front();
    return first.bytes.empty() ||
           (at < text.size() && (text[at] | first.folds[0]) == first.bytes[0]);
  }
  // The first offset at or after `from` where the anchor occurs, or npos.
  std::size_t FindAnchor(std::string_view text, std::size_t from) const;

  std::string bytes_;
  std::vector<Piece> pieces_;
  // The longest piece, which the search looks for first. It stands anchor_at_ bytes after
  // the literal's start, or up to anchor_slack_ more where letters of wider case form
  // before it took their wider form. The search compares two of its bytes first, those
  // least common in web pages: offsets probe_first_ and probe_second_ in it.
  std::size_t anchor_ = 0;  // in pieces_
  std::size_t anchor_at_ = 0;
  std::size_t anchor_slack_ = 0;
  std::size_t probe_first_ = 0;
  std::size_t probe_second_ = 0;
};

// True when no match of `pattern` (as PatternLiteral reads it) can hold a line feed: it
// is made of literal characters other than LF, ".", groups "(...)" and "(?:...)",
// alternatives and quantifiers only. Such a match lies on one line.
bool Pattern_StaysOnOneLine(std::string_view pattern);

}  // namespace mozhou::regex_engine
