// ICU, loaded when the first conversion needs it rather than when the program starts.
//
// A page in valid GBK is decoded from the pair table alone, so mozhou-fetch and
// mozhou-check reading such pages never load ICU and start without waiting for it (in
// the windows' processes Qt has loaded it already, and the first call finds it there).
// ICU's entry points are reached through Icu(), by their own names. Should ICU be
// missing, each reports failure the way ICU does (U_MISSING_RESOURCE_ERROR, no
// converter, no transliterator) or does nothing.
#pragma once

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>
#include <unicode/utrans.h>

namespace mozhou::codepage {

// ICU's headers give each entry point its versioned name ("ucnv_open_72"); the members
// are named and typed by the same names.
struct IcuFunctions {
  decltype(&::ucnv_open) ucnv_open;
  decltype(&::ucnv_close) ucnv_close;
  decltype(&::ucnv_setToUCallBack) ucnv_setToUCallBack;
  decltype(&::ucnv_cbToUWriteUChars) ucnv_cbToUWriteUChars;
  decltype(&::ucnv_resetToUnicode) ucnv_resetToUnicode;
  decltype(&::ucnv_toUnicode) ucnv_toUnicode;
  decltype(&::ucnv_resetFromUnicode) ucnv_resetFromUnicode;
  decltype(&::ucnv_fromUnicode) ucnv_fromUnicode;
  decltype(&::u_strToUTF8WithSub) u_strToUTF8WithSub;
  decltype(&::u_strFromUTF8WithSub) u_strFromUTF8WithSub;
  decltype(&::utrans_openU) utrans_openU;
  decltype(&::utrans_transUChars) utrans_transUChars;
};

// ICU's entry points; the first call loads the libraries, once per process, from any thread.
const IcuFunctions& Icu();

}  // namespace mozhou::codepage
