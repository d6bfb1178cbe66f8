#pragma once
// The closed set of model-backed edits, stored in one byte, and what each one is: the label the writer sees, the
// instruction the model is given, what its reply is and how it is checked and shown. One table holds it all, a row
// per kind (src/editing/edit_kind.def); the code that treats kinds differently reads these traits, never a list of
// kinds or their order.

#include <cstdint>
#include <string_view>

namespace editing {

enum class EditKind : std::uint8_t {
#define EDIT_KIND(name, value, ...) name = value,
#include "src/editing/edit_kind.def"
#undef EDIT_KIND
};

// What a kind's reply is, and so where it goes.
enum class Reply : std::uint8_t {
  Replacement,   // the new text for the request's source range
  Continuation,  // new text inserted at the caret (the source range is empty there)
  Synonyms,      // words that may stand for the selection, one a line
  Feedback,      // commentary, drawn as Markdown and never put into the document
};

// What an action of the editing menu sends the model.
enum class ActionInput : std::uint8_t {
  Document,       // the selection, or the whole text without one, and the writer's prompt
  ContextBlocks,  // the selection's (or the text's) paragraphs, numbered
  TextBefore,     // the passage before the caret
  Selection,      // the selected words and the one sentence that holds them
};

struct Traits {
  std::string_view label;  // shown in the editing menu and the suggestion panel ("Add detail")
  Reply reply = Reply::Replacement;
  ActionInput input = ActionInput::Document;
  bool needs_prompt = false;     // the menu refuses it until the writer has typed an instruction
  bool unquoted = false;         // quotation marks the model wraps around the whole reply are taken off
  bool excerpt_allowed = false;  // a reply may keep only part of a text of several sentences
  bool keeps_blocks = false;     // the reply must keep the paragraph structure (the kinds that fix one finding)
  bool target_only = false;      // the reply may carry neither issue markup nor a neighbouring paragraph
  bool follow_ups = false;       // its retries build on each earlier output, and the panel offers follow-up goals
  bool json_reply = false;       // the model answers with the writing check's JSON object
  std::string_view instruction;  // the task the model's system text states

  // The reply goes into the document in place of the source range: a replacement or a continuation.
  constexpr bool replaces_source() const { return reply == Reply::Replacement || reply == Reply::Continuation; }
};

// The kind's row; a value that names no kind is a fault and stops the program.
const Traits& traits(EditKind kind);

// The row's label and instruction, which most readers want alone.
std::string_view label(EditKind kind);
std::string_view instruction(EditKind kind);

}  // namespace editing
