// 悦墨网's stand-in and the cover server its pages point at, started for a test.
#pragma once

#include <memory>

#include "standin/standin.h"

namespace mozhou::testing {

struct YuemoStandins {
  std::unique_ptr<standin::Site> covers;
  std::unique_ptr<standin::Site> site;  // null when either did not start
};

// Starts the cover server, then the site with `options` pointed at it.
inline YuemoStandins Yuemo_StartStandins(standin::SiteOptions options = {standin::SiteKind::Yuemo}) {
  YuemoStandins started;
  started.covers = standin::Site::Start({standin::SiteKind::YuemoCover});
  if (started.covers == nullptr) return started;
  options.cover_base = started.covers->Base();
  started.site = standin::Site::Start(options);
  return started;
}

}  // namespace mozhou::testing
