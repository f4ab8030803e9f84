// The process-wide cookie store: one for the whole process, shared by every fetch of
// every deliverable (the launcher and the plug-ins each link their own toolkit, so the
// store lives here). Safe to use from any thread.
//
// Cookies are kept per host (lower-case, no port), in the order first stored; storing
// a name again replaces its data in place.
//
// The store is bounded the way browsers bound theirs, so a server cannot make it (or
// the Cookie line of every later request to its host) grow without end:
// - A cookie is at most kCookieMaxBytes long, counted as name + "=" + data with the
//   attributes included (the whole Set-Cookie value). A longer one is not stored, and
//   an earlier cookie of that name stays as it was.
// - A host keeps at most kCookiesPerHost cookies and the store kCookiesInAll. A new
//   cookie for a full host evicts that host's least recently set cookie; one for a full
//   store evicts the least recently set cookie of any host. Storing a name again counts
//   as setting it anew.
// - Expiry: "Max-Age" (whole seconds from now) wins over "Expires" (a date in any form
//   curl_getdate reads, such as "Wed, 21 Oct 2015 07:28:00 GMT"); for each the last
//   valid attribute counts, and attribute names ignore letter case. A cookie that is
//   already expired (Max-Age 0 or less, an Expires date not after now) is not stored
//   and removes a stored cookie of that name. A stored cookie whose time passes is
//   dropped and no longer sent. Without either attribute a cookie lasts as long as the
//   process.
#pragma once

#include <cstddef>
#include <string>

namespace mozhou::net {

inline constexpr std::size_t kCookieMaxBytes = 4096;
inline constexpr std::size_t kCookiesPerHost = 50;
inline constexpr std::size_t kCookiesInAll = 3000;

// Stores one cookie. `data` is everything after the first "=" of the cookie line,
// attributes included ("1; path=/"); only the part before the first ";" is sent back.
void CookieStore_Set(const std::string& host, const std::string& name, const std::string& data);

// The value of a Cookie header for `host`: "a=1; b=2", or empty when none is stored.
std::string CookieStore_HeaderValue(const std::string& host);

// Forgets every cookie (for tests).
void CookieStore_Clear();

}  // namespace mozhou::net
