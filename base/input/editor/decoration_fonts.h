#pragma once

// The stretches of an editor's text that its text decorations show in another weight or style (headings, strong
// and emphasised text): what the soft wrap measures rows in, so that a bold row fits the width it is wrapped to.
// The collections keep them as they change (mended_font_spans, declared beside them, is defined here): a frame
// reads them without going over every decoration.

#include <vector>

#include "base/input/editor/decorations.h"
#include "base/input/editor/display_map/font_spans.h"

namespace base::input::display_map {
class DisplayMap;
namespace text_wrapper {
class TextMeasurement;
}
}  // namespace base::input::display_map

namespace base::input::decorations {

// The weight and style the decorations give each stretch of the text, merged as the frame's runs merge them:
// the collections from the highest id down, within one in the owner's order, a later weight or style over an
// earlier one. Only stretches that change the font are listed; neighbours with one font are joined.
std::vector<display_map::text_wrapper::FontSpan> decoration_font_spans(
    const DecorationCollections<TextDecoration>& collections);

// Hands the display map the fonts the decorations give the text, unless it holds those of their current revision; a
// masked text shows bullets in the plain font. The rows of an edit still waiting are wrapped in them.
void follow_decoration_fonts(display_map::DisplayMap& map, const DecorationCollections<TextDecoration>& collections,
                             bool masked, display_map::text_wrapper::TextMeasurement& measurement);

}  // namespace base::input::decorations
