/*
 * Reads a batch of addresses at once through the libcurl multi interface, sending each as the
 * program's plain GET. Pages_Fetch moves addresses from a waiting queue into running transfers as
 * the per-server limit allows, drives them with curl_multi_perform, and turns each finished
 * transfer into a Fetched through FailureOf and FailureText. Results land at their address's index
 * whatever the order of completion, and once a server has timed out, its waiting addresses fail
 * without being sent.
 */
#include "tools/check/page_fetch.h"

#include <curl/curl.h>

#include <cerrno>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "platform/http_session.h"
#include "toolkit/http_exchange.h"

namespace mozhou::check {
namespace {

using Clock = std::chrono::steady_clock;

// The longest one wait for network activity lasts; libcurl shortens it to its own next
// time-out, so this only bounds how late a batch notices nothing is left to do.
constexpr int kPollMilliseconds = 1000;

// The deleters let unique_ptr hand each libcurl object to its own cleanup call.
struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// One request in flight.
struct Transfer {
  // Kept so a finished transfer can be matched back to its address and result slot.
  std::size_t index = 0;  // into the batch
  // The ServerOf key, used when the transfer ends to release its place and record a time-out.
  std::string server;
  std::unique_ptr<CURL, EasyDeleter> easy;
  // libcurl keeps only a pointer to this list, so it must live as long as the transfer.
  std::unique_ptr<curl_slist, ListDeleter> headers;
  std::string body;
  // Set by CollectBody, so that FailureOf can tell a write error caused by the cap from any other.
  bool over_cap = false;
  // Handed to libcurl as CURLOPT_ERRORBUFFER; it stays empty unless libcurl writes a message.
  char error[CURL_ERROR_SIZE] = {};
  Clock::time_point sent;
};

// "http://host:80": what the per-host limit and the time-out rule count by.
std::string ServerOf(const std::string& address) {
  // The scheme and port are part of the key, so one host reached over http and https counts as two
  // servers.
  return std::string(Http_IsSecure(address) ? "https://" : "http://") + Http_HostOf(address) + ":" +
         std::to_string(Http_PortOf(address));
}

// The agent and header lines the program sends with a plain GET of `address`.
std::unique_ptr<curl_slist, ListDeleter> ProgramHeaders(const std::string& address) {
  std::unique_ptr<curl_slist, ListDeleter> list;
  const auto append = [&list](const std::string& line) {
    // curl_slist_append returns the head of the grown list, or null with the old list untouched;
    // release before reset keeps a head that comes back unchanged from being freed, and a failed
    // append just leaves that line out.
    if (curl_slist* grown = curl_slist_append(list.get(), line.c_str())) {
      static_cast<void>(list.release());
      list.reset(grown);
    }
  };
  append("User-Agent: " + Http_AgentOf(""));
  const std::string composed = Http_ComposeHeaders(address, "GET", "", "", "");
  std::string_view lines = composed;
  // Splits on CRLF and skips empty lines; text after the last CRLF is not sent.
  for (std::size_t end; (end = lines.find("\r\n")) != std::string_view::npos; lines.remove_prefix(end + 2)) {
    if (end > 0) append(std::string(lines.substr(0, end)));
  }
  return list;
}

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Comparing with the room left rather than the sum cannot overflow, and the body never grows
  // past kBodyCap: with 10 bytes of room, a chunk of 16 is refused.
  if (n > kBodyCap - transfer->body.size()) {
    transfer->over_cap = true;
    // Returning less than n makes libcurl end the transfer with CURLE_WRITE_ERROR, which FailureOf
    // turns into TooLarge through over_cap.
    return 0;  // abandons the transfer
  }
  transfer->body.append(data, n);
  return n;
}

std::unique_ptr<Transfer> Transfer_Start(std::size_t index, const std::string& address, const FetchLimits& limits) {
  auto transfer = std::make_unique<Transfer>();
  transfer->index = index;
  transfer->server = ServerOf(address);
  transfer->easy.reset(curl_easy_init());
  transfer->headers = ProgramHeaders(address);
  // A null list also means not even the agent line could be added; the caller reports either case
  // as no transfer set up.
  if (!transfer->easy || !transfer->headers) return nullptr;
  CURL* h = transfer->easy.get();
  curl_easy_setopt(h, CURLOPT_URL, address.c_str());
  // Keeps libcurl from using signals, which matters in a program with other threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // Sends the path as given, without squashing "/../" or "/./" segments.
  curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kRedirectLimit);
  curl_easy_setopt(h, CURLOPT_PROXY, "");  // as the program: no proxy from the environment
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, transfer->headers.get());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectBody);
  // The Transfer stays on the heap behind its unique_ptr, so this pointer and the error buffer
  // keep their address after the move into the running map.
  curl_easy_setopt(h, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, transfer->error);
  // A limit on the whole transfer, redirects included, not just on connecting.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
  // Taken last, so setting up the handle is not counted in the time taken.
  transfer->sent = Clock::now();
  return transfer;
}

FetchFailure FailureOf(CURLcode code, const Transfer& transfer) {
  switch (code) {
    case CURLE_OK: return FetchFailure::None;
    case CURLE_COULDNT_CONNECT: {
      long os_error = 0;
      curl_easy_getinfo(transfer.easy.get(), CURLINFO_OS_ERRNO, &os_error);
      // Only an explicit refusal from the far end is Refused; other connect errors, such as an
      // unreachable network, are Other.
      return os_error == ECONNREFUSED ? FetchFailure::Refused : FetchFailure::Other;
    }
    case CURLE_COULDNT_RESOLVE_HOST: return FetchFailure::NotResolved;
    case CURLE_OPERATION_TIMEDOUT: return FetchFailure::TimedOut;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return FetchFailure::Reset;
    case CURLE_GOT_NOTHING: return FetchFailure::NoAnswer;
    case CURLE_PARTIAL_FILE: return FetchFailure::CutShort;
    case CURLE_WRITE_ERROR: return transfer.over_cap ? FetchFailure::TooLarge : FetchFailure::Other;
    case CURLE_TOO_MANY_REDIRECTS: return FetchFailure::RedirectLoop;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_WEIRD_SERVER_REPLY: return FetchFailure::BadAnswer;
    default: return FetchFailure::Other;
  }
}

std::string FailureText(FetchFailure failure, const Transfer& transfer, CURLcode code) {
  switch (failure) {
    case FetchFailure::None: return {};
    case FetchFailure::Refused: return "refused";
    case FetchFailure::NotResolved: return "name not resolved";
    case FetchFailure::TimedOut: return "timed out";
    case FetchFailure::Reset: return "connection reset";
    case FetchFailure::NoAnswer: return "closed without an answer";
    case FetchFailure::CutShort: return "body cut short";
    // Whole MiB, rounded down by the shift.
    case FetchFailure::TooLarge: return "body over " + std::to_string(kBodyCap >> 20) + " MiB";
    case FetchFailure::RedirectLoop: return "more than " + std::to_string(kRedirectLimit) + " redirects";
    case FetchFailure::BadAnswer:
    case FetchFailure::Other: break;
  }
  // BadAnswer and Other use libcurl's own message for this transfer, or the generic text for the
  // code when the buffer is empty.
  return transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(code);
}

Fetched Transfer_Result(Transfer& transfer, CURLcode code, const std::string& address) {
  Fetched fetched;
  fetched.address = address;
  fetched.sent = true;
  fetched.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - transfer.sent);
  // Read even on failure, where it may be 0; Page_Of looks at the failure first.
  curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &fetched.status);
  fetched.failure = FailureOf(code, transfer);
  fetched.failure_text = FailureText(fetched.failure, transfer, code);
  // A failed transfer carries no body, so its page size is 0.
  if (fetched.failure == FetchFailure::None) fetched.body = std::move(transfer.body);
  return fetched;
}

// For addresses that never reached libcurl; unlike Transfer_Result it neither sets sent nor
// measures a time.
Fetched Failed(const std::string& address, FetchFailure failure, std::string text) {
  Fetched fetched;
  fetched.address = address;
  fetched.failure = failure;
  fetched.failure_text = std::move(text);
  return fetched;
}

}  // namespace

std::vector<Fetched> Pages_Fetch(const std::vector<std::string>& addresses, const FetchLimits& limits,
                                 const std::function<void()>& finished) {
  net::HttpSession_Init();
  std::vector<Fetched> results(addresses.size());
  // Each address passes through here exactly once, so finished fires once per address, in order of
  // completion.
  const auto end_one = [&](std::size_t index, Fetched fetched) {
    results[index] = std::move(fetched);
    if (finished) finished();
  };

  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi) {
    // Without a multi handle, every address fails and the batch returns at once.
    for (std::size_t i = 0; i < addresses.size(); ++i) end_one(i, Failed(addresses[i], FetchFailure::Other, "no libcurl"));
    return results;
  }

  // A list keeps the order of the addresses while held-back ones are skipped and others are taken
  // from the middle.
  std::list<std::size_t> waiting;
  for (std::size_t i = 0; i < addresses.size(); ++i) waiting.push_back(i);
  // Keyed by easy handle, since libcurl's done messages name only the handle.
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  std::map<std::string, int> in_flight;  // per server
  std::set<std::string> timed_out;       // servers that let a request time out

  while (!waiting.empty() || !running.empty()) {
    // Send what the per-host limit lets go, in order; hold back what a timed-out server would not answer.
    for (auto next = waiting.begin(); next != waiting.end();) {
      const std::size_t index = *next;
      const std::string server = ServerOf(addresses[index]);
      // Once a server has timed out, its other waiting addresses fail here as timed out rather
      // than each waiting out the full limit; those already running carry on.
      if (timed_out.contains(server)) {
        end_one(index, Failed(addresses[index], FetchFailure::TimedOut, "timed out"));
      } else if (in_flight[server] < limits.per_host) {
        std::unique_ptr<Transfer> transfer = Transfer_Start(index, addresses[index], limits);
        if (!transfer || curl_multi_add_handle(multi.get(), transfer->easy.get()) != CURLM_OK) {
          end_one(index, Failed(addresses[index], FetchFailure::Other, "no transfer could be set up"));
        } else {
          ++in_flight[server];
          CURL* easy = transfer->easy.get();
          running.emplace(easy, std::move(transfer));
        }
      } else {
        // Held back by the per-server limit: it stays in place for a later round.
        ++next;
        continue;
      }
      // Reached both when the address started and when it failed; either way it leaves the queue.
      next = waiting.erase(next);
    }

    int active = 0;
    // Moves every running transfer along as far as it can without blocking.
    curl_multi_perform(multi.get(), &active);
    int queued = 0;
    bool ended = false;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto found = running.find(message->easy_handle);
      if (found == running.end()) continue;
      Transfer& transfer = *found->second;
      Fetched fetched = Transfer_Result(transfer, message->data.result, addresses[transfer.index]);
      // The handle leaves the multi before the erase below destroys it, as libcurl requires.
      curl_multi_remove_handle(multi.get(), transfer.easy.get());
      --in_flight[transfer.server];
      if (fetched.failure == FetchFailure::TimedOut) timed_out.insert(transfer.server);
      const std::size_t index = transfer.index;
      running.erase(found);
      end_one(index, std::move(fetched));
      ended = true;
    }
    // A request that ended may have freed a place for a waiting one: send that first.
    if (!ended && !running.empty()) curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
  }
  return results;
}

}  // namespace mozhou::check
