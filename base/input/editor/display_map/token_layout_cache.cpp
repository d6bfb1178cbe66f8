/*
 * Turns the chip widths measured each frame into the metrics list for the wrapper and, with soft
 * wrap off, into the width of the widest line. update compares style, revision and widths with
 * those it kept and returns the same list unless one of them changed. Otherwise it drops the
 * widths of vanished tokens, rebuilds the list and, with soft wrap off, may run widest_line, which
 * reads the widths just stored and needs the tokens sorted by start.
 */
#include "base/input/editor/display_map/token_layout_cache.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace base::input::token_presentation {

using display_map::text_wrapper::InlineMetric;

std::size_t TokenKeyHash::operator()(const inline_tokens::InlineToken& token) const {
  const std::hash<std::string_view> hash;
  std::size_t seed = hash(token.key.view());
  for (std::string_view part : {token.data.view(), token.label.view()}) {
    // The shifts make the order of the parts count, so equal data and label texts don't cancel out
    // as they would under a plain XOR.
    seed ^= hash(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  }
  return seed;
}

std::optional<float> TokenLayoutCache::width_of(const inline_tokens::InlineToken& token) const {
  const auto found = widths_.find(token);
  if (found == widths_.end()) return std::nullopt;
  return found->second;
}

display_map::text_wrapper::InlineMetrics TokenLayoutCache::update(std::span<const MeasuredChip> measured,
                                                                  const TokenStyleKey& style,
                                                                  const TokenLayoutInput& input) {
  const bool same_style = style_key_ && *style_key_ == style;
  if (!same_style) widths_.clear();
  const bool stale = !same_style || version_ != input.revision;
  bool changed = false;
  for (const MeasuredChip& chip : measured) {
    const auto [entry, inserted] = widths_.try_emplace(chip.token, chip.width);
    if (inserted) {
      changed = true;
    } else if (entry->second != chip.width) {
      entry->second = chip.width;
      changed = true;
    }
  }
  style_key_ = style;
  if (!stale && !changed) return metrics_;

  std::unordered_set<inline_tokens::InlineToken, TokenKeyHash> in_use;
  for (const inline_tokens::InlineTokenSpan& span : input.tokens) in_use.insert(span.token);
  // Widths of tokens gone from the input are dropped, which keeps the map from growing with each
  // token ever shown.
  std::erase_if(widths_, [&](const auto& entry) { return !in_use.contains(entry.first); });
  std::vector<InlineMetric> metrics;
  for (const inline_tokens::InlineTokenSpan& span : input.tokens) {
    // A token without a measured width is left out of the list rather than given a width of zero.
    if (const std::optional<float> width = width_of(span.token)) {
      metrics.push_back({span.range.start, span.range.end, *width});
    }
  }
  metrics_ = std::make_shared<const std::vector<InlineMetric>>(std::move(metrics));
  version_ = input.revision;
  if (style.soft_wrap_off && input.text != nullptr && input.measurer != nullptr)
    widest_line_width_ = widest_line(input);
  return metrics_;
}

// The lines that hold a token's start and the longest line by bytes: each is its text pieces around the tokens
// that start in it, shaped, plus those tokens' widths.
float TokenLayoutCache::widest_line(const TokenLayoutInput& input) const {
  const rope::Rope& text = *input.text;
  std::vector<std::size_t> lines{input.longest_line};
  for (const inline_tokens::InlineTokenSpan& span : input.tokens)
    lines.push_back(text.offset_to_point(span.range.start).row);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

  float widest = 0;
  auto span = input.tokens.begin();
  for (std::size_t line : lines) {
    const std::size_t line_start = text.line_start(line);
    const std::size_t line_end = text.line_end(line);
    float width = 0;
    std::size_t position = line_start;
    // The lines ascend, so the search goes on from the last span reached instead of the first.
    span = std::lower_bound(
        span, input.tokens.end(), line_start,
        [](const inline_tokens::InlineTokenSpan& s, std::size_t offset) { return s.range.start < offset; });
    // A token at the line's very end still counts, as the next line starts past line_end.
    for (; span != input.tokens.end() && span->range.start <= line_end; ++span) {
      if (span->range.start > position) width += input.measurer->width(text.slice(position, span->range.start));
      width += width_of(span->token).value_or(0.0f);
      position = std::max(position, std::min(span->range.end, line_end));
    }
    if (line_end > position) width += input.measurer->width(text.slice(position, line_end));
    widest = std::max(widest, width);
  }
  return widest;
}

}  // namespace base::input::token_presentation
