#pragma once
// The follow-up goal of a request's next attempt, stored in one byte: its name (also its JSON form) and the
// sentence added to the model's task.

#include <cstdint>
#include <string_view>

namespace editing {

enum class Reprompt : std::uint8_t {
  Initial = 0,
  ReduceReadingLevel = 1,
  RestoreMissingDetails = 2,
  RestoreOriginalWording = 3,
  FixChoppySentences = 4,
  TryAgain = 5,
};

// "initial", "reduce-reading-level", ...: the value's form in the model's input.
std::string_view name(Reprompt reprompt);

// The sentence that asks for this goal; empty for the initial attempt.
std::string_view follow_up(Reprompt reprompt);

}  // namespace editing
