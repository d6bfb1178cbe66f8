#pragma once
// Context exceptions of the word rules: constructions in which a qualifier, intensifier or filler word carries
// meaning ("not just", "quite a few", "would rather"), and why a redundant phrase can be shortened.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "src/analysis/surface.h"

namespace analysis::style_context {

// Whether the word at `index` of `words` (the sentence's lowercase words) is used meaningfully among its
// neighbours. A neighbour counts only when nothing but spaces and tabs separates it from the word.
bool meaningful(std::span<const std::string> words, std::size_t index, const surface::Sentence& sentence);
// Whether `meaningful` can hold for a lowercase word at all: it is one of the words whose use depends on its
// neighbours.
bool depends_on_neighbours(std::string_view word);

// Why the shorter form of a redundant phrase says enough, given the shorter form and the omitted words, both in
// lower case (`omitted` may be empty).
std::string_view redundancy_reason(std::string_view shorter, std::string_view omitted);

}  // namespace analysis::style_context
