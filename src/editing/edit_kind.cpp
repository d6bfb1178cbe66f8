/*
 * Builds one table of traits at compile time and answers lookups of a kind's traits, label and
 * instruction from it. The rows come from edit_kind.def, which is included several times, with
 * EDIT_KIND defined anew each time to pull out something else: the table's size, its contents, the
 * number of kinds. `label` and `instruction` both go through `traits`, so they share its check of
 * the value. Nothing here changes at run time, so no call has to come before another.
 */
#include "src/editing/edit_kind.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "ui/panic.h"

namespace editing {
namespace {

// Shared by the two simplifying kinds, the sentence fix of a hard-to-read finding and the menu action.
constexpr std::string_view SIMPLIFY =
    "Simplify the text with shorter, familiar words. Split difficult sentences into complete, connected thoughts "
    "when useful. Preserve meaning, qualifications and all facts. Return the complete replacement, not a summary.";

// Several paragraphs and a list: a writing teacher's brief for explaining a finished suggestion.
constexpr std::string_view EXPLAIN_CHANGES =
    "Be a patient writing teacher helping this writer improve independently over time. Compare the original and "
    "rewrite in the context of the editing goal and any requested follow-up. The reported issue is a claim to "
    "check, not proof that the original was wrong.\n"
    "\n"
    "Start by checking whether the rewrite preserves the original meaning, certainty and relevant details. If it "
    "does not, begin with **Meaning to preserve:** and explain the problem before discussing style. Treat the "
    "supplied rewrite as a proposal to evaluate, not a correct answer. A request to simplify or sound confident "
    "does not authorize stronger factual claims. For example, changing 'We could finish Friday' to 'We will finish "
    "Friday' turns a possibility into a commitment; without supporting evidence, the lesson should teach the writer "
    "to retain that uncertainty, not praise the promise as clearer writing. Never infer evidence that is not in the "
    "supplied text.\n"
    "\n"
    "Choose one to three useful lessons supported by actual changes. Teach fewer lessons for a small edit; do not "
    "pad the answer or list every changed word. For each lesson:\n"
    "- Use a descriptive Markdown heading (###) that names a skill, such as bringing the main action forward.\n"
    "- Show **Before:** and **After:** with short, exact excerpts from the supplied texts. Copy a contiguous "
    "excerpt verbatim, without adding ellipses inside it. Explain a deletion explicitly rather than inventing "
    "replacement wording.\n"
    "- Write a short teaching paragraph of two to four complete sentences. Explain what the original asks the "
    "reader to do, how this particular change affects understanding, and why that matters here. Define any grammar "
    "term in everyday language. Labels such as 'more concise', 'improved flow' or 'better grammar' are not "
    "explanations by themselves.\n"
    "- Add **Next time:** with a concrete technique the writer can apply to another draft. Explain when keeping the "
    "original construction would be appropriate, where relevant; a useful guideline is not an absolute rule.\n"
    "\n"
    "Distinguish grammar errors from optional choices about clarity, emphasis, rhythm and tone. Length alone does "
    "not make a sentence a run-on. Passive voice, adverbs, qualifiers and complex sentences can serve a purpose. Do "
    "not claim unchanged words were edited or invent a grammatical fault to justify a stylistic preference.\n"
    "\n"
    "Teach judgment rather than new rigid rules. Claims do not require '100% certainty' or 'absolute proof'; the "
    "strength of the wording should match the evidence actually available. Do not use running out of breath as a "
    "test of sentence correctness. Show the specific reading difficulty in this sentence instead of making vague "
    "promises that shorter writing is always more authoritative.\n"
    "\n"
    "Evaluate the suggestion honestly. If it loses a detail, changes certainty or meaning, introduces an error, or "
    "offers no real improvement, say so clearly and explain what should be retained. Do not rationalize a bad "
    "rewrite. If nothing changed, say that rather than inventing a lesson. Explain the supplied revision; do not "
    "produce a new full rewrite.\n"
    "\n"
    "Finish with **A check for your next draft:** and one short self-check question that transfers the main lesson "
    "to the writer's future work. Use warm, direct language and connected paragraphs rather than terse bullet "
    "fragments. Aim for roughly 180–400 words when the comparison warrants it; a tiny edit needs less. Reply in the "
    "language of the source text.";

// Indexed by the kind's value; a value that names no kind keeps an empty row.
constexpr std::size_t ROW_COUNT = std::max({
#define EDIT_KIND(name, value, ...) std::size_t{value} + 1,
#include "src/editing/edit_kind.def"
#undef EDIT_KIND
});

// The lambda is called on the spot in a constant expression, so the table is complete before the
// program starts. Its size is the highest value plus one, not the number of kinds: with the values
// 0, 1 and 3 it would have four rows, and row 2 would stay value-initialised, its label empty. The
// assertion below and `traits` both go by that empty label, so a real kind needs a label.
constexpr std::array<Traits, ROW_COUNT> TABLE = [] {
  std::array<Traits, ROW_COUNT> rows{};
// Rows are placed by value, so their order in the .def file does not matter here. What follows the
// value initialises Traits as an aggregate, in which fields left out take the defaults of the
// header.
#define EDIT_KIND(name, value, ...) rows[value] = Traits{__VA_ARGS__};
#include "src/editing/edit_kind.def"
#undef EDIT_KIND
  return rows;
}();

// Each row adds 1 whatever its value, so a duplicate shows in the comparison below: the values 0,
// 1 and 1 would count as three kinds but fill only two rows, and the build would stop.
constexpr std::size_t KIND_COUNT = 0
#define EDIT_KIND(...) +1
#include "src/editing/edit_kind.def"
#undef EDIT_KIND
    ;

// Every kind has a row of its own, with a label: no two share a value, and an empty row names no kind.
static_assert(std::ranges::count_if(TABLE, [](const Traits& row) { return !row.label.empty(); }) == KIND_COUNT);

}  // namespace

const Traits& traits(EditKind kind) {
  const auto value = static_cast<std::size_t>(kind);
  // The size is tested first, as the second test indexes the table. That second test catches gaps
  // between values: with 0, 1 and 3 in use, 2 would lie inside the table but have an empty label.
  if (value >= TABLE.size() || TABLE[value].label.empty()) {
    ui::panic("no edit kind has the value " + std::to_string(value));
  }
  // The table lives as long as the program, so callers may keep the reference and the views in it.
  return TABLE[value];
}

std::string_view label(EditKind kind) { return traits(kind).label; }

std::string_view instruction(EditKind kind) { return traits(kind).instruction; }

}  // namespace editing
