#pragma once

// What the document editor's language layer adds to the styling of the visible text: semantic-token highlights,
// the underline of a hovered definition link, and the text colour over document-colour swatches.

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/input/element/text_runs.h"
#include "base/input/model/range.h"
#include "base/input/state/state_mode.h"
#include "ui/style/color.h"

namespace base::input::state {
template <kind::InputModeKind M>
class InputBaseState;
}

namespace base::input::element {

using ColourSegments = std::vector<std::pair<ByteRange, ui::Hsla>>;

// The document colours that reach into buffer lines [first_line, last_line], as byte ranges, in list order.
ColourSegments colour_segments(const state::InputBaseState<kind::EditorMode>& input, std::size_t first_line,
                               std::size_t last_line);

// The semantic tokens over `visible` that the editor's resolver gives a style, in token order.
Highlights semantic_highlights(const state::InputBaseState<kind::EditorMode>& input, ByteRange visible);

// The hovered definition link, underlined in the resolver's "link_text" style; none without a shown link or
// such a style.
std::optional<ui::Highlight> definition_link_highlight(const state::InputBaseState<kind::EditorMode>& input);

// The text over the document colours' swatches: black over a light one, white over a dark one, laid over
// `highlights` (plain lines when none) and cut to the visible `lines`. Unchanged without swatches.
std::optional<Highlights> over_swatches(std::optional<Highlights> highlights, const ColourSegments& segments,
                                        std::span<const ByteRange> lines);

}  // namespace base::input::element
