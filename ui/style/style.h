#pragma once
// The style record of the container element: box layout (a flexbox subset), decoration and the text style it
// passes to its children. `StyleRefinement` holds the same properties, each optional, for styles laid over a
// base one (hover, group hover, enabled states).

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/geometry.h"
#include "ui/geometry/edges.h"
#include "ui/style/background.h"
#include "ui/style/color.h"
#include "ui/style/length.h"
#include "ui/style/text_style.h"

namespace ui {

enum class Position : std::uint8_t { Relative, Absolute };
enum class FlexDirection : std::uint8_t { Row, Column };
enum class FlexWrap : std::uint8_t { NoWrap, Wrap };
// Placement on the cross axis; Stretch fills the line when the cross size is auto.
enum class AlignItems : std::uint8_t { Start, End, Center, Stretch };
enum class JustifyContent : std::uint8_t { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly };
// Hidden and Scroll clip the children to the padding box; Scroll also lets a scroll offset move them.
enum class Overflow : std::uint8_t { Visible, Hidden, Scroll };
enum class CursorStyle : std::uint8_t { Arrow, IBeam, Crosshair, PointingHand };

struct BoxShadow {
  Hsla color;
  Point offset;
  Pixels blur_radius = 0;
  Pixels spread_radius = 0;
  bool inset = false;
  bool operator==(const BoxShadow&) const = default;
};

// The two shadow presets of the layer.
std::vector<BoxShadow> small_shadow();
std::vector<BoxShadow> large_shadow();

#define KELDO_STYLE_PROPERTIES(X)                                       \
  X(Position, position, Position::Relative)                             \
  X(Edges<Length>, inset, {})                                           \
  X(Length, width, {})                                                  \
  X(Length, height, {})                                                 \
  X(Length, min_width, {})                                              \
  X(Length, min_height, {})                                             \
  X(Length, max_width, {})                                              \
  X(Length, max_height, {})                                             \
  X(FlexDirection, flex_direction, FlexDirection::Row)                  \
  X(FlexWrap, flex_wrap, FlexWrap::NoWrap)                              \
  X(float, flex_grow, 0)                                                \
  X(float, flex_shrink, 1)                                              \
  X(Length, flex_basis, {})                                             \
  X(Length, column_gap, Length::px(0))                                  \
  X(Length, row_gap, Length::px(0))                                     \
  X(Edges<Length>, padding, Edges<Length>::all(Length::px(0)))          \
  X(Edges<Length>, margin, Edges<Length>::all(Length::px(0)))           \
  X(Edges<Pixels>, border_widths, {})                                   \
  X(AlignItems, align_items, AlignItems::Stretch)                       \
  X(std::optional<AlignItems>, align_self, std::nullopt)                \
  X(JustifyContent, justify_content, JustifyContent::Start)             \
  X(Overflow, overflow_x, Overflow::Visible)                            \
  X(Overflow, overflow_y, Overflow::Visible)                            \
  X(std::optional<Background>, background, std::nullopt)                \
  X(Hsla, border_color, transparent_black())                            \
  X(Corners<Length>, corner_radii, Corners<Length>::all(Length::px(0))) \
  X(std::vector<BoxShadow>, box_shadows, {})                            \
  X(float, opacity, 1)                                                  \
  X(std::optional<CursorStyle>, cursor, std::nullopt)

struct StyleRefinement;

struct Style {
#define KELDO_FIELD(type, name, initial) type name = initial;
  KELDO_STYLE_PROPERTIES(KELDO_FIELD)
#undef KELDO_FIELD
  // What the children inherit, laid over the parent's text style.
  TextStyleRefinement text;
  bool operator==(const Style&) const = default;

  void refine(const StyleRefinement& by);

  // flex 1: grow 1, shrink 1, basis 0 %.  flex none: grow 0, shrink 0, basis auto.
  void flex_1() { flex_grow = 1, flex_shrink = 1, flex_basis = Length::percent(0); }
  void flex_none() { flex_grow = 0, flex_shrink = 0, flex_basis = Length::automatic(); }
};

struct StyleRefinement {
#define KELDO_FIELD(type, name, initial) std::optional<type> name;
  KELDO_STYLE_PROPERTIES(KELDO_FIELD)
#undef KELDO_FIELD
  TextStyleRefinement text;
  bool operator==(const StyleRefinement&) const = default;

  // Lays `by` over this: the properties `by` sets win.
  void refine(const StyleRefinement& by);
};

}  // namespace ui
