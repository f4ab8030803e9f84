#include "tools/check/report.h"

#include <cstdio>

namespace mozhou::check {
namespace {

constexpr std::size_t kShown = 48;  // characters of pattern or page shown on a line


std::string DepartureLine(const Departure& departure) {
  if (!departure.found) return "no part of the pattern is found in the page; it starts `" +
                                OneLine(departure.wanted, kShown) + "`";
  return "the pattern holds up to `" + OneLine(departure.held, kShown, true) + "`; it wants `" +
         OneLine(departure.wanted, kShown) + "` where the page has `" + OneLine(departure.page_has, kShown) + "`";
}

}  // namespace

int SiteReport::Failed() const {
  int failed = 0;
  for (const Check& check : checks) failed += check.ok ? 0 : 1;
  return failed;
}

std::string Report_Text(const std::vector<SiteReport>& sites) {
  std::string text;
  for (const SiteReport& site : sites) {
    text += site.site + "  " + site.base + "\n";
    for (const Check& check : site.checks) {
      text += std::string(check.ok ? "  OK    " : "  FAIL  ") + check.name + ": " + check.figure + "  " +
              check.address + "\n";
      if (check.departure) text += "        " + DepartureLine(*check.departure) + "\n";
    }
    const int failed = site.Failed();
    text += site.site + ": " + std::to_string(site.checks.size()) + " checks, " +
            std::to_string(static_cast<int>(site.checks.size()) - failed) + " OK, " + std::to_string(failed) +
            " FAIL\n";
  }
  return text;
}

std::string Report_Json(const std::vector<SiteReport>& sites) {
  bool all_ok = true;
  std::string json = "{\"sites\": [";
  for (std::size_t s = 0; s < sites.size(); ++s) {
    const SiteReport& site = sites[s];
    const int failed = site.Failed();
    all_ok = all_ok && failed == 0;
    json += std::string(s == 0 ? "" : ", ") + "{\"site\": " + Json_Quoted(site.site) + ", \"base\": " + Json_Quoted(site.base) +
            ", \"ok\": " + std::to_string(static_cast<int>(site.checks.size()) - failed) +
            ", \"failed\": " + std::to_string(failed) + ", \"checks\": [";
    for (std::size_t c = 0; c < site.checks.size(); ++c) {
      const Check& check = site.checks[c];
      json += std::string(c == 0 ? "" : ", ") + "{\"check\": " + Json_Quoted(check.name) +
              ", \"ok\": " + (check.ok ? "true" : "false") + ", \"figure\": " + Json_Quoted(check.figure) +
              ", \"address\": " + Json_Quoted(check.address);
      if (check.departure) {
        json += ", \"departure\": {\"held\": " + Json_Quoted(check.departure->held) +
                ", \"wanted\": " + Json_Quoted(check.departure->wanted) +
                ", \"page_has\": " + Json_Quoted(OneLine(check.departure->page_has, 200)) + "}";
      }
      json += "}";
    }
    json += "]}";
  }
  return json + "], \"ok\": " + (all_ok ? "true" : "false") + "}\n";
}

std::string Json_Quoted(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': json += "\\\""; break;
      case '\\': json += "\\\\"; break;
      case '\n': json += "\\n"; break;
      case '\r': json += "\\r"; break;
      case '\t': json += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          json += escaped;
        } else {
          json += c;
        }
    }
  }
  return json + "\"";
}

}  // namespace mozhou::check
