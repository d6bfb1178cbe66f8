/*
 * Decides how bracket and quote pairs behave around a caret, by comparing the text on both sides
 * with the pairs of the language configuration; it changes nothing itself. The three rules get
 * their pairs from `active_pairs`, try them in configured order and answer with the first that
 * passes. They share the matching and escape helpers and work in byte offsets. The layout's record
 * of auto-closed pairs lets the skip and delete rules accept a pair that its syntax context would
 * exclude.
 */
#include "base/input/editing/editing_commands_pairs.h"

#include <algorithm>

#include "lib/unicode/properties.h"
#include "lib/unicode/utf8.h"

namespace base::input::auto_close {

namespace {

using language_config::ClosingPair;

// The pair sequence, or none when the pair rules are off for the layout.
std::optional<std::vector<ClosingPair>> active_pairs(const mode::LayoutMode& layout) {
  const mode::CodeEditor* editor = layout.code_editor();
  if (editor == nullptr || !editor->auto_close) return std::nullopt;
  const auto config = layout.language_config();
  if (!config) return std::nullopt;
  std::vector<ClosingPair> pairs = config->closing_pairs();
  // An empty opener or closer would pass the text comparisons at practically every caret, so such
  // pairs are dropped before a rule sees them.
  std::erase_if(pairs, [](const ClosingPair& p) { return p.open.empty() || p.close.empty(); });
  return pairs;
}

bool excluded(const ClosingPair& pair, std::uint8_t context) {
  return std::find(pair.not_in.begin(), pair.not_in.end(), context) != pair.not_in.end();
}

// The character that starts at `offset`, as its bytes; empty at the end of the text.
std::string char_after(const rope::Rope& text, std::size_t offset) {
  if (offset >= text.len()) return {};
  // Clipping to the right finds the character's end: for a three-byte character at 5, offset 6
  // becomes 8.
  return text.slice(offset, text.clip_offset(offset + 1, rope::Bias::Right));
}

}  // namespace

bool contains_closer(const std::vector<AutoClosedPair>& pairs, std::size_t offset, std::size_t prefix_len,
                     std::size_t closer_len) {
  return std::any_of(pairs.begin(), pairs.end(), [&](const AutoClosedPair& p) {
    // A closer whose end isn't past its start counts as length 0, which keeps the unsigned
    // subtraction from wrapping.
    const std::size_t len = p.closer_end > p.closer_start ? p.closer_end - p.closer_start : 0;
    // With a closer at 10..13 and the caret at 11, a prefix of 1 and a length of 3 match. Adding
    // the prefix to the start avoids going below zero for small offsets.
    return p.closer_start + prefix_len == offset && len == closer_len;
  });
}

bool text_before_matches(const rope::Rope& text, std::size_t offset, std::string_view s) {
  // The size test must come before the subtraction below, which would otherwise wrap.
  if (offset > text.len() || offset < s.size()) return false;
  const std::size_t from = offset - s.size();
  if (!text.is_char_boundary(from)) return false;
  return text.slice(from, offset) == s;
}

bool text_after_matches(const rope::Rope& text, std::size_t offset, std::string_view s) {
  const std::size_t to = offset + s.size();
  if (to > text.len() || !text.is_char_boundary(offset) || !text.is_char_boundary(to)) return false;
  return text.slice(offset, to) == s;
}

bool is_escaped_at(const rope::Rope& text, std::size_t offset) {
  std::size_t backslashes = 0;
  auto chars = text.reversed_chars_at(std::min(offset, text.len()));
  for (auto c = chars.next(); c && *c == U'\\'; c = chars.next()) ++backslashes;
  // Backslashes pair up from the left: after one the character is escaped, after two it's not,
  // because the first escapes the second.
  return backslashes % 2 == 1;
}

std::optional<std::pair<SharedString, SharedString>> auto_close_target(const mode::LayoutMode& layout,
                                                                       const rope::Rope& text, std::string_view typed,
                                                                       std::size_t caret) {
  const auto pairs = active_pairs(layout);
  if (!pairs || caret > text.len()) return std::nullopt;
  // At the end of the text there's no next character and a pair may close. Elsewhere the next one
  // must be whitespace or listed in `autoclose_before`. The configuration can be dereferenced here
  // because `active_pairs` found it.
  if (const auto next = text.char_at(caret)) {
    const std::string bytes = char_after(text, caret);
    const bool allowed = unicode::is_white_space(*next) ||
                         layout.language_config()->autoclose_before.view().find(bytes) != std::string_view::npos;
    if (!allowed) return std::nullopt;
  }
  for (const ClosingPair& pair : *pairs) {
    const std::string_view open = pair.open.view();
    if (!open.ends_with(typed)) continue;
    const std::string_view prefix = open.substr(0, open.size() - typed.size());
    if (!text_before_matches(text, caret, prefix)) continue;
    const std::size_t start = caret - prefix.size();
    // With equal opener and closer the typed character could be either. After a backslash, a
    // letter, a digit or an underscore none is added, so the apostrophe in `don't` stays single.
    if (pair.open == pair.close) {
      if (is_escaped_at(text, start)) continue;
      const auto before = text.reversed_chars_at(start).next();
      if (before && (*before == U'_' || unicode::is_alphanumeric(*before))) continue;
    }
    // The context is read where the opener begins, not at the caret.
    if (excluded(pair, layout.syntax_context_at(text, start))) continue;
    return std::pair{pair.open, pair.close};
  }
  return std::nullopt;
}

std::optional<std::size_t> skip_over_target(const mode::LayoutMode& layout, const rope::Rope& text,
                                            std::string_view typed, std::size_t caret) {
  const auto pairs = active_pairs(layout);
  if (!pairs || typed.empty()) return std::nullopt;
  for (const ClosingPair& pair : *pairs) {
    const std::string_view close = pair.close.view();
    for (std::size_t k = 0; k < close.size(); k += unicode::decode(close, k).length) {
      const std::string_view rest = close.substr(k);
      if (!rest.starts_with(typed)) continue;
      if (!text_before_matches(text, caret, close.substr(0, k)) || !text_after_matches(text, caret, rest)) continue;
      const std::uint8_t context = layout.syntax_context_at(text, caret);
      // A tracked closer qualifies in whatever context it stands. Otherwise the pair must not be
      // excluded there, except that a pair with equal sides also qualifies in context 1.
      const bool qualifies = contains_closer(layout.auto_closed_pairs(), caret, k, close.size()) ||
                             !excluded(pair, context) || (pair.open == pair.close && context == 1);
      // `caret - k` is the closer's start and can't wrap, since the prefix was found before the
      // caret. The caret passes only what was typed, not the rest of the closer.
      if (qualifies && !is_escaped_at(text, caret - k)) return caret + typed.size();
    }
  }
  return std::nullopt;
}

std::optional<ByteRange> find_applicable_auto_close_pair(const mode::LayoutMode& layout, const rope::Rope& text,
                                                         std::size_t caret) {
  const auto pairs = active_pairs(layout);
  if (!pairs) return std::nullopt;
  for (const ClosingPair& pair : *pairs) {
    // Both sides must touch the caret, so a pair with anything between its halves isn't removed as
    // a whole.
    if (!text_before_matches(text, caret, pair.open.view()) || !text_after_matches(text, caret, pair.close.view())) {
      continue;
    }
    const std::size_t start = caret - pair.open.size();
    // In an empty pair the opener ends and the closer starts at the caret. For `()` at 4..6 the
    // caret is 5, and the record must hold exactly 4, 5, 5, 6.
    const AutoClosedPair tracked{start, caret, caret, caret + pair.close.size()};
    const auto& recorded = layout.auto_closed_pairs();
    const bool was_auto_closed = std::find(recorded.begin(), recorded.end(), tracked) != recorded.end();
    if (is_escaped_at(text, start)) continue;
    // A pair the editor closed itself is removed even where its context is excluded, for instance
    // when the context is different now that the pair is in the text.
    if (!was_auto_closed && excluded(pair, layout.syntax_context_at(text, start))) continue;
    return ByteRange{start, caret + pair.close.size()};
  }
  return std::nullopt;
}

}  // namespace base::input::auto_close
