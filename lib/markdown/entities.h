#pragma once
// HTML named character references ("&amp;", "&copy;"…) and the characters they stand for.

#include <optional>
#include <string_view>

namespace markdown {

// The characters of an HTML named character reference, by its name without '&' and ';'.
std::optional<std::string_view> entity_characters(std::string_view name);

}  // namespace markdown
