#pragma once
// What the writing analysis reports: findings with their fixes, the title and explanation of every kind, and
// the result of one run.

#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/memory/two_ended_list.h"
#include "lib/text/byte_range.h"
#include "src/analysis/kind.h"

namespace analysis {

// Byte offsets into the document text, end exclusive.
using ByteRange = ::keldo_text::ByteRange;

// A text that never changes once made. The analyzer hands out a copy of every finding of the document after each
// keystroke: a short text (a "Remove" label, most replacements) is held inside the object, so that copying,
// freeing and comparing it reads no other memory; a longer one (most "Use “…”" labels, a finding's own
// explanation) is shared by its copies, which count a reference instead of allocating. Sixteen bytes either way:
// a paragraph may hold hundreds of thousands of findings, each with two or three of them.
class SharedText {
 public:
  SharedText() = default;
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
  SharedText(const char* text) : SharedText(std::string_view(text)) {}
  explicit SharedText(std::string_view text) {
    if (text.size() <= INLINE) {
      text.copy(bytes_.data(), text.size());
      bytes_[INLINE] = static_cast<char>(text.size());
      return;
    }
    auto* block = new (::operator new(sizeof(Block) + text.size())) Block{{1}, text.size()};
    text.copy(block->chars(), text.size());
    std::memcpy(bytes_.data(), &block, sizeof block);
    bytes_[INLINE] = SHARED;
  }
  SharedText(const SharedText& other) noexcept : bytes_(other.bytes_) {
    if (shared()) block()->references.fetch_add(1, std::memory_order_relaxed);
  }
  SharedText(SharedText&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = {}; }
  SharedText& operator=(const SharedText& other) noexcept {
    if (this != &other) {
      this->~SharedText();
      new (this) SharedText(other);
    }
    return *this;
  }
  SharedText& operator=(SharedText&& other) noexcept {
    if (this != &other) {
      this->~SharedText();
      new (this) SharedText(std::move(other));
    }
    return *this;
  }
  ~SharedText() {
    if (!shared()) return;
    Block* held = block();
    if (held->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      held->~Block();
      ::operator delete(held);
    }
  }

  std::string_view view() const {
    if (shared()) return {block()->chars(), block()->size};
    return {bytes_.data(), static_cast<std::size_t>(bytes_[INLINE])};
  }
  operator std::string_view() const { return view(); }
  bool empty() const { return size() == 0; }
  std::size_t size() const { return shared() ? block()->size : static_cast<std::size_t>(bytes_[INLINE]); }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.view() == b.view(); }
  template <class Text>
  requires std::convertible_to<const Text&, std::string_view>
  friend bool operator==(const SharedText& a, const Text& b) { return a.view() == std::string_view(b); }

 private:
  // A shared text's count of holders and its characters, which follow it.
  struct Block {
    std::atomic<std::size_t> references;
    std::size_t size;
    char* chars() { return reinterpret_cast<char*>(this + 1); }
  };
  static constexpr std::size_t INLINE = 15;
  static constexpr char SHARED = static_cast<char>(0xFF);

  bool shared() const { return bytes_[INLINE] == SHARED; }
  Block* block() const {
    Block* held = nullptr;
    std::memcpy(&held, bytes_.data(), sizeof held);
    return held;
  }

  // Held inside: the characters, then their count in the last byte. Shared: the block's address, then SHARED.
  alignas(std::size_t) std::array<char, INLINE + 1> bytes_{};
};
static_assert(sizeof(SharedText) == 16);

// One proposed replacement.
struct Fix {
  SharedText label;        // shown on the fix button: Use “…”, Keep “…”, Remove, Start a new paragraph
  SharedText replacement;  // empty for a removal
  ByteRange range;         // what the replacement takes the place of
  bool operator==(const Fix&) const = default;
};

struct Finding {
  std::vector<Fix> fixes;                 // the choices after the first one
  std::optional<Fix> fix;                 // the choice offered first
  std::optional<SharedText> explanation;  // replaces the kind's explanation for this finding
  ByteRange range;                        // what the finding marks
  ByteRange context;                      // its sentence (or table cell), trimmed of white space
  Kind kind = Kind::HardToRead;

  Finding clone() const { return *this; }
  bool operator==(const Finding&) const = default;
  // The explanation a reader shows: the finding's own, else its kind's.
  std::string_view shown_explanation() const;
};

std::string_view title(Kind kind);
std::string_view explanation(Kind kind);

// The counters of one analysis run; the footer shows them.
struct Counters {
  std::uint64_t hard_sentences = 0;        // kind 0
  std::uint64_t very_hard_sentences = 0;   // kind 1
  std::uint64_t adverbs_and_hedges = 0;    // kinds 2 and 4
  std::uint64_t passives = 0;              // kind 3
  std::uint64_t simpler_alternatives = 0;  // kinds 10 and 14
  std::uint64_t weakeners = 0;             // kinds 5 to 9, 11 to 13, 15 and 27
  std::uint64_t style_issues = 0;          // kinds 16 to 26
  std::uint64_t terms_to_fix = 0;          // kind 28
  std::uint64_t words = 0;
  std::uint64_t sentences = 0;
  std::uint64_t letters = 0;
  std::uint64_t characters = 0;
  std::uint64_t lines = 0;
  std::uint64_t grade = 0;
  bool operator==(const Counters&) const = default;

  // The eight finding counters, hard_sentences to terms_to_fix in field order.
  std::array<std::uint64_t, 8> finding_counters() const;
};

// Where a list of findings (or of records, or of lines) stands in the text when some of them are held apart: each
// step's items, from its `from` up to the next step's (the last step's up to `to`), stand its `by` bytes on from
// where their ranges say (offsets wrap); the items before the first step and from `to` on stand where their ranges
// say. The items after a keystroke then move with the text by one add to each step after it, and only those it
// reads again are touched, wherever the keystroke before it was: a few steps are kept, one for each place typed at
// lately. `Move` in the members below is called as `move(items, by)` to move a stretch of items `by` bytes on.
struct FindingsMoved {
  struct Step {
    std::size_t from = 0;
    std::size_t by = 0;
    bool operator==(const Step&) const = default;
  };
  std::vector<Step> steps;  // in the order of their `from`, below `to`, each `by` unlike the one before it
  std::size_t to = 0;

  bool holds() const { return !steps.empty(); }
  // How far the item at `k` stands on from its range.
  std::size_t by(std::size_t k) const;
  // The range of the item at `k` in the text, given the range it holds.
  ByteRange place(ByteRange range, std::size_t k) const {
    const std::size_t on = by(k);
    return {range.start + on, range.end + on};
  }
  // A copy of the finding at `k` of `findings`, as it stands in the text.
  Finding placed(std::span<const Finding> findings, std::size_t k) const;
  // Brings every finding of `findings` to its place: none is held apart after.
  void settle(std::span<Finding> findings);

  // Brings the items from `from` up to `until` to their places, leaving the steps as they are: for a stretch about
  // to be replaced.
  template <class Item, class Move>
  void settle(std::span<Item> items, std::size_t from, std::size_t until, Move&& move) const {
    for (std::size_t s = 0; s < steps.size(); ++s) {
      const std::size_t begin = from > steps[s].from ? from : steps[s].from;
      const std::size_t next = s + 1 < steps.size() ? steps[s + 1].from : to;
      const std::size_t end = until < next ? until : next;
      if (begin < end && steps[s].by != 0) move(items.subspan(begin, end - begin), steps[s].by);
    }
  }
  // The stretch [from, old_until) of the items was replaced and those after it moved `moved` bytes on with the
  // text: the stretch is now [from, until) of `items` (all of the list), its items up to `gap` in their places
  // (before the edit), those from `gap` on where they stood before the edit, to move with the text after it. Holds
  // them so, touching only those of the stretch (and, past the most steps kept, those of the smallest step's).
  template <class Item, class Move>
  void replaced(std::span<Item> items, std::size_t from, std::size_t old_until, std::size_t gap, std::size_t until,
                std::size_t moved, Move&& move) {
    // The stretch joins the step before it up to the gap, and the step after it from there.
    const std::size_t front = from == 0 ? 0 : by(from - 1);
    const std::size_t back = by(old_until);
    if (front != 0) move(items.subspan(from, gap - from), 0 - front);
    if (back != 0) move(items.subspan(gap, until - gap), 0 - back);
    restep(from, old_until, gap, until, moved, back, items.size());
    for (Joined joined; join_smallest(joined);) move(items.subspan(joined.from, joined.count), joined.by);
  }
  // The items at `gone` (in order, indices from before) were taken out of the list.
  void erased(std::span<const std::size_t> gone);

 private:
  struct Joined {
    std::size_t from = 0, count = 0, by = 0;
  };
  // The steps of `replaced`, the list now `size` long.
  void restep(std::size_t from, std::size_t old_until, std::size_t gap, std::size_t until, std::size_t moved,
              std::size_t back, std::size_t size);
  // Past the most steps kept, the smallest step's items join the step before it: false when none is to; else
  // `joined` says which items and how far they are to move.
  bool join_smallest(Joined& joined);
  // How many items the step starting at `from` holds.
  std::size_t size(std::size_t from) const;
  // Drops the steps past `to`, those of empty stretches and those that move their items as the one before.
  void tidy();
};

// A list of findings (a document's, a line's) with room at both ends: a key that changes the number of a document's
// findings near either end of a long text moves only the few on that side.
using Findings = keldo_memory::TwoEndedList<Finding>;

// The result of one analysis run. The eight finding counters always equal what `findings` holds; `moved` says where
// they stand (none is held apart but from `Analyzer::analyze_held`).
struct Analysis : Counters {
  Findings findings;
  FindingsMoved moved;
};

// The counter of `analysis` that findings of `kind` are counted in.
std::uint64_t& counter_for(Analysis& analysis, Kind kind);

}  // namespace analysis
