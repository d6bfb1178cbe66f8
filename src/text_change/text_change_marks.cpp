#include "src/text_change/text_change_marks.h"

#include "src/text_change/finding_marks.h"

namespace text_change {

namespace {

bool is_sentence_finding(const analysis::Finding& finding) {
  return finding.kind == analysis::Kind::HardToRead || finding.kind == analysis::Kind::VeryHardToRead;
}

RangeDecoration range_mark(const analysis::Finding& finding, const theme::Theme& theme) {
  return RangeDecoration{finding.range, mark_color(finding.kind, theme), false};
}

}  // namespace

FindingMarks finding_marks(std::span<const analysis::Finding> findings, const theme::Theme& theme, bool writing_mode) {
  FindingMarks marks;
  if (writing_mode) return marks;
  std::vector<const analysis::Finding*> words;
  for (const analysis::Finding& finding : findings) {
    if (is_sentence_finding(finding)) {
      marks.sentences.push_back(range_mark(finding, theme));
    } else if (is_removal(finding)) {
      ui::HighlightStyle struck;
      struck.color = theme.muted;
      struck.strikethrough = ui::StrikethroughStyle{theme.muted, 1};
      marks.removals.push_back(TextDecoration{finding.range, struck});
    } else {
      words.push_back(&finding);
    }
  }
  std::vector<analysis::ByteRange> ranges;
  ranges.reserve(words.size());
  for (const analysis::Finding* finding : words) ranges.push_back(finding->range);
  for (std::size_t kept : thinned_marks(ranges)) marks.words.push_back(range_mark(*words[kept], theme));
  return marks;
}

ui::HighlightStyle syntax_style(syntax::SpanKind kind, const theme::Theme& theme) {
  ui::HighlightStyle style;
  switch (kind) {
    case syntax::SpanKind::Heading:
    case syntax::SpanKind::Strong:
      style.font_weight = ui::FONT_WEIGHT_BOLD;
      break;
    case syntax::SpanKind::Emphasis:
    case syntax::SpanKind::Quote:
      style.font_style = ui::FontStyle::Italic;
      break;
    case syntax::SpanKind::Delete:
      style.strikethrough = ui::StrikethroughStyle{theme.muted, 1};
      break;
    case syntax::SpanKind::Code:
      style.background_color = theme.border;
      break;
    case syntax::SpanKind::Link:
      style.color = theme.accent;
      style.underline = ui::UnderlineStyle{theme.accent, 1, false};
      break;
    case syntax::SpanKind::Marker:
      style.color = theme.faint;
      break;
    case syntax::SpanKind::ListMarker:
      style.color = theme.accent;
      break;
  }
  return style;
}

std::vector<TextDecoration> syntax_marks(const syntax::Document& document, const theme::Theme& theme) {
  std::vector<TextDecoration> marks;
  marks.reserve(document.spans.size());
  for (const syntax::Span& span : document.spans) {
    marks.push_back(TextDecoration{{span.start, span.end}, syntax_style(span.kind, theme)});
  }
  return marks;
}

std::vector<TextDecoration> spelling_marks(std::span<const spelling::Misspelling> misspellings,
                                           const theme::Theme& theme) {
  ui::HighlightStyle wavy;
  wavy.underline = ui::UnderlineStyle{theme.danger, 1, true};
  std::vector<TextDecoration> marks;
  marks.reserve(misspellings.size());
  for (const spelling::Misspelling& m : misspellings) marks.push_back(TextDecoration{m, wavy});
  return marks;
}

}  // namespace text_change
