#pragma once
// Running one model request to completion: the backend the request names, the cleaned partial text while the
// model streams, and the checked final text. Blocks its thread until the backend has finished.

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "src/models/cancellation.h"
#include "src/rewrite/suggested.h"

namespace editing {
struct Request;
}
namespace models {
class Runner;
Runner& runner();
}  // namespace models

namespace rewrite {

// Receives the display text of each partial answer, on the thread the backend streams from.
using OnText = std::function<void(std::string_view)>;

// The suggestion, or the sentence that says why there is none ("Stopped." once `cancellation` is set). A catalogue
// model runs on `runner`, the process-wide one unless a test brings its own.
std::expected<Suggested, std::string> suggest(const editing::Request& request, const models::Cancellation& cancellation,
                                              const OnText& on_text, models::Runner& runner = models::runner());

// The final text of `request` alone, for a caller that shows no partial text (the writing check).
std::expected<std::string, std::string> final_text(const editing::Request& request,
                                                   const models::Cancellation& cancellation);

}  // namespace rewrite
