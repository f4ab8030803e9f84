#include "platform/cookie_store.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace mozhou::net {
namespace {

// Times are milliseconds of the system clock since the epoch: Expires dates are wall
// clock dates.
using Millis = std::int64_t;
constexpr Millis kNever = std::numeric_limits<Millis>::max();
// Lifetimes and dates beyond this many seconds from the epoch (some 31,000 years) mean
// "never"; it keeps the arithmetic below far from overflow.
constexpr std::int64_t kFarSeconds = 1'000'000'000'000;

struct Cookie {
  std::string name;
  std::string data;  // attributes included
  Millis expires = kNever;
  std::uint64_t set_serial = 0;  // when it was last set: larger is later
};

// Immortal: a worker may store a cookie while the process is ending.
struct CookieJar {
  std::mutex mutex;
  std::map<std::string, std::vector<Cookie>> by_host;  // each host's cookies in first-stored order
  std::map<std::uint64_t, std::string> hosts_by_set;   // set serial -> host, least recently set first
  std::uint64_t next_serial = 0;
};

std::string HostKey(const std::string& host) {
  std::string key = host;
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

CookieJar& Jar() {
  static auto* jar = new CookieJar;
  return *jar;
}

Millis NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool EqualsNoCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A Max-Age value in seconds: an optional "-" and digits; nothing for anything else.
// Values beyond kFarSeconds are cut to it.
std::optional<std::int64_t> MaxAgeSeconds(std::string_view value) {
  const bool negative = !value.empty() && value.front() == '-';
  if (negative) value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  std::int64_t seconds = 0;
  for (const char c : value) {
    if (!IsDigit(c)) return std::nullopt;
    seconds = std::min<std::int64_t>(seconds * 10 + (c - '0'), kFarSeconds);
  }
  return negative ? -seconds : seconds;
}

// When the cookie whose data is `data` expires, as of `now`.
Millis ExpiryOf(std::string_view data, Millis now) {
  std::optional<std::int64_t> max_age;
  std::optional<std::int64_t> expires_at;  // seconds since the epoch
  std::size_t semicolon = data.find(';');
  while (semicolon != std::string_view::npos) {
    data.remove_prefix(semicolon + 1);
    semicolon = data.find(';');
    const std::string_view attribute = data.substr(0, semicolon);
    const std::size_t equals = attribute.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = TrimBlanks(attribute.substr(0, equals));
    const std::string_view value = TrimBlanks(attribute.substr(equals + 1));
    if (EqualsNoCase(name, "max-age")) {
      if (const auto seconds = MaxAgeSeconds(value)) max_age = seconds;
    } else if (EqualsNoCase(name, "expires")) {
      const time_t date = curl_getdate(std::string(value).c_str(), nullptr);
      if (date != -1) {
        expires_at = std::clamp<std::int64_t>(static_cast<std::int64_t>(date), -kFarSeconds, kFarSeconds);
      }
    }
  }
  if (max_age) {
    if (*max_age <= 0) return std::numeric_limits<Millis>::min();
    return *max_age >= kFarSeconds ? kNever : now + *max_age * 1000;
  }
  if (expires_at) return *expires_at >= kFarSeconds ? kNever : *expires_at * 1000;
  return kNever;
}

// The lock is held by the callers of the functions below.

// Forgets the cookie of `host` set with `set_serial`, and the host when it has no more.
void Forget(CookieJar& jar, const std::string& host, std::uint64_t set_serial) {
  jar.hosts_by_set.erase(set_serial);
  const auto found = jar.by_host.find(host);
  if (found == jar.by_host.end()) return;
  auto& cookies = found->second;
  std::erase_if(cookies, [set_serial](const Cookie& cookie) { return cookie.set_serial == set_serial; });
  if (cookies.empty()) jar.by_host.erase(found);
}

void ForgetExpired(CookieJar& jar, const std::string& host, Millis now) {
  const auto found = jar.by_host.find(host);
  if (found == jar.by_host.end()) return;
  std::vector<std::uint64_t> expired;
  for (const Cookie& cookie : found->second) {
    if (cookie.expires <= now) expired.push_back(cookie.set_serial);
  }
  for (const std::uint64_t serial : expired) Forget(jar, host, serial);
}

// Makes room for one more cookie of `host`: the host's least recently set cookie goes
// when the host is full, else the store's least recently set one when the store is.
void MakeRoom(CookieJar& jar, const std::string& host) {
  if (const auto found = jar.by_host.find(host);
      found != jar.by_host.end() && found->second.size() >= kCookiesPerHost) {
    const auto oldest = std::min_element(
        found->second.begin(), found->second.end(),
        [](const Cookie& a, const Cookie& b) { return a.set_serial < b.set_serial; });
    Forget(jar, host, oldest->set_serial);
    return;
  }
  if (jar.hosts_by_set.size() >= kCookiesInAll) {
    const auto oldest = jar.hosts_by_set.begin();
    const std::string oldest_host = oldest->second;  // Forget erases the entry
    Forget(jar, oldest_host, oldest->first);
  }
}

}  // namespace

void CookieStore_Set(const std::string& host, const std::string& name, const std::string& data) {
  if (name.size() + 1 + data.size() > kCookieMaxBytes) return;
  const Millis now = NowMillis();
  const Millis expires = ExpiryOf(data, now);
  const bool expired = expires <= now;
  const std::string key = HostKey(host);

  auto& jar = Jar();
  std::lock_guard lock(jar.mutex);
  ForgetExpired(jar, key, now);
  if (const auto found = jar.by_host.find(key); found != jar.by_host.end()) {
    for (auto& cookie : found->second) {
      if (cookie.name != name) continue;
      if (expired) {
        Forget(jar, key, cookie.set_serial);
        return;
      }
      jar.hosts_by_set.erase(cookie.set_serial);
      cookie.data = data;
      cookie.expires = expires;
      cookie.set_serial = jar.next_serial++;
      jar.hosts_by_set.emplace(cookie.set_serial, key);
      return;
    }
  }
  if (expired) return;
  MakeRoom(jar, key);
  const std::uint64_t serial = jar.next_serial++;
  jar.by_host[key].push_back({name, data, expires, serial});
  jar.hosts_by_set.emplace(serial, key);
}

std::string CookieStore_HeaderValue(const std::string& host) {
  const Millis now = NowMillis();
  const std::string key = HostKey(host);
  auto& jar = Jar();
  std::lock_guard lock(jar.mutex);
  ForgetExpired(jar, key, now);
  const auto found = jar.by_host.find(key);
  if (found == jar.by_host.end()) return {};
  std::string value;
  for (const auto& cookie : found->second) {
    if (!value.empty()) value += "; ";
    value += cookie.name;
    value += '=';
    value += cookie.data.substr(0, cookie.data.find(';'));
  }
  return value;
}

void CookieStore_Clear() {
  auto& jar = Jar();
  std::lock_guard lock(jar.mutex);
  jar.by_host.clear();
  jar.hosts_by_set.clear();
}

}  // namespace mozhou::net
