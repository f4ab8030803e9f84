// Http_Exchange: the worker of Web_Fetch. One HTTP request on libcurl.
//
// Reads the request from the record, composes the header text, performs the exchange
// and writes the answer back: field 0 the body (empty on any failure, or when the body
// passes kBodyCap), field 1 the received-cookie text, field 5 the raw headers of the
// final response (status line and header lines, each ending in "\r\n"; 2048 blanks when
// there was no response or the headers need 2048 bytes or more). Every received cookie is
// stored in the process-wide cookie store for the host. When `cancelled` becomes true the
// transfer aborts within about 100 ms and the answer is left empty.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/fetch_record.h"

namespace mozhou {

inline constexpr std::size_t kBodyCap = 64u << 20;
inline constexpr long kRedirectLimit = 20;
inline constexpr std::size_t kRawHeaderLimit = 2048;

void Http_Exchange(FetchRecord& record, const std::atomic<bool>& cancelled);

// What an exchange keeps of a response's header lines.
struct HttpResponseHead {
  long status = 0;               // of the status line ("HTTP/1.1 302 Found": 302); 0 without one
  std::string kept_headers;      // the answer's field 5 (kRawHeaderLimit blanks when too long)
  std::string received_cookies;  // "name=value;" for each Set-Cookie line of kept_headers
};

// The response-header step of Http_Exchange. `raw_headers` are the header lines as they
// arrive, each ending in "\n" ("\r\n" from a well-behaved server); a status line
// ("HTTP/...") starts a new response, so only the last response counts (a 1xx before it
// is dropped), and header text past 1 MiB is cut off. The kept headers are that response's
// text up to the first zero byte. With `store_cookies` every Set-Cookie line of the
// response (kept or not) is stored in the cookie store for `host`. A Set-Cookie line that
// holds a control character other than TAB (a carriage return, a zero byte) is ignored.
HttpResponseHead Http_ReadResponse(std::string_view raw_headers, const std::string& host,
                                   bool store_cookies);

// The address rules, exposed for tests.
bool Http_IsSecure(const std::string& address);        // begins with "https://", any case
std::string Http_HostOf(const std::string& address);   // "http://Ab.Example:8080/a" → "ab.example"
std::string Http_PathOf(const std::string& address);   // "/list_2.html?x=1", or "/"
int Http_PortOf(const std::string& address);           // explicit port, else 80 / 443

// The header text sent after the request line, Host and User-Agent (steps of composition:
// Accept, Referer / "RefererNo", Accept-Language, then the POST and Cookie lines).
std::string Http_ComposeHeaders(const std::string& address, const std::string& verb,
                                const std::string& caller_headers, const std::string& data,
                                const std::string& cookie_text);
// The agent: taken from a caller "User-Agent:" line when there is one, else the default.
std::string Http_AgentOf(const std::string& caller_headers);

}  // namespace mozhou
