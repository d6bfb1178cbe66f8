#include "lib/unicode/line_break.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstdint>
#include <limits>

namespace unicode {
namespace {

// One ICU line-break iterator per thread, made on first use: opening one loads the rules and dictionaries, so it is
// reused, and it is given each text as UTF-8 directly, so its positions are byte offsets.
class LineIterator {
 public:
  LineIterator() {
    UErrorCode error = U_ZERO_ERROR;
    iterator_ = ubrk_open(UBRK_LINE, "", nullptr, 0, &error);
    if (U_FAILURE(error)) iterator_ = nullptr;
  }
  ~LineIterator() { ubrk_close(iterator_); }
  LineIterator(const LineIterator&) = delete;
  LineIterator& operator=(const LineIterator&) = delete;

  UBreakIterator* get() { return iterator_; }

 private:
  UBreakIterator* iterator_ = nullptr;
};

}  // namespace

std::vector<LineBreak> line_breaks(std::string_view text) {
  std::vector<LineBreak> breaks;
  if (text.empty()) return breaks;
  thread_local LineIterator line_iterator;
  UBreakIterator* iterator = line_iterator.get();
  // ICU counts positions in 32 bits; a longer single text (never a line of a document) ends its only line at its end.
  if (iterator != nullptr && text.size() <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    UErrorCode error = U_ZERO_ERROR;
    UText utf8 = UTEXT_INITIALIZER;
    utext_openUTF8(&utf8, text.data(), static_cast<int64_t>(text.size()), &error);
    ubrk_setUText(iterator, &utf8, &error);
    if (U_SUCCESS(error)) {
      ubrk_first(iterator);
      for (int32_t offset = ubrk_next(iterator); offset != UBRK_DONE; offset = ubrk_next(iterator)) {
        const int32_t status = ubrk_getRuleStatus(iterator);
        breaks.push_back({static_cast<std::size_t>(offset), status >= UBRK_LINE_HARD && status < UBRK_LINE_HARD_LIMIT});
      }
    }
    utext_close(&utf8);
  }
  // The end of a text always ends its line.
  if (breaks.empty() || breaks.back().offset != text.size()) breaks.push_back({text.size(), true});
  breaks.back().mandatory = true;
  return breaks;
}

struct LineBreakCursor::Iterator {
  UBreakIterator* breaks = nullptr;
  UText utf8 = UTEXT_INITIALIZER;
  ~Iterator() {
    ubrk_close(breaks);
    utext_close(&utf8);
  }
};

LineBreakCursor::LineBreakCursor(std::string_view text) : text_(text), iterator_(std::make_unique<Iterator>()) {
  thread_local LineIterator line_iterator;
  if (line_iterator.get() == nullptr || text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    return;
  }
  // A copy of the thread's iterator, which keeps the loaded rules: the cursor may live while `line_breaks` runs.
  UErrorCode error = U_ZERO_ERROR;
  iterator_->breaks = ubrk_clone(line_iterator.get(), &error);
  utext_openUTF8(&iterator_->utf8, text.data(), static_cast<int64_t>(text.size()), &error);
  if (iterator_->breaks != nullptr) ubrk_setUText(iterator_->breaks, &iterator_->utf8, &error);
  if (U_FAILURE(error)) {
    ubrk_close(iterator_->breaks);
    iterator_->breaks = nullptr;
  }
}

LineBreakCursor::~LineBreakCursor() = default;

std::size_t LineBreakCursor::at_or_before(std::size_t offset) {
  if (offset >= text_.size()) return text_.size();
  if (iterator_->breaks != nullptr && offset > 0 && ubrk_isBoundary(iterator_->breaks, static_cast<int32_t>(offset))) {
    return offset;
  }
  return before(offset);
}

std::size_t LineBreakCursor::before(std::size_t offset) {
  if (offset > text_.size()) return text_.size();
  if (iterator_->breaks == nullptr || offset == 0) return 0;
  const int32_t found = ubrk_preceding(iterator_->breaks, static_cast<int32_t>(offset));
  return found == UBRK_DONE ? 0 : static_cast<std::size_t>(found);
}

}  // namespace unicode
