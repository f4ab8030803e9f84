#include "platform/links.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "platform/ascii_text.h"
#include "platform/codepage.h"

namespace mozhou::links {
namespace {

using ascii::TrimBlanks;
using ascii::StartsWithNoCase;

constexpr std::string_view kThunderPrefix = "thunder://";
constexpr std::string_view kThunderInnerStart = "AA";
constexpr std::string_view kThunderInnerEnd = "ZZ";

// The scheme of an address in lower case ("[A-Za-z][A-Za-z0-9+.-]*:"), or empty when the
// address has none.
std::string SchemeOf(std::string_view address) {
  if (address.empty() || !std::isalpha(static_cast<unsigned char>(address.front()))) return {};
  for (std::size_t i = 1; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    if (c == ':') {
      std::string scheme(address.substr(0, i));
      std::transform(scheme.begin(), scheme.end(), scheme.begin(), ascii::ToLower);
      return scheme;
    }
    if (!std::isalnum(c) && c != '+' && c != '.' && c != '-') return {};
  }
  return {};
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int32_t>(bytes.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(text, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard base64; the closing "=" may be left out. Anything else — other characters,
// "=" inside, a lone last character — is no base64 text.
std::optional<std::string> Base64_Decode(std::string_view text) {
  std::size_t padding = 0;
  while (padding < 2 && text.size() > padding && text[text.size() - 1 - padding] == '=') ++padding;
  if (padding > 0 && text.size() % 4 != 0) return std::nullopt;
  text.remove_suffix(padding);
  if (text.size() % 4 == 1) return std::nullopt;

  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int bit_count = 0;
  for (const char c : text) {
    const int value = Base64Value(c);
    if (value < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      bytes.push_back(static_cast<char>((bits >> bit_count) & 0xFF));
    }
  }
  return bytes;
}

}  // namespace

bool Link_IsWeb(const std::string& address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

std::optional<std::string> Link_ForSystem(const std::string& address, const std::string& site_base) {
  const std::string_view link = TrimBlanks(address);
  if (link.empty()) return std::nullopt;
  // A Windows share ("\\host\x") or a path written with backslashes is never a site link.
  if (link.front() == '\\') return std::nullopt;

  const std::string scheme = SchemeOf(link);
  if (!scheme.empty()) {
    // "C:\x" lands here too, with the scheme "c".
    // "http:x", "http:/x" and "thunder:x" name no host: refused like any other scheme.
    const bool web = (scheme == "http" || scheme == "https") && Link_IsWeb(std::string(link));
    const bool thunder = scheme == "thunder" && StartsWithNoCase(link, kThunderPrefix);
    if (web || thunder) return std::string(link);
    return std::nullopt;
  }

  std::string resolved;
  if (link.starts_with("//")) {
    resolved = "http:" + std::string(link);
  } else if (link.front() == '/') {
    resolved = site_base + std::string(link);
  } else {
    resolved = site_base + "/" + std::string(link);
  }
  // Without a usable site base the result is no web address: nothing to hand on.
  if (!Link_IsWeb(resolved)) return std::nullopt;
  return resolved;
}

std::optional<std::string> Thunder_Decode(const std::string& thunder_link) {
  std::string_view link = TrimBlanks(thunder_link);
  if (!StartsWithNoCase(link, kThunderPrefix)) return std::nullopt;
  link.remove_prefix(kThunderPrefix.size());
  if (link.ends_with('/')) link.remove_suffix(1);  // some sites close the link with "/"

  const std::optional<std::string> wrapped = Base64_Decode(link);
  if (!wrapped || wrapped->size() < kThunderInnerStart.size() + kThunderInnerEnd.size() ||
      !wrapped->starts_with(kThunderInnerStart) || !wrapped->ends_with(kThunderInnerEnd)) {
    return std::nullopt;
  }
  const std::string_view inner_bytes = std::string_view(*wrapped).substr(
      kThunderInnerStart.size(), wrapped->size() - kThunderInnerStart.size() - kThunderInnerEnd.size());
  // The sites build their Thunder links from GBK addresses; a UTF-8 one is taken as it is.
  std::string inner = IsValidUtf8(inner_bytes) ? std::string(inner_bytes) : codepage::Gbk_ToUtf8(inner_bytes);
  if (!Link_IsWeb(inner)) return std::nullopt;
  return inner;
}

}  // namespace mozhou::links
