#pragma once
// Our flexbox subset as a pure engine. A frame adds its boxes bottom-up (children before their parent), computes
// the tree from its root for the space it has, then reads every box's bounds.
//
// What it does: flex rows and columns with wrapping; grow, shrink and basis; gaps; padding, borders and margins;
// widths and heights in px, rem and % with min and max sizes; absolutely placed children with insets; align-items,
// align-self and justify-content. Sizes are border-box sizes. An item's automatic minimum on the main axis is its
// min-content size unless it clips its overflow (hidden or scroll), as in CSS. Lines of a wrapping container are
// packed at the start of the cross axis. Auto margins, baselines and align-content are not part of the subset;
// padding in % counts as 0 (margins in % are of the parent's inner width).
//
// A box with no size of its own is as wide and tall as its content, within the space given ("fit-content"),
// unless its parent stretches or flexes it.

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "ui/geometry.h"
#include "ui/layout/available_space.h"
#include "ui/style/style.h"

namespace ui {

struct LayoutId {
  std::uint32_t value = 0;
  bool operator==(const LayoutId&) const = default;
};

// Measures a leaf's content (text): the content-box size for the sizes already known and the space available.
using MeasureFn = std::function<Size(KnownSize known, AvailableSize available)>;

class LayoutEngine {
 public:
  explicit LayoutEngine(Pixels rem_size = DEFAULT_REM_SIZE) : rem_size_(rem_size) {}

  // Forgets every box, for the next frame.
  void clear() { nodes_.clear(); }

  LayoutId request_layout(const Style& style, std::span<const LayoutId> children);
  LayoutId request_measured_layout(const Style& style, MeasureFn measure);

  // Lays out the tree under `root`, whose border box is placed at the origin, and returns its size.
  Size compute_layout(LayoutId root, AvailableSize available);

  // A box's border box relative to the root's origin (valid after compute_layout).
  Bounds layout_bounds(LayoutId id) const;
  // How far the box's children reach from its border box's origin, with its own padding at the far ends: what
  // a scrolling box scrolls over.
  Size content_size(LayoutId id) const { return nodes_[id.value].content_size; }

 private:
  struct Constraints {
    KnownSize size;
    Size min{0, 0};
    Size max{std::numeric_limits<Pixels>::infinity(), std::numeric_limits<Pixels>::infinity()};
    bool operator==(const Constraints&) const = default;
  };
  struct CacheEntry {
    Constraints constraints;
    AvailableSize available;
    Size result;
  };
  struct Node {
    Style style;
    std::vector<std::uint32_t> children;
    MeasureFn measure;
    std::uint32_t parent = NO_PARENT;
    Point position;  // of the border box, relative to the parent's border box
    Size size;
    Size content_size;
    std::vector<CacheEntry> cache;
  };
  // What is known of a box's content box, and the space it has, from the box's constraints and space.
  struct ContentBox {
    KnownSize known;
    AvailableSize space;
  };
  struct FlexItem;
  struct FlexLine;
  static constexpr std::uint32_t NO_PARENT = std::numeric_limits<std::uint32_t>::max();

  static ContentBox content_box(const Constraints& constraints, AvailableSize available, Size frame);
  Constraints resolve_constraints(const Style& style, KnownSize reference) const;
  Edges<Pixels> resolve_edges(const Edges<Length>& edges, std::optional<Pixels> reference) const;
  Size compute(std::uint32_t node, const Constraints& constraints, AvailableSize available, bool perform);
  Size compute_uncached(std::uint32_t node, const Constraints& constraints, AvailableSize available, bool perform);
  Size compute_leaf(Node& node, const Constraints& constraints, AvailableSize available);
  Size compute_flex(std::uint32_t node, const Constraints& constraints, AvailableSize available, bool perform);
  void place_absolute_child(std::uint32_t child, const Node& parent);
  Pixels automatic_min_main(std::uint32_t child, bool row, const Constraints& constraints, AvailableSize available);

  Pixels rem_size_;
  std::vector<Node> nodes_;
};

}  // namespace ui
