#pragma once
// The spelling pass: the application's side of the bridge's spell checker.
//
// The root view blanks the writer's personal terms in the prose view (exclude_terms), starts a check of that text
// (check) and awaits the one answer on the UI thread, then keeps only the ranges that are safe to mark
// (ranges). The spelling card asks for the guesses of one word (suggestions).

#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/text/byte_range.h"
#include "ui/channel.h"
#include "ui/dispatcher.h"
#include "ui/executor.h"

namespace spelling {

// One misspelt stretch of the checked text, as UTF-8 byte offsets, end exclusive. The checked text has the
// document's length and offsets, so these are document offsets.
using Misspelling = ::keldo_text::ByteRange;

// The misspellings in the order the checker found them, or why the text could not be checked.
using CheckResult = std::expected<std::vector<Misspelling>, std::string>;

// `prose` (the prose view of `source`, of the same length) with every whole-word occurrence in `source` of each
// non-empty term overwritten by spaces. Terms match byte for byte, so case matters.
std::string exclude_terms(std::string_view source, std::string_view prose, std::span<const std::string> terms);

// Whether a reported range may be marked: not empty, on character boundaries of both texts, holding the same
// bytes in both (so nothing blanked), and not white space only.
bool misspelling_kept(std::string_view source, std::string_view checked, const Misspelling& misspelling);

// The misspellings that `misspelling_kept` keeps, sorted by start and then end, each range once.
std::vector<Misspelling> ranges(std::string_view source, std::string_view checked,
                                std::vector<Misspelling> misspellings);

// Starts the check of `text` and returns at once; the receiver yields exactly one result on the UI thread of
// `executor`. A text with a NUL byte is refused at once with an error result, without asking the checker.
ui::Receiver<CheckResult> check(const ui::ForegroundExecutor& executor, std::string_view text);

// The checker's guesses for `word`, in its order; empty on any failure.
std::vector<std::string> suggestions(std::string_view word);

// Makes the checker accept `word` from now on. A word with a NUL byte cannot be passed and is not learned.
void learn(std::string_view word);

// Makes the bridge answer checks on the UI thread of `dispatcher`; called once at start-up. Null stops that
// (answers then arrive on the checking thread).
void answer_on_main_thread(std::shared_ptr<ui::PlatformDispatcher> dispatcher);

namespace imp {

// The completion handed to the bridge: `context` is the heap cell holding the check's sending half.
void checked(void* context, char* answer);

// Reads the bridge's check answer: "!" and an error description, or a JSON array of {"start", "end"} objects.
CheckResult read_answer(std::string_view answer);

}  // namespace imp
}  // namespace spelling
