/*
 * Builds a field's element from its state plus a step that installs the token presentation.
 */
#include "base/input/field/input.h"

#include <utility>

#include "base/input/render/render.h"

namespace base::input::input {

template <kind::InputModeKind M>
BasicInput<M>::operator ui::AnyElement() && {
  // Moved out of the view, which this conversion uses up.
  return state::state_view(state, [presentation = std::move(token_presentation)](state::InputBaseState<M>& s) {
    s.token_presentation = presentation;
  });
}

template struct BasicInput<kind::InputMode>;
template struct BasicInput<kind::TextareaMode>;

}  // namespace base::input::input
