/*
 * Loads ICU's common and i18n libraries on the first call to Icu() and looks up twelve entry
 * points by their versioned names, filling an IcuFunctions table that lasts for the process's
 * life. If either library fails to open or any name fails to resolve, the whole table is replaced
 * by the stubs from Missing(). Callers therefore always get either every real entry point or every
 * stub, never a mix.
 */
#include "platform/icu_on_demand.h"

#include <dlfcn.h>

#include <string>

namespace mozhou::codepage {
namespace {

// Turns its argument into text exactly as written. It is only reached through MOZHOU_ICU_NAME, so
// the argument is macro-expanded before it is turned into text.
#define MOZHOU_ICU_TEXT(x) #x
// The text of a token after macro expansion: an entry point's name in the library, or
// a version number.
#define MOZHOU_ICU_NAME(x) MOZHOU_ICU_TEXT(x)

// The file name ends in the major version of the ICU headers compiled against, so the library
// opened matches the versioned entry-point names resolved from it.
constexpr const char* kCommonLibrary = "libicuuc.so." MOZHOU_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);
constexpr const char* kI18nLibrary = "libicui18n.so." MOZHOU_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);

// What each entry point does without ICU: fail as ICU fails, or nothing.
IcuFunctions Missing() {
  IcuFunctions missing;
  missing.ucnv_open = [](const char*, UErrorCode* error) -> UConverter* {
    *error = U_MISSING_RESOURCE_ERROR;
    return nullptr;
  };
  // With ucnv_open always failing there is no converter to close or reset, so these stubs do
  // nothing and report no error.
  missing.ucnv_close = [](UConverter*) {};
  missing.ucnv_setToUCallBack = [](UConverter*, UConverterToUCallback, const void*, UConverterToUCallback*,
                                   const void**, UErrorCode* error) { *error = U_MISSING_RESOURCE_ERROR; };
  missing.ucnv_cbToUWriteUChars = [](UConverterToUnicodeArgs*, const UChar*, int32_t, int32_t,
                                     UErrorCode* error) { *error = U_MISSING_RESOURCE_ERROR; };
  missing.ucnv_resetToUnicode = [](UConverter*) {};
  missing.ucnv_toUnicode = [](UConverter*, UChar**, const UChar*, const char**, const char*, int32_t*, UBool,
                              UErrorCode* error) { *error = U_MISSING_RESOURCE_ERROR; };
  missing.ucnv_resetFromUnicode = [](UConverter*) {};
  missing.ucnv_fromUnicode = [](UConverter*, char**, const char*, const UChar**, const UChar*, int32_t*, UBool,
                                UErrorCode* error) { *error = U_MISSING_RESOURCE_ERROR; };
  missing.u_strToUTF8WithSub = [](char*, int32_t, int32_t*, const UChar*, int32_t, UChar32, int32_t*,
                                  UErrorCode* error) -> char* {
    *error = U_MISSING_RESOURCE_ERROR;
    return nullptr;
  };
  missing.u_strFromUTF8WithSub = [](UChar*, int32_t, int32_t*, const char*, int32_t, UChar32, int32_t*,
                                    UErrorCode* error) -> UChar* {
    *error = U_MISSING_RESOURCE_ERROR;
    return nullptr;
  };
  missing.utrans_openU = [](const UChar*, int32_t, UTransDirection, const UChar*, int32_t, UParseError*,
                            UErrorCode* error) -> UTransliterator* {
    *error = U_MISSING_RESOURCE_ERROR;
    return nullptr;
  };
  missing.utrans_transUChars = [](const UTransliterator*, UChar*, int32_t*, int32_t, int32_t, int32_t*,
                                  UErrorCode* error) { *error = U_MISSING_RESOURCE_ERROR; };
  return missing;
}

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  // A failed lookup leaves the member null. Returning false stops the && chain in Load() at the
  // first missing name.
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

IcuFunctions Load() {
  // Never closed: converters and the transliterator live as long as the process. Bound
  // lazily, like libcurl: a few of ICU's calls are ever made here.
  void* common = dlopen(kCommonLibrary, RTLD_LAZY | RTLD_LOCAL);
  // The i18n library is only tried once the common one has opened; if either is missing, every
  // entry point is a stub.
  void* i18n = common != nullptr ? dlopen(kI18nLibrary, RTLD_LAZY | RTLD_LOCAL) : nullptr;
  if (i18n == nullptr) return Missing();
  IcuFunctions found;
  // The chain stops at the first name that fails to resolve, and the partly filled table is then
  // thrown away in favour of Missing().
  const bool loaded =
      Resolve(common, MOZHOU_ICU_NAME(ucnv_open), found.ucnv_open) &&
      Resolve(common, MOZHOU_ICU_NAME(ucnv_close), found.ucnv_close) &&
      Resolve(common, MOZHOU_ICU_NAME(ucnv_setToUCallBack), found.ucnv_setToUCallBack) &&
      Resolve(common, MOZHOU_ICU_NAME(ucnv_cbToUWriteUChars), found.ucnv_cbToUWriteUChars) &&
      Resolve(common, MOZHOU_ICU_NAME(ucnv_resetToUnicode), found.ucnv_resetToUnicode) &&
      Resolve(common, MOZHOU_ICU_NAME(ucnv_toUnicode), found.ucnv_toUnicode) &&
      Resolve(common, MOZHOU_ICU_NAME(ucnv_resetFromUnicode), found.ucnv_resetFromUnicode) &&
      Resolve(common, MOZHOU_ICU_NAME(ucnv_fromUnicode), found.ucnv_fromUnicode) &&
      Resolve(common, MOZHOU_ICU_NAME(u_strToUTF8WithSub), found.u_strToUTF8WithSub) &&
      Resolve(common, MOZHOU_ICU_NAME(u_strFromUTF8WithSub), found.u_strFromUTF8WithSub) &&
      Resolve(i18n, MOZHOU_ICU_NAME(utrans_openU), found.utrans_openU) &&
      Resolve(i18n, MOZHOU_ICU_NAME(utrans_transUChars), found.utrans_transUChars);
  return loaded ? found : Missing();
}

}  // namespace

const IcuFunctions& Icu() {
  // A function-local static is initialised exactly once, even with concurrent first callers; every
  // later call returns the same table without loading again.
  static const IcuFunctions functions = Load();
  return functions;
}

}  // namespace mozhou::codepage
