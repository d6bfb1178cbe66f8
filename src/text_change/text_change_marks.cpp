/*
 * Turns analysis findings, document spans and misspellings into decorations for an editor, with
 * their look taken from the theme. Finding and syntax marks are made as whole lists; spelling
 * marks can also be replaced line by line. For that, a binary search finds the held marks that
 * reach a line, and each line gets a splice telling how many marks to keep at either end and what
 * goes between. The splices of one call build on each other, so they must be applied in the order
 * returned. No state is kept between calls.
 */
#include "src/text_change/text_change_marks.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "src/text_change/finding_marks.h"

namespace text_change {

FindingMarks finding_marks(std::span<const analysis::Finding> findings, const theme::Theme& theme, bool writing_mode) {
  FindingMarks marks;
  if (writing_mode) return marks;
  const MarkColors colors(theme);
  const auto range_mark = [&](const analysis::Finding& finding) {
    return RangeDecoration{finding.range, colors(finding.kind, theme), false};
  };
  const ui::HighlightStyle struck = removal_style(theme);
  // Each finding's list is found first, so that every list is made at its size: a document holds tens of
  // thousands of findings, and the lists are made again after every keystroke.
  using List = MarkList;
  // Runs parallel to `findings`: `lists[k]` is the list of `findings[k]`, so the second pass need
  // not ask `mark_list` again.
  std::vector<List> lists;
  lists.reserve(findings.size());
  std::array<std::size_t, 3> sizes{};
  for (const analysis::Finding& finding : findings) {
    lists.push_back(mark_list(finding));
    ++sizes[static_cast<std::size_t>(lists.back())];
  }
  marks.sentences.reserve(sizes[static_cast<std::size_t>(List::Sentences)]);
  marks.removals.reserve(sizes[static_cast<std::size_t>(List::Removals)]);
  // Pointers into `findings` stand in for the word findings until thinning has decided which of
  // them get a mark.
  std::vector<const analysis::Finding*> words;
  words.reserve(sizes[static_cast<std::size_t>(List::Words)]);
  for (std::size_t k = 0; k < findings.size(); ++k) {
    const analysis::Finding& finding = findings[k];
    if (lists[k] == List::Sentences) {
      marks.sentences.push_back(range_mark(finding));
    } else if (lists[k] == List::Removals) {
      marks.removals.push_back(TextDecoration{finding.range, struck});
    } else {
      words.push_back(&finding);
    }
  }
  std::vector<analysis::ByteRange> ranges;
  ranges.reserve(words.size());
  for (const analysis::Finding* finding : words) ranges.push_back(finding->range);
  // The result holds positions in `ranges`. As `ranges` and `words` were filled in the same order,
  // a position also finds the finding whose kind gives the colour.
  const std::vector<std::size_t> kept = thinned_marks(ranges);
  marks.words.reserve(kept.size());
  for (std::size_t k : kept) marks.words.push_back(range_mark(*words[k]));
  return marks;
}

// Sets just what sets the kind apart and leaves the other fields at their defaults. A kind without
// a case here would get a plain style.
ui::HighlightStyle syntax_style(document::SpanKind kind, const theme::Theme& theme) {
  ui::HighlightStyle style;
  switch (kind) {
    case document::SpanKind::Heading:
    case document::SpanKind::Strong:
      style.font_weight = ui::FONT_WEIGHT_BOLD;
      break;
    case document::SpanKind::Emphasis:
    case document::SpanKind::Quote:
      style.font_style = ui::FontStyle::Italic;
      break;
    case document::SpanKind::Delete:
      style.strikethrough = ui::StrikethroughStyle{theme.muted, 1};
      break;
    case document::SpanKind::Code:
      style.background_color = theme.border;
      break;
    case document::SpanKind::Link:
      style.color = theme.accent;
      style.underline = ui::UnderlineStyle{theme.accent, 1, false};
      break;
    case document::SpanKind::Marker:
      style.color = theme.faint;
      break;
    case document::SpanKind::ListMarker:
      style.color = theme.accent;
      break;
  }
  return style;
}

// The table is indexed by the numeric value of the kind, which `syntax_mark` and `is_syntax_mark`
// use unchecked, so its size has to cover every SpanKind.
SyntaxStyles syntax_styles(const theme::Theme& theme) {
  SyntaxStyles styles;
  for (std::size_t k = 0; k < styles.size(); ++k) styles[k] = syntax_style(static_cast<document::SpanKind>(k), theme);
  return styles;
}

TextDecoration syntax_mark(const document::Span& span, const SyntaxStyles& styles) {
  return TextDecoration{{span.start, span.end}, styles[static_cast<std::size_t>(span.kind)]};
}

// True when `mark` equals what `syntax_mark` would make of `span` now, so a field added there must
// be compared here too.
bool is_syntax_mark(const TextDecoration& mark, const document::Span& span, const SyntaxStyles& styles) {
  // The range first: it tells most marks apart without comparing styles.
  return mark.range.start == span.start && mark.range.end == span.end &&
         mark.style == styles[static_cast<std::size_t>(span.kind)];
}

std::vector<TextDecoration> syntax_marks(std::span<const document::Span> spans, const SyntaxStyles& styles) {
  std::vector<TextDecoration> marks;
  marks.reserve(spans.size());
  for (const document::Span& span : spans) marks.push_back(syntax_mark(span, styles));
  return marks;
}

std::vector<TextDecoration> syntax_marks(const document::Document& document, const theme::Theme& theme) {
  // The style of every kind, made once per document rather than once per span.
  const std::vector<document::Span> spans(document.spans.begin(), document.spans.end());
  return syntax_marks(spans, syntax_styles(theme));
}

ui::HighlightStyle spelling_style(const theme::Theme& theme) {
  ui::HighlightStyle wavy;
  wavy.underline = ui::UnderlineStyle{theme.danger, 1, true};
  return wavy;
}

std::vector<TextDecoration> spelling_marks(std::span<const spelling::Misspelling> misspellings,
                                           const ui::HighlightStyle& style) {
  std::vector<TextDecoration> marks;
  marks.reserve(misspellings.size());
  for (const spelling::Misspelling& m : misspellings) marks.push_back(TextDecoration{m, style});
  return marks;
}

namespace {

// Marks in the order of their starts, as a list or as the editor's chunks: both are read by position.
template <class Held>
std::pair<std::size_t, std::size_t> reaching(const Held& held, keldo_text::ByteRange range) {
  // Finds the first mark that starts at or after the range's end. With marks 0-4, 6-9 and 12-15
  // and the range 8-12, it stops at index 2, since 12 is not below 12.
  std::size_t first = 0;
  for (std::size_t count = held.size(); count > 0;) {
    const std::size_t half = count / 2;
    if (held[first + half].range.start < range.end) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  // From there `first` walks back over marks ending after the range's start: in the example past
  // 6-9 but not 0-4, giving {1, 2}. When nothing reaches the range both are equal and say where a
  // new mark would go.
  const std::size_t last = first;
  while (first > 0 && held[first - 1].range.end > range.start) --first;
  return {first, last};
}

}  // namespace

std::pair<std::size_t, std::size_t> spelling_marks_reaching(std::span<const TextDecoration> held,
                                                            keldo_text::ByteRange range) {
  return reaching(held, range);
}

std::pair<std::size_t, std::size_t> spelling_marks_reaching(
    const base::input::decorations::DecorationIndex<TextDecoration>& held, keldo_text::ByteRange range) {
  return reaching(held, range);
}

namespace {

// Makes one splice per line, even for a line with nothing to remove or add. `lines` and `found`
// must both be in ascending order, as each is walked once, forwards.
template <class Held>
std::vector<SpellingSplice> splices_of(const Held& held, std::span<const keldo_text::ByteRange> lines,
                                       std::span<const spelling::Misspelling> found, const ui::HighlightStyle& style) {
  std::vector<SpellingSplice> splices;
  splices.reserve(lines.size());
  std::ptrdiff_t grown = 0;  // by the splices so far
  std::size_t kept_to = 0;   // the marks before this are another line's
  auto next = found.begin();
  for (const keldo_text::ByteRange& line : lines) {
    const auto [reached_first, last] = spelling_marks_reaching(held, line);
    // A mark reaching into two lines goes with the first of them; without this bound the second
    // splice would count it as removed again.
    const std::size_t first = std::max(reached_first, kept_to);
    while (next != found.end() && next->start < line.start) ++next;
    // A misspelling belongs to the line it starts in, even if it ends beyond it; those starting
    // between the lines are passed over.
    const auto in_line = next;
    while (next != found.end() && next->start < line.end) ++next;
    SpellingSplice& splice = splices.emplace_back();
    // `keep_front` counts marks as they stand after the earlier splices, hence `grown`, while
    // `keep_back` counts marks no earlier splice has touched. Say 5 marks are held and the first
    // line swaps marks 1 and 2 for three new ones: it keeps 1 and 2, and `grown` becomes 1. If the
    // next line removes mark 3, it keeps 3 + 1 = 4 in front and 5 - 4 = 1 behind, out of the 6
    // there are by then.
    splice.keep_front = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(first) + grown);
    splice.keep_back = held.size() - std::max(first, last);
    splice.middle = spelling_marks(std::span(in_line, next), style);
    grown +=
        static_cast<std::ptrdiff_t>(splice.middle.size()) - static_cast<std::ptrdiff_t>(std::max(first, last) - first);
    kept_to = std::max(first, last);
  }
  return splices;
}

}  // namespace

std::vector<SpellingSplice> spelling_splices(std::span<const TextDecoration> held,
                                             std::span<const keldo_text::ByteRange> lines,
                                             std::span<const spelling::Misspelling> found,
                                             const ui::HighlightStyle& style) {
  return splices_of(held, lines, found, style);
}

// Reads the editor's index in place through the same template, so no flat copy of the marks is
// needed and the splices match those for a list.
std::vector<SpellingSplice> spelling_splices(const base::input::decorations::DecorationIndex<TextDecoration>& held,
                                             std::span<const keldo_text::ByteRange> lines,
                                             std::span<const spelling::Misspelling> found,
                                             const ui::HighlightStyle& style) {
  return splices_of(held, lines, found, style);
}

}  // namespace text_change
