#pragma once
// The closed set of model-backed edits, stored in one byte, with the label the writer sees and the instruction
// the model is given for each.

#include <cstdint>
#include <string_view>

namespace edit_request {

// Value 17 belongs to no edit: it is never built, and the later kinds keep their numbers.
enum class EditKind : std::uint8_t {
  Polish = 0,
  Shorten = 1,
  Formal = 2,
  Casual = 3,
  Friendly = 4,
  Confident = 5,
  Persuasive = 6,
  AddDetail = 7,
  Rephrase = 8,
  Format = 9,
  Custom = 10,
  SimplifySentence = 11,
  ActiveVoice = 12,
  ReplaceAdverb = 13,
  ReplaceIntensifier = 14,
  FixWritingIssue = 15,
  Simplify = 16,
  ContinueWriting = 18,
  FindSynonyms = 19,
  DocumentFeedback = 20,
  Proofread = 21,
  WritingFeedback = 22,
  CheckWriting = 23,
  ExplainChanges = 24,
};

// The label shown in the editing menu and the suggestion panel ("Add detail", "Custom instruction").
std::string_view label(EditKind kind);

// The task the model's system text states for this kind.
std::string_view instruction(EditKind kind);

}  // namespace edit_request
