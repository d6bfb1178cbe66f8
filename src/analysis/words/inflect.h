#pragma once
// English word forms: the base forms a word may come from, and a base form given an ending again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace analysis::inflect {

// The three endings a word form can carry.
enum class Ending : uint8_t {
  S = 0,    // s, es, ies
  Ed = 1,   // d, ed, ied, also after a doubled final consonant
  Ing = 2,  // ing
};

// One candidate base form and the ending that, removed, leads from the word to it.
struct Stem {
  std::string base;
  Ending ending;

  bool operator==(const Stem&) const = default;
};

// Holds the doubled-letter test that `stems` applies, so that it reads `inflect::stems::undouble(base)` beside
// the function `inflect::stems(word)` (the function hides the class everywhere but before "::").
struct stems {  // NOLINT(readability-identifier-naming): named for the function it serves
  // `base` without its last character when its last two characters are the same character; absent otherwise,
  // also for a base of fewer than two characters.
  static std::optional<std::string_view> undouble(std::string_view base);
};

// The candidate base forms of `word`, in a fixed order (s forms, then past forms, then ing forms); may be empty
// and may hold the same base twice. Only candidates of at least three characters whose cut part is all letters
// are kept.
std::vector<Stem> stems(std::string_view word);

// The ending of the first candidate of `stems(word)` whose base is `base`; absent when none is. Irregular forms
// are not derived: "made" does not come from "make".
std::optional<Ending> ending_of(std::string_view word, std::string_view base);

// `base` with `ending`. `participle` chooses the past participle over the simple past of an irregular verb and
// matters only for `Ending::Ed`. Absent for function words that take no ending ("should", "with").
std::optional<std::string> inflect(std::string_view base, Ending ending, bool participle);

// The letter to repeat before "ed" or "ing" ("stop" → "p"), or the empty text when none is repeated.
std::string_view doubled(std::string_view base);

}  // namespace analysis::inflect
