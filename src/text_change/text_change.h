#pragma once
// What the text-change pipeline of the root view uses besides the editor: the spell checker, which tests replace
// with a scripted one, and the pause before it runs.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/spelling/spelling.h"
#include "ui/app.h"
#include "ui/channel.h"
#include "ui/executor.h"

namespace text_change {

// The pause after the last change before the spelling check runs.
inline constexpr std::chrono::milliseconds SPELLING_DELAY{300};

// The system spell checker as the root view reaches it: an application global, the bridge unless replaced.
struct SpellChecker {
  std::function<ui::Receiver<spelling::CheckResult>(const ui::ForegroundExecutor&, std::vector<spelling::Part>)> check =
      spelling::check;
  std::function<ui::Receiver<spelling::Guesses>(const ui::ForegroundExecutor&, std::string_view)> suggestions =
      spelling::suggestions;
  std::function<void(std::string_view)> learn = spelling::learn;
};

}  // namespace text_change
