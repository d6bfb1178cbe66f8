#pragma once
// The hitboxes of one frame, in the order they were inserted (later ones lie on top). A hitbox is hovered when the
// point lies inside it and inside no later hitbox other than its own descendants', so a parent stays hovered under
// its children while an overlay drawn above it takes the pointer.

#include <cstddef>
#include <utility>
#include <vector>

#include "ui/geometry.h"
#include "ui/style/style.h"

namespace ui {

struct HitboxId {
  std::size_t value = 0;
  bool operator==(const HitboxId&) const = default;
};

class Hitboxes {
 public:
  HitboxId insert(Bounds bounds) {
    entries_.push_back({bounds, entries_.size()});
    return {entries_.size() - 1};
  }
  // Marks the hitboxes inserted since `id` as its descendants.
  void close(HitboxId id) { entries_[id.value].subtree_end = entries_.size() - 1; }

  bool is_hovered(HitboxId id, Point point) const {
    const Entry& entry = entries_[id.value];
    if (!entry.bounds.contains(point)) return false;
    for (std::size_t i = entry.subtree_end + 1; i < entries_.size(); ++i) {
      if (entries_[i].bounds.contains(point)) return false;
    }
    return true;
  }
  Bounds bounds(HitboxId id) const { return entries_[id.value].bounds; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Bounds bounds;
    std::size_t subtree_end;
  };
  std::vector<Entry> entries_;
};

// The cursors elements asked for over their hitboxes in one frame: where several hitboxes under the pointer
// asked, the last request wins; where none did, the arrow.
class CursorRequests {
 public:
  void add(HitboxId hitbox, CursorStyle style) { requests_.push_back({hitbox, style}); }
  CursorStyle at(const Hitboxes& hitboxes, Point point) const {
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
      if (hitboxes.is_hovered(it->first, point)) return it->second;
    }
    return CursorStyle::Arrow;
  }

 private:
  std::vector<std::pair<HitboxId, CursorStyle>> requests_;
};

}  // namespace ui
