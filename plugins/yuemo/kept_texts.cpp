/*
 * Holds the library's one KeptTexts instance and hands Plugin_ReleaseState to a LibraryState
 * object, which calls it to free the six strings.
 */
#include "plugins/yuemo/kept_texts.h"

#include "plugins/common/library_state.h"

namespace mozhou::yuemo {
namespace {

KeptTexts kept_texts;
const catalogue::LibraryState library_state(Plugin_ReleaseState);

// Swapping with an empty temporary frees the buffer, which clear() would keep.
void Release(std::string& text) { std::string().swap(text); }

}  // namespace

KeptTexts& Kept() { return kept_texts; }

void Plugin_ReleaseState() {
  Release(kept_texts.Book_SiteLink);
  Release(kept_texts.List_CurrentKey);
  Release(kept_texts.List_PrevPageRef);
  Release(kept_texts.List_NextPageRef);
  Release(kept_texts.List_LastPageRef);
  Release(kept_texts.Book_ThunderLink);
}

}  // namespace mozhou::yuemo
