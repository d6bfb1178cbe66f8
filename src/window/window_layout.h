#pragma once
// The root view's frame as plain functions of plain values: the editor's padding and the document's text metrics,
// the footer band's height limit and the preview's room below its end, the key context of the root element, and the
// titlebar chrome's fade. Also the floats' total-order minimum and maximum the window's placements use.

#include <optional>
#include <string_view>

#include "ui/geometry/edges.h"

namespace window {

// Minimum and maximum in the floats' total order (-NaN < -inf < … < +inf < +NaN), so a NaN never wins by accident
// of argument order.
float total_min(float a, float b);
float total_max(float a, float b);

// The editor's text padding: a text column 860·z wide and centred, but never closer than 32·z to the window's
// sides; 48·z above the text.
ui::Edges<ui::Pixels> editor_padding(float viewport_width, float zoom);
// The padding the document editor is given for the text to fill the column of `text_padding`: the editor draws its
// gutter (6 px, and 18 for the fold chevrons) left of the text and keeps 10 px free right of it, inside its own
// bounds, so both go into the padding. The preview's text fills the same column.
ui::Edges<ui::Pixels> editor_frame_padding(ui::Edges<ui::Pixels> text_padding, bool folding);

// The document's body text in the editor and the preview, from the settings' text size (absent: 19).
struct DocumentMetrics {
  float text_size = 0;
  float line_height = 0;
  float block_gap = 0;  // half a line: the preview's space between blocks
  bool operator==(const DocumentMetrics&) const = default;
};
DocumentMetrics document_metrics(std::optional<float> font_size, float zoom);

constexpr float TITLEBAR_HEIGHT = 40;

// The tallest the footer's band may be in a window `viewport_height` tall: a quarter of the height below the
// titlebar, and never so tall that the text (or the preview) loses, below its top padding, the two lines that
// height holds, or the one line where it holds only one. The text yields last.
float footer_band_limit(float viewport_height, float zoom, float line_height);
// The preview's room above its first block, whose first line ends `first_line` below the block's top: 48·z, but
// never so much that this line, a heading's taller than the body's, does not show whole above the footer's band.
float preview_top_padding(float viewport_height, float zoom, float line_height, float first_line);
// The preview's room below its last block: 96·z, but never so much that the document's end, scrolled to, shows
// fewer lines above the footer's band than its start does.
float preview_bottom_padding(float viewport_height, float zoom, float line_height);

// What lies open over the document.
struct OpenPanels {
  bool leave_question = false;
  bool whats_new = false;
  bool editing_menu = false;
  bool rewrite = false;
  bool preview = false;
  bool settings = false;
};

// The one key context of the root element: the topmost of the panels that take keys, else "Editing".
std::string_view key_context(const OpenPanels& open);

// The titlebar chrome fades in over 150 ms while hovered, out over 300 ms otherwise.
int chrome_fade_millis(bool hovered);

}  // namespace window
