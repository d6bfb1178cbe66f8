#pragma once
// The paint primitives a frame records. Positions are logical pixels in window coordinates.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/geometry.h"
#include "ui/geometry/edges.h"
#include "ui/style/background.h"
#include "ui/style/color.h"
#include "ui/style/style.h"
#include "ui/text/font.h"

namespace ui {

// A box with an optional fill, per-side borders and rounded corners. Borders are drawn inside the bounds.
struct Quad {
  Bounds bounds;
  std::optional<Background> background;
  Edges<Pixels> border_widths;
  Hsla border_color;
  Corners<Pixels> corner_radii;
  bool operator==(const Quad&) const = default;
};

// The shadow of a box (`bounds` and `corner_radii` are the box's own).
struct Shadow {
  Bounds bounds;
  Corners<Pixels> corner_radii;
  BoxShadow shadow;
  bool operator==(const Shadow&) const = default;
};

// Straight-edged outlines: filled (closed) or stroked.
struct Path {
  struct Stroke {
    Pixels width = 1;
    bool round = false;  // round caps and joins
    bool operator==(const Stroke&) const = default;
  };
  std::vector<std::vector<Point>> contours;
  std::optional<Stroke> stroke;  // absent: filled
  Hsla color;
  bool operator==(const Path&) const = default;
};

// Shaped glyphs of one font in one colour; positions are baseline origins.
struct GlyphRun {
  FontId font;
  Pixels font_size = 0;
  Hsla color;
  std::vector<std::uint32_t> glyphs;
  std::vector<Point> positions;
  bool operator==(const GlyphRun&) const = default;
};

// A line under (or, as a strikethrough, through) text, from `origin` rightwards.
struct Underline {
  Point origin;
  Pixels width = 0;
  Pixels thickness = 1;
  Hsla color;
  bool wavy = false;
  bool operator==(const Underline&) const = default;
};

struct Strikethrough {
  Point origin;
  Pixels width = 0;
  Pixels thickness = 1;
  Hsla color;
  bool operator==(const Strikethrough&) const = default;
};

// An SVG document drawn into `bounds` in one colour, turned by `rotation` radians about the centre.
struct SvgImage {
  Bounds bounds;
  std::shared_ptr<const std::string> document;
  Hsla color;
  float rotation = 0;
  // Each frame loads its icons afresh: the same document is the same picture whichever copy holds it.
  bool operator==(const SvgImage& other) const {
    return bounds == other.bounds && color == other.color && rotation == other.rotation &&
           (document == other.document || (document && other.document && *document == *other.document));
  }
};

// An image file drawn scaled into `bounds`.
struct Image {
  Bounds bounds;
  std::string path;
  bool operator==(const Image&) const = default;
};

using Primitive = std::variant<Quad, Shadow, Path, GlyphRun, Underline, Strikethrough, SvgImage, Image>;

// Bounds that hold everything the primitive may paint (a little more for glyphs, blurs and wavy lines).
Bounds paint_bounds(const Primitive& primitive);

}  // namespace ui
