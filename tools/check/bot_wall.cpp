#include "tools/check/bot_wall.h"

namespace mozhou::check {
namespace {

// Texts found on the challenge and block pages of the common protection services and
// nowhere on an ordinary page: titles are taken with their tags, so that a book or an
// article that names them is not taken for a wall.
constexpr std::string_view kTellTales[] = {
    "<title>Just a moment...</title>",            // Cloudflare's browser challenge
    "cf_chl_opt",                                 // its challenge script
    "cf-browser-verification",                    // its older challenge
    "<title>Attention Required! | Cloudflare</title>",  // its block page
    "Checking your browser before accessing",     // several services' waiting pages
    "<title>DDoS-Guard</title>",                  // DDoS-Guard's check
    "Incapsula incident ID",                      // Imperva's block page
    "captcha-delivery.com",                       // DataDome's challenge
    "<title>百度安全验证</title>",                // Baidu's check
    "请完成安全验证",                             // "please pass the security check"
    "访问频率过高",                               // "requests too frequent"
};

}  // namespace

bool BotWall_Status(long status) { return status == 403 || status == 429 || status == 503; }

std::optional<std::string> BotWall_TellTale(std::string_view bytes, std::string_view text) {
  for (const std::string_view tell_tale : kTellTales) {
    if (bytes.find(tell_tale) != std::string_view::npos || text.find(tell_tale) != std::string_view::npos) {
      return std::string(tell_tale);
    }
  }
  return std::nullopt;
}

}  // namespace mozhou::check
