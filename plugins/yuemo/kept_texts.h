// The six texts the 悦墨 library keeps while it is loaded: empty at load, released by
// Plugin_ReleaseState when the library unloads (or at process end). Only the GUI thread
// reads or writes them: the window's other threads hand their changes to it.
#pragma once

#include <string>

namespace mozhou::yuemo {

struct KeptTexts {
  std::string List_CurrentKey;   // key of the category last loaded through its GO
  std::string List_PrevPageRef;  // page reference of the pager's "上一页" link
  std::string List_NextPageRef;  // ... of its "下一页" link
  std::string List_LastPageRef;  // ... of its "末页" link
  std::string Book_SiteLink;     // the site's own download link of the book shown
  std::string Book_ThunderLink;  // its Thunder link
};

KeptTexts& Kept();
void Plugin_ReleaseState();

}  // namespace mozhou::yuemo
