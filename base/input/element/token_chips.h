#pragma once

// Inline tokens drawn as chips: which tokens a frame builds chips for, the context each chip is built from, and
// the chip element itself, a box over the token's place in its line whose presses, clicks and hover reach the
// input and, after the input's update, the owner.

#include <cstddef>
#include <optional>
#include <vector>

#include "base/input/editor/display_map/token_layout_cache.h"
#include "base/input/model/inline_tokens.h"
#include "base/input/state/state.h"
#include "base/input/state/token_presentation.h"
#include "ui/element/div.h"
#include "ui/window.h"

namespace base::input::element {

using token_presentation::InlineTokenContext;

// The context of one chip; the two layout values are the frame's line height and text width.
template <kind::InputModeKind M>
InlineTokenContext token_context(const state::InputBaseState<M>& self, const inline_tokens::InlineTokenSpan& span,
                                 float line_height, float text_width);

// The tokens a frame builds chips for, in store order up to the first that starts past `limit`: those that
// touch the visible bytes (ends included), and those without a width measured in the current style.
template <kind::InputModeKind M>
std::vector<InlineTokenContext> collect_token_contexts(const state::InputBaseState<M>& self,
                                                       const inline_tokens::InlineTokenStore& store, ByteRange visible,
                                                       std::optional<std::size_t> limit, float line_height,
                                                       float text_width,
                                                       const token_presentation::TokenLayoutCache* cache,
                                                       const token_presentation::TokenStyleKey& style);

// A chip's content: the owner's look for the token, else its label.
ui::AnyElement render_token(const token_presentation::InlineTokenPresentation& presentation,
                            const InlineTokenContext& context, ui::Window& window, ui::App& app);

// The chip of one token, one line high and at most the text width wide. Its identity holds the token's start
// and texts and whether it reports hover, so any change of these starts its hover tracking afresh.
template <kind::InputModeKind M>
ui::Div token_element(const ui::Entity<state::InputBaseState<M>>& input, const InlineTokenContext& context,
                      ui::Window& window, ui::App& app);

}  // namespace base::input::element
