#include "lib/unicode/grapheme.h"

#include "lib/unicode/break_classes.h"
#include "lib/unicode/utf8.h"

namespace unicode {
namespace {

using detail::GraphemeBreak;

struct Char {
  Decoded decoded;
  GraphemeBreak value;
  bool pictograph;
  bool conjunct_consonant;
};

Char classify(Decoded decoded) {
  return {decoded, detail::grapheme_break(decoded.code_point), detail::is_extended_pictographic(decoded.code_point),
          detail::is_conjunct_consonant(decoded.code_point)};
}

Char char_at(std::string_view text, std::size_t offset) { return classify(decode(text, offset)); }
Char char_before(std::string_view text, std::size_t offset) { return classify(decode_before(text, offset)); }

// What the rules say about two adjacent characters. Three rules need more than the pair: an Indic consonant joins
// a cluster that ends in consonant, virama (and marks); an emoji joined by a zero width joiner continues the
// cluster only after a pictograph; regional indicators pair up two by two.
enum class Pair : std::uint8_t { Break, Join, JoinAfterLinker, JoinAfterPictograph, JoinOddIndicator };

bool is_control(GraphemeBreak b) { return b == U_GCB_CONTROL || b == U_GCB_CR || b == U_GCB_LF; }

Pair pair(GraphemeBreak before, const Char& next) {
  const GraphemeBreak after = next.value;
  if (before == U_GCB_CR && after == U_GCB_LF) return Pair::Join;
  if (is_control(before) || is_control(after)) return Pair::Break;
  switch (before) {  // Hangul syllable sequences
    case U_GCB_L:
      if (after == U_GCB_L || after == U_GCB_V || after == U_GCB_LV || after == U_GCB_LVT) return Pair::Join;
      break;
    case U_GCB_LV:
    case U_GCB_V:
      if (after == U_GCB_V || after == U_GCB_T) return Pair::Join;
      break;
    case U_GCB_LVT:
    case U_GCB_T:
      if (after == U_GCB_T) return Pair::Join;
      break;
    default:
      break;
  }
  if (after == U_GCB_EXTEND || after == U_GCB_ZWJ || after == U_GCB_SPACING_MARK) return Pair::Join;
  if (before == U_GCB_PREPEND) return Pair::Join;
  if ((before == U_GCB_EXTEND || before == U_GCB_ZWJ) && next.conjunct_consonant) return Pair::JoinAfterLinker;
  if (before == U_GCB_ZWJ && next.pictograph) return Pair::JoinAfterPictograph;
  if (before == U_GCB_REGIONAL_INDICATOR && after == U_GCB_REGIONAL_INDICATOR) return Pair::JoinOddIndicator;
  return Pair::Break;
}

// The end of the cluster that starts at the boundary `start` (< text length). Walking forward from a boundary, the
// context that the three rules beyond the pair need lies inside the cluster itself.
std::size_t cluster_end(std::string_view text, std::size_t start) {
  // The common case first: an ASCII character other than a carriage return, followed by ASCII or by nothing, is a
  // cluster of its own (only marks and joiners, none of them ASCII, attach to it).
  const auto first = static_cast<unsigned char>(text[start]);
  if (first < 0x80 && first != '\r' &&
      (start + 1 == text.size() || static_cast<unsigned char>(text[start + 1]) < 0x80)) {
    return start + 1;
  }
  Char current = char_at(text, start);
  std::size_t offset = start + current.decoded.length;
  bool pictograph_run = current.pictograph;    // the cluster so far ends in a pictograph and extending marks
  bool pictograph_joiner = false;              // ... and then a zero width joiner
  bool conjunct = current.conjunct_consonant;  // ends in an Indic consonant and marks
  bool conjunct_linked = false;                // ... of which one is a virama
  std::size_t indicators = current.value == U_GCB_REGIONAL_INDICATOR ? 1 : 0;
  while (offset < text.size()) {
    const Char next = char_at(text, offset);
    const Pair rule = pair(current.value, next);
    const bool joins = rule == Pair::Join || (rule == Pair::JoinAfterLinker && conjunct_linked) ||
                       (rule == Pair::JoinAfterPictograph && pictograph_joiner) ||
                       (rule == Pair::JoinOddIndicator && indicators % 2 == 1);
    if (!joins) break;
    if (next.conjunct_consonant) {
      conjunct = true;
      conjunct_linked = false;
    } else if (conjunct && detail::is_conjunct_extend(next.decoded.code_point)) {
      conjunct_linked = conjunct_linked || detail::is_conjunct_linker(next.decoded.code_point);
    } else {
      conjunct = conjunct_linked = false;
    }
    pictograph_joiner = pictograph_run && next.value == U_GCB_ZWJ;
    pictograph_run = next.pictograph || (pictograph_run && next.value == U_GCB_EXTEND);
    indicators = next.value == U_GCB_REGIONAL_INDICATOR ? indicators + 1 : 0;
    current = next;
    offset += next.decoded.length;
  }
  return offset;
}

// Whether an Indic consonant followed by marks, at least one of them a virama, ends at `offset`.
bool linked_consonant_before(std::string_view text, std::size_t offset) {
  bool linked = false;
  while (offset > 0) {
    const Char c = char_before(text, offset);
    if (c.conjunct_consonant) return linked;
    if (!detail::is_conjunct_extend(c.decoded.code_point)) return false;
    linked = linked || detail::is_conjunct_linker(c.decoded.code_point);
    offset -= c.decoded.length;
  }
  return false;
}

// Whether a pictograph followed by extending marks ends right before the zero width joiner that ends at `offset`.
bool pictograph_before_joiner(std::string_view text, std::size_t offset) {
  offset -= decode_before(text, offset).length;  // the joiner
  while (offset > 0) {
    const Char c = char_before(text, offset);
    if (c.pictograph) return true;
    if (c.value != U_GCB_EXTEND) return false;
    offset -= c.decoded.length;
  }
  return false;
}

std::size_t indicators_before(std::string_view text, std::size_t offset) {
  std::size_t count = 0;
  while (offset > 0) {
    const Char c = char_before(text, offset);
    if (c.value != U_GCB_REGIONAL_INDICATOR) break;
    ++count;
    offset -= c.decoded.length;
  }
  return count;
}

}  // namespace

bool is_grapheme_boundary(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset == text.size()) return true;
  if (offset > text.size() || !starts_char(text, offset)) return false;
  const Char before = char_before(text, offset);
  const Char after = char_at(text, offset);
  switch (pair(before.value, after)) {
    case Pair::Break:
      return true;
    case Pair::Join:
      return false;
    case Pair::JoinAfterLinker:
      return !linked_consonant_before(text, offset);
    case Pair::JoinAfterPictograph:
      return !pictograph_before_joiner(text, offset);
    case Pair::JoinOddIndicator:
      return indicators_before(text, offset) % 2 == 0;
  }
  return true;
}

std::size_t previous_grapheme_boundary(std::string_view text, std::size_t offset) {
  if (offset > text.size()) return text.size();
  if (offset == 0) return 0;
  // Step back to the start of the character that holds offset - 1, then character by character.
  std::size_t candidate = offset - 1;
  while (candidate > 0 && !starts_char(text, candidate)) --candidate;
  while (!is_grapheme_boundary(text, candidate)) candidate -= decode_before(text, candidate).length;
  return candidate;
}

std::size_t next_grapheme_boundary(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  const std::size_t start = is_grapheme_boundary(text, offset) ? offset : previous_grapheme_boundary(text, offset);
  return cluster_end(text, start);
}

Graphemes::Iterator::Iterator(std::string_view text)
    : text_(text), start_(0), end_(text.empty() ? 0 : cluster_end(text, 0)) {}

Graphemes::Iterator& Graphemes::Iterator::operator++() {
  start_ = end_;
  if (start_ < text_.size()) end_ = cluster_end(text_, start_);
  return *this;
}

}  // namespace unicode
