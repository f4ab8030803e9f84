/*
 * Renders site reports in two forms. Report_Text writes every site's summary line first, then each
 * site's checks as aligned lines. Report_Json builds one JSON document holding the run's exit
 * status and every check. Both take outcome, summary and page counts from the site_summary
 * functions, so the text, the JSON and the exit status agree. Json_Quoted escapes each string
 * written into the JSON.
 */
#include "tools/check/report.h"

#include <cstdio>

#include "tools/check/site_summary.h"

namespace mozhou::check {
namespace {

// Caps the page excerpt in a departure's page_has field; it is passed to OneLine as its length.
constexpr std::size_t kPageHasInJson = 200;  // characters of the page a JSON departure quotes
constexpr const char* kCheckIndent = "  ";
// Matches kCheckIndent plus the nine-character outcome column CheckLine pads to, so the departure
// line starts under the check's name.
constexpr const char* kDepartureIndent = "           ";  // under the check's name

std::string Formatted(const char* format, double value) {
  // snprintf cuts off rather than overflows the buffer if a value ever formats longer than it.
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "12 ms", "1.5 s".
std::string Duration(std::chrono::milliseconds took) {
  // Below a second, whole milliseconds are shown; from a second up, one decimal of seconds, so
  // 1499 ms prints as 1.5 s.
  if (took.count() < 1000) return std::to_string(took.count()) + " ms";
  return Formatted("%.1f s", static_cast<double>(took.count()) / 1000.0);
}

// "512 B", "2.7 KiB", "1.3 MiB".
std::string Size(std::size_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  // Boundaries are powers of 1024: 2764 bytes is 2.699 KiB and prints as 2.7 KiB.
  if (bytes < 1024 * 1024) return Formatted("%.1f KiB", static_cast<double>(bytes) / 1024.0);
  return Formatted("%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

std::string CheckLine(const Check& check) {
  std::string word = Outcome_Word(check.outcome);
  // Pads the outcome word to nine characters so that check names line up; every outcome word is
  // shorter than that.
  word.resize(9, ' ');
  std::string line = kCheckIndent + word + check.name + ": " + check.figure;
  if (check.fetched) {
    // The size is left out for an empty body, so a page of zero bytes shows only its time.
    line += "  (" + Duration(check.took) + (check.bytes > 0 ? ", " + Size(check.bytes) : "") + ")";
  } else if (check.outcome == Outcome::Down) {
    line += "  (not sent: its server had timed out)";
  }
  if (!check.address.empty()) line += "  " + check.address;
  line += "\n";
  if (check.departure) line += kDepartureIndent + Departure_Line(*check.departure) + "\n";
  return line;
}

std::string SiteLines(const SiteReport& site, bool verbose) {
  std::string text = site.site + "  " + site.base + "\n";
  const PageRead* first_failing = Site_FirstFailingPage(site);
  // The short form needs three things: not verbose, every page read down or blocked, and a failing
  // page. Site_Unreachable already implies a failing page exists, and the null test guards the
  // dereference.
  if (!verbose && Site_Unreachable(site) && first_failing != nullptr) {
    return text + kCheckIndent + "first failing address: " + first_failing->address + " (" + first_failing->reason +
           "); --verbose lists all " + std::to_string(site.checks.size()) + " checks\n";
  }
  for (const Check& check : site.checks) text += CheckLine(check);
  return text;
}

std::string CheckJson(const Check& check) {
  std::string json = "{\"check\": " + Json_Quoted(check.name) + ", \"outcome\": \"" + Outcome_Word(check.outcome) +
                     "\", \"figure\": " + Json_Quoted(check.figure) + ", \"address\": " + Json_Quoted(check.address);
  // Only pattern checks carry a pattern name, so other checks leave the key out instead of writing
  // an empty string.
  if (!check.pattern.empty()) json += ", \"pattern\": " + Json_Quoted(check.pattern);
  if (check.fetched) {
    // Milliseconds become seconds with three decimals, so 1234 ms is 1.234.
    json += ", \"seconds\": " + Formatted("%.3f", static_cast<double>(check.took.count()) / 1000.0) +
            ", \"bytes\": " + std::to_string(check.bytes);
  }
  if (check.departure) {
    json += ", \"departure\": {\"held\": " + Json_Quoted(check.departure->held) +
            ", \"wanted\": " + Json_Quoted(check.departure->wanted) +
            ", \"page_has\": " + Json_Quoted(OneLine(check.departure->page_has, kPageHasInJson)) + "}";
  }
  return json + "}";
}

std::string SiteJson(const SiteReport& site) {
  std::string json = "{\"site\": " + Json_Quoted(site.site) + ", \"base\": " + Json_Quoted(site.base) +
                     ", \"outcome\": \"" + Outcome_Word(Site_Outcome(site)) + "\", \"summary\": " +
                     Json_Quoted(Site_Summary(site)) +
                     ", \"seconds\": " + Formatted("%.3f", static_cast<double>(site.took.count()) / 1000.0) +
                     ", \"pages_read\": " + std::to_string(site.pages.size()) +
                     ", \"pages_answered\": " + std::to_string(Site_PagesAnswered(site)) + ", \"checks\": [";
  // A comma goes before every element but the first, which keeps the array valid even for a site
  // with no checks.
  for (std::size_t c = 0; c < site.checks.size(); ++c) json += (c == 0 ? "" : ", ") + CheckJson(site.checks[c]);
  return json + "]}";
}

}  // namespace

std::string Report_Text(const std::vector<SiteReport>& sites, bool verbose) {
  std::string text;
  for (const SiteReport& site : sites) text += Site_Summary(site) + "\n";
  for (const SiteReport& site : sites) text += "\n" + SiteLines(site, verbose);
  return text;
}

std::string Report_Json(const std::vector<SiteReport>& sites) {
  // The exit status comes from the same Site_Outcome that gives each site's "outcome" field.
  std::string json = "{\"exit_status\": " + std::to_string(Run_ExitStatus(sites)) + ", \"sites\": [";
  for (std::size_t s = 0; s < sites.size(); ++s) json += (s == 0 ? "" : ", ") + SiteJson(sites[s]);
  return json + "]}\n";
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
