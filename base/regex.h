#pragma once

// Regular expressions over UTF-8 text, compiled by ICU, for input validation and indentation rules.

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace base {

// A compiled regular expression (ICU syntax, Unicode-aware) searched over UTF-8 text. Copies share the compiled
// pattern.
class Regex {
 public:
  // The error is a sentence naming the pattern and ICU's cause.
  static std::expected<Regex, std::string> compile(std::string_view pattern);

  // Whether the expression matches anywhere in the text.
  bool search(std::string_view text) const;

 private:
  explicit Regex(std::shared_ptr<const icu::RegexPattern> pattern) : pattern_(std::move(pattern)) {}
  std::shared_ptr<const icu::RegexPattern> pattern_;
};

}  // namespace base
