// libcurl, loaded when the first transfer needs it rather than when the program starts.
//
// With the libraries it brings (TLS, Kerberos, LDAP, SSH, IDN, HTTP/2) it is a fifth of
// the time and memory the launcher's first window would otherwise wait for, and that
// window reads nothing from the network. The program is built against libcurl's header
// but not linked to the library: the entry points it calls are defined here, in the
// platform library every part of the program links, and each calls through to the
// library loaded on first use. Should libcurl be missing, every call fails the way
// libcurl reports a failure (no handle, CURLE_FAILED_INIT), and no transfer starts.
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

constexpr const char* kLibcurl = "libcurl.so.4";

struct Libcurl final {
  CURLcode (*global_init)(long) = nullptr;
  CURL* (*easy_init)() = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  time_t (*getdate)(const char*, const time_t*) = nullptr;
  curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(curl_slist*) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned, int, int*) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  bool loaded = false;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const Libcurl& Curl() {
  static Libcurl curl;
  static std::once_flag once;
  std::call_once(once, [] {
    // Lazy binding, as the dynamic loader binds a program linked to libcurl: of the thirty
    // libraries it brings, a transfer calls few, and binding every call at once costs a
    // short run (mozhou-fetch) more than a millisecond.
    void* library = dlopen(kLibcurl, RTLD_LAZY | RTLD_LOCAL);  // never closed: handles outlive any owner
    if (library == nullptr) return;
    Libcurl found;
    found.loaded = Resolve(library, "curl_global_init", found.global_init) &&
                   Resolve(library, "curl_easy_init", found.easy_init) &&
                   Resolve(library, "curl_easy_cleanup", found.easy_cleanup) &&
                   Resolve(library, "curl_easy_setopt", found.easy_setopt) &&
                   Resolve(library, "curl_easy_getinfo", found.easy_getinfo) &&
                   Resolve(library, "curl_easy_strerror", found.easy_strerror) &&
                   Resolve(library, "curl_getdate", found.getdate) &&
                   Resolve(library, "curl_slist_append", found.slist_append) &&
                   Resolve(library, "curl_slist_free_all", found.slist_free_all) &&
                   Resolve(library, "curl_multi_init", found.multi_init) &&
                   Resolve(library, "curl_multi_cleanup", found.multi_cleanup) &&
                   Resolve(library, "curl_multi_add_handle", found.multi_add_handle) &&
                   Resolve(library, "curl_multi_remove_handle", found.multi_remove_handle) &&
                   Resolve(library, "curl_multi_perform", found.multi_perform) &&
                   Resolve(library, "curl_multi_poll", found.multi_poll) &&
                   Resolve(library, "curl_multi_info_read", found.multi_info_read);
    if (found.loaded) curl = found;
  });
  return curl;
}

}  // namespace

// The header may define curl_easy_setopt and curl_easy_getinfo as type-checking macros:
// the names in brackets are the functions themselves. Their last named parameter is an
// enum, as libcurl declares them; clang warns at va_start after an enum, which promotes to
// the int it is stored as here.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif
extern "C" {

CURLcode curl_global_init(long flags) {
  return Curl().loaded ? Curl().global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() { return Curl().loaded ? Curl().easy_init() : nullptr; }

void curl_easy_cleanup(CURL* handle) {
  if (Curl().loaded) Curl().easy_cleanup(handle);
}

// Every option takes one argument, whose type its number tells: a long, a pointer (to
// data or a function), or a curl_off_t.
CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...) {
  if (!Curl().loaded) return CURLE_FAILED_INIT;
  va_list arguments;
  va_start(arguments, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = Curl().easy_setopt(handle, option, va_arg(arguments, long));
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    result = Curl().easy_setopt(handle, option, va_arg(arguments, curl_off_t));
  } else {
    result = Curl().easy_setopt(handle, option, va_arg(arguments, void*));
  }
  va_end(arguments);
  return result;
}

// Every item is read through one pointer.
CURLcode(curl_easy_getinfo)(CURL* handle, CURLINFO item, ...) {
  if (!Curl().loaded) return CURLE_FAILED_INIT;
  va_list arguments;
  va_start(arguments, item);
  const CURLcode result = Curl().easy_getinfo(handle, item, va_arg(arguments, void*));
  va_end(arguments);
  return result;
}

const char* curl_easy_strerror(CURLcode code) {
  return Curl().loaded ? Curl().easy_strerror(code) : "libcurl could not be loaded";
}

time_t curl_getdate(const char* date, const time_t* unused) {
  return Curl().loaded ? Curl().getdate(date, unused) : -1;
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  return Curl().loaded ? Curl().slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (Curl().loaded) Curl().slist_free_all(list);
}

CURLM* curl_multi_init() { return Curl().loaded ? Curl().multi_init() : nullptr; }

CURLMcode curl_multi_cleanup(CURLM* multi) {
  return Curl().loaded ? Curl().multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  return Curl().loaded ? Curl().multi_add_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  return Curl().loaded ? Curl().multi_remove_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return Curl().loaded ? Curl().multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned extra_count, int timeout_ms, int* ready) {
  return Curl().loaded ? Curl().multi_poll(multi, extra, extra_count, timeout_ms, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  return Curl().loaded ? Curl().multi_info_read(multi, left) : nullptr;
}

}  // extern "C"
