#pragma once

// Decorations an owner lays over an editor's text (styled stretches and backgrounds) in keyed collections, how an
// edit moves their ranges, and their clipping to the text on entry.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/input/editor/decoration_index.h"
#include "base/input/editor/display_map/font_spans.h"
#include "base/input/model/range.h"
#include "lib/rope/rope.h"
#include "lib/rope/utf8.h"
#include "ui/style/color.h"
#include "ui/text/highlight.h"

namespace base::input::decorations {

using DecorationCollectionId = std::uint64_t;

// A styled stretch of the text, merged into the runs the editor paints.
struct TextDecoration {
  ByteRange range;
  ui::HighlightStyle style;
  bool operator==(const TextDecoration&) const = default;
};

// A stretch drawn behind the text: filled with `color`, or stroked when `outline` is set.
struct RangeDecoration {
  ByteRange range;
  std::optional<ui::Hsla> color;
  bool outline = false;
  bool operator==(const RangeDecoration&) const = default;
};

// Both kinds of decoration come in few looks: a collection holds each look once.
template <>
struct SharedLooks<TextDecoration> {
  static constexpr bool SHARED = true;
  static std::size_t hash(const TextDecoration& decoration);
};
template <>
struct SharedLooks<RangeDecoration> {
  static constexpr bool SHARED = true;
  static std::size_t hash(const RangeDecoration& decoration);
};

// Where an edit that replaced `replaced` (of the old text) with `inserted` bytes moves a stored range; none when
// the range disappears. Text inserted exactly at a range's start pushes it right, exactly at its end stays out of
// it, strictly inside grows it; a range wholly inside a replacement covers the new text.
std::optional<ByteRange> adjust_range(ByteRange range, ByteRange replaced, std::size_t inserted);

// `x` moved by what that edit added or took away (x + inserted - removed), held at 0 below and at the largest
// value above.
inline std::size_t shifted_offset(std::size_t x, ByteRange replaced, std::size_t inserted) {
  const std::size_t removed = replaced.end > replaced.start ? replaced.end - replaced.start : 0;
  if (inserted >= removed) {
    const std::size_t growth = inserted - removed;
    return x > std::numeric_limits<std::size_t>::max() - growth ? std::numeric_limits<std::size_t>::max() : x + growth;
  }
  const std::size_t shrink = removed - inserted;
  return x < shrink ? 0 : x - shrink;
}

// Where that edit moves a range's end `end`. Never lowers one end below another it was above or equal to.
inline std::size_t moved_end(std::size_t end, ByteRange replaced, std::size_t inserted) {
  if (end <= replaced.start) return end;
  if (replaced.start < replaced.end && end < replaced.end) return replaced.start + inserted;
  return shifted_offset(end, replaced, inserted);
}

template <class Decoration>
class DecorationCollections;

// Whether a text decoration shows its text in another weight or style (which the soft wrap measures rows in).
inline bool sets_font(const TextDecoration& d) { return d.style.font_weight || d.style.font_style; }
// Whether two decorations set the same weight and style.
inline bool same_font(const TextDecoration& a, const TextDecoration& b) {
  return a.style.font_weight == b.style.font_weight && a.style.font_style == b.style.font_style;
}

// `spans`, the fonts the text decorations gave the text, mended where the decorations changed: inside `changed`
// (byte ranges of the text as it is now) the fonts are read again from `collections`, elsewhere they are kept.
display_map::text_wrapper::FontSpans mended_font_spans(const DecorationCollections<TextDecoration>& collections,
                                                       const display_map::text_wrapper::FontSpans& spans,
                                                       std::vector<ByteRange> changed);
// The same read whole.
display_map::text_wrapper::FontSpans all_font_spans(const DecorationCollections<TextDecoration>& collections);

// A bit per byte of `text`: whether the byte continues a character.
std::vector<bool> continuation_bytes(const rope::Rope& text);

// The decorations that survive entry: empty and reversed ranges dropped, the start moved back and the end forward
// to character boundaries within the text, what became empty dropped. The given order is kept.
template <class Decoration>
std::vector<Decoration> clip_decorations(const rope::Rope& text, std::vector<Decoration> decorations) {
  // Nearly every offset already lies on a character boundary, where clipping keeps it: that is read from a bit
  // per byte of the text that tells the bytes inside a character (from none at all when every character is one
  // byte), and the rope is sought only for an offset inside a character. A few decorations are clipped on the rope
  // alone.
  const std::size_t length = text.len();
  const bool one_byte_characters = text.len_chars() == length;
  const std::vector<bool> inside =
      one_byte_characters || decorations.size() < 64 ? std::vector<bool>() : continuation_bytes(text);
  const auto clip = [&](std::size_t offset, rope::Bias bias) {
    if (offset >= length || one_byte_characters) return std::min(offset, length);
    if (!inside.empty() && !inside[offset]) return offset;
    return text.clip_offset(offset, bias);
  };
  std::erase_if(decorations, [&](Decoration& decoration) {
    ByteRange& range = decoration.range;
    if (range.start >= range.end) return true;
    range = ByteRange{clip(range.start, rope::Bias::Left), clip(range.end, rope::Bias::Right)};
    return range.start >= range.end;
  });
  return decorations;
}

// How many of the decorations [from, to) of `held` a list of `count` shares with them at their start, and then at
// their end: `same(i, d)` tells whether the list's i-th equals `d`. The list need not exist: an owner may make only
// what differs.
template <class Decoration, class Same>
std::pair<std::size_t, std::size_t> shared_ends(const DecorationIndex<Decoration>& held, std::size_t from,
                                                std::size_t to, std::size_t count, const Same& same) {
  const std::size_t shorter = std::min(to - from, count);
  std::size_t front = 0;
  held.visit(from, from + shorter, [&](std::size_t, const Decoration& d) {
    if (!same(front, d)) return false;
    ++front;
    return true;
  });
  std::size_t back = 0;
  held.visit_back(to - (shorter - front), to, [&](std::size_t, const Decoration& d) {
    if (!same(count - 1 - back, d)) return false;
    ++back;
    return true;
  });
  return {front, back};
}

// Cuts from `decorations`, in place, the ends it shares with the decorations [from, to) of `held`: what is left is
// the stretch that differs. Returns how many were cut at the start and at the end.
template <class Decoration>
std::pair<std::size_t, std::size_t> cut_shared_ends(const DecorationIndex<Decoration>& held, std::size_t from,
                                                    std::size_t to, std::vector<Decoration>& decorations) {
  const auto [front, back] = shared_ends(held, from, to, decorations.size(),
                                         [&](std::size_t i, const Decoration& d) { return decorations[i] == d; });
  decorations.erase(decorations.end() - static_cast<std::ptrdiff_t>(back), decorations.end());
  decorations.erase(decorations.begin(), decorations.begin() + static_cast<std::ptrdiff_t>(front));
  return {front, back};
}

// One collection: the decorations in the owner's order, in an index that moves them with the edits.
template <class Decoration>
struct DecorationEntries {
  DecorationIndex<Decoration> entries;

  explicit DecorationEntries(std::vector<Decoration> clipped) : entries(std::move(clipped)) {}

  // The decorations that reach into [start, end), in the owner's order: found through the index, so a frame reads
  // what lies on screen and not every decoration of the document.
  std::vector<Decoration> reaching(std::size_t start, std::size_t end) const {
    const ByteRange range{start, end};
    return reaching(std::span(&range, 1));
  }
  // The same for several ranges, each decoration once.
  std::vector<Decoration> reaching(std::span<const ByteRange> ranges) const {
    std::vector<std::pair<std::size_t, Decoration>> found;
    for (const ByteRange& range : ranges) {
      entries.query(range.start, range.end,
                    [&](std::size_t position, const Decoration& d) { found.emplace_back(position, d); });
    }
    // One range finds each decoration once, in order.
    if (ranges.size() > 1) {
      std::ranges::stable_sort(found, {}, &std::pair<std::size_t, Decoration>::first);
      const auto [from, to] = std::ranges::unique(found, {}, &std::pair<std::size_t, Decoration>::first);
      found.erase(from, to);
    }
    std::vector<Decoration> decorations;
    decorations.reserve(found.size());
    for (auto& [position, d] : found) decorations.push_back(std::move(d));
    return decorations;
  }
};

// The keyed collections of one kind of decoration on an editor, iterated in ascending id order. Collections are
// never removed, only emptied; ids are never reused.
template <class Decoration>
class DecorationCollections {
 public:
  // Takes decorations already clipped to the text.
  DecorationCollectionId create(std::vector<Decoration> clipped) {
    const DecorationCollectionId id = next_id_++;
    collections_.emplace(id, DecorationEntries<Decoration>(std::move(clipped)));
    ++revision_;
    if constexpr (KEEPS_FONTS) font_spans_ = all_font_spans(*this);
    return id;
  }

  // Replaces a collection's decorations (already clipped); false, with the list dropped, when no collection has
  // the id or the collection holds that list already (most sets are the same after a keystroke, their ranges moved
  // with the edit). Only the stretch between the ends the two lists share is replaced.
  bool set(DecorationCollectionId id, std::vector<Decoration> clipped) {
    std::size_t front = 0;
    std::size_t back = 0;
    if (!narrow(id, front, back, clipped)) return false;
    return splice(id, front, back, std::move(clipped)).value_or(false);
  }

  // Narrows a splice to what differs: the decorations at either end of `middle` equal to those they would replace
  // are cut from it, and `keep_front` and `keep_back` grow by as many. After an edit most of what an owner hands
  // over again is what the set holds, moved with the edit. False when no collection has the id or it holds fewer
  // decorations than it is to keep.
  bool narrow(DecorationCollectionId id, std::size_t& keep_front, std::size_t& keep_back,
              std::vector<Decoration>& middle) const {
    const DecorationEntries<Decoration>* held = find(id);
    if (held == nullptr) return false;
    const std::size_t size = held->entries.size();
    if (keep_front > size || keep_back > size - keep_front) return false;
    const auto [front, back] = cut_shared_ends(held->entries, keep_front, size - keep_back, middle);
    keep_front += front;
    keep_back += back;
    return true;
  }

  // Replaces all but the first `keep_front` and the last `keep_back` of a collection's decorations with `middle`
  // (already clipped). Nothing when no collection has the id or it holds fewer decorations than it is to keep; else
  // whether the decorations changed.
  std::optional<bool> splice(DecorationCollectionId id, std::size_t keep_front, std::size_t keep_back,
                             std::vector<Decoration> middle) {
    auto it = collections_.find(id);
    if (it == collections_.end()) return std::nullopt;
    DecorationIndex<Decoration>& entries = it->second.entries;
    if (keep_front > entries.size() || keep_back > entries.size() - keep_front) return std::nullopt;
    const std::size_t removed = entries.size() - keep_front - keep_back;
    const std::size_t added = middle.size();
    if (removed == added) {
      bool same = true;
      entries.visit(keep_front, keep_front + removed, [&](std::size_t position, const Decoration& d) {
        same = d == middle[position - keep_front];
        return same;
      });
      if (same) return false;
    }
    // The fonts can change only where a decoration that sets one leaves or arrives. One that takes the place of
    // another in the same font (a quote's mark grown by the letter typed at its end) changes the bytes only one of
    // the two covers.
    std::vector<ByteRange> font_changes;
    if constexpr (KEEPS_FONTS) {
      const auto changed = [&](const Decoration* gone, const Decoration* come) {
        if (gone != nullptr && come != nullptr && sets_font(*gone) && same_font(*gone, *come)) {
          const ByteRange a = gone->range;
          const ByteRange b = come->range;
          font_changes.push_back({std::min(a.start, b.start), std::max(a.start, b.start)});
          font_changes.push_back({std::min(a.end, b.end), std::max(a.end, b.end)});
          return;
        }
        if (gone != nullptr && sets_font(*gone)) font_changes.push_back(gone->range);
        if (come != nullptr && sets_font(*come)) font_changes.push_back(come->range);
      };
      entries.visit(keep_front, keep_front + removed, [&](std::size_t position, const Decoration& gone) {
        const std::size_t i = position - keep_front;
        changed(&gone, i < added ? &middle[i] : nullptr);
        return true;
      });
      for (std::size_t i = removed; i < added; ++i) changed(nullptr, &middle[i]);
    }
    entries.splice(keep_front, removed, std::move(middle));
    ++revision_;
    if constexpr (KEEPS_FONTS) {
      if (!font_changes.empty()) font_spans_ = mended_font_spans(*this, font_spans_, std::move(font_changes));
    }
    return true;
  }

  // Moves every stored range for one replaced range of the old text. A collection whose decorations all end at or
  // before the edit is left unchanged; of the others only the decorations the edit reaches are moved one by one.
  void adjust_for_edit(ByteRange replaced, std::size_t inserted) {
    bool moved = false;
    for (auto& [id, collection] : collections_) {
      moved = collection.entries.edit(replaced, inserted, [&](ByteRange range) {
        return adjust_range(range, replaced, inserted);
      }) || moved;
    }
    if (!moved) return;
    ++revision_;
    if constexpr (KEEPS_FONTS) {
      // Away from the edit the fonts move with the text; at it they are read again.
      if (!font_spans_->empty()) {
        font_spans_ = mended_font_spans(
            *this,
            std::make_shared<const display_map::text_wrapper::FontSpanList>(font_spans_->adjusted(replaced, inserted)),
            {ByteRange{replaced.start, replaced.start + inserted}});
      }
    }
  }

  // The decorations overlapping any of the query ranges: by collection (lowest id first), within one in the
  // owner's order, each at most once.
  std::vector<Decoration> intersecting(std::span<const ByteRange> queries) const {
    std::vector<Decoration> found;
    for (const auto& [id, collection] : collections_) {
      std::vector<Decoration> reaching = collection.reaching(queries);
      found.insert(found.end(), std::make_move_iterator(reaching.begin()), std::make_move_iterator(reaching.end()));
    }
    return found;
  }

  const std::map<DecorationCollectionId, DecorationEntries<Decoration>>& collections() const { return collections_; }
  // Counts the changes of any collection: what is read from the decorations is read again when it moved on.
  std::uint64_t revision() const { return revision_; }
  const DecorationEntries<Decoration>* find(DecorationCollectionId id) const {
    auto it = collections_.find(id);
    return it == collections_.end() ? nullptr : &it->second;
  }
  // The weights and styles the text decorations give the text, as decoration_font_spans reads them, kept up to
  // date by every change so that a frame reads them without going over every decoration.
  const display_map::text_wrapper::FontSpans& font_spans() const { return font_spans_; }

 private:
  static constexpr bool KEEPS_FONTS = std::is_same_v<Decoration, TextDecoration>;

  std::map<DecorationCollectionId, DecorationEntries<Decoration>> collections_;
  DecorationCollectionId next_id_ = 0;
  std::uint64_t revision_ = 0;
  display_map::text_wrapper::FontSpans font_spans_ = std::make_shared<const display_map::text_wrapper::FontSpanList>();
};

}  // namespace base::input::decorations
