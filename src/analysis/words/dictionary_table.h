#pragma once
// The phrase families of the dictionary as written, before they are split into words.

#include <span>
#include <string_view>

#include "src/analysis/kind.h"

namespace analysis {

// One phrase as written and its replacements, separated by "|" (empty for none).
struct DictionaryRow {
  std::string_view phrase;
  std::string_view replacements = {};
};

// One family of phrases that report the same kind.
struct DictionaryFamily {
  Kind kind;
  std::span<const DictionaryRow> rows;
};

// The ten families in the order they are inserted.
std::span<const DictionaryFamily> dictionary_families();

}  // namespace analysis
