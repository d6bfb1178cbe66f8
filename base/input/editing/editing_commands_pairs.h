#pragma once

// The rules of bracket and quote pairs in a code-editor layout: which closer typing an opener adds, when typing a
// closer only steps over the one after the caret, and which pair Backspace removes whole. The rules only answer;
// `replace_with_auto_close` and `skip_over_closer` make the edits of the editor's typing path.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/input/model/auto_close.h"
#include "base/input/model/range.h"
#include "base/input/state/layout_mode.h"
#include "base/shared_string.h"
#include "lib/rope/rope.h"

namespace base::input::auto_close {

// Whether a tracked pair's closer starts `prefix_len` bytes before `offset` and is `closer_len` bytes long.
bool contains_closer(const std::vector<AutoClosedPair>& pairs, std::size_t offset, std::size_t prefix_len,
                     std::size_t closer_len);

// The text just before `offset` is `s` (cut on a character boundary).
bool text_before_matches(const rope::Rope& text, std::size_t offset, std::string_view s);
// The text just after `offset` is `s` (cut on a character boundary).
bool text_after_matches(const rope::Rope& text, std::size_t offset, std::string_view s);
// An odd number of backslashes stands right before `offset`.
bool is_escaped_at(const rope::Rope& text, std::size_t offset);

// The rules below answer none unless the layout is a code editor with auto-closing on and a language
// configuration.

// The pair whose closer follows `typed` (one character) typed at `caret`: (open, close).
std::optional<std::pair<SharedString, SharedString>> auto_close_target(const mode::LayoutMode& layout,
                                                                       const rope::Rope& text, std::string_view typed,
                                                                       std::size_t caret);
// Where the caret goes instead of inserting `typed` when the caret stands inside a complete closer whose rest
// begins with it.
std::optional<std::size_t> skip_over_target(const mode::LayoutMode& layout, const rope::Rope& text,
                                            std::string_view typed, std::size_t caret);
// The opener before `caret` and closer after it that Backspace deletes together.
std::optional<ByteRange> find_applicable_auto_close_pair(const mode::LayoutMode& layout, const rope::Rope& text,
                                                         std::size_t caret);

}  // namespace base::input::auto_close
