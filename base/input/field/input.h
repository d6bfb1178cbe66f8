#pragma once

// The text field view: a plain value an owner builds in each of its renders over the input state it keeps. It
// carries the owner's presentation of inline tokens into the state and then shows the state itself.

#include "base/input/state/state.h"
#include "base/input/state/token_presentation.h"
#include "ui/element/element.h"

namespace base::input::input {

// A view over an input state of mode M; `Input` and the text area's view are its two uses.
template <kind::InputModeKind M>
struct BasicInput {
  ui::Entity<state::InputBaseState<M>> state;
  // Installed into the state each time the view renders, replacing what an earlier view left there.
  token_presentation::InlineTokenPresentation token_presentation;

  explicit BasicInput(const ui::Entity<state::InputBaseState<M>>& input) : state(input) {}

  // Rendered when the frame lays it out. The presentation goes into the state without a notify and takes effect
  // in the state's own render of the same frame.
  operator ui::AnyElement() &&;
};

// Defined in input.cpp for the two field modes.
extern template struct BasicInput<kind::InputMode>;
extern template struct BasicInput<kind::TextareaMode>;

// A one-line text field.
using Input = BasicInput<kind::InputMode>;

}  // namespace base::input::input
