#pragma once
// The progress spinner a view shows while something runs.

#include <string_view>

#include "src/theme/theme.h"
#include "ui/element/element.h"

namespace view_parts {

// The rotating progress icon, `size`·zoom px square, one turn every 900 ms.
ui::AnyElement spinner(std::string_view id, float size, const theme::Theme& theme, float zoom);

}  // namespace view_parts
