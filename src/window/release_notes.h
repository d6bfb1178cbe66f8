#pragma once
// One version's release notes as the What's new panel shows them: a header with the version and its date, one
// framed box for each highlighted change with its images, and a closing "Also fixed" list of the smaller fixes.
// Sizes are pixels and do not follow the zoom.

#include <string>
#include <string_view>

#include "src/theme/theme.h"
#include "src/update/changelog.h"
#include "ui/element/div.h"

namespace window {

// A changelog date "2025-03-05" as "Mar 5": the year present, the month 1 to 12 and the day a 32-bit number
// (each an optional "+" and digits); any other date as written.
std::string date_text(std::string_view date);

// The element of one note; `theme` is a copy of the root view's palette.
ui::Div release_notes(const update::notes::Note& note, const theme::Theme& theme);

}  // namespace window
