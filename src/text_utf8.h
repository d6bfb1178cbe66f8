#pragma once
// UTF-8 checks for text that arrives in pieces from outside: model tokens and strings from the bridge.

#include <cstddef>
#include <string>
#include <string_view>

namespace text_utf8 {

// The length of the longest prefix of `text` that is valid UTF-8.
size_t valid_prefix(std::string_view text);
inline bool valid(std::string_view text) { return valid_prefix(text) == text.size(); }

// `text` with every invalid sequence replaced by U+FFFD.
std::string lossy(std::string_view text);

}  // namespace text_utf8
