#pragma once
// The text button of cards and panels. It only builds the element: the caller gives the id and attaches the click
// listener.

#include <string>

#include "src/theme/theme.h"
#include "ui/element/div.h"
#include "ui/element/element_id.h"

namespace view_parts {

// A text button: primary on the accent, secondary outlined. A disabled one only looks so: it still reports clicks.
// Its label is centred in it both ways, also when a neighbour's wrapped label makes the row taller or its own wraps.
ui::Div button(ui::ElementId id, std::string label, bool primary, bool enabled, const theme::Theme& theme);

// The height of an outlined button whose label takes one line of the root text it inherits, `rem` px.
float button_height(float rem);

}  // namespace view_parts
