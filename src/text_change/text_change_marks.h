#pragma once
// The decoration sets one analysis of the document becomes: coloured sentence and word ranges, struck-through
// removals, Markdown styling and the wavy underlines of misspelt words. Pure functions of the results and the
// palette; the root view hands them to the editor's collections.

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "base/input/editor/decorations.h"
#include "src/analysis/result.h"
#include "src/document/syntax.h"
#include "src/spelling/spelling.h"
#include "src/theme/theme.h"
#include "ui/text/highlight.h"

namespace text_change {

using base::input::decorations::RangeDecoration;
using base::input::decorations::TextDecoration;

// The marks of the findings, each list in drawing order. In writing mode all of them are empty.
struct FindingMarks {
  std::vector<RangeDecoration> sentences;  // hard and very hard sentences
  std::vector<RangeDecoration> words;      // every other finding but removals, thinned
  std::vector<TextDecoration> removals;    // findings whose one offer is to remove their text
};
FindingMarks finding_marks(std::span<const analysis::Finding> findings, const theme::Theme& theme, bool writing_mode);

// How a Markdown span is styled in the editor.
ui::HighlightStyle syntax_style(document::SpanKind kind, const theme::Theme& theme);
// The style of every span kind, in the order of their numbers.
using SyntaxStyles = std::array<ui::HighlightStyle, static_cast<std::size_t>(document::SpanKind::ListMarker) + 1>;
SyntaxStyles syntax_styles(const theme::Theme& theme);
// The styled entry of one span, and whether `mark` is it.
TextDecoration syntax_mark(const document::Span& span, const SyntaxStyles& styles);
bool is_syntax_mark(const TextDecoration& mark, const document::Span& span, const SyntaxStyles& styles);
// One styled entry per span, in their order.
std::vector<TextDecoration> syntax_marks(std::span<const document::Span> spans, const SyntaxStyles& styles);
std::vector<TextDecoration> syntax_marks(const document::Document& document, const theme::Theme& theme);

// The spelling marks: a wavy 1 px underline in the danger colour under every misspelt range.
ui::HighlightStyle spelling_style(const theme::Theme& theme);
std::vector<TextDecoration> spelling_marks(std::span<const spelling::Misspelling> misspellings,
                                           const ui::HighlightStyle& style);

// Of the spelling marks `held`, in the order of their starts, those that reach into `range` (or hold it strictly,
// when it is empty), as the positions [first, last).
std::pair<std::size_t, std::size_t> spelling_marks_reaching(std::span<const TextDecoration> held,
                                                            keldo_text::ByteRange range);
// The same of the marks as the editor holds them, without taking them out of their chunks.
std::pair<std::size_t, std::size_t> spelling_marks_reaching(
    const base::input::decorations::DecorationIndex<TextDecoration>& held, keldo_text::ByteRange range);

// All but the first `keep_front` and the last `keep_back` spelling marks give way to `middle`.
struct SpellingSplice {
  std::size_t keep_front = 0;
  std::size_t keep_back = 0;
  std::vector<TextDecoration> middle;
  bool operator==(const SpellingSplice&) const = default;
};

// The splices that bring the spelling marks `held` (in the order of their starts, as the editor moved them with
// the text) to a check of `lines` (in order, none touching another) that found `found` (in order): in each line the
// marks held that reach into it give way to the marks of what was found in it, and the others stay. The splices
// are made one after another, in their order.
std::vector<SpellingSplice> spelling_splices(std::span<const TextDecoration> held,
                                             std::span<const keldo_text::ByteRange> lines,
                                             std::span<const spelling::Misspelling> found,
                                             const ui::HighlightStyle& style);
// The same of the marks as the editor holds them, without taking them out of their chunks.
std::vector<SpellingSplice> spelling_splices(const base::input::decorations::DecorationIndex<TextDecoration>& held,
                                             std::span<const keldo_text::ByteRange> lines,
                                             std::span<const spelling::Misspelling> found,
                                             const ui::HighlightStyle& style);

}  // namespace text_change
