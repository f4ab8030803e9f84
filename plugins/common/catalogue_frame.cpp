#include "plugins/common/catalogue_frame.h"

#include "ui/desktop.h"
#include "toolkit/memory_trim.h"
#include "toolkit/text.h"
#include "toolkit/web_fetch.h"

namespace mozhou::catalogue {

void Status_Message(ui::Window& window, const std::string& text) {
  window.Status_SetPart(kStatusBar, kStatusMessagePart, text);
}

void Status_PageCounter(ui::Window& window, const std::string& text) {
  window.Status_SetPart(kStatusBar, kStatusPageCounterPart, text);
}

void Download_Start(ui::Window& window, const std::string& link, DownloadTrims trims) {
  for (int i = 0; i < trims.before; ++i) Memory_Trim();
  window.Browser_SetAddress(kDownloadBrowser, link);
  for (int i = 0; i < trims.after; ++i) Memory_Trim();
}

PageText Page_Fetch(const std::string& address) {
  std::string fetch_address = address;  // Web_Fetch may rewrite its argument
  return std::make_shared<const std::string>(Page_Text(Web_Fetch(fetch_address)));
}

void Title_Copy(ui::Window& window) {
  const std::string title = window.Text(kTitleGroup);
  const bool copied = ui::Desktop_Current().SetClipboardText(title);
  Status_Message(window, copied ? kTitleCopied : kTitleNotCopied);
}

}  // namespace mozhou::catalogue
