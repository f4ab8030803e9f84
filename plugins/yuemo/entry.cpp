// The library's one export. Opens the 悦墨 catalogue window modally and returns when it
// has been closed: non-zero when it opened, 0 when it could not. The argument is copied
// and not otherwise used. No exception leaves the library.
#include <string>

#include "platform/settings.h"
#include "ui/window.h"
#include "plugins/yuemo/catalogue_window.h"

extern "C" __attribute__((visibility("default"))) int 加载悦墨(const char* argument) noexcept {
  try {
    [[maybe_unused]] const std::string copy = argument != nullptr ? argument : "";
    mozhou::ui::EnsureApplication();
    mozhou::yuemo::CatalogueWindow catalogue(mozhou::settings::YuemoBase(), mozhou::settings::YuemoCoverBase());
    return catalogue.ShowModal();
  } catch (...) {
    return 0;
  }
}
