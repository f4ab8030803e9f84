#include "toolkit/regex_object.h"

#include "toolkit/pattern_literal.h"
#include "toolkit/text.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace mozhou {

namespace regex_engine {

struct Compiled final {
  Compiled(std::string_view pattern_text, pcre2_code* compiled, pcre2_code* compiled_anchored,
           std::optional<PatternLiteral> leading, std::optional<PatternLiteral> trailing)
      : code(compiled),
        anchored(compiled_anchored),
        literal(std::move(leading)),
        tail(std::move(trailing)),
        one_line(tail && regex_engine::Pattern_StaysOnOneLine(pattern_text)) {
    std::uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    capture_count = static_cast<int>(captures);
  }
  ~Compiled() {
    pcre2_code_free(code);
    pcre2_code_free(anchored);
  }
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;

  // Both read-only once built: shared by threads matching at once.
  pcre2_code* const code;
  // With a literal: the same pattern anchored, without PCRE2's start-up optimizations
  // (which look ahead for a code unit the match needs, a cost at every place tried).
  pcre2_code* const anchored;
  // What every match begins with, when that is certain: matches are tried only where it is.
  const std::optional<PatternLiteral> literal;
  // What every match ends with, when that is certain (and there is a leading literal):
  // past its last place, no match can start.
  const std::optional<PatternLiteral> tail;
  // No match holds a line feed: a match starts only on a line where the tail stands.
  const bool one_line;
  int capture_count = 0;
};

}  // namespace regex_engine

namespace {

using regex_engine::Compiled;
using regex_engine::PatternLiteral;

// PCRE2_USE_OFFSET_LIMIT: a search is made in windows of start positions (see Searcher).
// A text not known to be valid UTF-8 is searched by a pattern compiled with
// PCRE2_MATCH_INVALID_UTF too; one known to be valid, with PCRE2_NO_UTF_CHECK instead.
constexpr std::uint32_t kAlwaysOptions = PCRE2_UTF | PCRE2_USE_OFFSET_LIMIT;
constexpr PCRE2_SIZE kUnset = PCRE2_UNSET;

// PCRE2 counts its match limit afresh at each start position, so one call over a long
// text could spend the limit many times over. A search therefore asks PCRE2 about at
// most kWindowBytes of start positions at a time (the next window begins at a character
// start, so the windows together try the same positions one call would), with at most
// kProbeSteps steps at each. A start position that needs more is found by trying the
// window's positions one at a time, and is then tried alone with limits growing by
// kProbeGrowth up to what is left of the run's budget. So one call spends at most about
// kWindowBytes * kProbeSteps steps (in UTF-8 text), or what is left of the budget, and
// the run's time is looked at between calls.
constexpr std::size_t kWindowBytes = 1024;
constexpr std::uint32_t kProbeSteps = 10'000;
constexpr std::uint32_t kProbeGrowth = 8;

// Contexts are set up once and then only read, which PCRE2 allows from many threads.
// Like the cache they are never destroyed, so a thread still matching at process exit
// never meets a destroyed one.
pcre2_compile_context* CompileContext() {
  static pcre2_compile_context* const context = [] {
    pcre2_compile_context* created = pcre2_compile_context_create(nullptr);
    if (created != nullptr) pcre2_set_newline(created, PCRE2_NEWLINE_LF);
    return created;
  }();
  return context;
}

// The depth and heap limits of every search. Each run works on its own copy, in which
// it sets the match limit and the offset limit of each call.
pcre2_match_context* MatchContext() {
  static pcre2_match_context* const context = [] {
    pcre2_match_context* created = pcre2_match_context_create(nullptr);
    if (created != nullptr) {
      pcre2_set_depth_limit(created, regex_engine::kDepthLimit);
      pcre2_set_heap_limit(created, regex_engine::kHeapLimitKiB);
    }
    return created;
  }();
  return context;
}

pcre2_code* CompileCode(std::string_view pattern, std::uint32_t options, pcre2_compile_context* context) {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   options | kAlwaysOptions, &error_code, &error_offset, context);
  // Where the JIT is not available (or refuses the pattern) the interpreter runs it.
  if (code != nullptr) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  return code;
}

std::shared_ptr<const Compiled> Compile(std::string_view pattern, std::uint32_t options) {
  pcre2_compile_context* context = CompileContext();
  if (context == nullptr) return nullptr;  // out of memory: nothing compiles
  pcre2_code* code = CompileCode(pattern, options, context);
  if (code == nullptr) return nullptr;
  const bool caseless = (options & PCRE2_CASELESS) != 0;
  std::optional<PatternLiteral> literal = PatternLiteral::Leading(pattern, caseless);
  pcre2_code* anchored =
      literal ? CompileCode(pattern, options | PCRE2_ANCHORED | PCRE2_NO_START_OPTIMIZE, context) : nullptr;
  if (anchored == nullptr) return std::make_shared<const Compiled>(pattern, code, nullptr, std::nullopt, std::nullopt);
  return std::make_shared<const Compiled>(pattern, code, anchored, std::move(literal),
                                          PatternLiteral::Trailing(pattern, caseless));
}

// Process-wide cache of compiled patterns keyed by options and pattern, least recently
// used first out. Compiling happens outside the lock; when two threads compile the same
// pattern at once, the first one stored is kept.
class PatternCache final {
 public:
  std::shared_ptr<const Compiled> Find_OrCompile(std::string_view pattern,
                                                 std::uint32_t options) {
    std::string key = Key(pattern, options);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (auto found = index_.find(key); found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->second;
      }
    }
    std::shared_ptr<const Compiled> compiled = Compile(pattern, options);
    if (compiled == nullptr) return nullptr;  // invalid patterns are not kept
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto found = index_.find(key); found != index_.end()) {
      entries_.splice(entries_.begin(), entries_, found->second);
      return found->second->second;
    }
    entries_.emplace_front(key, compiled);
    index_.emplace(std::move(key), entries_.begin());
    if (entries_.size() > regex_engine::kPatternCacheCapacity) {
      index_.erase(entries_.back().first);
      entries_.pop_back();  // a RegexObject still using it keeps it alive
    }
    return compiled;
  }

 private:
  using Entry = std::pair<std::string, std::shared_ptr<const Compiled>>;

  static std::string Key(std::string_view pattern, std::uint32_t options) {
    std::string key(sizeof options, '\0');
    for (std::size_t i = 0; i < sizeof options; ++i) {
      key[i] = static_cast<char>((options >> (8 * i)) & 0xFF);
    }
    key.append(pattern);
    return key;
  }

  std::mutex mutex_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

PatternCache& Cache() {
  static PatternCache* const cache = new PatternCache;  // immortal, see above
  return *cache;
}

struct MatchDataFree {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

struct MatchContextFree {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

// The offset just after the UTF-8 character at `offset` (one byte for a byte that does
// not begin a character).
std::size_t NextCharacter(std::string_view text, std::size_t offset) {
  ++offset;
  while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) {
    ++offset;
  }
  return offset;
}

// True when a character certainly begins at `offset`: an ASCII byte, or the first byte of
// a well-formed UTF-8 sequence. PCRE2 tries a match at every such place, valid text or
// not.
bool IsCharacterStart(std::string_view text, std::size_t offset) {
  auto in = [&](std::size_t i, unsigned char low, unsigned char high) {
    return i < text.size() && static_cast<unsigned char>(text[i]) >= low &&
           static_cast<unsigned char>(text[i]) <= high;
  };
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) return true;
  if (lead >= 0xC2 && lead <= 0xDF) return in(offset + 1, 0x80, 0xBF);
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    return in(offset + 1, low, high) && in(offset + 2, 0x80, 0xBF);
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong forms
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    return in(offset + 1, low, high) && in(offset + 2, 0x80, 0xBF) && in(offset + 3, 0x80, 0xBF);
  }
  return false;
}

// The last start offset of the window that begins at `from`: just before the first
// character start at least kWindowBytes further on. Where none follows soon (bytes that
// are not UTF-8) or the text ends first, the window runs to the end of the text.
std::size_t WindowLast(std::string_view text, std::size_t from) {
  const std::size_t stop = std::min(text.size(), from + 2 * kWindowBytes);
  for (std::size_t next = from + kWindowBytes; next < stop; ++next) {
    if (IsCharacterStart(text, next)) return next - 1;
  }
  return text.size();
}

// What is left of a run's budget: steps, as PCRE2 counts them, and time.
class RunBudget final {
 public:
  RunBudget() : deadline_(Now() + regex_engine::kRunTimeBudget) {}

  bool Spent() const { return steps_left_ == 0 || Now() >= deadline_; }
  std::uint32_t StepsLeft() const { return steps_left_; }
  void Charge(std::uint32_t steps) { steps_left_ -= std::min(steps, steps_left_); }

 private:
  // The time is looked at before every call of PCRE2, at every place a pattern is tried:
  // the monotonic clock at the resolution of the system's tick (a few milliseconds,
  // plenty for a budget of seconds) is read in a fraction of the time of the fine one.
  static std::chrono::nanoseconds Now() {
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#else
    return std::chrono::steady_clock::now().time_since_epoch();
#endif
  }

  std::uint32_t steps_left_ = regex_engine::kMatchLimit;
  std::chrono::nanoseconds deadline_;
};

// The searches of one run: each finds the leftmost match at or after a start offset, as
// one call of pcre2_match would, but in calls that the run's budget bounds.
class Searcher final {
 public:
  // `literal`: the pattern's leading literal, when the search is to try only where it
  // occurs; null to try every position. `tail`: its trailing literal, or null.
  // `match_options`: PCRE2_NO_UTF_CHECK for a text known to be valid UTF-8, else 0.
  Searcher(const Compiled& compiled, const PatternLiteral* literal, const PatternLiteral* tail,
           std::string_view text, std::uint32_t match_options, pcre2_match_data* data, pcre2_match_context* context)
      : compiled_(compiled),
        literal_(literal),
        tail_(tail),
        text_(text),
        match_options_(match_options),
        data_(data),
        context_(context) {}

  // pcre2_match's result for a search from `start`: a match, PCRE2_ERROR_NOMATCH, or an
  // error; PCRE2_ERROR_MATCHLIMIT also when the run's budget is spent. `flags` holding
  // PCRE2_ANCHORED make it a search at `start` alone, which the offset limit expresses
  // too; without PCRE2_ANCHORED the JIT can run it.
  int Search(std::size_t start, std::uint32_t flags) {
    if ((flags & PCRE2_ANCHORED) != 0) return SearchAt(compiled_.code, start, flags & ~PCRE2_ANCHORED);
    if (literal_ != nullptr) return SearchLiteral(start, flags);
    for (std::size_t from = start;;) {
      if (budget_.Spent()) return PCRE2_ERROR_MATCHLIMIT;
      const std::size_t last = WindowLast(text_, from);
      const std::uint32_t limit = std::min(kProbeSteps, budget_.StepsLeft());
      int rc = Call(compiled_.code, from, last, flags, limit);
      if (rc == PCRE2_ERROR_MATCHLIMIT) {
        budget_.Charge(limit);  // one start position used all of it
        rc = SearchEach(from, last, flags);
      } else {
        budget_.Charge(1);
      }
      if (rc != PCRE2_ERROR_NOMATCH || last >= text_.size()) return rc;
      from = last + 1;
      flags &= ~PCRE2_NOTEMPTY_ATSTART;  // it applies to `start` only
    }
  }

 private:
  // One call: a match starting between `from` and `last`, at most `limit` steps at each
  // start position. A call that overflows the JIT stack is repeated by the interpreter,
  // which has the depth and heap limits instead.
  int Call(const pcre2_code* code, std::size_t from, std::size_t last, std::uint32_t flags, std::uint32_t limit) {
    pcre2_set_match_limit(context_, limit);
    pcre2_set_offset_limit(context_, last);
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text_.data());
    flags |= match_options_;
    int rc = pcre2_match(code, subject, text_.size(), from, flags, data_, context_);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
      rc = pcre2_match(code, subject, text_.size(), from, flags | PCRE2_NO_JIT, data_, context_);
    }
    return rc;
  }

  // The start positions from `from` to `last`, one at a time.
  int SearchEach(std::size_t from, std::size_t last, std::uint32_t flags) {
    for (std::size_t at = from; at <= last; at = NextCharacter(text_, at)) {
      const int rc = SearchAt(compiled_.code, at, at == from ? flags : flags & ~PCRE2_NOTEMPTY_ATSTART);
      if (rc != PCRE2_ERROR_NOMATCH) return rc;
      if (at >= text_.size()) break;
    }
    return PCRE2_ERROR_NOMATCH;
  }

  // The start positions where the leading literal occurs, one at a time: as a search
  // from `start` would find them, since every match begins with the literal (and ends
  // with the trailing literal, somewhere after its start).
  int SearchLiteral(std::size_t start, std::uint32_t flags) {
    for (std::size_t at = start;; ++at) {
      at = literal_->Find(text_, at);
      if (at == std::string_view::npos) return PCRE2_ERROR_NOMATCH;
      const std::size_t allowed = TailAllows(at);
      if (allowed == std::string_view::npos) return PCRE2_ERROR_NOMATCH;
      if (allowed > at) {
        at = allowed - 1;  // the next line
        continue;
      }
      // A literal that begins with a letter of wider case form may be taken to stand where
      // no character begins, where no match starts (and a search unchecked for invalid
      // UTF-8 must not be started).
      if (!IsCharacterStart(text_, at)) continue;
      const int rc = SearchAt(compiled_.anchored, at, at == start ? flags : flags & ~PCRE2_NOTEMPTY_ATSTART);
      if (rc != PCRE2_ERROR_NOMATCH) return rc;
    }
  }

  // The first place at or after `at` where a match may start as far as the trailing
  // literal tells: `at`; the next line's start, for a pattern whose matches stay on one
  // line, when the literal does not stand on at's line; npos when it stands nowhere from
  // `at` on. Places tried only go forward in a run, so the literal's first place found
  // serves until a try passes it.
  std::size_t TailAllows(std::size_t at) {
    if (tail_ == nullptr) return at;
    if (!compiled_.one_line) {
      // Only whether the literal stands anywhere from `at` on counts here: a bound on its
      // last place, found once from the end of the text, answers that for every try, where
      // looking forward from each try would read every match's text once more.
      if (!tail_known_) {
        tail_at_ = tail_->LastPlaceBound(text_);
        tail_known_ = true;
      }
      return tail_at_ != std::string_view::npos && at <= tail_at_ ? at : std::string_view::npos;
    }
    if (!tail_known_ || (tail_at_ != std::string_view::npos && tail_at_ < at)) {
      tail_at_ = tail_->Find(text_, at);
      tail_known_ = true;
    }
    if (tail_at_ == std::string_view::npos) return std::string_view::npos;
    const void* line_end = std::memchr(text_.data() + at, '\n', tail_at_ - at);
    if (line_end == nullptr) return at;
    return static_cast<std::size_t>(static_cast<const char*>(line_end) - text_.data()) + 1;
  }

  // The start position `at` alone, with limits growing up to what is left of the budget.
  // A call stopped by its limit is charged that limit; a call that ends is charged the
  // limit of the call before it, which it went past, or 1. `code` is the pattern, or the
  // pattern anchored.
  int SearchAt(const pcre2_code* code, std::size_t at, std::uint32_t flags) {
    std::uint32_t known = 1;
    for (std::uint64_t rung = kProbeSteps;; rung *= kProbeGrowth) {
      if (budget_.Spent()) return PCRE2_ERROR_MATCHLIMIT;
      const auto limit = static_cast<std::uint32_t>(std::min<std::uint64_t>(rung, budget_.StepsLeft()));
      const int rc = Call(code, at, at, flags, limit);
      if (rc != PCRE2_ERROR_MATCHLIMIT) {
        budget_.Charge(known);
        return rc;
      }
      budget_.Charge(limit);
      known = limit;
    }
  }

  const Compiled& compiled_;
  const PatternLiteral* const literal_;
  const PatternLiteral* const tail_;
  bool tail_known_ = false;
  // Once known: for a pattern whose matches stay on one line, the trailing literal's first
  // place from the last try on; for any other, the bound on its last place.
  std::size_t tail_at_ = 0;
  const std::string_view text_;
  const std::uint32_t match_options_;
  pcre2_match_data* const data_;
  pcre2_match_context* const context_;
  RunBudget budget_;
};

}  // namespace

namespace {
const std::shared_ptr<const std::string>& EmptyText() {
  static const auto* const empty = new std::shared_ptr<const std::string>(std::make_shared<const std::string>());
  return *empty;
}
}  // namespace

RegexObject::RegexObject(regex_engine::StartSearch start_search)
    : start_search_(start_search), searched_(EmptyText()) {}
RegexObject::~RegexObject() = default;

bool RegexObject::Run(std::string_view pattern, std::string_view text,
                      std::optional<bool> case_sensitive, std::optional<bool> multi_line,
                      std::optional<bool> all_matches) {
  return Run(pattern, std::make_shared<const std::string>(text), case_sensitive, multi_line, all_matches);
}

bool RegexObject::Run(std::string_view pattern, std::shared_ptr<const std::string> text,
                      std::optional<bool> case_sensitive, std::optional<bool> multi_line,
                      std::optional<bool> all_matches) {
  return Run_Shared(pattern, std::move(text), /*well_formed=*/false, case_sensitive, multi_line, all_matches);
}

bool RegexObject::Run(std::string_view pattern, const PageText& page, std::optional<bool> case_sensitive,
                      std::optional<bool> multi_line, std::optional<bool> all_matches) {
  // "\C" takes one byte in the middle of a character, after which the text is no longer
  // read from a character's start: only a search that cares for invalid UTF-8 takes that.
  const bool one_byte_escape = pattern.find("\\C") != std::string_view::npos;
  return Run_Shared(pattern, page.Shared(), /*well_formed=*/!one_byte_escape, case_sensitive, multi_line,
                    all_matches);
}

bool RegexObject::Run_Shared(std::string_view pattern, std::shared_ptr<const std::string> text, bool well_formed,
                             std::optional<bool> case_sensitive, std::optional<bool> multi_line,
                             std::optional<bool> all_matches) {
  const bool ignore_case = !case_sensitive.value_or(false);
  const bool multi = multi_line.value_or(true);
  const bool global = all_matches.value_or(true);

  // Nothing of the previous run survives.
  engine_.reset();
  spans_.clear();
  searched_ = EmptyText();
  groups_per_match_ = 0;
  match_count_ = 0;
  ended_early_ = false;
  pattern_.assign(pattern);

  const std::uint32_t options = (ignore_case ? PCRE2_CASELESS : 0u) | (multi ? PCRE2_MULTILINE : 0u) |
                                (well_formed ? 0u : PCRE2_MATCH_INVALID_UTF);
  std::shared_ptr<const Compiled> compiled = Cache().Find_OrCompile(pattern, options);
  if (compiled == nullptr) return false;
  std::unique_ptr<pcre2_match_data, MatchDataFree> data(
      pcre2_match_data_create_from_pattern(compiled->code, nullptr));
  if (data == nullptr) return false;
  pcre2_match_context* const shared_context = MatchContext();
  if (shared_context == nullptr) return false;
  std::unique_ptr<pcre2_match_context, MatchContextFree> context(
      pcre2_match_context_copy(shared_context));
  if (context == nullptr) return false;

  engine_ = std::move(compiled);
  if (text != nullptr) searched_ = std::move(text);
  groups_per_match_ = engine_->capture_count + 1;

  const std::string_view subject(*searched_);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  const bool literal_search = start_search_ == regex_engine::StartSearch::kLeadingLiteral && engine_->literal;
  Searcher searcher(*engine_, literal_search ? &*engine_->literal : nullptr,
                    literal_search && engine_->tail ? &*engine_->tail : nullptr, subject,
                    well_formed ? PCRE2_NO_UTF_CHECK : 0u, data.get(), context.get());
  std::size_t start = 0;
  std::uint32_t flags = 0;
  while (match_count_ < regex_engine::kMatchCountLimit) {
    const int rc = searcher.Search(start, flags);
    if (rc == PCRE2_ERROR_NOMATCH) {
      if (flags == 0) break;
      // No non-empty match where the empty one was: move on one character.
      start = NextCharacter(subject, start);
      flags = 0;
      continue;
    }
    if (rc < 0) {  // a limit, the budget (or another failure): keep the matches so far
      ended_early_ = true;
      break;
    }
    if (ovector[0] > ovector[1]) break;  // \K moved the start past the end: stop
    const int set_pairs = rc == 0 ? groups_per_match_ : rc;
    for (int group = 0; group < groups_per_match_; ++group) {
      const PCRE2_SIZE begin = ovector[2 * group];
      const PCRE2_SIZE end = ovector[2 * group + 1];
      if (group >= set_pairs || begin == kUnset || end == kUnset) {
        spans_.push_back(Span{});
      } else {
        spans_.push_back(
            Span{static_cast<std::ptrdiff_t>(begin), static_cast<std::ptrdiff_t>(end)});
      }
    }
    ++match_count_;
    if (!global) break;
    start = ovector[1];
    flags = 0;
    if (ovector[0] == ovector[1]) {
      if (start >= subject.size()) break;
      flags = PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED;
    }
  }
  return true;
}

std::string RegexObject::Pattern() const { return pattern_; }

int RegexObject::MatchCount() const { return match_count_; }

bool RegexObject::EndedEarly() const { return ended_early_; }

int RegexObject::SubMatchCount() const {
  return match_count_ > 0 ? groups_per_match_ - 1 : 0;
}

const RegexObject::Span* RegexObject::Find_Span(int match, int group) const {
  if (match < 1 || match > match_count_ || group < 0 || group >= groups_per_match_) {
    return nullptr;
  }
  return &spans_[static_cast<std::size_t>(match - 1) * static_cast<std::size_t>(groups_per_match_) +
                 static_cast<std::size_t>(group)];
}

std::string RegexObject::Span_Text(const Span* span, long* position) const {
  const bool took_part = span != nullptr && span->begin >= 0;
  if (position != nullptr) *position = took_part ? static_cast<long>(span->begin) : -2;
  return std::string(Span_View(span));
}

std::string_view RegexObject::Span_View(const Span* span) const {
  if (span == nullptr || span->begin < 0) return {};
  return std::string_view(*searched_).substr(static_cast<std::size_t>(span->begin),
                                             static_cast<std::size_t>(span->end - span->begin));
}

std::string RegexObject::MatchText(int match, long* position) const {
  return Span_Text(Find_Span(match, 0), position);
}

std::string RegexObject::SubMatchText(int match, int group, long* position) const {
  // Group 0 is not a group: groups count from 1.
  return Span_Text(group >= 1 ? Find_Span(match, group) : nullptr, position);
}

std::string_view RegexObject::MatchView(int match) const { return Span_View(Find_Span(match, 0)); }

std::string_view RegexObject::SubMatchView(int match, int group) const {
  return Span_View(group >= 1 ? Find_Span(match, group) : nullptr);
}

std::string RegexObject::Replace(std::string_view replacement) const {
  if (engine_ == nullptr) return {};
  const std::string_view searched(*searched_);
  const int groups = groups_per_match_ - 1;
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  auto append_span = [&](std::string& out, const Span* span) {
    if (span != nullptr && span->begin >= 0) {
      out.append(searched.substr(static_cast<std::size_t>(span->begin),
                                 static_cast<std::size_t>(span->end - span->begin)));
    }
  };

  std::string out;
  out.reserve(searched.size());
  std::size_t copied = 0;  // searched text before this offset is already in `out`
  for (int match = 1; match <= match_count_; ++match) {
    const Span* whole = Find_Span(match, 0);
    const auto begin = static_cast<std::size_t>(whole->begin);
    const auto end = static_cast<std::size_t>(whole->end);
    out.append(searched.substr(copied, begin - copied));
    for (std::size_t i = 0; i < replacement.size(); ++i) {
      const char c = replacement[i];
      if (c != '$' || i + 1 == replacement.size()) {
        out.push_back(c);
        continue;
      }
      const char next = replacement[i + 1];
      if (next == '$') {
        out.push_back('$');
        ++i;
      } else if (next == '&') {
        out.append(searched.substr(begin, end - begin));
        ++i;
      } else if (next == '`') {
        out.append(searched.substr(0, begin));
        ++i;
      } else if (next == '\'') {
        out.append(searched.substr(end));
        ++i;
      } else if (is_digit(next)) {
        const int one = next - '0';
        const bool has_second = i + 2 < replacement.size() && is_digit(replacement[i + 2]);
        const int two = has_second ? one * 10 + (replacement[i + 2] - '0') : 0;
        if (has_second && two >= 1 && two <= groups) {
          append_span(out, Find_Span(match, two));
          i += 2;
        } else if (one >= 1 && one <= groups) {
          append_span(out, Find_Span(match, one));
          i += 1;
        } else {
          out.push_back('$');  // no such group: literal
        }
      } else {
        out.push_back('$');
      }
    }
    copied = end;
  }
  out.append(searched.substr(copied));
  return out;
}

}  // namespace mozhou
