#include "platform/codepage.h"

#include "platform/icu_on_demand.h"
#include "platform/large_buffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace mozhou::codepage {
namespace {

// ICU names: "GBK" is windows-936-2000 (code page 936), "Big5" is windows-950-2000
// (code page 950); both resolve without the ambiguity warning of "windows-936".
constexpr const char* kGbkName = "GBK";
constexpr const char* kBig5Name = "Big5";
constexpr std::u16string_view kTraditionalToSimplifiedId = u"Traditional-Simplified";

// UTF-16 units converted per ICU step; the buffer lives on the stack.
constexpr std::size_t kChunkUnits = 4096;
// A UTF-16 unit becomes at most three UTF-8 bytes (a surrogate pair, two units, four).
constexpr std::size_t kUtf8BytesPerUnit = 3;
constexpr UChar kReplacementCharacter = 0xFFFD;

bool IsAscii(unsigned char byte) { return byte < 0x80; }

// Length of the run of ASCII bytes at the start of [p, p + n): sixteen bytes at a time
// where SSE2 is there (every x86-64), else eight.
std::size_t AsciiRunLength(const char* p, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
  }
#endif
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  for (; i + sizeof(std::uint64_t) <= n; i += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (i < n && IsAscii(static_cast<unsigned char>(p[i]))) ++i;
  return i;
}

// In GBK and Big5 every byte below 0x40 is a character of its own in every converter
// state: it is never a trail byte (trail bytes start at 0x40), and after a pending lead
// byte the converter reports that lead as illegal and reads the byte afresh. So a
// double-byte segment may end before such a byte: converting the segment alone (with
// flush) gives exactly what one pass over the whole text gives, and the ASCII after it
// can be copied as it is.
std::size_t DoubleByteSegmentLength(const char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && static_cast<unsigned char>(p[i]) >= 0x40) ++i;
  return i;
}

// In UTF-8 an ASCII byte is always a character boundary.
std::size_t NonAsciiRunLength(const char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && !IsAscii(static_cast<unsigned char>(p[i]))) ++i;
  return i;
}

// Every byte sequence that does not decode (illegal, unassigned or truncated) becomes
// one U+FFFD. ICU's default would substitute U+001A for converters whose substitute is
// 0x1A; this callback makes the result independent of that.
void U_CALLCONV ToUnicodeReplacement(const void* /*context*/, UConverterToUnicodeArgs* args,
                                     const char* /*code_units*/, int32_t /*length*/,
                                     UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
  *error = U_ZERO_ERROR;
  Icu().ucnv_cbToUWriteUChars(args, &kReplacementCharacter, 1, 0, error);
}

struct ConverterClose {
  void operator()(UConverter* converter) const { Icu().ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

Converter OpenConverter(const char* name) {
  UErrorCode error = U_ZERO_ERROR;
  Converter converter(Icu().ucnv_open(name, &error));
  if (U_FAILURE(error)) return nullptr;
  Icu().ucnv_setToUCallBack(converter.get(), ToUnicodeReplacement, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) return nullptr;
  return converter;
}

// One converter of each kind per thread: a UConverter holds conversion state and must
// not be shared between threads, and opening one costs more than a short conversion.
UConverter* GbkConverter() {
  thread_local const Converter converter = OpenConverter(kGbkName);
  return converter.get();
}

UConverter* Big5Converter() {
  thread_local const Converter converter = OpenConverter(kBig5Name);
  return converter.get();
}

// Appends UTF-16 units as UTF-8.
void AppendUtf8(std::string& out, const UChar* units, std::size_t count) {
  if (count == 0) return;
  const std::size_t old_size = out.size();
  const std::size_t capacity = count * kUtf8BytesPerUnit;
  out.resize(old_size + capacity);
  int32_t written = 0;
  UErrorCode error = U_ZERO_ERROR;
  Icu().u_strToUTF8WithSub(out.data() + old_size, static_cast<int32_t>(capacity), &written, units,
                           static_cast<int32_t>(count), kReplacementCharacter, nullptr, &error);
  out.resize(old_size + (U_SUCCESS(error) ? static_cast<std::size_t>(written) : 0));
}

// Decodes one segment of code-page bytes, starting and ending in the converter's
// initial state, and appends it as UTF-8.
void AppendDecoded(std::string& out, UConverter* converter, const char* begin, const char* end) {
  if (converter == nullptr) {  // no ICU data: every non-ASCII byte is undecodable
    for (const char* p = begin; p != end; ++p) {
      if (IsAscii(static_cast<unsigned char>(*p))) {
        out.push_back(*p);
      } else {
        out.append("\xEF\xBF\xBD");
      }
    }
    return;
  }
  Icu().ucnv_resetToUnicode(converter);
  UChar buffer[kChunkUnits + 1];
  std::size_t carried = 0;  // a lead surrogate held back from the previous step
  const char* source = begin;
  for (;;) {
    UChar* target = buffer + carried;
    UErrorCode error = U_ZERO_ERROR;
    Icu().ucnv_toUnicode(converter, &target, buffer + kChunkUnits + carried, &source, end, nullptr,
                         /*flush=*/true, &error);
    std::size_t produced = static_cast<std::size_t>(target - buffer);
    const bool more = error == U_BUFFER_OVERFLOW_ERROR;
    carried = (more && produced > 0 && U16_IS_LEAD(buffer[produced - 1])) ? 1 : 0;
    AppendUtf8(out, buffer, produced - carried);
    if (!more) return;  // done, or a failure that leaves nothing more to read
    if (carried != 0) buffer[0] = buffer[produced - 1];
  }
}

// The GBK double-byte characters as UTF-8, read from ICU when the program is built
// (generator/gbk_pairs_from_icu.cpp): an entry per lead byte 0x81..0xFE and trail byte
// 0x40..0xFF, holding the character when ICU decodes that pair alone to one character
// of the Basic Multilingual Plane, else nothing. GBK has no shift states, so such a pair
// decodes the same wherever it stands.
struct GbkPair {
  char utf8[3] = {};
  std::uint8_t length = 0;  // 0: no such character; ICU decides what these bytes become
};
static_assert(sizeof(GbkPair) == 4, "a pair is written as four bytes at once");

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kTrailCount = 0x100 - kFirstTrail;

constexpr GbkPair kGbkPairs[] = {
#include "gbk_pairs.inc"
};
static_assert(std::size(kGbkPairs) == (kLastLead - kFirstLead + 1) * kTrailCount, "a row per lead byte");

// The pair's entry, or nullptr when `lead` is no lead byte or the pair has no entry.
const GbkPair* FindGbkPair(unsigned char lead, unsigned char trail) {
  if (lead < kFirstLead || lead > kLastLead || trail < kFirstTrail) return nullptr;
  const GbkPair& pair = kGbkPairs[(lead - kFirstLead) * kTrailCount + (trail - kFirstTrail)];
  return pair.length != 0 ? &pair : nullptr;
}

// The number of bytes of [p, p + n) outside ASCII, sixteen at a time where SSE2 is there:
// each lane counts its own (up to 255 blocks), then the lanes are summed.
std::size_t NonAsciiCount(const char* p, std::size_t n) {
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= n) {
    __m128i lanes = zero;
    for (int blocks = 0; blocks < 255 && i + 16 <= n; ++blocks, i += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmplt_epi8(block, zero));  // a byte from 0x80 is negative
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < n; ++i) count += IsAscii(static_cast<unsigned char>(p[i])) ? 0 : 1;
  return count;
}

// Copies the run of ASCII bytes at the start of [from, from + n) to `to` and gives its
// length. Sixteen bytes at a time where SSE2 is there (every x86-64): each block is
// stored before it is looked at, so up to 15 bytes after the run are written too, which
// the caller's room allows for and overwrites.
std::size_t CopyAsciiRun(char* to, const char* from, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), block);
    if (const int high = _mm_movemask_epi8(block); high != 0) {
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
  }
#endif
  for (; i < n && IsAscii(static_cast<unsigned char>(from[i])); ++i) to[i] = from[i];
  return i;
}

// Room for the UTF-8 of `size` GBK bytes of which `non_ascii` are outside ASCII: ASCII
// stays one byte and a pair of GBK bytes, whose lead byte is outside ASCII, gives at most
// three UTF-8 bytes: one more per pair, and there are no more pairs than bytes outside
// ASCII nor than half the bytes. The copies write up to 15 bytes ahead. ICU's segments
// make their own room.
std::size_t Utf8RoomFor(std::size_t size, std::size_t non_ascii) { return size + std::min(non_ascii, size / 2) + 16; }

// Counting costs a pass, worth it where the room is large enough to fault page by page.
std::size_t Utf8RoomFor(std::string_view gbk) {
  return Utf8RoomFor(gbk.size(), gbk.size() >= memory::kLargeBufferBytes ? NonAsciiCount(gbk.data(), gbk.size())
                                                                          : gbk.size());
}

// Decodes GBK from `p` on as UTF-8 written from `at` on, as far as runs of ASCII and
// pairs the table reads go: to `end`, or to the first pair the table cannot read. Gives
// where writing and reading stopped. It writes up to 15 bytes past the output it gives
// (the ASCII copies), and its output outgrows its input by at most a byte per pair.
struct Decoded {
  char* at;
  const char* p;
};
Decoded DecodeGbkPairs(char* at, const char* p, const char* const end) {
  while (p != end) {
    const std::size_t ascii = CopyAsciiRun(at, p, static_cast<std::size_t>(end - p));
    at += ascii;
    p += ascii;
    while (p != end && !IsAscii(static_cast<unsigned char>(*p))) {
      const GbkPair* pair =
          p + 1 != end ? FindGbkPair(static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1])) : nullptr;
      if (pair == nullptr) return {at, p};
      std::memcpy(at, pair, sizeof *pair);  // the length byte too, overwritten next
      at += pair->length;
      p += 2;
    }
  }
  return {at, p};
}

// GBK as UTF-8, straight into the result: runs of ASCII copied as they are, double-byte
// characters read through the pair table; from a pair the table cannot read (an invalid
// or unassigned sequence) to the next byte below 0x40, ICU decodes (see
// DoubleByteSegmentLength; what comes before that pair ended on a character of its own,
// so ICU starts there as it would have reached it).
std::string DecodeGbk(std::string_view bytes) {
  std::string out;
  const std::size_t room = Utf8RoomFor(bytes);
  memory::Reserve_ForWriting(out, room);
  out.resize(room);
  char* at = out.data();
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  for (;;) {
    const Decoded decoded = DecodeGbkPairs(at, p, end);
    at = decoded.at;
    p = decoded.p;
    if (p == end) break;
    const std::size_t segment = DoubleByteSegmentLength(p, static_cast<std::size_t>(end - p));
    out.resize(static_cast<std::size_t>(at - out.data()));
    AppendDecoded(out, GbkConverter(), p, p + segment);
    p += segment;
    const std::size_t left = static_cast<std::size_t>(end - p);
    const std::size_t used = out.size();
    out.resize(used + Utf8RoomFor(left, left));
    at = out.data() + used;
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
  return out;
}

std::string DecodeDoubleByte(std::string_view bytes, UConverter* converter) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p != end) {
    const std::size_t ascii = AsciiRunLength(p, static_cast<std::size_t>(end - p));
    out.append(p, ascii);
    p += ascii;
    if (p == end) break;
    const std::size_t segment = DoubleByteSegmentLength(p, static_cast<std::size_t>(end - p));
    AppendDecoded(out, converter, p, p + segment);
    p += segment;
  }
  return out;
}

// UTF-8 as UTF-16, invalid sequences and lone surrogates as U+FFFD.
std::u16string Utf16Of(std::string_view utf8) {
  std::u16string units(utf8.size(), u'\0');  // never more units than bytes
  int32_t count = 0;
  UErrorCode error = U_ZERO_ERROR;
  Icu().u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &count, utf8.data(),
                             static_cast<int32_t>(utf8.size()), kReplacementCharacter, nullptr, &error);
  units.resize(U_SUCCESS(error) ? static_cast<std::size_t>(count) : 0);
  return units;
}

// Encodes one run of non-ASCII UTF-8 into the converter's code page. Invalid UTF-8
// becomes U+FFFD first, which the code page lacks, so it becomes the substitute too.
void AppendEncoded(std::string& out, UConverter* converter, const char* begin, const char* end,
                   char fallback_substitute) {
  const std::u16string units = Utf16Of(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  if (converter == nullptr) {
    for (const char16_t unit : units) {
      if (!U16_IS_TRAIL(unit)) out.push_back(fallback_substitute);
    }
    return;
  }
  Icu().ucnv_resetFromUnicode(converter);
  const UChar* source = units.data();
  const UChar* const source_end = units.data() + units.size();
  char buffer[kChunkUnits];
  for (;;) {
    char* target = buffer;
    UErrorCode error = U_ZERO_ERROR;
    Icu().ucnv_fromUnicode(converter, &target, buffer + sizeof buffer, &source, source_end, nullptr,
                           /*flush=*/true, &error);
    out.append(buffer, static_cast<std::size_t>(target - buffer));
    if (error != U_BUFFER_OVERFLOW_ERROR) return;
  }
}

// The transliterator is built once and never destroyed (threads still converting at
// process exit never meet a destroyed object). It is not safe for concurrent use, so
// every use holds the mutex; traditional text is rare, and the lock is short.
struct Transliteration {
  std::mutex mutex;
  UTransliterator* transliterator = nullptr;
};

Transliteration& TraditionalToSimplified() {
  static Transliteration* const instance = [] {
    auto* created = new Transliteration;
    UErrorCode error = U_ZERO_ERROR;
    created->transliterator =
        Icu().utrans_openU(kTraditionalToSimplifiedId.data(), static_cast<int32_t>(kTraditionalToSimplifiedId.size()),
                           UTRANS_FORWARD, nullptr, 0, nullptr, &error);
    if (U_FAILURE(error)) created->transliterator = nullptr;
    return created;
  }();
  return *instance;
}

bool IsAllAscii(std::string_view text) {
  return AsciiRunLength(text.data(), text.size()) == text.size();
}

}  // namespace

std::string Gbk_ToUtf8(std::string_view gbk) { return DecodeGbk(gbk); }

// The GBK bytes are moved to the end of the room their UTF-8 needs, and decoded from there
// to the start: the output never catches up with the input, since the pair table adds at
// most a byte per pair and the room holds one per pair plus 16. From a pair the table
// cannot read on (ICU may write three bytes per byte) the rest is decoded apart.
std::string Gbk_ToUtf8InPlace(std::string gbk) {
  const std::size_t size = gbk.size();
  if (gbk.capacity() < size + 16) return DecodeGbk(gbk);  // no room whatever the bytes
  const std::size_t room = Utf8RoomFor(size, NonAsciiCount(gbk.data(), size));
  if (room > gbk.capacity()) return DecodeGbk(gbk);
  gbk.resize(room);
  char* const begin = gbk.data();
  char* const input = begin + (room - size);
  std::memmove(input, begin, size);
  const Decoded decoded = DecodeGbkPairs(begin, input, begin + room);
  const std::string rest = decoded.p != begin + room
                               ? DecodeGbk(std::string_view(decoded.p, static_cast<std::size_t>(begin + room - decoded.p)))
                               : std::string();
  gbk.resize(static_cast<std::size_t>(decoded.at - begin));
  gbk += rest;
  return gbk;
}

std::string Big5_ToUtf8(std::string_view big5) { return DecodeDoubleByte(big5, Big5Converter()); }

std::string Utf8_ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const char* p = utf8.data();
  const char* const end = p + utf8.size();
  while (p != end) {
    const std::size_t ascii = AsciiRunLength(p, static_cast<std::size_t>(end - p));
    out.append(p, ascii);
    p += ascii;
    if (p == end) break;
    const std::size_t run = NonAsciiRunLength(p, static_cast<std::size_t>(end - p));
    AppendEncoded(out, GbkConverter(), p, p + run, '?');
    p += run;
  }
  return out;
}

std::string Utf8_TraditionalToSimplified(std::string_view utf8) {
  if (IsAllAscii(utf8)) return std::string(utf8);
  std::u16string text = Utf16Of(utf8);
  Transliteration& transliteration = TraditionalToSimplified();
  if (transliteration.transliterator != nullptr) {
    std::lock_guard<std::mutex> lock(transliteration.mutex);
    // Room to grow; a result that needs more is made again from the text, with that room.
    for (std::size_t room = text.size() * 2 + 16;;) {
      std::u16string result = text;
      result.resize(room);
      auto length = static_cast<int32_t>(text.size());
      int32_t limit = length;
      UErrorCode error = U_ZERO_ERROR;
      Icu().utrans_transUChars(transliteration.transliterator, result.data(), &length,
                               static_cast<int32_t>(room), 0, &limit, &error);
      if (U_FAILURE(error) && error != U_BUFFER_OVERFLOW_ERROR) break;
      if (length >= 0 && static_cast<std::size_t>(length) < room) {
        result.resize(static_cast<std::size_t>(length));
        text = std::move(result);
        break;
      }
      room = static_cast<std::size_t>(length) + 1;
    }
  }
  std::string out;
  AppendUtf8(out, text.data(), text.size());
  return out;
}

}  // namespace mozhou::codepage
