// Small text helpers shared by the launcher and the plug-ins.
//
// Texts are UTF-8. A character is one UTF-8 sequence, a byte a UTF-8 byte; positions
// are 1-based byte positions.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace mozhou {

struct ReplacePair {
  std::string_view find;
  std::string_view replacement;
};

struct ReplaceOptions {
  std::optional<int> count;           // most replacements per pair; all when omitted
  std::optional<int> start;           // 1-based byte position; 0 counts as 1
  std::optional<bool> case_sensitive; // false when omitted (ASCII letters)
};

inline constexpr std::size_t kMaxReplacePairs = 5;

// Replaces up to five find texts in turn, each pair working on the result of the one
// before; text a pair inserted is not scanned again by the same pair. An empty find text
// changes nothing. Pairs beyond the fifth are ignored.
std::string Text_ReplacePairs(std::string_view text, std::initializer_list<ReplacePair> pairs,
                              const ReplaceOptions& options = {});

// A page body as text: the bytes before the first zero byte, decoded from GBK
// (invalid bytes become U+FFFD). The one place a body becomes a text.
std::string Page_Text(std::string_view body);
// The same, decoded over the body's own buffer where it has the room.
std::string Page_Text(std::string&& body);
// A literal converts to both of the above; this settles which.
inline std::string Page_Text(const char* body) { return Page_Text(std::string_view(body)); }

// A page body as text (Page_Text), held to be shared by the patterns that read it. Being
// the decoder's output it is well-formed UTF-8 throughout, which lets a RegexObject
// reading it leave out its care for bytes that are not.
class PageText final {
 public:
  explicit PageText(std::string_view body) : text_(std::make_shared<const std::string>(Page_Text(body))) {}
  explicit PageText(std::string&& body) : text_(std::make_shared<const std::string>(Page_Text(std::move(body)))) {}
  explicit PageText(const char* body) : PageText(std::string_view(body)) {}

  const std::string& Text() const { return *text_; }
  // The text to keep beyond this object: it lives as long as any holder.
  const std::shared_ptr<const std::string>& Shared() const { return text_; }

 private:
  std::shared_ptr<const std::string> text_;
};

// The decimal number at the start of the text, after white space; 0 when there is none.
double Text_ToNumber(std::string_view text);
// A number as plain decimal text: whole numbers without fraction or leading zeros
// (3, 10, 0, -1).
std::string Number_ToText(double number);

// The part of `text` after the last occurrence of `separator`; the whole text when it
// does not occur.
std::string Text_AfterLast(std::string_view text, std::string_view separator);

}  // namespace mozhou
