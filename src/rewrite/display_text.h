#pragma once
// What the writer sees of a model's answer: the answer without a pair of quotation marks the model wrapped around
// a rewrite, both while it streams and once it is final.

#include <string_view>

namespace editing {
struct Request;
}

namespace rewrite {

// A view into `text`. Streaming (`final` false) hides an opening mark as soon as it arrives; the final mode
// removes only a complete pair. Kinds whose output is not a rewrite of the writer's text, and requests whose text
// itself starts with a quotation, keep the text as it is.
std::string_view display_text(const editing::Request& request, std::string_view text, bool final);

}  // namespace rewrite
