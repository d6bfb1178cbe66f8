#include "src/editing/edit_kind.h"

#include <array>
#include <cstddef>
#include <string>

#include "ui/panic.h"

namespace edit_request {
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

struct KindText {
  std::string_view label;
  std::string_view instruction;
};

// Indexed by the kind's value; the row of value 17 stays empty.
constexpr std::array<KindText, 25> KIND_TEXTS = {{
    {"Polish", "Polish the wording and flow. Keep the writer's voice and all substantive details."},
    {"Shorten", "Cut repetition and wordiness. Preserve the facts, caveats and essential details."},
    {"Formal", "Use a professional, formal tone with clear, direct language."},
    {"Casual", "Use relaxed, conversational language without adding slang or changing the meaning."},
    {"Friendly", "Make the tone warm, approachable and considerate."},
    {"Confident", "Make the tone assured and direct. Preserve factual uncertainty and qualifications that matter."},
    {"Persuasive", "Make the argument clearer and more persuasive using only the evidence already supplied."},
    {"Add detail",
     "Clarify implications and explain existing ideas. Never invent facts, numbers, names, sources or examples "
     "presented as real."},
    {"Rephrase", "Express the same ideas with fresh wording and sentence structure."},
    {"Format",
     "Organize the existing text with appropriate Markdown headings, paragraphs and lists. Keep the wording and "
     "content intact."},
    {"Custom instruction", "Apply the writer's explicit instruction in the prompt field to the document."},
    {"Simplify sentence", SIMPLIFY},
    {"Use active voice",
     "Rewrite the sentence in active voice. Use only an actor actually identified in the sentence. Never invent an "
     "actor or change responsibility; if no actor is identifiable, preserve that uncertainty."},
    {"Replace adverb",
     "Rewrite the sentence to remove the targeted adverb or replace it and its verb with a precise verb. Preserve "
     "any distinction that affects meaning."},
    {"Replace intensifier",
     "Replace or remove only the targeted intensifier and the wording it supports. Choose a precise word without "
     "exaggerating the original claim."},
    {"Fix writing issue",
     "Fix the marked writing issue in editTarget. editTarget contains the complete affected sentence or sentences "
     "and is the only text you may replace. The XML-marked paragraph and contextBefore/contextAfter are read-only "
     "context. Return the complete replacement for editTarget alone, never the surrounding text or issue tags. "
     "Make the smallest correction that resolves the reported issue. Leave unaffected wording unchanged, including "
     "the distinctions, contrasts and degree of certainty the writer expresses. Do not summarize editTarget. If no "
     "correction is needed, return editTarget unchanged."},
    {"Simplify", SIMPLIFY},
    {},  // 17: never built
    {"Continue writing",
     "Write the next one or two sentences after the supplied passage. The passage is already in the editor: return "
     "only the new continuation, with any necessary leading space or newline. Do not repeat any of the input. Do "
     "not invent factual claims, sources or quotations."},
    {"Find synonyms",
     "Suggest up to six replacements for the selected word or phrase that fit its sentence. Preserve part of "
     "speech, tense and meaning. Return one replacement per line, without numbering, explanations or surrounding "
     "quotes."},
    {"Document feedback",
     "Give concise, actionable feedback on this document's clarity, structure, argument and reader needs. Quote "
     "actual passages when helpful. Do not rewrite the document. Return Markdown feedback."},
    {"Proofread",
     "Correct spelling, punctuation and grammar in the document. Keep meaning, tone, dialect, proper names and "
     "style intact. Return the complete corrected document, without commentary."},
    {"Writing feedback",
     "Review the context blocks for concrete writing issues. For each useful finding quote the exact original "
     "text, identify the issue and explain a focused fix. Do not invent issues or rewrite the document. Return "
     "concise Markdown feedback."},
    {"Check writing",
     "Review every supplied context block, but report only clear, high-confidence grammar, mechanics, sentence "
     "structure, word choice or clarity problems. Do not pad the list. Complete grammatical sentences may stand "
     "alone; do not demand a connecting verb or an explicit transition between them. An unfinished thought or a "
     "sentence ending mid-word is a mechanics issue even without a final period. Do not fact-check opinions or "
     "invent missing facts. Do not flag ordinary headings or list fragments as incomplete sentences. Ignore code, "
     "URLs, Markdown syntax and simple filler/hedge/adverb deletions already handled by local checks. Return only "
     "a JSON object: {\"issues\":[{\"blockId\":\"the supplied id\",\"quote\":\"exact affected text copied from "
     "that block\",\"occurrence\":1,\"category\":\"mechanics\",\"reason\":\"one concise explanation\"}]}. Allowed "
     "categories: grammar, mechanics, clarity, word-choice. occurrence is one-based for repeated quotes in the "
     "same block. Use the smallest passage that explains the issue, or the entire sentence for an unfinished "
     "thought. Report at most six useful issues. If there are no clear problems, return {\"issues\":[]}. Never "
     "rewrite the text or include a proposed completion."},
    {"Explain changes", EXPLAIN_CHANGES},
}};

const KindText& texts(EditKind kind) {
  const auto value = static_cast<std::size_t>(kind);
  if (value >= KIND_TEXTS.size() || KIND_TEXTS[value].label.empty()) {
    ui::panic("no edit kind has the value " + std::to_string(value));
  }
  return KIND_TEXTS[value];
}

}  // namespace

std::string_view label(EditKind kind) { return texts(kind).label; }

std::string_view instruction(EditKind kind) { return texts(kind).instruction; }

}  // namespace edit_request
