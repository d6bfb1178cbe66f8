#pragma once
// The spelling pass: the application's side of the bridge's spell checker.
//
// After a pause the root view checks again only the lines changed since its last pass (src/spelling/unchecked.h):
// each becomes a part, its prose with the writer's personal terms blanked (part, exclude_terms); one check asks the
// bridge about every part and awaits the one result on the UI thread, the answers read and only the ranges that are
// safe to mark kept (ranges) on the checking thread, so the UI thread receives ready ranges. The spelling card asks
// for the guesses of one word (suggestions), which arrive the same way.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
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

// The misspellings of an answer in the order the checker found them, or why the text could not be checked.
using Answer = std::expected<std::vector<Misspelling>, std::string>;

// The checker's guesses for a word, best first.
using Guesses = std::vector<std::string>;

// A part of the document to check: whole lines from byte `at`, as the document holds them (`source`) and as the
// check reads them (`checked`: the prose view with the writer's terms blanked, of the same length).
struct Part {
  std::size_t at = 0;
  std::string source;
  std::string checked;
  bool operator==(const Part&) const = default;
};

// What a check of parts found: the misspellings that `ranges` keeps of each part, as document offsets, the parts'
// in their order; and the state of the checker's dictionaries they were found under, none when the parts were
// checked under different ones (or there were none).
struct Checked {
  std::vector<Misspelling> misspellings;
  std::optional<std::uint64_t> dictionary;
  bool operator==(const Checked&) const = default;
};
using CheckResult = std::expected<Checked, std::string>;

// `prose` (the prose view of `source`, of the same length) with every whole-word occurrence in `source` of each
// non-empty term overwritten by spaces. Terms match byte for byte, so case matters.
std::string exclude_terms(std::string_view source, std::string_view prose, std::span<const std::string> terms);

// Whether a reported range may be marked: not empty, on character boundaries of both texts, holding the same
// bytes in both (so nothing blanked), and not white space only.
bool misspelling_kept(std::string_view source, std::string_view checked, const Misspelling& misspelling);

// The misspellings that `misspelling_kept` keeps, sorted by start and then end, each range once.
std::vector<Misspelling> ranges(std::string_view source, std::string_view checked,
                                std::vector<Misspelling> misspellings);

// Whether the terms are blanked in a line the same alone as within the text: a term that holds a line feed may
// match across lines.
bool terms_blank_by_line(std::span<const std::string> terms);

// The part of the document `source`, whose prose view is `prose`, that holds `lines` (whole lines of it); its terms
// blanked as `exclude_terms` blanks them in the whole text, when they blank by line.
Part part(std::string_view source, std::string_view prose, std::span<const std::string> terms,
          keldo_text::ByteRange lines);

// Starts the check of `parts` and returns at once; the receiver yields exactly one result on the UI thread of
// `executor`, made on the checking thread. Parts with a NUL byte are refused at once with an error result, without
// asking the checker; an error answer to any part is the result.
ui::Receiver<CheckResult> check(const ui::ForegroundExecutor& executor, std::vector<Part> parts);

// Asks for the checker's guesses for `word` and returns at once; the receiver yields exactly one list on the UI
// thread of `executor`, in the checker's order, worked out off the UI thread (Hunspell takes tens of milliseconds
// for some words): empty on any failure, and at once for a word with a NUL byte.
ui::Receiver<Guesses> suggestions(const ui::ForegroundExecutor& executor, std::string_view word);

// Makes the checker accept `word` from now on. A word with a NUL byte cannot be passed and is not learned.
void learn(std::string_view word);

// Makes the bridge answer checks on the UI thread of `dispatcher`; called once at start-up. Null stops that
// (answers then arrive on the checking thread).
void answer_on_main_thread(std::shared_ptr<ui::PlatformDispatcher> dispatcher);

namespace imp {

// The reader and the completion of one part handed to the bridge: `context` is the heap cell of the part, which
// shares the check's sending half with the other parts. The reader keeps what the part's answer found; the last
// part's completion sends what all of them found.
void read_part(void* context, std::uint64_t dictionary, char* answer);
void part_checked(void* context);

// Reads the bridge's check answer: "!" and an error description, or a JSON array of {"start", "end"} objects.
Answer read_answer(std::string_view answer);

}  // namespace imp
}  // namespace spelling
