// The response-header step of Http_Exchange (Http_ReadResponse): raw header text in, the
// status, the kept headers and the received cookies out, and the cookies stored for the
// host; then the cookie store on its own.
//
// Input: the host up to the first line feed, then the header text as it arrives (lines
// ending in "\r\n" or "\n"; several responses when 1xx ones come first).
//
// Rules checked: the kept headers are the last response's text up to its first zero
// byte, or kRawHeaderLimit blanks when that is empty or too long; reading the kept headers
// again gives the same answer (the exchange relies on it); the status is a three-digit
// code or 0; nothing is stored without store_cookies, and stored cookies go to their host
// only; no cookie sent back or handed on holds a line break or a zero byte, so a server
// cannot put header lines of its own into later requests.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cookie_store.h"
#include "tests/fuzz/fuzz_check.h"
#include "toolkit/http_exchange.h"

namespace {

bool HasBreakOrZero(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The last response in the text: from the last line that begins with "HTTP/".
std::string_view LastResponse(std::string_view raw) {
  std::size_t begin = 0;
  for (std::size_t line = 0; line < raw.size();) {
    if (raw.substr(line).starts_with("HTTP/")) begin = line;
    const std::size_t end = raw.find('\n', line);
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return raw.substr(begin);
}

void CheckHead(const mozhou::HttpResponseHead& head, std::string_view raw) {
  using mozhou::kRawHeaderLimit;
  FUZZ_CHECK(head.status >= 0 && head.status <= 999);
  const std::string_view last = LastResponse(raw);
  const std::string_view text = last.substr(0, last.find('\0'));
  if (text.empty() || text.size() >= kRawHeaderLimit) {
    FUZZ_CHECK(head.kept_headers == std::string(kRawHeaderLimit, ' '));
  } else {
    FUZZ_CHECK(head.kept_headers == text);
  }
  if (!last.starts_with("HTTP/")) FUZZ_CHECK(head.status == 0);
  FUZZ_CHECK(head.received_cookies.empty() || head.received_cookies.back() == ';');
  FUZZ_CHECK(!HasBreakOrZero(head.received_cookies));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mozhou;
  const auto [host_field, raw] = fuzz::SplitFirst(fuzz::AsText(data, size), '\n');
  const std::string host(host_field);
  const std::string other_host = "elsewhere." + host;
  net::CookieStore_Clear();

  const HttpResponseHead unstored = Http_ReadResponse(raw, host, false);
  CheckHead(unstored, raw);
  FUZZ_CHECK(net::CookieStore_HeaderValue(host).empty());

  const HttpResponseHead head = Http_ReadResponse(raw, host, true);
  FUZZ_CHECK(head.status == unstored.status);
  FUZZ_CHECK(head.kept_headers == unstored.kept_headers);
  FUZZ_CHECK(head.received_cookies == unstored.received_cookies);
  FUZZ_CHECK(!HasBreakOrZero(net::CookieStore_HeaderValue(host)));
  FUZZ_CHECK(net::CookieStore_HeaderValue(other_host).empty());

  // The kept headers read again: the same answer.
  const HttpResponseHead again = Http_ReadResponse(head.kept_headers, host, true);
  FUZZ_CHECK(again.kept_headers == head.kept_headers);
  FUZZ_CHECK(again.received_cookies == head.received_cookies);
  if (head.kept_headers == LastResponse(raw)) FUZZ_CHECK(again.status == head.status);

  // The store on its own: each line "name=data" stored; one without attributes that
  // fits is sent back at once.
  net::CookieStore_Clear();
  for (std::string_view line : fuzz::SplitAll(raw, '\n')) {
    if (line.find('=') == std::string_view::npos) continue;
    const auto [name, rest] = fuzz::SplitFirst(line, '=');
    if (name.empty()) continue;
    net::CookieStore_Set(host, std::string(name), std::string(rest));
    const std::string value = net::CookieStore_HeaderValue(host);
    const bool plain = rest.find(';') == std::string_view::npos && name.size() + 1 + rest.size() <= 1024;
    if (plain) FUZZ_CHECK(value.find(std::string(name) + "=" + std::string(rest)) != std::string::npos);
  }
  return 0;
}
