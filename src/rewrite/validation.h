#pragma once
// The checks a model's answer passes before the writer sees it as a suggestion: nothing empty or oversized, no
// excerpt offered as a replacement, no lost Markdown construct, no changed paragraph structure, no leaked context,
// no repeated passage. Each refusal is the sentence the suggestion panel shows instead.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "src/rewrite/suggested.h"

namespace editing {
struct Request;
}

namespace rewrite {

// The most a suggestion may hold; a longer one is refused before any parsing or diffing.
inline constexpr std::size_t MAX_SUGGESTION_BYTES = 1'000'000;

// Cleans the model's whole `output` for `request` (quotation marks, white space at the ends) and checks it. A
// rewrite comes back with the request text's own leading and trailing white space around it.
std::expected<Suggested, std::string> validate(const editing::Request& request, std::string_view output);

}  // namespace rewrite
