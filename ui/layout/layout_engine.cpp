/*
 * Sizes and places a tree of boxes by flexbox rules. Nodes are added from the children up,
 * compute_layout() works down from the root, and layout_bounds() then adds up the stored
 * positions. Leaves and containers alike go through compute(), which either measures, with a small
 * cache per node, or performs, storing the final sizes and positions. compute_flex() measures its
 * children, breaks them into lines, settles main sizes and then cross sizes, and when performing
 * places the children, absolute ones last. Box sizes and their limits include padding and border;
 * margins lie outside them.
 */
#include "ui/layout/layout_engine.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Stands for "no maximum" and "no line limit", so the same min() and comparisons serve with or
// without a limit.
constexpr Pixels INF = std::numeric_limits<Pixels>::infinity();
constexpr std::size_t CACHE_ENTRIES = 6;
// How far a line's items may reach past the line's end and still stay on it: a box sized to its wrapping row adds
// the same widths in another order, and a last-bit difference of the two sums must not break the row.
constexpr Pixels LINE_SLACK = 0.01f;

// The member of a width/height pair along one axis: horizontal or vertical.
template <typename Axes>
auto& along(Axes& axes, bool horizontal) {
  return horizontal ? axes.width : axes.height;
}
// Temporaries such as the result of compute() come here. The member is returned by value, since a
// reference into the temporary would dangle.
template <typename Axes>
auto along(const Axes&& axes, bool horizontal) {
  return horizontal ? axes.width : axes.height;
}

// The minimum wins over the maximum, as in CSS.
Pixels clamp_size(Pixels v, Pixels min, Pixels max) { return std::max(min, std::min(v, max)); }

// The main axis is horizontal in a row and vertical in a column. These four helpers let the flex
// code be written once for both directions.
Pixels main_start(const Edges<Pixels>& e, bool row) { return row ? e.left : e.top; }
Pixels main_end(const Edges<Pixels>& e, bool row) { return row ? e.right : e.bottom; }
Pixels cross_start(const Edges<Pixels>& e, bool row) { return row ? e.top : e.left; }
Pixels cross_end(const Edges<Pixels>& e, bool row) { return row ? e.bottom : e.right; }

Edges<Pixels> sum(const Edges<Pixels>& a, const Edges<Pixels>& b) {
  return {a.top + b.top, a.right + b.right, a.bottom + b.bottom, a.left + b.left};
}

Size extent(const Edges<Pixels>& e) { return {e.left + e.right, e.top + e.bottom}; }

Point point_on(bool row, Pixels main, Pixels cross) { return row ? Point{main, cross} : Point{cross, main}; }

bool clips(Overflow o) { return o != Overflow::Visible; }

// Where a box of `size` sits in `free` space on an axis by an alignment.
Pixels align_offset(AlignItems align, Pixels free) {
  switch (align) {
    case AlignItems::End:
      return free;
    case AlignItems::Center:
      return free / 2;
    case AlignItems::Start:
    case AlignItems::Stretch:
      break;
  }
  // Stretch is placed like Start: the stretching itself is done on the item's cross size, and a
  // stretched item held back by its maximum stays at the start.
  return 0;
}

// `first` goes before the first item. `between` is added on top of the container's gap, not in
// place of it.
struct Justified {
  Pixels first = 0;
  Pixels between = 0;
};

// Free space is negative when the items overflow. SpaceBetween then packs them at the start, while
// SpaceAround and SpaceEvenly centre them, so they stick out equally on both sides. With 60 free
// and 3 items, SpaceAround gives 10 first and 20 between; SpaceEvenly gives 15 and 15.
Justified justify(JustifyContent justify, Pixels free, std::size_t count) {
  auto n = static_cast<Pixels>(count);
  switch (justify) {
    case JustifyContent::Start:
      return {};
    case JustifyContent::End:
      return {free, 0};
    case JustifyContent::Center:
      return {free / 2, 0};
    case JustifyContent::SpaceBetween:
      if (free <= 0 || count < 2) return {};
      return {0, free / (n - 1)};
    case JustifyContent::SpaceAround:
      if (free <= 0) return {free / 2, 0};
      return {free / n / 2, free / n};
    case JustifyContent::SpaceEvenly:
      if (free <= 0) return {free / 2, 0};
      return {free / (n + 1), free / (n + 1)};
  }
  return {};
}

}  // namespace

// Working state of one in-flow child while its container is computed. Its main size goes from
// `base` to `hypothetical` (base within the limits) to `target` (after growing or shrinking). All
// of these leave out the margin.
struct LayoutEngine::FlexItem {
  std::uint32_t id = 0;
  Constraints constraints;
  Edges<Pixels> margin;
  AlignItems align = AlignItems::Stretch;
  // True only when the cross size came from the child's own style. It is recorded before
  // stretching may fill in that size, so the later stretch step can tell the two apart.
  bool cross_from_style = false;
  Pixels base = 0;
  Pixels hypothetical = 0;
  Pixels min_main = 0;
  Pixels max_main = INF;
  Pixels target = 0;
  // The main size before the limits were applied in the current round; its distance from `target`
  // decides which items freeze.
  Pixels unclamped = 0;
  bool frozen = false;
  Pixels cross = 0;
};

// A half-open range [begin, end) of the item list. `cross` is the largest outer cross size on the
// line, margins included.
struct LayoutEngine::FlexLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  Pixels cross = 0;
};

// Children must be requested before their parent, because their ids index nodes that already
// exist. The parent's id is the index its node is about to get, so nothing may be added to the
// list between reading the size and the push_back.
LayoutId LayoutEngine::request_layout(const Style& style, std::span<const LayoutId> children) {
  auto id = static_cast<std::uint32_t>(nodes_.size());
  Node node;
  node.style = style;
  node.children.reserve(children.size());
  for (LayoutId child : children) {
    node.children.push_back(child.value);
    nodes_[child.value].parent = id;
  }
  nodes_.push_back(std::move(node));
  return {id};
}

LayoutId LayoutEngine::request_measured_layout(const Style& style, MeasureFn measure) {
  auto id = static_cast<std::uint32_t>(nodes_.size());
  Node node;
  node.style = style;
  node.measure = std::move(measure);
  nodes_.push_back(std::move(node));
  return {id};
}

Size LayoutEngine::compute_layout(LayoutId root, AvailableSize available) {
  // Cached sizes hold for one layout run only; a new run measures everything again.
  for (Node& node : nodes_) node.cache.clear();
  const Style& style = nodes_[root.value].style;
  Constraints constraints = resolve_constraints(style, {available.width.as_definite(), available.height.as_definite()});
  // The root sits at the origin, so the bounds of its descendants come out relative to it.
  nodes_[root.value].position = {};
  return compute(root.value, constraints, available, true);
}

// Positions are stored relative to the parent's outer corner, so the walk to the top sums them. A
// box at (5, 5) in a parent at (10, 20) is reported at (15, 25). The result is meaningful only
// after compute_layout().
Bounds LayoutEngine::layout_bounds(LayoutId id) const {
  const Node* node = &nodes_[id.value];
  Bounds bounds{node->position, node->size};
  while (node->parent != NO_PARENT) {
    node = &nodes_[node->parent];
    bounds.origin.x += node->position.x;
    bounds.origin.y += node->position.y;
  }
  return bounds;
}

Edges<Pixels> LayoutEngine::resolve_edges(const Edges<Length>& edges, std::optional<Pixels> reference) const {
  return {edges.top.resolve_or(reference, rem_size_, 0), edges.right.resolve_or(reference, rem_size_, 0),
          edges.bottom.resolve_or(reference, rem_size_, 0), edges.left.resolve_or(reference, rem_size_, 0)};
}

LayoutEngine::Constraints LayoutEngine::resolve_constraints(const Style& style, KnownSize reference) const {
  Constraints c;
  c.min = {style.min_width.resolve_or(reference.width, rem_size_, 0),
           style.min_height.resolve_or(reference.height, rem_size_, 0)};
  c.max = {style.max_width.resolve_or(reference.width, rem_size_, INF),
           style.max_height.resolve_or(reference.height, rem_size_, INF)};
  // The size is clamped here, so later code can use it as it stands: a width of 300 with a maximum
  // of 200 becomes 200.
  if (auto w = style.width.resolve(reference.width, rem_size_)) c.size.width = clamp_size(*w, c.min.width, c.max.width);
  if (auto h = style.height.resolve(reference.height, rem_size_)) {
    c.size.height = clamp_size(*h, c.min.height, c.max.height);
  }
  return c;
}

Size LayoutEngine::compute(std::uint32_t id, const Constraints& constraints, AvailableSize available, bool perform) {
  // A performing run skips the cache, because a cached size would leave the positions of the
  // descendants unset.
  if (!perform) {
    for (const CacheEntry& entry : nodes_[id].cache) {
      if (entry.constraints == constraints && entry.available == available) return entry.result;
    }
  }
  Size result = compute_uncached(id, constraints, available, perform);
  Node& node = nodes_[id];
  if (perform) {
    node.size = result;
  } else {
    // When the cache is full the oldest entry goes first, whether or not it was used since.
    if (node.cache.size() == CACHE_ENTRIES) node.cache.erase(node.cache.begin());
    node.cache.push_back({constraints, available, result});
  }
  return result;
}

Size LayoutEngine::compute_uncached(std::uint32_t id, const Constraints& constraints, AvailableSize available,
                                    bool perform) {
  Node& node = nodes_[id];
  if (node.measure) return compute_leaf(node, constraints, available);
  return compute_flex(id, constraints, available, perform);
}

// Takes padding and border off the outer sizes to get what the content may use. A decided width of
// 200 with a frame of 20 gives a known 180. With no decided width, 300 available and a maximum of
// 200, the known width stays empty and the space is 180. A min-content or max-content request
// passes through unchanged.
LayoutEngine::ContentBox LayoutEngine::content_box(const Constraints& c, AvailableSize available, Size frame) {
  ContentBox box{{}, available};
  for (bool horizontal : {true, false}) {
    if (auto size = along(c.size, horizontal)) {
      along(box.known, horizontal) = std::max(0.0f, *size - along(frame, horizontal));
      along(box.space, horizontal) = AvailableSpace::definite(*along(box.known, horizontal));
    } else if (auto space = along(available, horizontal).as_definite()) {
      Pixels limit = std::min(*space, along(c.max, horizontal));
      along(box.space, horizontal) = AvailableSpace::definite(std::max(0.0f, limit - along(frame, horizontal)));
    }
  }
  return box;
}

Size LayoutEngine::compute_leaf(Node& node, const Constraints& c, AvailableSize available) {
  Size frame = extent(sum(resolve_edges(node.style.padding, std::nullopt), node.style.border_widths));
  auto [known, inner] = content_box(c, available, frame);
  Size content = node.measure(known, inner);
  Size result;
  for (bool horizontal : {true, false}) {
    // A decided size wins over the measured content. Otherwise the frame is added to the content
    // before clamping, since the limits apply to the outer box.
    Pixels size = along(c.size, horizontal) ? *along(c.size, horizontal)
                                            : clamp_size(along(content, horizontal) + along(frame, horizontal),
                                                         along(c.min, horizontal), along(c.max, horizontal));
    // A box does not get smaller than its own padding and border, even when its maximum is.
    along(result, horizontal) = std::max(size, along(frame, horizontal));
  }
  node.content_size = result;
  return result;
}

// The smallest main size an item may shrink to. An automatic minimum on an unclipped item is its
// min-content size, capped by its own size and maximum: a min-content of 80 with a specified width
// of 50 gives 50. An explicit minimum or a clipping overflow uses the resolved minimum instead.
Pixels LayoutEngine::automatic_min_main(std::uint32_t child, bool row, const Constraints& constraints,
                                        AvailableSize available) {
  const Style& style = nodes_[child].style;
  bool min_is_auto = row ? style.min_width.is_auto() : style.min_height.is_auto();
  bool clipped = clips(row ? style.overflow_x : style.overflow_y);
  if (!min_is_auto || clipped) return along(constraints.min, row);
  Constraints unsized = constraints;
  // The specified size is removed for this measurement, or compute() would answer with it and not
  // with the content's need.
  along(unsized.size, row) = std::nullopt;
  along(available, row) = AvailableSpace::min_content();
  Pixels min_content = along(compute(child, unsized, available, false), row);
  if (auto specified = along(constraints.size, row)) min_content = std::min(min_content, *specified);
  return std::min(min_content, along(constraints.max, row));
}

Size LayoutEngine::compute_flex(std::uint32_t id, const Constraints& c, AvailableSize available, bool perform) {
  const Style& style = nodes_[id].style;
  const bool row = style.flex_direction == FlexDirection::Row;
  const bool wraps = style.flex_wrap == FlexWrap::Wrap;
  const Edges<Pixels> padding = resolve_edges(style.padding, std::nullopt);
  const Edges<Pixels> frame_edges = sum(padding, style.border_widths);
  const Size frame = extent(frame_edges);

  const auto [inner_known, inner_space] = content_box(c, available, frame);
  // The gap between items of a row is the column gap, and the gap between its lines is the row
  // gap; a column swaps them.
  const Length& main_gap_length = row ? style.column_gap : style.row_gap;
  const Length& cross_gap_length = row ? style.row_gap : style.column_gap;
  const Pixels main_gap = main_gap_length.resolve_or(along(inner_known, row), rem_size_, 0);
  const Pixels cross_gap = cross_gap_length.resolve_or(along(inner_known, !row), rem_size_, 0);

  // Flex base and hypothetical main sizes.
  std::vector<FlexItem> items;
  for (std::uint32_t child : nodes_[id].children) {
    const Style& child_style = nodes_[child].style;
    // Absolute children take no space and do not affect any line; they are placed at the end.
    if (child_style.position == Position::Absolute) continue;
    FlexItem item;
    item.id = child;
    item.constraints = resolve_constraints(child_style, inner_known);
    // Vertical margins are taken against the width too, not the height.
    item.margin = resolve_edges(child_style.margin, inner_known.width);
    item.align = child_style.align_self.value_or(style.align_items);
    item.cross_from_style = along(item.constraints.size, !row).has_value();
    Pixels margin_cross = cross_start(item.margin, row) + cross_end(item.margin, row);
    // In a single-line container of known cross size, a stretched item's cross size is already
    // certain. Setting it now lets the main size be measured against it. A wrapping container has
    // to wait until its lines are known. For example, an inner height of 100 with margins of 10 in
    // total gives 90.
    if (!item.cross_from_style && item.align == AlignItems::Stretch && !wraps && along(inner_known, !row)) {
      along(item.constraints.size, !row) =
          clamp_size(*along(inner_known, !row) - margin_cross, along(item.constraints.min, !row),
                     along(item.constraints.max, !row));
    }
    AvailableSize child_space;
    // Even when the container has a definite length, items are measured at max-content here: the
    // base is what they want before the free space is shared out.
    along(child_space, row) = along(inner_space, row).kind == AvailableSpace::Kind::MinContent
                                  ? AvailableSpace::min_content()
                                  : AvailableSpace::max_content();
    along(child_space, !row) = along(inner_space, !row);
    if (auto space = along(inner_space, !row).as_definite()) {
      along(child_space, !row) = AvailableSpace::definite(std::max(0.0f, *space - margin_cross));
    }
    // The flex basis comes before the item's own size, and the content is measured only when
    // neither is given.
    if (auto basis = child_style.flex_basis.resolve(along(inner_known, row), rem_size_)) {
      item.base = *basis;
    } else if (auto size = along(item.constraints.size, row)) {
      item.base = *size;
    } else {
      item.base = along(compute(child, item.constraints, child_space, false), row);
    }
    item.min_main = automatic_min_main(child, row, item.constraints, child_space);
    item.max_main = along(item.constraints.max, row);
    // The clamped size decides the line breaks and the choice between growing and shrinking, while
    // the sharing itself starts from the unclamped base.
    item.hypothetical = clamp_size(item.base, item.min_main, item.max_main);
    items.push_back(item);
  }
  auto outer_main = [row](const FlexItem& item, Pixels main) {
    return main + main_start(item.margin, row) + main_end(item.margin, row);
  };

  // Lines.
  Pixels line_limit = INF;
  if (wraps) {
    if (auto space = along(inner_space, row).as_definite()) line_limit = *space;
    // A limit of 0 breaks at every chance, so the longest line comes down to the widest single
    // item, provided items are wider than the slack.
    if (along(inner_space, row).kind == AvailableSpace::Kind::MinContent) line_limit = 0;
  }
  std::vector<FlexLine> lines;
  Pixels longest_line = 0;
  for (std::size_t i = 0; i < items.size();) {
    FlexLine line{i, i, 0};
    Pixels used = 0;
    while (line.end < items.size()) {
      Pixels next = outer_main(items[line.end], items[line.end].hypothetical);
      // The first item of a line is accepted however long it is, so each line holds at least one
      // item and the loop moves on. With a limit of 100, a gap of 10 and items of 40, 40 and 30,
      // the first line ends at 90, because the third item would bring it to 130.
      if (line.end > line.begin && used + main_gap + next > line_limit + LINE_SLACK) break;
      used += (line.end > line.begin ? main_gap : 0) + next;
      ++line.end;
    }
    longest_line = std::max(longest_line, used);
    lines.push_back(line);
    i = line.end;
  }

  Pixels inner_main = 0;
  if (auto known = along(inner_known, row)) {
    inner_main = *known;
  } else {
    inner_main = longest_line;
    // Content longer than the space offered does not widen the container; its items shrink or
    // overflow instead.
    if (auto space = along(inner_space, row).as_definite()) inner_main = std::min(inner_main, *space);
    // The limits apply to the outer box, so the frame is added for the clamp and taken off again.
    // An inner 150 with a frame of 20 and a maximum of 120 ends as 100.
    inner_main = clamp_size(inner_main + along(frame, row), along(c.min, row), along(c.max, row)) - along(frame, row);
    inner_main = std::max(0.0f, inner_main);
  }

  // Resolve the flexible lengths of each line.
  for (const FlexLine& line : lines) {
    auto span = std::span(items).subspan(line.begin, line.end - line.begin);
    Pixels gaps = main_gap * static_cast<Pixels>(span.size() - 1);
    Pixels hypothetical_sum = gaps;
    for (const FlexItem& item : span) hypothetical_sum += outer_main(item, item.hypothetical);
    const bool growing = hypothetical_sum < inner_main;
    for (FlexItem& item : span) {
      item.target = item.base;
      Pixels factor = growing ? nodes_[item.id].style.flex_grow : nodes_[item.id].style.flex_shrink;
      // Items that cannot move in the chosen direction are settled at once: those with a factor of
      // 0, those already cut to their maximum when growing, and those already raised to their
      // minimum when shrinking.
      item.frozen =
          factor == 0 || (growing && item.base > item.hypothetical) || (!growing && item.base < item.hypothetical);
      if (item.frozen) item.target = item.hypothetical;
    }
    auto free_space = [&] {
      Pixels used = gaps;
      // Frozen items count with their final size and the others with their base, so each round
      // shares afresh what the frozen ones left over.
      for (const FlexItem& item : span) used += outer_main(item, item.frozen ? item.target : item.base);
      return inner_main - used;
    };
    const Pixels initial_free = free_space();
    while (std::any_of(span.begin(), span.end(), [](const FlexItem& item) { return !item.frozen; })) {
      Pixels free = free_space();
      Pixels factors = 0, scaled_shrink = 0;
      for (const FlexItem& item : span) {
        if (item.frozen) continue;
        const Style& s = nodes_[item.id].style;
        factors += growing ? s.flex_grow : s.flex_shrink;
        scaled_shrink += s.flex_shrink * item.base;
      }
      // Factors that add up to less than 1 hand out only that part of the space: a single item
      // with a grow factor of 0.5 and 100 free gets 50.
      if (factors < 1 && std::fabs(initial_free * factors) < std::fabs(free)) free = initial_free * factors;
      Pixels violation = 0;
      for (FlexItem& item : span) {
        if (item.frozen) continue;
        const Style& s = nodes_[item.id].style;
        Pixels share = 0;
        if (growing) {
          share = factors > 0 ? free * s.flex_grow / factors : 0;
        } else if (scaled_shrink > 0) {
          // Shrinking is weighted by the base size, so larger items give up more. With 60 too much
          // and bases of 100 and 200 at equal factors, they lose 20 and 40.
          share = free * s.flex_shrink * item.base / scaled_shrink;
        }
        item.unclamped = item.base + share;
        item.target = clamp_size(item.unclamped, item.min_main, item.max_main);
        violation += item.target - item.unclamped;
      }
      // Freeze everything when nothing was clamped, else the items clamped the way the total went.
      for (FlexItem& item : span) {
        if (item.frozen) continue;
        Pixels clamped_by = item.target - item.unclamped;
        // Suppose two items of base 100 grow equally into 300 and the first has a maximum of 120.
        // Both aim at 150, the first is cut by 30 and freezes, and the next round gives the second
        // the remaining 180. With finite sizes some item freezes in each round, which ends the
        // loop.
        if (violation == 0 || (violation > 0 && clamped_by > 0) || (violation < 0 && clamped_by < 0)) {
          item.frozen = true;
        }
      }
    }
  }

  // Cross sizes.
  for (FlexItem& item : items) {
    if (auto cross = along(item.constraints.size, !row)) {
      item.cross = *cross;
      continue;
    }
    Constraints sized = item.constraints;
    // The cross size is measured at the final main size, since content such as wrapped text
    // changes its height with its width.
    along(sized.size, row) = item.target;
    AvailableSize child_space;
    along(child_space, row) = AvailableSpace::definite(item.target);
    along(child_space, !row) = along(inner_space, !row);
    if (auto space = along(inner_space, !row).as_definite()) {
      along(child_space, !row) = AvailableSpace::definite(
          std::max(0.0f, *space - cross_start(item.margin, row) - cross_end(item.margin, row)));
    }
    item.cross = along(compute(item.id, sized, child_space, false), !row);
  }
  auto outer_cross = [row](const FlexItem& item) {
    return item.cross + cross_start(item.margin, row) + cross_end(item.margin, row);
  };
  // The test for no lines keeps size() - 1 from wrapping around in an unsigned type.
  Pixels lines_cross = cross_gap * static_cast<Pixels>(lines.empty() ? 0 : lines.size() - 1);
  for (FlexLine& line : lines) {
    for (std::size_t i = line.begin; i < line.end; ++i) line.cross = std::max(line.cross, outer_cross(items[i]));
    lines_cross += line.cross;
  }
  Pixels inner_cross = 0;
  if (auto known = along(inner_known, !row)) {
    inner_cross = *known;
  } else {
    inner_cross =
        clamp_size(lines_cross + along(frame, !row), along(c.min, !row), along(c.max, !row)) - along(frame, !row);
    inner_cross = std::max(0.0f, inner_cross);
  }
  // A single unwrapped line fills the container's whole cross size, so alignment works against the
  // container and not against the tallest item.
  if (!wraps && lines.size() == 1) lines.front().cross = inner_cross;
  for (const FlexLine& line : lines) {
    for (std::size_t i = line.begin; i < line.end; ++i) {
      FlexItem& item = items[i];
      if (item.cross_from_style || item.align != AlignItems::Stretch) continue;
      Pixels margin_cross = cross_start(item.margin, row) + cross_end(item.margin, row);
      // Stretching needs the final line size, so it comes after the line above. The item's own
      // limits still hold, and a maximum can leave it shorter than the line.
      item.cross =
          clamp_size(line.cross - margin_cross, along(item.constraints.min, !row), along(item.constraints.max, !row));
    }
  }

  Size result;
  along(result, row) = inner_main + along(frame, row);
  along(result, !row) = inner_cross + along(frame, !row);
  // A measuring run ends here, before this container's size or its children's positions are
  // written.
  if (!perform) return result;

  // Place the items, then lay out what is inside them.
  Node& node = nodes_[id];
  // compute() stores the size only after this method returns, but place_absolute_child() below
  // already reads it.
  node.size = result;
  Size reach{0, 0};
  Pixels line_offset = cross_start(frame_edges, row);
  for (const FlexLine& line : lines) {
    std::size_t count = line.end - line.begin;
    Pixels used = main_gap * static_cast<Pixels>(count - 1);
    for (std::size_t i = line.begin; i < line.end; ++i) used += outer_main(items[i], items[i].target);
    Justified spacing = justify(style.justify_content, inner_main - used, count);
    Pixels main = main_start(frame_edges, row) + spacing.first;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const FlexItem& item = items[i];
      // This is negative for an item larger than its line; centring then lets it stick out on both
      // sides.
      Pixels cross_free = line.cross - outer_cross(item);
      Pixels cross = line_offset + cross_start(item.margin, row) + align_offset(item.align, cross_free);
      main += main_start(item.margin, row);
      Constraints sized = item.constraints;
      along(sized.size, row) = item.target;
      along(sized.size, !row) = item.cross;
      // Both sizes are decided by now, so this call mainly lays out the item's own descendants.
      Size size = compute(
          item.id, sized,
          {AvailableSpace::definite(sized.size.width.value()), AvailableSpace::definite(sized.size.height.value())},
          true);
      Point position = point_on(row, main, cross);
      nodes_[item.id].position = position;
      reach.width = std::max(reach.width, position.x + size.width + item.margin.right);
      reach.height = std::max(reach.height, position.y + size.height + item.margin.bottom);
      // With a target of 50, a gap of 8 and no margins or extra spacing, an item at 10 puts the
      // next one at 68.
      main += item.target + main_end(item.margin, row) + main_gap + spacing.between;
    }
    line_offset += line.cross + cross_gap;
  }
  // The furthest item edge plus the end padding and border. It can exceed the node's size when
  // items overflow, and absolute children are not counted.
  node.content_size = {reach.width + frame_edges.right, reach.height + frame_edges.bottom};
  for (std::uint32_t child : node.children) {
    if (nodes_[child].style.position == Position::Absolute) place_absolute_child(child, nodes_[id]);
  }
  return result;
}

void LayoutEngine::place_absolute_child(std::uint32_t child, const Node& parent) {
  const Style& style = nodes_[child].style;
  const Edges<Pixels>& border = parent.style.border_widths;
  // Insets and sizes of an absolutely placed box are taken against the parent's padding box.
  KnownSize padding_box{std::max(0.0f, parent.size.width - border.left - border.right),
                        std::max(0.0f, parent.size.height - border.top - border.bottom)};
  Constraints c = resolve_constraints(style, padding_box);
  Edges<Pixels> margin = resolve_edges(style.margin, padding_box.width);
  std::optional<Pixels> top = style.inset.top.resolve(padding_box.height, rem_size_);
  std::optional<Pixels> bottom = style.inset.bottom.resolve(padding_box.height, rem_size_);
  std::optional<Pixels> left = style.inset.left.resolve(padding_box.width, rem_size_);
  std::optional<Pixels> right = style.inset.right.resolve(padding_box.width, rem_size_);
  // What insets and margins leave of the padding box; an absent inset counts as 0.
  Pixels space_x = *padding_box.width - left.value_or(0) - right.value_or(0) - margin.left - margin.right;
  Pixels space_y = *padding_box.height - top.value_or(0) - bottom.value_or(0) - margin.top - margin.bottom;
  // Two opposite insets fix a size that the style leaves open: a padding box 200 wide with left
  // 10, right 30 and no margins gives 160. A size from the style is kept.
  if (!c.size.width && left && right) c.size.width = clamp_size(std::max(0.0f, space_x), c.min.width, c.max.width);
  if (!c.size.height && top && bottom) {
    c.size.height = clamp_size(std::max(0.0f, space_y), c.min.height, c.max.height);
  }
  AvailableSize space{AvailableSpace::definite(std::max(0.0f, space_x)),
                      AvailableSpace::definite(std::max(0.0f, space_y))};
  // The first call finds the sizes still open, and the second lays out the inside with both of
  // them fixed.
  Size size = compute(child, c, space, false);
  size = compute(child, {{size.width, size.height}, c.min, c.max},
                 {AvailableSpace::definite(size.width), AvailableSpace::definite(size.height)}, true);

  // Without insets on an axis the box keeps the place it would have as the parent's only item.
  const bool row = parent.style.flex_direction == FlexDirection::Row;
  Edges<Pixels> content = sum(resolve_edges(parent.style.padding, std::nullopt), border);
  Size content_size{parent.size.width - content.left - content.right,
                    parent.size.height - content.top - content.bottom};
  // The box's place on one axis, from the inset at its start, else the one at its end, else the static place.
  auto place = [&](bool horizontal, std::optional<Pixels> start, std::optional<Pixels> end) {
    Pixels border_start = horizontal ? border.left : border.top;
    Pixels margin_start = horizontal ? margin.left : margin.top;
    Pixels margin_end = horizontal ? margin.right : margin.bottom;
    // The start inset wins when both are given.
    if (start) return border_start + *start + margin_start;
    // With a border of 1, a padding box of 200, an end inset of 10, no margin and a size of 50,
    // the box starts at 141.
    if (end) return border_start + *along(padding_box, horizontal) - *end - margin_end - along(size, horizontal);
    Pixels free = along(content_size, horizontal) - along(size, horizontal) - margin_start - margin_end;
    // `horizontal == row` is true on the parent's main axis, where justify-content decides the
    // place. The other axis uses the alignment.
    Pixels offset = horizontal == row ? justify(parent.style.justify_content, free, 1).first
                                      : align_offset(style.align_self.value_or(parent.style.align_items), free);
    return (horizontal ? content.left : content.top) + margin_start + offset;
  };
  Point position{place(true, left, right), place(false, top, bottom)};
  nodes_[child].position = position;
}

}  // namespace ui
