#pragma once

// The text area view: the text field's view over a text-area input state, built and rendered the same way.

#include "base/input/field/input.h"

namespace base::input::textarea {

using Textarea = input::BasicInput<kind::TextareaMode>;

}  // namespace base::input::textarea
