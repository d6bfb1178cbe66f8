#pragma once

// Inline tokens: atomic pieces of text an owner places in an input (shown as chips), the store that keeps them in
// step with edits, and the record of what an edit did to them so that undo can restore them.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "base/input/model/range.h"
#include "base/shared_string.h"

namespace base::input::inline_tokens {

// An atomic piece of text placed by the owner. The component reads the strings only for equality and display.
struct InlineToken {
  SharedString key;
  SharedString data;
  SharedString label;

  bool operator==(const InlineToken&) const = default;
};

// A token over a byte range: absolute in the store, relative to an edit's start where an edit carries it.
struct InlineTokenSpan {
  InlineToken token;
  ByteRange range;

  bool operator==(const InlineTokenSpan&) const = default;
};

// A token an edit destroyed, its range relative to the start of the replaced range. The token may have begun
// before that start, so the bounds are signed.
struct RemovedTokenSpan {
  InlineToken token;
  std::ptrdiff_t start = 0;
  std::ptrdiff_t end = 0;

  bool operator==(const RemovedTokenSpan&) const = default;
};

// What one edit did to the tokens, kept with the edit so that undo and redo can restore them.
struct TokenDelta {
  std::vector<RemovedTokenSpan> removed;
  std::vector<InlineTokenSpan> inserted;

  bool operator==(const TokenDelta&) const = default;
};

// Text with the tokens it carries, span ranges relative to the start of the text.
struct InputContent {
  SharedString text;
  std::vector<InlineTokenSpan> spans;

  static InputContent from(SharedString text) { return InputContent{std::move(text), {}}; }
};

// The tokens of one input, sorted by start. Tokens never overlap, so the order by start is also the order by end
// and every lookup by offset is a binary search for the first span that ends after it.
class InlineTokenStore {
 public:
  const std::vector<InlineTokenSpan>& spans() const { return spans_; }
  bool empty() const { return spans_.empty(); }

  // Moves the tokens for an edit that replaced `range` with `new_len` bytes and adds `new_spans` (relative to the
  // range's start). A token after the edit moves, one before it stays, one whose inside the edit touches is
  // destroyed. Gives none when the edit neither destroyed nor added a token.
  std::optional<TokenDelta> replace(ByteRange range, std::size_t new_len,
                                    const std::vector<InlineTokenSpan>& new_spans);

  // The token that holds `offset` strictly inside (start < offset < end), if any.
  const InlineTokenSpan* containing(std::size_t offset) const;

 private:
  std::vector<InlineTokenSpan> spans_;
};

// Widens a range so that neither end lies strictly inside a token; a caret or inverted range becomes a caret at
// its start, moved to the token's end when it lies inside one. Unchanged without a store or while an undo or redo
// replay runs.
std::pair<std::size_t, std::size_t> normalize_token_range(const InlineTokenStore* store, bool replaying_history,
                                                          std::size_t start, std::size_t end);

}  // namespace base::input::inline_tokens
