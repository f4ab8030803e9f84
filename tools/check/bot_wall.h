// Telling a bot wall from the site: a server that turns the client away, or a challenge
// or block page that a protection service answers in the site's place. The status codes
// and the tell-tale texts are kept here, in one place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mozhou::check {

// 403, 429 and 503: a server refusing this client, or asking it to slow down or to prove
// it is a browser, rather than failing.
bool BotWall_Status(long status);

// The tell-tale text a page answered with 2xx holds when it is a challenge or block page
// instead of the site; nullopt for any other page. `bytes` is the body as it came (walls
// written in UTF-8 or ASCII), `text` the same decoded the way the program decodes pages
// (walls written in GBK).
std::optional<std::string> BotWall_TellTale(std::string_view bytes, std::string_view text);

}  // namespace mozhou::check
