#pragma once
// Whether a model's text keeps the Markdown constructs the writer must not lose to a rewording: code, links,
// images, HTML, footnotes, definitions and front matter. Prose around them may change, and they may move.

#include <optional>
#include <string>
#include <string_view>

namespace rewrite {

inline constexpr std::string_view MARKDOWN_CHANGED =
    "This suggestion changes code, links or HTML. Try again or edit that part yourself.";

// Nothing when `after` holds the same protected constructs as `before` (as a multiset: none lost, changed or
// added); otherwise the refusal.
std::optional<std::string> preserve_markdown(std::string_view before, std::string_view after);

}  // namespace rewrite
