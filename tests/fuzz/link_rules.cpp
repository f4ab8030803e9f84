// The link rules for addresses handed to the system (platform/links.h).
//
// Input: the site base up to the first line feed, then the address taken from a page.
//
// Rules checked: whatever Link_ForSystem hands on starts with "http://", "https://" or
// "thunder://" (any letter case), has no blank at either end and is handed on as it is
// when given again; Link_IsWeb is the http/https prefix test; a decoded Thunder link is a
// web address in well-formed UTF-8, and a Thunder link made of a web address decodes to
// that address (a GBK one to its UTF-8 text).
#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/links.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using mozhou::fuzz::StartsWithNoCase;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool IsWeb(std::string_view address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

std::string ThunderOf(std::string_view inner) {
  const std::string wrapped = "AA" + std::string(inner) + "ZZ";
  return "thunder://" +
         QByteArray(wrapped.data(), static_cast<qsizetype>(wrapped.size())).toBase64().toStdString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mozhou::links;
  const auto [base_field, address_field] = mozhou::fuzz::SplitFirst(mozhou::fuzz::AsText(data, size), '\n');
  const std::string site_base(base_field);
  const std::string address(address_field);

  const std::optional<std::string> link = Link_ForSystem(address, site_base);
  if (link.has_value()) {
    if (!(IsWeb(*link) || StartsWithNoCase(*link, "thunder://"))) __builtin_trap();
    FUZZ_CHECK(!IsBlank(link->front()) && !IsBlank(link->back()));
    FUZZ_CHECK(Link_ForSystem(*link, site_base) == link);
  }

  FUZZ_CHECK(Link_IsWeb(address) == IsWeb(address));
  FUZZ_CHECK(Link_IsWeb(site_base) == IsWeb(site_base));

  const std::optional<std::string> inner = Thunder_Decode(address);
  if (inner.has_value()) {
    FUZZ_CHECK(IsWeb(*inner));
    FUZZ_CHECK(mozhou::fuzz::IsWellFormedUtf8(*inner));
  }

  // The address wrapped into a Thunder link of its own.
  const std::optional<std::string> unwrapped = Thunder_Decode(ThunderOf(address));
  if (IsWeb(address)) {
    FUZZ_CHECK(unwrapped.has_value());
    if (mozhou::fuzz::IsWellFormedUtf8(address)) {
      FUZZ_CHECK(*unwrapped == address);
    } else {
      FUZZ_CHECK(*unwrapped == mozhou::codepage::Gbk_ToUtf8(address));
    }
  } else {
    FUZZ_CHECK(!unwrapped.has_value() || IsWeb(*unwrapped));
  }
  return 0;
}
