#pragma once
// The last text checked and its misspelt words. A check after a pause in typing meets a text that differs from
// the last one in a few lines: only those lines go to the dictionaries, and the last answer stands for the rest,
// moved with the text. A line break always ends a word, so a line is checked the same alone as within the text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/text/byte_range.h"

namespace keldo_bridge {

// The stretch where two texts differ, widened to whole lines: [start, old_end) of the old text became
// [start, new_end) of the new one. Each end is the end of its text or follows a line feed, and the lines that
// follow are the same in both texts.
struct ChangedLines {
  std::size_t start = 0;
  std::size_t old_end = 0;
  std::size_t new_end = 0;
};

ChangedLines changed_lines(std::string_view old_text, std::string_view new_text);

class CheckMemo {
 public:
  // The misspelt words of a text, in text order, as byte ranges into it.
  using Check = std::function<std::vector<::keldo_text::ByteRange>(std::string_view)>;

  // The misspelt words of `text`, equal to `check(text)`, valid until the next call. `dictionary` names the state of
  // the dictionaries: the last answer is reused only under the same one, as a learned word or another dictionary
  // changes answers.
  const std::vector<::keldo_text::ByteRange>& misspelt(std::string text, std::uint64_t dictionary, const Check& check);

 private:
  std::optional<std::uint64_t> dictionary_;
  std::string text_;
  std::vector<::keldo_text::ByteRange> misspelt_;
};

}  // namespace keldo_bridge
