#include "tools/check/page_checks.h"

#include "platform/links.h"
#include "platform/url_reader.h"
#include "tools/check/picture_header.h"
#include "toolkit/text.h"
#include "toolkit/web_fetch.h"

namespace mozhou::check {
namespace {

// "HTTP/1.1 404 Not Found" → 404; 0 when there is no status line.
int StatusOf(const std::string& headers) {
  const std::size_t space = headers.find(' ');
  if (!headers.starts_with("HTTP/") || space == std::string::npos) return 0;
  return static_cast<int>(Text_ToNumber(headers.substr(space + 1)));
}

// "1 row", "30 rows", "2 matches".
std::string Counted(int count, const std::string& unit) {
  if (count == 1) return "1 " + unit;
  return std::to_string(count) + " " + unit + (unit.ends_with("ch") ? "es" : "s");
}

}  // namespace

Page Page_Read(const std::string& address) {
  Page page;
  page.address = address;
  std::string fetch_address = address;
  std::string headers;
  FetchOptions options;
  options.response_headers = &headers;
  page.text = Page_Text(Web_Fetch(fetch_address, options));
  page.status = StatusOf(headers);
  return page;
}

Check Check_Answers(const std::string& name, const Page& page) {
  Check check{name, page.status >= 200 && page.status < 300 && !page.text.empty(), "", page.address, {}};
  check.figure = page.status == 0 ? "no answer"
                                  : "HTTP " + std::to_string(page.status) + ", " + std::to_string(page.text.size()) +
                                        " bytes";
  return check;
}

Check Check_Pattern(const std::string& name, RegexObject& regex, const std::string& pattern, const Page& page,
                    const char* unit) {
  regex.Run(pattern, page.text);
  Check check{name, regex.MatchCount() > 0, Counted(regex.MatchCount(), unit), page.address, {}};
  if (!check.ok) check.departure = Pattern_Departure(pattern, page.text);
  return check;
}

Check Check_Picture(const std::string& name, const std::string& address) {
  const std::string bytes = net::Url_Read(address);
  const std::optional<std::string> picture = Picture_Describe(bytes);
  return {name, picture.has_value(),
          picture ? *picture : bytes.empty() ? "no picture" : std::to_string(bytes.size()) + " bytes, not a picture",
          address, {}};
}

Check Check_SiteLink(const std::string& name, const std::string& link, const std::string& site_base) {
  const std::optional<std::string> handed = links::Link_ForSystem(link, site_base);
  const bool web = handed && links::Link_IsWeb(*handed);
  return {name, web, web ? "handed on as " + *handed : "refused", link, {}};
}

Check Check_ThunderLink(const std::string& name, const std::string& link) {
  const std::optional<std::string> inner = links::Thunder_Decode(link);
  return {name, inner.has_value(), inner ? "decodes to " + *inner : "does not decode", link, {}};
}

}  // namespace mozhou::check
