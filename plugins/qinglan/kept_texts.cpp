/*
 * One static KeptTexts serves the library through Kept().
 */
#include "plugins/qinglan/kept_texts.h"

#include "plugins/common/library_state.h"

namespace mozhou::qinglan {
namespace {

KeptTexts kept_texts;
// Defined after kept_texts, so it is destroyed first and releases while the texts still exist.
const catalogue::LibraryState library_state(Kept_Release);

}  // namespace

KeptTexts& Kept() { return kept_texts; }

void Kept_Release() { kept_texts = KeptTexts{}; }

}  // namespace mozhou::qinglan
