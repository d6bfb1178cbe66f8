#pragma once

// What the document editor's language layer adds to the styling of the visible text: semantic-token highlights,
// the underline of a hovered definition link, and the text colour over document-colour swatches.

#include <optional>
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

// The language layer's highlights covering the whole `visible` range (stretches it does not style carry an empty
// style); none when it styles nothing there.
std::optional<Highlights> language_highlights(const state::InputBaseState<kind::EditorMode>& input, ByteRange visible,
                                              const ColourSegments& segments);

// Sorted styled ranges made into a list that covers `range`: overlaps cut off, gaps filled with the empty style.
Highlights cover_range(const std::vector<std::pair<ByteRange, ui::HighlightStyle>>& styled, ByteRange range);

}  // namespace base::input::element
