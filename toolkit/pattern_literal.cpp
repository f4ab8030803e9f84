#include "toolkit/pattern_literal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mozhou::regex_engine {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char ToLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// With case ignored, the two ASCII letters PCRE2 also matches with a character outside
// ASCII, and that character's UTF-8.
bool HasWiderCaseForm(unsigned char lower) { return lower == 'k' || lower == 's'; }
std::string_view WiderCaseForm(unsigned char lower) {
  return lower == 'k' ? std::string_view("\xE2\x84\xAA") : std::string_view("\xC5\xBF");  // U+212A, U+017F
}

// How often a byte stands in web pages (HTML with UTF-8 text), roughly: 3 in nearly every
// run of markup, 2 often, 1 now and then, 0 seldom. The search compares the anchor's
// least common bytes first, which stops it least often.
int Commonness(char byte) {
  const auto c = static_cast<unsigned char>(byte);
  if (c >= 0x80) return c < 0xC0 ? 3 : 2;  // UTF-8 continuation bytes; lead bytes
  if (std::strchr(" <>\"=/\t\r\neaitnosrldc", c) != nullptr && c != '\0') return 3;
  if (std::strchr("hpmufgbvyw-.:;_'", c) != nullptr && c != '\0') return 2;
  if (IsAsciiDigit(c) || (c >= 'A' && c <= 'Z')) return 1;
  return 0;
}

// Characters outside ASCII with no other letter case: the CJK blocks (punctuation, kana,
// ideographs) and the full-width punctuation and digits. With case ignored, only these
// are taken into a literal.
bool HasNoCase(char32_t c) {
  return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
         (c >= 0xFF5B && c <= 0xFF65);
}

// The length of the well-formed UTF-8 character at `at` and its code point; 0 when there
// is none.
std::size_t Utf8Character(std::string_view text, std::size_t at, char32_t* code_point) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  *code_point = value;
  return length;
}

// Outside a class, the characters that are not literal (or may not be: "{" starts a
// counted quantifier, "]" and "}" are left out to be safe).
bool IsMetacharacter(unsigned char c) { return std::strchr("\\^$.[]|()?*+{}", c) != nullptr && c != '\0'; }
bool StartsQuantifier(unsigned char c) { return c == '?' || c == '*' || c == '+' || c == '{'; }

// After a backslash, a character that always stands for itself: ASCII that is neither a
// letter nor a digit.
bool IsEscapedLiteral(unsigned char c) { return c >= 0x20 && c < 0x7F && !IsAsciiLetter(c) && !IsAsciiDigit(c); }

// The end of the character class that opens at `at`, or npos where it holds what this
// reading does not follow (POSIX classes, quoting).
std::size_t ClassEnd(std::string_view pattern, std::size_t at) {
  std::size_t i = at + 1;
  if (i < pattern.size() && pattern[i] == '^') ++i;
  if (i < pattern.size() && pattern[i] == ']') ++i;  // a "]" first is a member
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\\') {
      if (i + 1 >= pattern.size() || pattern[i + 1] == 'Q' || pattern[i + 1] == 'E') return kNone;
      i += pattern[i + 1] == 'c' ? 3 : 2;  // "\c" takes the character after it
      continue;
    }
    if (c == '[' && i + 1 < pattern.size() && std::strchr(":.=", pattern[i + 1]) != nullptr) return kNone;
    if (c == ']') return i + 1;
    ++i;
  }
  return kNone;
}

// The option letters of the group opening at `at` when it sets options ("(?i)", "(?-i:",
// "(?^x)"), else the empty text.
std::string_view OptionSetting(std::string_view pattern, std::size_t at) {
  if (at + 2 >= pattern.size() || pattern[at + 1] != '?') return {};
  std::size_t end = at + 2;
  while (end < pattern.size() &&
         (IsAsciiLetter(static_cast<unsigned char>(pattern[end])) || pattern[end] == '-' || pattern[end] == '^')) {
    ++end;
  }
  if (end == at + 2 || end >= pattern.size() || (pattern[end] != ')' && pattern[end] != ':')) return {};
  return pattern.substr(at + 2, end - (at + 2));
}

// True when whatever follows the literal leaves it the start of every match: no
// alternative at the top level, balanced groups, and nothing this reading does not follow
// or that makes a search differ from tries at single positions: quoting, comments,
// callouts, extended mode (whose comments could hide a "|"), backtracking verbs and
// option settings like (*UTF), and \G (the start of the search).
bool KeepsLiteralFirst(std::string_view rest) {
  int depth = 0;
  for (std::size_t i = 0; i < rest.size();) {
    const char c = rest[i];
    const char next = i + 1 < rest.size() ? rest[i + 1] : '\0';
    switch (c) {
      case '\\':
        if (next == '\0' || next == 'Q' || next == 'E' || next == 'G') return false;
        i += next == 'c' ? 3 : 2;
        continue;
      case '[':
        i = ClassEnd(rest, i);
        if (i == kNone) return false;
        continue;
      case '(':
        if (next == '*') return false;
        if (next == '?') {
          const char kind = i + 2 < rest.size() ? rest[i + 2] : '\0';
          if (kind == '#' || kind == 'C') return false;
          if (OptionSetting(rest, i).find('x') != std::string_view::npos) return false;
        }
        ++depth;
        ++i;
        continue;
      case ')':
        if (depth == 0) return false;
        --depth;
        ++i;
        continue;
      case '|':
        if (depth == 0) return false;
        ++i;
        continue;
      default:
        ++i;
    }
  }
  return depth == 0;
}

// Reads the literal character at `at` into `bytes` (ASCII letters in lower case with case
// ignored) and gives the number of pattern bytes it took; 0 where the pattern has no
// literal character there.
std::size_t ReadLiteralCharacter(std::string_view pattern, std::size_t at, bool caseless, std::string& bytes) {
  const auto c = static_cast<unsigned char>(pattern[at]);
  if (c == '\\') {
    if (at + 1 >= pattern.size() || !IsEscapedLiteral(static_cast<unsigned char>(pattern[at + 1]))) return 0;
    bytes.push_back(pattern[at + 1]);
    return 2;
  }
  if (c < 0x80) {
    if (IsMetacharacter(c)) return 0;
    bytes.push_back(static_cast<char>(caseless ? ToLower(c) : c));
    return 1;
  }
  char32_t code_point = 0;
  const std::size_t length = Utf8Character(pattern, at, &code_point);
  if (length == 0 || (caseless && !HasNoCase(code_point))) return 0;
  bytes.append(pattern.substr(at, length));
  return length;
}

}  // namespace

std::optional<PatternLiteral> PatternLiteral::Leading(std::string_view pattern, bool caseless) {
  std::string bytes;
  std::size_t last_character = 0;  // where the last character's bytes start in `bytes`
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::size_t before = bytes.size();
    const std::size_t used = ReadLiteralCharacter(pattern, i, caseless, bytes);
    if (used == 0) break;
    last_character = before;
    i += used;
  }
  // A quantifier applies to the character before it, which so is not certain.
  if (i < pattern.size() && StartsQuantifier(static_cast<unsigned char>(pattern[i]))) bytes.resize(last_character);
  if (bytes.size() < kMinLiteralBytes || !KeepsLiteralFirst(pattern.substr(i))) return std::nullopt;
  PatternLiteral literal(std::move(bytes), caseless);
  if (!literal.HasAnchor()) return std::nullopt;
  return literal;
}

std::optional<PatternLiteral> PatternLiteral::Trailing(std::string_view pattern, bool caseless) {
  // A pattern with a leading literal has no alternative at the top level and nothing this
  // reading does not follow (KeepsLiteralFirst): the characters after the last item that
  // is not literal, at the top level, are what every match ends with.
  if (!Leading(pattern, caseless)) return std::nullopt;
  std::string bytes;
  int depth = 0;
  for (std::size_t i = 0; i < pattern.size();) {
    if (depth == 0) {
      const std::size_t used = ReadLiteralCharacter(pattern, i, caseless, bytes);
      if (used > 0) {
        i += used;
        continue;
      }
    }
    bytes.clear();  // anything else, and a quantifier of the characters before it
    switch (pattern[i]) {
      case '\\':
        i += i + 1 < pattern.size() && pattern[i + 1] == 'c' ? 3 : 2;
        break;
      case '[':
        i = ClassEnd(pattern, i);
        if (i == kNone) return std::nullopt;
        break;
      case '(':
        if (!OptionSetting(pattern, i).empty()) return std::nullopt;  // the case of what follows may change
        ++depth;
        ++i;
        break;
      case ')':
        --depth;
        ++i;
        break;
      default:
        ++i;
    }
  }
  if (bytes.size() < kMinLiteralBytes) return std::nullopt;
  PatternLiteral literal(std::move(bytes), caseless);
  if (!literal.HasAnchor()) return std::nullopt;
  return literal;
}

bool Pattern_StaysOnOneLine(std::string_view pattern) {
  std::string character;
  for (std::size_t i = 0; i < pattern.size();) {
    character.clear();
    if (const std::size_t used = ReadLiteralCharacter(pattern, i, /*caseless=*/false, character); used > 0) {
      if (character == "\n") return false;
      i += used;
    } else if (pattern.substr(i, 3) == "(?:") {
      i += 3;
    } else if (std::strchr(".()|?*+{}", pattern[i]) != nullptr && pattern[i] != '\0' &&
               pattern.substr(i, 2) != "(?") {
      ++i;  // "." never matches a line feed: PCRE2's newline is LF alone
    } else {
      return false;  // an escape, a class, an anchor, a look-around...
    }
  }
  return true;
}

PatternLiteral::PatternLiteral(std::string bytes, bool caseless) : bytes_(std::move(bytes)) {
  std::size_t slack = 0;  // before the piece being read
  std::size_t offset = 0;
  pieces_.emplace_back();
  for (const char literal_char : bytes_) {
    const auto c = static_cast<unsigned char>(literal_char);
    if (caseless && HasWiderCaseForm(c)) {
      pieces_.back().wider_after = literal_char;
      pieces_.emplace_back();
      continue;
    }
    pieces_.back().bytes.push_back(literal_char);
    pieces_.back().folds.push_back(caseless && IsAsciiLetter(c) ? '\x20' : '\0');
  }
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    if (pieces_[i].bytes.size() > pieces_[anchor_].bytes.size()) {
      anchor_ = i;
      anchor_at_ = offset;
      anchor_slack_ = slack;
    }
    offset += pieces_[i].bytes.size() + (pieces_[i].wider_after != 0 ? 1 : 0);
    if (pieces_[i].wider_after != 0) {
      slack += WiderCaseForm(static_cast<unsigned char>(pieces_[i].wider_after)).size() - 1;
    }
  }
  // The probes: the least common byte, then the least common at another offset, of those
  // the farthest from the first. Bytes close together often stand together in markup
  // that is not the literal ("htm" of every link for `htm">下一页`); far apart, seldom.
  const std::string& anchor = pieces_[anchor_].bytes;
  for (std::size_t i = 1; i < anchor.size(); ++i) {
    if (Commonness(anchor[i]) < Commonness(anchor[probe_first_])) probe_first_ = i;
  }
  const auto distance = [this](std::size_t i) { return i > probe_first_ ? i - probe_first_ : probe_first_ - i; };
  probe_second_ = probe_first_ == 0 ? anchor.size() - 1 : 0;
  for (std::size_t i = 0; i < anchor.size(); ++i) {
    if (i == probe_first_) continue;
    const int commonness = Commonness(anchor[i]);
    const int second_commonness = Commonness(anchor[probe_second_]);
    if (commonness < second_commonness || (commonness == second_commonness && distance(i) > distance(probe_second_))) {
      probe_second_ = i;
    }
  }
}

namespace {

// True when `text` at `at` holds the piece: bytes equal where `folds` is 0, letters of
// either case where it is 0x20. Eight bytes at a time.
bool HoldsPiece(std::string_view text, std::size_t at, const std::string& bytes, const std::string& folds) {
  const std::size_t size = bytes.size();
  if (text.size() < size || at > text.size() - size) return false;
  const char* found = text.data() + at;
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
    std::uint64_t found_word, wanted_word, fold_word;
    std::memcpy(&found_word, found + i, sizeof found_word);
    std::memcpy(&wanted_word, bytes.data() + i, sizeof wanted_word);
    std::memcpy(&fold_word, folds.data() + i, sizeof fold_word);
    if ((found_word | fold_word) != wanted_word) return false;
  }
  for (; i < size; ++i) {
    if ((found[i] | folds[i]) != bytes[i]) return false;
  }
  return true;
}

// Two bytes at fixed distances from an offset, each equal to a wanted byte once `fold`
// (0x20 for a letter that matches either case, else 0) is set in it.
struct Probes {
  std::size_t first_at, second_at;
  unsigned char first, second, first_fold, second_fold;

  bool AgreeAt(const char* data, std::size_t at) const {
    return (static_cast<unsigned char>(data[at + first_at]) | first_fold) == first &&
           (static_cast<unsigned char>(data[at + second_at]) | second_fold) == second;
  }
};

// The probes of a piece at two of its offsets.
Probes ProbesOf(const std::string& bytes, const std::string& folds, std::size_t first_at, std::size_t second_at) {
  return Probes{first_at,
                second_at,
                static_cast<unsigned char>(bytes[first_at]),
                static_cast<unsigned char>(bytes[second_at]),
                static_cast<unsigned char>(folds[first_at]),
                static_cast<unsigned char>(folds[second_at])};
}

#if defined(__SSE2__)
// The probes' wanted bytes and folds, each in all sixteen lanes.
struct ProbeLanes {
  explicit ProbeLanes(const Probes& probes)
      : first(_mm_set1_epi8(static_cast<char>(probes.first))),
        second(_mm_set1_epi8(static_cast<char>(probes.second))),
        first_fold(_mm_set1_epi8(static_cast<char>(probes.first_fold))),
        second_fold(_mm_set1_epi8(static_cast<char>(probes.second_fold))) {}
  __m128i first, second, first_fold, second_fold;
};

// Bit i set where the probes agree at offset at + i, for the sixteen offsets from `at`.
unsigned Agreements16(const char* data, std::size_t at, const Probes& probes, const ProbeLanes& lanes) {
  const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + probes.first_at));
  const __m128i seconds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + probes.second_at));
  const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(firsts, lanes.first_fold), lanes.first),
                                     _mm_cmpeq_epi8(_mm_or_si128(seconds, lanes.second_fold), lanes.second));
  return static_cast<unsigned>(_mm_movemask_epi8(both));
}
#endif

// The first offset in [at, end) where the probes agree and `holds` says the literal's
// piece stands, or `end`. The text holds both probes' bytes for every offset before
// `end`. Each block of offsets is compared at once, and its agreements are then looked
// at in turn, so an agreement that is not the piece costs no new pass.
template <typename Holds>
std::size_t NextHolding(const char* data, std::size_t at, std::size_t end, const Probes& probes, Holds holds) {
#if defined(__SSE2__)
  const ProbeLanes lanes(probes);
  for (; at + 16 <= end; at += 16) {
    for (unsigned mask = Agreements16(data, at, probes, lanes); mask != 0; mask &= mask - 1) {
      const std::size_t agreement = at + static_cast<std::size_t>(__builtin_ctz(mask));
      if (holds(agreement)) return agreement;
    }
  }
#endif
  for (; at < end; ++at) {
    if (probes.AgreeAt(data, at) && holds(at)) return at;
  }
  return end;
}

// The last offset in [0, end) where the probes agree and `holds` says the piece stands,
// or kNone: NextHolding's search, run from the end.
template <typename Holds>
std::size_t LastHolding(const char* data, std::size_t end, const Probes& probes, Holds holds) {
  std::size_t at = end;  // the offsets below `at` are left to look at
#if defined(__SSE2__)
  const ProbeLanes lanes(probes);
  for (; at >= 16; at -= 16) {
    const std::size_t block = at - 16;
    for (unsigned mask = Agreements16(data, block, probes, lanes); mask != 0;) {
      const auto last = static_cast<unsigned>(31 - __builtin_clz(mask));
      if (holds(block + last)) return block + last;
      mask &= ~(1u << last);
    }
  }
#endif
  while (at > 0) {
    --at;
    if (probes.AgreeAt(data, at) && holds(at)) return at;
  }
  return kNone;
}

#if defined(__x86_64__) && defined(__GNUC__)
struct ProbeVectors {
  __m256i first, second, first_fold, second_fold;
};

// 0xFF at each of the 32 offsets from `at` where the probes agree.
__attribute__((target("avx2"))) inline __m256i AgreementAvx2(const char* data, std::size_t at,
                                                               const Probes& probes, const ProbeVectors& wanted) {
  const __m256i firsts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + probes.first_at));
  const __m256i seconds = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + probes.second_at));
  return _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(firsts, wanted.first_fold), wanted.first),
                          _mm256_cmpeq_epi8(_mm256_or_si256(seconds, wanted.second_fold), wanted.second));
}

// The same as NextHolding, 64 offsets at a time on processors with AVX2: two blocks of
// 32 compared, one test of both.
template <typename Holds>
__attribute__((target("avx2"))) std::size_t NextHoldingAvx2(const char* data, std::size_t at, std::size_t end,
                                                              const Probes& probes, Holds holds) {
  const ProbeVectors wanted{_mm256_set1_epi8(static_cast<char>(probes.first)),
                            _mm256_set1_epi8(static_cast<char>(probes.second)),
                            _mm256_set1_epi8(static_cast<char>(probes.first_fold)),
                            _mm256_set1_epi8(static_cast<char>(probes.second_fold))};
  for (; at + 64 <= end; at += 64) {
    const __m256i low = AgreementAvx2(data, at, probes, wanted);
    const __m256i high = AgreementAvx2(data, at + 32, probes, wanted);
    const __m256i either = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(either, either)) continue;
    const auto low_mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(low));
    const auto high_mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(high));
    for (std::uint64_t mask = (std::uint64_t{high_mask} << 32) | low_mask; mask != 0; mask &= mask - 1) {
      const std::size_t agreement = at + static_cast<std::size_t>(__builtin_ctzll(mask));
      if (holds(agreement)) return agreement;
    }
  }
  return NextHolding(data, at, end, probes, holds);
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

std::size_t PatternLiteral::FindAnchor(std::string_view text, std::size_t from) const {
  const Piece& anchor = pieces_[anchor_];
  if (text.size() < anchor.bytes.size()) return kNone;
  const std::size_t end = text.size() - anchor.bytes.size() + 1;  // past the last offset it may start at
  const Probes probes = ProbesOf(anchor.bytes, anchor.folds, probe_first_, probe_second_);
  const auto holds = [&](std::size_t at) { return HoldsPiece(text, at, anchor.bytes, anchor.folds); };
  if (from >= end) return kNone;
#if defined(__x86_64__) && defined(__GNUC__)
  const std::size_t at = kHasAvx2 ? NextHoldingAvx2(text.data(), from, end, probes, holds)
                                  : NextHolding(text.data(), from, end, probes, holds);
#else
  const std::size_t at = NextHolding(text.data(), from, end, probes, holds);
#endif
  return at < end ? at : kNone;
}

std::size_t PatternLiteral::LastPlaceBound(std::string_view text) const {
  // Every place of the literal holds the anchor at or after its own start: the last
  // anchor bounds them all.
  const Piece& anchor = pieces_[anchor_];
  if (text.size() < anchor.bytes.size()) return kNone;
  const std::size_t end = text.size() - anchor.bytes.size() + 1;
  const auto holds = [&](std::size_t at) { return HoldsPiece(text, at, anchor.bytes, anchor.folds); };
  return LastHolding(text.data(), end, ProbesOf(anchor.bytes, anchor.folds, probe_first_, probe_second_), holds);
}

std::size_t PatternLiteral::Find(std::string_view text, std::size_t from) const {
  // Anchors come in order, and the starts each one allows are given in order: a start
  // that a later anchor allows is later than those an earlier one allows, or among them.
  // Where the literal's first byte stands there, the rest of it is left to the match.
  for (std::size_t anchor_from = from + anchor_at_;; ++anchor_from) {
    const std::size_t anchor = FindAnchor(text, anchor_from);
    if (anchor == kNone) return kNone;
    anchor_from = anchor;
    const std::size_t latest = anchor - anchor_at_;
    const std::size_t earliest = std::max(from, latest >= anchor_slack_ ? latest - anchor_slack_ : 0);
    for (std::size_t start = earliest; start <= latest; ++start) {
      if (StartsAt(text, start)) return start;
    }
  }
}

}  // namespace mozhou::regex_engine
