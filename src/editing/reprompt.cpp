/*
 * Looks up the name and the added sentence of a follow-up goal in one constant table; both
 * accessors go through `texts`, which checks the value first.
 */
#include "src/editing/reprompt.h"

#include <array>
#include <cstddef>
#include <string>

#include "ui/panic.h"

namespace editing {
namespace {

struct RepromptText {
  std::string_view name;
  std::string_view follow_up;
};

// The enum value is the index: TryAgain = 5 reads the sixth row. Reordering rows or enumerators on
// one side alone would pair goals with the wrong texts.
constexpr std::array<RepromptText, 6> REPROMPT_TEXTS = {{
    {"initial", ""},
    {"reduce-reading-level", "Reduce the reading difficulty further, preserving meaning."},
    {"restore-missing-details", "Restore details lost from the original in the previous suggestion."},
    {"restore-original-wording", "Keep more of the original wording while resolving the writing issue."},
    {"fix-choppy-sentences", "Join choppy sentences where it improves flow without making them difficult."},
    {"try-again", "Offer a different useful version from the prior suggestions."},
}};

const RepromptText& texts(Reprompt reprompt) {
  const auto value = static_cast<std::size_t>(reprompt);
  // Guards the index below: a value of 6 or more has no row.
  if (value >= REPROMPT_TEXTS.size()) ui::panic("no follow-up goal has the value " + std::to_string(value));
  return REPROMPT_TEXTS[value];
}

}  // namespace

std::string_view name(Reprompt reprompt) { return texts(reprompt).name; }

std::string_view follow_up(Reprompt reprompt) { return texts(reprompt).follow_up; }

}  // namespace editing
