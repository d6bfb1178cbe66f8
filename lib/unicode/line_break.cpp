#include "lib/unicode/line_break.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "lib/unicode/utf8.h"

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

namespace {

// How far past the opportunities it knows a cursor walks to an asked offset, and how far back from one it looks for
// a place to start a walk from, before it leaves the search to ICU.
constexpr std::size_t WALK_BYTES = 4096;

std::int32_t line_break_class(char32_t c) { return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK); }

bool is_letter(std::int32_t lb) { return lb == U_LB_ALPHABETIC || lb == U_LB_HEBREW_LETTER; }

// Whether the byte is an ASCII character of the alphabetic class: between two of them a line never ends, whatever
// stands around them.
bool is_ascii_alphabetic(char byte) {
  static const auto table = [] {
    std::array<bool, 128> alphabetic{};
    for (char32_t c = 0; c < 128; ++c) alphabetic[c] = line_break_class(c) == U_LB_ALPHABETIC;
    return alphabetic;
  }();
  const auto c = static_cast<unsigned char>(byte);
  return c < 128 && table[c];
}

// Where the run of ASCII alphabetic characters that ends the text starts (the text's length when there is none).
std::size_t final_alphabetic_run(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0 && is_ascii_alphabetic(text[start - 1])) --start;
  return start;
}

// What may stand before the space of a certain opportunity: letters, digits, and the punctuation that ends words.
bool ends_word(std::int32_t lb) {
  return is_letter(lb) || lb == U_LB_NUMERIC || lb == U_LB_BREAK_AFTER || lb == U_LB_INFIX_NUMERIC ||
         lb == U_LB_EXCLAMATION;
}

// Whether a line may end before the character at `at` whatever the text holds before `at - 2`: one space between a
// letter, digit or word-ending punctuation and a letter. The rules that keep a run of spaces with what follows it all
// need an opening bracket, a quotation mark, a closing bracket or a ZW or B2 character just before the run, or a
// closing, separating, joining or space character just after it; the characters around this space rule them out.
bool certain_opportunity(std::string_view text, std::size_t at) {
  if (at < 2 || at >= text.size() || text[at - 1] != ' ') return false;
  std::size_t before = at - 2;
  while (before > 0 && at - 1 - before < 4 && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80) --before;
  const Decoded previous = decode(text, before);
  if (before + previous.length != at - 1) return false;
  return ends_word(line_break_class(previous.code_point)) && is_letter(line_break_class(decode(text, at).code_point));
}

// The last such opportunity at or before `at` and not before `floor`.
std::optional<std::size_t> certain_opportunity_at_or_before(std::string_view text, std::size_t at, std::size_t floor) {
  for (std::size_t p = at + 1; p-- > floor;) {
    if (certain_opportunity(text, p)) return p;
  }
  return std::nullopt;
}

}  // namespace

// The iterator runs over the text from `window` on, an opportunity (or 0) that it takes as the text's start: the
// algorithm finds the same opportunities after one as from the start. Walked from there, it knows every
// opportunity from `known.front()` to `known.back()` and stands at the last.
struct LineBreakCursor::Iterator {
  UBreakIterator* breaks = nullptr;
  UText utf8 = UTEXT_INITIALIZER;
  std::size_t window = 0;
  std::vector<std::size_t> known{0};
  ~Iterator() {
    ubrk_close(breaks);
    utext_close(&utf8);
  }

  void open(std::string_view text, std::size_t start) {
    UErrorCode error = U_ZERO_ERROR;
    utext_openUTF8(&utf8, text.data() + start, static_cast<int64_t>(text.size() - start), &error);
    ubrk_setUText(breaks, &utf8, &error);
    if (U_FAILURE(error)) {
      ubrk_close(breaks);
      breaks = nullptr;
      return;
    }
    ubrk_first(breaks);
    window = start;
    known.assign(1, start);
  }

  // The last opportunity before `offset`, or at it when `inclusive`; 0 when there is none.
  std::size_t last(std::string_view text, std::size_t offset, bool inclusive) {
    const std::size_t lowest = inclusive ? offset : offset - 1;  // the least of the opportunities to know
    if (lowest < known.front() || lowest > known.back() + WALK_BYTES) {
      const std::size_t floor = lowest > WALK_BYTES ? lowest - WALK_BYTES : 0;
      if (const std::optional<std::size_t> start = certain_opportunity_at_or_before(text, lowest, floor)) {
        open(text, *start);
      } else {
        return asked_of_icu(text, offset, inclusive);
      }
      if (breaks == nullptr) return 0;
    }
    walk_past(offset - 1);
    const auto after = inclusive ? std::ranges::upper_bound(known, offset) : std::ranges::lower_bound(known, offset);
    return after == known.begin() ? 0 : *(after - 1);
  }

  // Walks on until an opportunity after `offset` is known, or the text ends.
  void walk_past(std::size_t offset) {
    while (known.back() <= offset) {
      const int32_t next = ubrk_next(breaks);
      if (next == UBRK_DONE) break;
      known.push_back(window + static_cast<std::size_t>(next));
    }
  }

  // ICU's own search from wherever its rules let it start, in the window when the offset lies in it.
  std::size_t asked_of_icu(std::string_view text, std::size_t offset, bool inclusive) {
    if (offset < window || (offset == window && !inclusive)) open(text, 0);
    if (breaks == nullptr) return 0;
    const auto local = static_cast<int32_t>(offset - window);
    std::size_t found = 0;
    if (inclusive && ubrk_isBoundary(breaks, local)) {
      found = offset;
    } else {
      const int32_t preceding = ubrk_preceding(breaks, local);
      found = preceding == UBRK_DONE ? window : window + static_cast<std::size_t>(preceding);
    }
    // The iterator stands at what it found, which the walk goes on from.
    if (found == window) ubrk_first(breaks);
    known.assign(1, found);
    return found;
  }
};

LineBreakCursor::LineBreakCursor(std::string_view text)
    : text_(text), final_letters_(final_alphabetic_run(text)), iterator_(std::make_unique<Iterator>()) {
  thread_local LineIterator line_iterator;
  if (line_iterator.get() == nullptr || text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    return;
  }
  // A copy of the thread's iterator, which keeps the loaded rules: the cursor may live while `line_breaks` runs.
  UErrorCode error = U_ZERO_ERROR;
  iterator_->breaks = ubrk_clone(line_iterator.get(), &error);
  if (U_FAILURE(error)) {
    ubrk_close(iterator_->breaks);
    iterator_->breaks = nullptr;
    return;
  }
  iterator_->open(text, 0);
}

LineBreakCursor::~LineBreakCursor() = default;

// Inside a final run of letters the opportunities are those at or before its start and the text's end, which ICU
// would find only by walking the run from a place its rules may start at: a long line without opportunities would
// be walked whole on every re-wrap.
std::size_t LineBreakCursor::at_or_before(std::size_t offset) {
  if (offset >= text_.size()) return text_.size();
  offset = std::min(offset, final_letters_);
  if (iterator_->breaks == nullptr || offset == 0) return 0;
  return iterator_->last(text_, offset, true);
}

std::size_t LineBreakCursor::before(std::size_t offset) {
  if (offset > text_.size()) return text_.size();
  if (offset > final_letters_) return at_or_before(final_letters_);
  if (iterator_->breaks == nullptr || offset == 0) return 0;
  return iterator_->last(text_, offset, false);
}

std::size_t LineBreakCursor::after(std::size_t offset) {
  if (offset >= text_.size() || iterator_->breaks == nullptr) return text_.size();
  if (offset > final_letters_) return text_.size();
  // Knows the opportunities around `offset`, then walks past it.
  if (offset > 0) {
    iterator_->last(text_, offset, true);
  } else if (iterator_->known.front() != 0) {
    iterator_->open(text_, 0);
  }
  if (iterator_->breaks == nullptr) return text_.size();
  iterator_->walk_past(offset);
  const std::vector<std::size_t>& known = iterator_->known;
  const auto found = std::ranges::upper_bound(known, offset);
  return found == known.end() ? text_.size() : *found;
}

}  // namespace unicode
