// Writes the GBK pair table that codepage.cpp is built with, read from ICU at build time:
//
//   mozhou_gbk_pairs_from_icu OUTPUT
//
// An entry per lead byte 0x81..0xFE and trail byte 0x40..0xFF, row by row: the character
// as UTF-8 ({{bytes}, length}) when ICU decodes that pair alone to one character of the
// Basic Multilingual Plane, else {} (the pair is left to ICU at run time). GBK has no
// shift states, so such a pair decodes the same wherever it stands.
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/uclean.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kTrailCount = 0x100 - kFirstTrail;
constexpr UChar kReplacementCharacter = 0xFFFD;

// As the program's converters do: whatever does not decode becomes one U+FFFD.
void U_CALLCONV ToUnicodeReplacement(const void* /*context*/, UConverterToUnicodeArgs* args,
                                     const char* /*code_units*/, int32_t /*length*/,
                                     UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacementCharacter, 1, 0, error);
}

// The entry of a pair that decoded to `c` alone: its UTF-8, or "{}" for none.
std::string EntryOf(UChar c) {
  if (c < 0x80 || U16_IS_SURROGATE(c) || c == kReplacementCharacter) return "{}";
  std::array<unsigned, 3> bytes{};
  unsigned length = 0;
  if (c < 0x800) {
    bytes = {0xC0u | (c >> 6), 0x80u | (c & 0x3Fu), 0};
    length = 2;
  } else {
    bytes = {0xE0u | (c >> 12), 0x80u | ((c >> 6) & 0x3Fu), 0x80u | (c & 0x3Fu)};
    length = 3;
  }
  char entry[48];
  std::snprintf(entry, sizeof entry, "{{'\\x%02X','\\x%02X','\\x%02X'},%u}", bytes[0], bytes[1], bytes[2], length);
  return entry;
}

// One lead byte's row in one ICU call: every pair followed by a space, which ends
// whatever the pair left pending, so each pair is read as if alone. The offsets tell
// which characters came from which pair; a pair whose trail byte was read again on its
// own shows a character at the trail's offset and gets no entry.
bool WriteRow(std::FILE* out, UConverter* converter, unsigned char lead) {
  constexpr std::size_t kStride = 3;  // lead, trail, space
  std::array<char, kTrailCount * kStride> bytes;
  for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail) {
    char* at = &bytes[(trail - kFirstTrail) * kStride];
    at[0] = static_cast<char>(lead);
    at[1] = static_cast<char>(trail);
    at[2] = ' ';
  }
  std::array<UChar, kTrailCount * kStride> units;  // at most one character per byte
  std::array<int32_t, kTrailCount * kStride> offsets;
  const char* source = bytes.data();
  UChar* target = units.data();
  UErrorCode error = U_ZERO_ERROR;
  ucnv_resetToUnicode(converter);
  ucnv_toUnicode(converter, &target, units.data() + units.size(), &source, bytes.data() + bytes.size(),
                 offsets.data(), /*flush=*/true, &error);
  if (U_FAILURE(error)) return false;
  const auto produced = static_cast<std::size_t>(target - units.data());

  std::array<int, kTrailCount> from_pair{};      // characters starting at the pair
  std::array<bool, kTrailCount> trail_reread{};  // a character starting at its trail
  std::array<UChar, kTrailCount> first{};        // the first character from the pair
  for (std::size_t i = 0; i < produced; ++i) {
    if (offsets[i] < 0) continue;
    const auto offset = static_cast<std::size_t>(offsets[i]);
    if (offset % kStride == 0 && from_pair[offset / kStride]++ == 0) first[offset / kStride] = units[i];
    if (offset % kStride == 1) trail_reread[offset / kStride] = true;
  }
  for (std::size_t index = 0; index < kTrailCount; ++index) {
    const bool alone = from_pair[index] == 1 && !trail_reread[index];
    std::fprintf(out, "%s,%s", alone ? EntryOf(first[index]).c_str() : "{}", index % 8 == 7 ? "\n" : "");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: mozhou_gbk_pairs_from_icu OUTPUT\n", stderr);
    return 2;
  }
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("GBK", &error);
  if (U_SUCCESS(error)) ucnv_setToUCallBack(converter, ToUnicodeReplacement, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) {
    std::fprintf(stderr, "mozhou_gbk_pairs_from_icu: no GBK converter: %s\n", u_errorName(error));
    return 1;
  }
  const std::string temporary = std::string(argv[1]) + ".part";
  std::FILE* out = std::fopen(temporary.c_str(), "w");
  if (out == nullptr) {
    std::perror(temporary.c_str());
    return 1;
  }
  std::fputs("// Written by mozhou_gbk_pairs_from_icu from ICU's GBK converter.\n", out);
  bool written = true;
  for (unsigned lead = kFirstLead; lead <= kLastLead && written; ++lead) {
    written = WriteRow(out, converter, static_cast<unsigned char>(lead));
  }
  ucnv_close(converter);
  u_cleanup();
  if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "mozhou_gbk_pairs_from_icu: %s not written\n", argv[1]);
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
