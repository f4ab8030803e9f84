// A page body becoming text: Page_Text (cut at the first zero byte, GBK → UTF-8) and the
// code-page conversions under it.
//
// Input: the body bytes as a site sends them.
//
// Page_Text decodes in segments (ASCII copied as it is, the rest through ICU in chunks);
// the result must be exactly what one ICU pass over the whole text gives, with every
// undecodable sequence as one U+FFFD, also when a body is decoded over its own buffer.
// The same holds for Big5. Every result is well-formed UTF-8 without a zero byte.
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/codepage.h"
#include "tests/fuzz/fuzz_check.h"
#include "toolkit/text.h"

namespace {

constexpr UChar kReplacement = 0xFFFD;

void U_CALLCONV WriteReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                                 UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, error);
}

// The bytes decoded in one ICU call, for comparison.
std::string DecodeAtOnce(const char* converter_name, std::string_view bytes) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(converter_name, &error);
  FUZZ_CHECK(U_SUCCESS(error));
  ucnv_setToUCallBack(converter, WriteReplacement, nullptr, nullptr, nullptr, &error);
  FUZZ_CHECK(U_SUCCESS(error));
  // One unit at most per byte: these code pages have no characters outside the BMP, and
  // an undecodable sequence of one or more bytes gives one U+FFFD.
  std::u16string units(bytes.size() + 1, u'\0');
  UChar* target = units.data();
  const char* source = bytes.data();
  ucnv_toUnicode(converter, &target, units.data() + units.size(), &source,
                 bytes.data() + bytes.size(), nullptr, /*flush=*/true, &error);
  FUZZ_CHECK(U_SUCCESS(error));
  ucnv_close(converter);
  const auto unit_count = static_cast<int32_t>(target - units.data());

  std::string utf8(static_cast<std::size_t>(unit_count) * 3, '\0');
  int32_t written = 0;
  error = U_ZERO_ERROR;
  u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &written, units.data(),
                     unit_count, kReplacement, nullptr, &error);
  FUZZ_CHECK(U_SUCCESS(error));
  utf8.resize(static_cast<std::size_t>(written));
  return utf8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mozhou;
  const std::string_view body = fuzz::AsText(data, size);
  const std::string_view before_zero = body.substr(0, body.find('\0'));

  const std::string text = Page_Text(body);
  FUZZ_CHECK(text.find('\0') == std::string::npos);
  FUZZ_CHECK(fuzz::IsWellFormedUtf8(text));
  FUZZ_CHECK(text == DecodeAtOnce("GBK", before_zero));

  // Decoded over its own buffer, which has the room for the UTF-8.
  std::string own_buffer;
  own_buffer.reserve(before_zero.size() * 3 / 2 + 16);
  own_buffer = before_zero;
  FUZZ_CHECK(codepage::Gbk_ToUtf8InPlace(std::move(own_buffer)) == text);

  const std::string big5 = codepage::Big5_ToUtf8(before_zero);
  FUZZ_CHECK(fuzz::IsWellFormedUtf8(big5));
  FUZZ_CHECK(big5 == DecodeAtOnce("Big5", before_zero));

  // Back to GBK: every character that came out of GBK goes back to bytes that decode to
  // it again (U+FFFD, which GBK lacks, aside).
  const std::string gbk = codepage::Utf8_ToGbk(text);
  if (text.find("\xEF\xBF\xBD") == std::string::npos) {
    FUZZ_CHECK(codepage::Gbk_ToUtf8(gbk) == text);
  }
  // The raw bytes taken as (possibly broken) UTF-8.
  const std::string from_raw = codepage::Utf8_ToGbk(before_zero);
  FUZZ_CHECK(from_raw.size() <= before_zero.size() * 2);

  const std::string simplified = codepage::Utf8_TraditionalToSimplified(text);
  FUZZ_CHECK(fuzz::IsWellFormedUtf8(simplified));
  return 0;
}
