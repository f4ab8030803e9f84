// Reading a batch of pages at once, politely and within a time-out, on libcurl's multi
// interface.
//
// Every address of a batch is asked for at once, but at most `per_host` requests are in
// flight to one server (scheme, host and port) at a time; the others wait their turn in
// the order given. Each request is bounded by the time-out from the moment it is sent,
// redirects included. Once a request to a server has timed out, the requests still
// waiting for that server are not sent and count as timed out too: a server that never
// answers costs one time-out per batch, not one per page. Requests go out with the
// program's own agent and header lines, so that a site answers the check as it answers
// the program. Bodies past the program's body cap are abandoned.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace mozhou::check {

struct FetchLimits {
  std::chrono::milliseconds timeout{15'000};
  int per_host = 4;
};

// Why a fetch got no whole answer.
enum class FetchFailure {
  None,          // a whole answer came, whatever its status
  Refused,       // nothing listens at the address
  NotResolved,   // the host name is not known
  TimedOut,      // no whole answer within the time-out, or not sent after its server timed out
  Reset,         // the connection broke off
  NoAnswer,      // the server closed the connection without a byte of answer
  CutShort,      // the body ended before the length it announced
  TooLarge,      // the body passed the body cap
  RedirectLoop,  // more redirects than the program follows
  BadAnswer,     // the address or the answer is not HTTP the program can read
  Other,         // any other transfer error (TLS, no route, ...)
};

struct Fetched {
  std::string address;
  FetchFailure failure = FetchFailure::None;
  std::string failure_text;  // "refused", "timed out", ... or libcurl's own words
  long status = 0;           // of the final response; 0 without one
  std::string body;          // the bytes of a whole answer
  bool sent = false;         // false: held back because its server had timed out
  std::chrono::milliseconds took{0};  // from sending to the end
};

// Fetches every address; `finished` is called on this thread as each one ends. The
// results come in the order of `addresses`.
std::vector<Fetched> Pages_Fetch(const std::vector<std::string>& addresses, const FetchLimits& limits,
                                 const std::function<void()>& finished = {});

}  // namespace mozhou::check
