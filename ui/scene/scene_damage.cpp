#include "ui/scene/scene_damage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <unordered_map>
#include <variant>

#include "lib/diff/myers.h"
#include "ui/scene/path_damage.h"
#include "ui/scene/scene.h"

namespace ui {

namespace {

// Matching a scene that mostly changed costs more than painting it again: when more than this many entries lie
// between the common start and end, and fewer than this share of them are found in both scenes, the whole window
// is damaged.
constexpr std::size_t FEW_ENTRIES = 64;
constexpr double MIN_KEPT_SHARE = 0.5;
// The matching takes at most this many steps (a millisecond or two); what it has not told apart by then counts as
// changed. A bound in steps rather than time gives two scenes the same damage however busy the machine is.
constexpr std::size_t MATCH_STEPS = 1'000'000;

bool same(const SceneEntry& a, const SceneEntry& b) {
  return a.hidden == b.hidden && a.opacity == b.opacity && a.mask == b.mask && a.primitive == b.primitive;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
  return h;
}

std::uint64_t bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

std::uint64_t mix_bounds(std::uint64_t h, const Bounds& b) {
  h = mix(h, bits(b.origin.x));
  h = mix(h, bits(b.origin.y));
  h = mix(h, bits(b.size.width));
  return mix(h, bits(b.size.height));
}

// Equal entries hash alike; unequal ones rarely do (the comparison settles it).
std::uint64_t hash_entry(const SceneEntry& entry, const Bounds& painted) {
  std::uint64_t h = mix(entry.primitive.index() * 2 + (entry.hidden ? 1 : 0), bits(entry.opacity));
  h = mix_bounds(h, painted);
  if (const auto* run = std::get_if<GlyphRun>(&entry.primitive)) {
    for (std::uint32_t glyph : run->glyphs) h = mix(h, glyph);
  }
  return h;
}

// The part of the window an entry may touch: its paint bounds inside its mask.
Bounds painted_area(const SceneEntry& entry) {
  Bounds area = paint_bounds(entry.primitive);
  return entry.mask ? intersect(area, entry.mask->bounds) : area;
}

bool visible(const Bounds& b) { return b.size.width > 0 && b.size.height > 0; }

const Path* filled_path(const SceneEntry& entry) {
  const auto* path = std::get_if<Path>(&entry.primitive);
  return path != nullptr && !path->stroke ? path : nullptr;
}

// Two filled outlines painted alike but for their shape: the rows where their shapes differ are all that changed.
bool same_paint(const SceneEntry& a, const SceneEntry& b) {
  return a.hidden == b.hidden && a.opacity == b.opacity && a.mask == b.mask && a.layer == b.layer &&
         a.blink == b.blink && filled_path(a)->color == filled_path(b)->color;
}

// The entries of one stretch that changed between two kept ones, by their places among those compared.
struct Changed {
  struct Places {
    std::size_t start, end;
  } old_entries, new_entries;
};

// Adds the damage of one changed stretch. Its entries are damaged where they paint, except that filled outlines
// the stretch holds in the same order and paint in both scenes (a highlight whose shape changed) are damaged only
// in the rows where their edges differ: elsewhere the same outline paints in the same place among the entries.
void damage_changed(std::span<const SceneEntry> a, const std::vector<Bounds>& a_areas, std::span<const SceneEntry> b,
                    const std::vector<Bounds>& b_areas, const Changed& changed, Damage& damage) {
  std::vector<std::size_t> a_paths, b_paths;
  for (std::size_t i = changed.old_entries.start; i < changed.old_entries.end; ++i) {
    if (filled_path(a[i]) != nullptr) a_paths.push_back(i);
  }
  for (std::size_t i = changed.new_entries.start; i < changed.new_entries.end; ++i) {
    if (filled_path(b[i]) != nullptr) b_paths.push_back(i);
  }
  const bool paired =
      a_paths.size() == b_paths.size() &&
      std::ranges::equal(a_paths, b_paths, [&](std::size_t i, std::size_t j) { return same_paint(a[i], b[j]); });
  if (!paired) a_paths.clear(), b_paths.clear();
  for (std::size_t k = 0; k < a_paths.size(); ++k) {
    const SceneEntry& before = a[a_paths[k]];
    for (Bounds band : changed_fill_bands(*filled_path(before), *filled_path(b[b_paths[k]]))) {
      if (before.mask) band = intersect(band, before.mask->bounds);
      if (visible(band)) damage.areas.push_back(band);
    }
  }
  const auto add = [&](const Changed::Places& places, const std::vector<Bounds>& areas,
                       const std::vector<std::size_t>& paths) {
    for (std::size_t i = places.start; i < places.end; ++i) {
      if (visible(areas[i]) && !std::ranges::binary_search(paths, i)) damage.areas.push_back(areas[i]);
    }
  };
  add(changed.old_entries, a_areas, a_paths);
  add(changed.new_entries, b_areas, b_paths);
}

}  // namespace

Damage scene_damage(const Scene& before, const Scene& after) {
  const std::vector<SceneEntry>& a = before.entries();
  const std::vector<SceneEntry>& b = after.entries();
  // The common start and end need no symbols.
  std::size_t start = 0;
  while (start < a.size() && start < b.size() && same(a[start], b[start])) ++start;
  std::size_t a_end = a.size(), b_end = b.size();
  while (a_end > start && b_end > start && same(a[a_end - 1], b[b_end - 1])) --a_end, --b_end;

  Damage damage;
  std::vector<Bounds> a_areas, b_areas;
  for (std::size_t i = start; i < a_end; ++i) a_areas.push_back(painted_area(a[i]));
  for (std::size_t i = start; i < b_end; ++i) b_areas.push_back(painted_area(b[i]));
  if (a_areas.empty() || b_areas.empty()) {
    for (const auto* areas : {&a_areas, &b_areas}) {
      for (const Bounds& area : *areas) {
        if (visible(area)) damage.areas.push_back(area);
      }
    }
    return damage;
  }

  // Equal entries become equal symbols; a symbol is the index of its first entry among those of `a` and `b`.
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> by_hash;
  std::vector<const SceneEntry*> distinct;
  std::vector<bool> in_a;
  auto symbol = [&](const SceneEntry& entry, const Bounds& area, bool from_a) {
    std::vector<std::uint32_t>& bucket = by_hash[hash_entry(entry, area)];
    for (std::uint32_t s : bucket) {
      if (same(*distinct[s], entry)) return s;
    }
    auto s = static_cast<std::uint32_t>(distinct.size());
    distinct.push_back(&entry);
    in_a.push_back(from_a);
    bucket.push_back(s);
    return s;
  };
  std::vector<std::uint32_t> a_symbols, b_symbols;
  a_symbols.reserve(a_areas.size());
  b_symbols.reserve(b_areas.size());
  for (std::size_t i = start; i < a_end; ++i) a_symbols.push_back(symbol(a[i], a_areas[i - start], true));
  std::size_t kept = 0;
  for (std::size_t i = start; i < b_end; ++i) {
    b_symbols.push_back(symbol(b[i], b_areas[i - start], false));
    if (in_a[b_symbols.back()]) ++kept;
  }
  const std::size_t most = std::max(a_symbols.size(), b_symbols.size());
  if (most > FEW_ENTRIES && static_cast<double>(kept) < MIN_KEPT_SHARE * static_cast<double>(most)) {
    damage.whole = true;
    return damage;
  }

  diff::Script script = diff::myers(a_symbols, b_symbols, MATCH_STEPS);
  // Each stretch of changed entries between two kept ones is damaged together.
  for (auto op = script.ops.begin(); op != script.ops.end();) {
    if (op->tag == diff::Tag::Equal) {
      ++op;
      continue;
    }
    Changed changed{{op->old_start, op->old_start}, {op->new_start, op->new_start}};
    for (; op != script.ops.end() && op->tag != diff::Tag::Equal; ++op) {
      changed.old_entries.end = op->old_end;
      changed.new_entries.end = op->new_end;
    }
    damage_changed(std::span(a).subspan(start), a_areas, std::span(b).subspan(start), b_areas, changed, damage);
  }
  return damage;
}

Damage show_blink(Scene& scene, std::uint64_t id, bool shown) {
  Damage damage;
  if (!scene.set_blink_shown(id, shown)) return damage;
  const auto& blinks = scene.blinks();
  const auto number = static_cast<std::uint32_t>(std::ranges::find(blinks, id, &SceneBlink::id) - blinks.begin() + 1);
  for (const SceneEntry& entry : scene.entries()) {
    if (entry.blink != number) continue;
    if (const Bounds area = painted_area(entry); visible(area)) damage.areas.push_back(area);
  }
  return damage;
}

}  // namespace ui
