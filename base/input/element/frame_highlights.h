#pragma once

// Which styles a frame lays over its visible text, and in which order: the syntax highlighter's answers for the
// visible lines, the semantic tokens and the hovered definition link over them, the owner's text decorations, and
// the diagnostics' underlines last, all cut to the lines the frame lays out.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "base/input/editor/decorations.h"
#include "base/input/element/text_runs.h"
#include "base/input/model/range.h"

namespace rope {
class Rope;
}

namespace base::input::diagnostics {
struct DiagnosticHighlight;
}

namespace base::input::element {

// Lines longer than this many bytes are never given to the syntax highlighter: they show plain.
inline constexpr std::size_t MAX_HIGHLIGHTED_LINE = 10000;

// The highlighter's answer for one byte range of whole lines.
using HighlightRange = std::function<Highlights(ByteRange)>;

// What the highlighter said about the visible lines, and the byte ranges it was asked about.
struct SyntaxHighlights {
  Highlights highlights;
  std::vector<ByteRange> ranges;
};

// The visible buffer lines (ascending) highlighted a group at a time: consecutive lines go to `highlight` in one
// call, a gap left by folded lines ends a group, and a line over MAX_HIGHLIGHTED_LINE bytes ends the group before
// it and is styled plain. In the editor a group's range takes its last line's break; a one-line field's ends with
// its text.
SyntaxHighlights highlight_lines(const rope::Rope& text, std::span<const std::size_t> lines, bool editor,
                                 const HighlightRange& highlight);

// What the frame's highlights are made of.
struct FrameStyles {
  // Present when the layout has a syntax highlighter: only then do semantic tokens, the link and diagnostics show.
  std::optional<SyntaxHighlights> syntax;
  Highlights semantic;
  std::optional<ui::Highlight> link;
  Highlights diagnostics;
  // The owner's text decorations, one list per collection in ascending id.
  std::span<const std::vector<decorations::TextDecoration>* const> decorations;
  // From the first visible line's start to the last one's end.
  ByteRange visible;
  // The visible lines, each with its line break; what the list is cut to without a highlighter.
  std::span<const ByteRange> lines;
};

// The frame's highlights; none when nothing styles the visible text.
std::optional<Highlights> compose_frame_highlights(const FrameStyles& styles);

// The diagnostics' underlines as highlights that set nothing else.
Highlights diagnostic_underlines(std::span<const diagnostics::DiagnosticHighlight> diagnostics);

}  // namespace base::input::element
