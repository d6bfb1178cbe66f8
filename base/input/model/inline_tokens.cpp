/*
 * Keeps token spans in step with text edits and widens ranges so that they do not cut through a
 * token. An edit sorts each span into moved, untouched or removed, and the returned delta records
 * what was lost and added. The spans stay ordered by start, which the lookup by offset depends on.
 */
#include "base/input/model/inline_tokens.h"

#include <algorithm>

namespace base::input::inline_tokens {

std::optional<TokenDelta> InlineTokenStore::replace(ByteRange range, std::size_t new_len,
                                                    const std::vector<InlineTokenSpan>& new_spans) {
  // A reversed range is the empty range at its start.
  range.end = std::max(range.start, range.end);
  const std::size_t old_len = range.end - range.start;
  const auto origin = static_cast<std::ptrdiff_t>(range.start);
  // Used only for offsets at or past the old end, so the subtraction cannot wrap. Replacing 4..6
  // with 5 bytes moves 10..12 to 13..15.
  auto shift = [&](std::size_t offset) { return offset - old_len + new_len; };

  std::vector<RemovedTokenSpan> removed;
  std::vector<InlineTokenSpan> kept;
  kept.reserve(spans_.size() + new_spans.size());
  for (InlineTokenSpan& span : spans_) {
    // Spans that only touch the edit survive: inserting at a token's start moves it, and inserting
    // at its end leaves it. An insertion strictly inside removes it.
    if (span.range.start >= range.end) {
      span.range = ByteRange{shift(span.range.start), shift(span.range.end)};
      kept.push_back(std::move(span));
    } else if (span.range.end <= range.start) {
      kept.push_back(std::move(span));
    } else {
      // Offsets are relative to the edit's start and may be negative: editing 5..9 removes token
      // 3..8 as -2 and 3.
      removed.push_back(RemovedTokenSpan{std::move(span.token), static_cast<std::ptrdiff_t>(span.range.start) - origin,
                                         static_cast<std::ptrdiff_t>(span.range.end) - origin});
    }
  }
  spans_ = std::move(kept);

  if (new_spans.empty()) {
    if (removed.empty()) return std::nullopt;
    return TokenDelta{std::move(removed), {}};
  }
  for (const InlineTokenSpan& span : new_spans) {
    // New spans arrive relative to the inserted text and are stored at absolute offsets; the delta
    // keeps the relative form.
    spans_.push_back(
        InlineTokenSpan{span.token, ByteRange{range.start + span.range.start, range.start + span.range.end}});
  }
  std::stable_sort(spans_.begin(), spans_.end(),
                   [](const InlineTokenSpan& a, const InlineTokenSpan& b) { return a.range.start < b.range.start; });
  return TokenDelta{std::move(removed), new_spans};
}

const InlineTokenSpan* InlineTokenStore::containing(std::size_t offset) const {
  // The binary search needs span ends in rising order, which sorted spans without overlap give. An
  // offset on a token's edge is not inside it.
  auto it = std::partition_point(spans_.begin(), spans_.end(),
                                 [&](const InlineTokenSpan& span) { return span.range.end <= offset; });
  if (it == spans_.end() || !(it->range.start < offset && offset < it->range.end)) return nullptr;
  return &*it;
}

// With a token at 3..8, a caret at 5 moves to 8, and the range 5..10 grows to 3..10.
std::pair<std::size_t, std::size_t> normalize_token_range(const InlineTokenStore* store, bool replaying_history,
                                                          std::size_t start, std::size_t end) {
  // Ranges replayed from history are used exactly as given.
  if (replaying_history || store == nullptr) return {start, end};
  if (start >= end) {
    if (const InlineTokenSpan* token = store->containing(start)) return {token->range.end, token->range.end};
    return {start, start};
  }
  if (const InlineTokenSpan* token = store->containing(start)) start = token->range.start;
  if (const InlineTokenSpan* token = store->containing(end)) end = token->range.end;
  return {start, end};
}

}  // namespace base::input::inline_tokens
