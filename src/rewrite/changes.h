#pragma once
// Which words of a request's text and of a model's text differ, as byte ranges into each, so that the suggestion
// panel can mark them. Words are the segments of Unicode word segmentation that are not white space alone:
// words, numbers and each punctuation mark; white space never counts as a change.

#include <chrono>
#include <string_view>
#include <vector>

#include "lib/text/byte_range.h"

namespace editing {
struct Request;
}

namespace rewrite {

// The diff of the words is cut short after this long; what is left is then marked more coarsely.
inline constexpr std::chrono::milliseconds DIFF_DEADLINE{100};

struct Changes {
  // Removed or replaced words of the request's text, ascending. The two lists are not paired: a replacement adds
  // one range to each, a deletion only to `old`, an insertion only to `new_`.
  std::vector<keldo_text::ByteRange> old;
  // Inserted or replacing words of the model's text, ascending. (The underscore because `new` is a keyword.)
  std::vector<keldo_text::ByteRange> new_;

  bool operator==(const Changes&) const = default;

  // The changes between `request`'s text and `text`: none for kinds whose output is no rewrite of the request's
  // text, the whole of `text` for a continuation, otherwise the word diff.
  static Changes for_request(const editing::Request& request, std::string_view text);
};

// The word diff of two texts; the search for the fewest changes may take `budget` from the moment the words are
// listed. Each change's range runs from its first word to its last, white space between them included.
Changes word_changes(std::string_view before, std::string_view after, std::chrono::steady_clock::duration budget);

}  // namespace rewrite
